/*
 * Compares the path queries of OVLib on the same set of paths, so that they can't disagree about
 * what is a file, a folder or missing.
 */
#include <gtest/gtest.h>

#include <string>

#include "OVLibFile.h"
#include "temp_folder.h"

namespace {

TEST(PathTests, TellFilesFoldersAndMissingPathsApart) {
  TempFolder tmp;
  ASSERT_FALSE(tmp.path().empty());
  tmp.writeBytes("part.txt", "x");
  tmp.writeBytes("空.txt", "");
  tmp.makeFolder("子目录");

  // Rows give the expected file, folder and existence answers. An empty file still counts as a
  // file, "part.txt/inner" fails because part.txt is no folder, and an empty path must not be
  // taken for the current folder.
  const struct {
    std::wstring path;
    int file, dir, exists;
  } cases[] = {
      {tmp.wide("part.txt"), 1, 0, 1},
      {tmp.wide("空.txt"), 1, 0, 1},
      {tmp.wide("子目录"), 0, 1, 1},
      {tmp.wide(), 0, 1, 1},
      {tmp.wide("missing.txt"), 0, 0, 0},
      {tmp.wide("part.txt/inner"), 0, 0, 0},
      {L"", 0, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.path));
    EXPECT_EQ(OVLib::IsFileExist(c.path), c.file);
    EXPECT_EQ(OVLib::IsDirExist(c.path), c.dir);
    EXPECT_EQ(OVLib::IsPathExist(c.path), c.exists);
    EXPECT_EQ(OVLib::IsPathExistEx(c.path), c.exists);
    EXPECT_EQ(OVLib::dirExists(c.path), c.dir == 1);
    // A folder cannot be opened for reading as a file.
    EXPECT_EQ(OVLib::fileExists(c.path), c.file == 1);
  }
}

TEST(WorkingFolder, IsTheProcessWorkingFolder) {
  EXPECT_EQ(OVLib::getCurrentworkDir(), TempFolder::toWide(std::filesystem::current_path().string()));
}

}  // namespace
