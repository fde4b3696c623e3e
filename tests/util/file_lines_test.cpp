#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <thread>

#include "OVLibFile.h"
#include "temp_folder.h"
#include "win32/whole_file.h"

namespace {

TEST(ReadTxtOneLine, ReadsTheFirstLineWithoutItsEnd) {
  TempFolder tmp;
  // Only a line feed ends the line, and at most one carriage return before it is dropped:
  // "a\r\r\n" gives "a\r". A carriage return with no line feed after it stays in the text.
  const struct {
    std::string bytes;
    std::string line;
  } cases[] = {
      {"12,1,3.5\r\n13,2,4\r\n", "12,1,3.5"},
      {"unix\nnext\n", "unix"},
      {"no line end", "no line end"},
      {"", ""},
      {"\r\n", ""},
      {"a\rb\r\n", "a\rb"},
      {"a\r\r\n", "a\r"},
      {"trailing cr\r", "trailing cr\r"},
      {"齿轮\r\n", "齿轮"},
  };
  for (const auto& c : cases) {
    tmp.writeBytes("data.txt", c.bytes);
    // The old text shows that an empty file clears the string, unlike a file that can't be opened.
    std::string line = "previous";
    OVLib::readTxtOneLine(tmp.wide("data.txt"), line);
    EXPECT_EQ(line, c.line) << testing::PrintToString(c.bytes);
  }
}

TEST(ReadTxtOneLine, KeepsTheLineWhenTheFileCannotBeOpened) {
  TempFolder tmp;
  std::string line = "previous";
  OVLib::readTxtOneLine(tmp.wide("missing.txt"), line);
  EXPECT_EQ(line, "previous");
  OVLib::readTxtOneLine(tmp.wide(), line);
  EXPECT_EQ(line, "previous");
}

TEST(WriteTxtOneLine, WritesLineFeedsAsCarriageReturnLineFeed) {
  TempFolder tmp;
  // Longer than the new text, so any bytes left over from the old content would show.
  tmp.writeBytes("out.txt", "an older and much longer content\r\n");
  OVLib::writeTxtOneLine(tmp.wide("out.txt"), "a\nb");
  EXPECT_EQ(tmp.readBytes("out.txt"), "a\r\nb");

  OVLib::writeTxtOneLine(tmp.wide("测试.txt"), "12,1,3.5\n");
  EXPECT_EQ(tmp.readBytes("测试.txt"), "12,1,3.5\r\n");
  std::string line;
  OVLib::readTxtOneLine(tmp.wide("测试.txt"), line);
  EXPECT_EQ(line, "12,1,3.5");

  OVLib::writeTxtOneLine(tmp.wide("empty.txt"), "");
  EXPECT_TRUE(std::filesystem::exists(tmp.path() / "empty.txt"));
  EXPECT_EQ(tmp.readBytes("empty.txt"), "");
}

TEST(WriteTxtOneLine, FailsSilently) {
  TempFolder tmp;
  OVLib::writeTxtOneLine(tmp.wide("no/such/folder.txt"), "x");
  OVLib::writeTxtOneLine(tmp.wide(), "x");
  EXPECT_FALSE(std::filesystem::exists(tmp.path() / "no"));
}

// Two writers of one file at once, and a reader meanwhile: every read and
// the file at the end hold one writer's whole text, and nothing is left
// beside the file.
TEST(WriteTxtOneLine, TwoWritersAtOnceLeaveOneWholeText) {
  TempFolder tmp;
  const std::wstring file = tmp.wide("shared.txt");
  const std::string texts[2] = {std::string(200000, 'a'), std::string(300000, 'b')};
  OVLib::writeTxtOneLine(file, texts[0]);
  auto whole = [&](const std::string& line) { return line == texts[0] || line == texts[1]; };
  std::thread writers[2];
  for (int w = 0; w < 2; ++w)
    writers[w] = std::thread([&, w] {
      for (int i = 0; i < 50; ++i) OVLib::writeTxtOneLine(file, texts[w]);
    });
  int broken = 0;
  for (int i = 0; i < 200; ++i) {
    std::string line;
    OVLib::readTxtOneLine(file, line);
    broken += !whole(line);
  }
  for (std::thread& t : writers) t.join();
  EXPECT_EQ(broken, 0);
  std::string line;
  OVLib::readTxtOneLine(file, line);
  EXPECT_TRUE(whole(line));
  EXPECT_EQ(readdirOrder(tmp.narrow()).size(), 3u);  // ".", ".." and the file
}

// A link planted under the name the write takes for its temporary file, or
// under the fixed name of earlier versions, is not followed.
TEST(WriteTxtOneLine, APlantedLinkIsNeverFollowed) {
  TempFolder tmp;
  tmp.writeBytes("victim.txt", "not yours");
  unsigned long long next = 0;
  win32::SetTemporaryNameSourceForTest([&] { return next++; });
  const std::string predicted = "out.txt." + std::to_string(getpid()) + ".0000000000000000.saving~";
  for (const std::string& name : {std::string("out.txt.writing~"), predicted})
    std::filesystem::create_symlink(tmp.path() / "victim.txt", tmp.path() / name);
  OVLib::writeTxtOneLine(tmp.wide("out.txt"), "12,1,3.5\n");
  win32::SetTemporaryNameSourceForTest({});
  EXPECT_EQ(tmp.readBytes("out.txt"), "12,1,3.5\r\n");
  EXPECT_FALSE(std::filesystem::is_symlink(tmp.path() / "out.txt"));
  EXPECT_EQ(tmp.readBytes("victim.txt"), "not yours");
}

// In a child process with its own mount namespace: a 64 KiB tmpfs over
// folder, filled up, then one line write. Exit codes: 0 the old file is
// whole and nothing is left beside it, 1 it is not, 77 no tmpfs can be made.
int lineWriteOnAFullDisk(const std::string& folder) {
  // A mount namespace alone needs privileges; adding a user namespace can make it possible without
  // them.
  const bool ownNamespace = unshare(CLONE_NEWNS) == 0 || unshare(CLONE_NEWUSER | CLONE_NEWNS) == 0;
  // Making the mounts private first keeps the tmpfs from spreading to the parent's namespace.
  if (!ownNamespace || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
      mount("tmpfs", folder.c_str(), "tmpfs", 0, "size=64k") != 0)
    return 77;
  const std::string old = folder + "/out.txt", filler = folder + "/filler";
  if (std::FILE* f = std::fopen(old.c_str(), "wb")) {
    std::fputs("12,1,3.5\r\n", f);
    std::fclose(f);
  }
  const int fd = open(filler.c_str(), O_WRONLY | O_CREAT, 0644);
  const std::string block(4096, 'f');
  // Writes until the file system takes no more; the loop needs no body.
  while (write(fd, block.data(), block.size()) > 0) {
  }
  close(fd);

  // 256 KiB is four times the whole tmpfs, so the write can't succeed.
  OVLib::writeTxtOneLine(TempFolder::toWide(old), std::string(256 * 1024, 'n'));

  std::string line;
  OVLib::readTxtOneLine(TempFolder::toWide(old), line);
  const std::vector<std::string> names = readdirOrder(folder);
  return line == "12,1,3.5" && names.size() == 4 ? 0 : 1;  // ".", "..", the file and the filler
}

TEST(WriteTxtOneLine, AFullDiskLeavesTheOldFileWhole) {
  TempFolder tmp;
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  // _exit ends the child without running destructors or the rest of the test program, which belong
  // to the parent.
  if (child == 0) _exit(lineWriteOnAFullDisk(tmp.narrow()));
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  if (WEXITSTATUS(status) == 77) GTEST_SKIP() << "no private mount namespace for a small tmpfs here";
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
