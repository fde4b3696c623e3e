/*
 * Tests the folder listings of OVLib: one by wildcard, one of a whole tree and one of a tree
 * filtered by name ending. The order of entries depends on the file system, so expected results
 * are built from readdirOrder on the same folder instead of being sorted or written out. The
 * helpers repeat the rules of each listing, including which names are full paths and which folders
 * are entered.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <list>
#include <string>
#include <vector>

#include "OVLibFile.h"
#include "temp_folder.h"

namespace {

// The size is compared first, because the unsigned subtraction would wrap around for a name
// shorter than the tail.
bool endsWith(const std::string& s, const std::string& tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

std::list<std::wstring> readdirNames(const std::string& folder, const std::function<bool(const std::string&)>& keep) {
  std::list<std::wstring> names;
  for (const auto& n : readdirOrder(folder))
    if (keep(n)) names.push_back(TempFolder::toWide(n));
  return names;
}

class FileListing : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(tmp.path().empty());
    for (const char* f : {"a.txt", "b.txt", "c.dat", "noext", "齿轮.txt", "ab.txt"}) tmp.writeBytes(f, "x");
    // A folder with a file-like name: "*.txt" must list it too, since the pattern looks at names
    // only.
    tmp.makeFolder("docs.txt");
    tmp.makeFolder("plain");
  }
  TempFolder tmp;
};

TEST_F(FileListing, GetFileListFollowsTheFileSystemOrder) {
  // "*.*" also matches names without a dot, such as noext. "?" stands for exactly one character,
  // so ab.txt and 齿轮.txt are left out. The two catch-all patterns include "." and ".." as well.
  const struct {
    std::string pattern;
    std::function<bool(const std::string&)> keep;
  } cases[] = {
      {"*", [](const std::string&) { return true; }},
      {"*.*", [](const std::string&) { return true; }},
      {"*.txt", [](const std::string& n) { return endsWith(n, ".txt"); }},
      {"?.txt", [](const std::string& n) { return n == "a.txt" || n == "b.txt"; }},
      {"no*", [](const std::string& n) { return n == "noext"; }},
      {"c.dat", [](const std::string& n) { return n == "c.dat"; }},
  };
  for (const auto& c : cases) {
    std::list<std::wstring> names;
    OVLib::getFileList(names, tmp.wide(c.pattern));
    EXPECT_EQ(names, readdirNames(tmp.narrow(), c.keep)) << c.pattern;
  }
}

TEST_F(FileListing, GetFileListAppendsNothingWithoutAMatch) {
  // The entry already in the list shows that results are appended and that neither a failed match
  // nor a missing folder clears it.
  std::list<std::wstring> names{L"kept"};
  OVLib::getFileList(names, tmp.wide("*.none"));
  OVLib::getFileList(names, tmp.wide("missing/*"));
  EXPECT_EQ(names, std::list<std::wstring>{L"kept"});
}

// The depth-first listing as the file system orders each folder.
void expectedAllFiles(const std::string& folder, std::vector<std::string>& out) {
  for (const auto& n : readdirOrder(folder)) {
    if (n == "." || n == "..") continue;
    std::string path = folder + "/" + n;
    if (std::filesystem::is_directory(path)) {
      // Folders are listed by full path, files by bare name.
      out.push_back(path);
      expectedAllFiles(path, out);
    } else {
      out.push_back(n);
    }
  }
}

TEST(GetAllFiles, ListsASubfolderBeforeItsContents) {
  TempFolder tmp;
  tmp.writeBytes("outer.txt", "x");
  tmp.makeFolder("sub");
  tmp.writeBytes("sub/inner.txt", "x");

  std::vector<std::string> out;
  OVLib::GetAllFiles(tmp.narrow(), out);

  // Either entry may come first on disk, but inner.txt must follow directly after its folder in
  // both cases.
  const std::vector<std::string> subFirst{tmp.narrow("sub"), "inner.txt", "outer.txt"};
  const std::vector<std::string> outerFirst{"outer.txt", tmp.narrow("sub"), "inner.txt"};
  std::vector<std::string> order;
  for (const auto& n : readdirOrder(tmp.narrow()))
    if (n != "." && n != "..") order.push_back(n);
  ASSERT_EQ(order.size(), 2u);
  EXPECT_EQ(out, order[0] == "sub" ? subFirst : outerFirst);
}

TEST(GetAllFiles, WalksADeeperTreeDepthFirst) {
  TempFolder tmp;
  for (const char* f : {"1.txt", "x/2.txt", "x/y/3.txt", "x/y/4.dat", "z/5.txt", "x/齿轮/6.txt"}) {
    // Creates the folders of each path first; for "x/y/3.txt" that is "x/y".
    tmp.makeFolder(std::filesystem::path(f).parent_path().string());
    tmp.writeBytes(f, "x");
  }
  tmp.makeFolder("empty");
  std::vector<std::string> out, expected;
  OVLib::GetAllFiles(tmp.narrow(), out);
  expectedAllFiles(tmp.narrow(), expected);
  // Six files and five folders: x, x/y, x/齿轮, z and empty.
  EXPECT_EQ(out.size(), 11u);
  EXPECT_EQ(out, expected);
}

TEST(GetAllFiles, EndsOnAFolderLinkBackUpTheTree) {
  TempFolder tmp;
  tmp.writeBytes("file.txt", "x");
  // The link points at the folder that holds it, so the walk could go down forever. It must stop
  // by itself, with every entry shorter than 260 characters, and still list file.txt.
  std::filesystem::create_directory_symlink(tmp.path(), tmp.path() / "loop");
  std::vector<std::string> out;
  OVLib::GetAllFiles(tmp.narrow(), out);
  EXPECT_NE(std::find(out.begin(), out.end(), "file.txt"), out.end());
  for (const auto& entry : out) EXPECT_LT(entry.size(), 260u);
}

TEST(GetAllFiles, MissingFolderGivesNothing) {
  TempFolder tmp;
  std::vector<std::string> out{"kept"};
  OVLib::GetAllFiles(tmp.narrow("missing"), out);
  EXPECT_EQ(out, std::vector<std::string>{"kept"});
}

// The name ending is tested before the kind of entry, so it decides about folders too. A matching
// folder is entered but, unlike in expectedAllFiles, not listed itself.
void expectedFormatFiles(const std::string& folder, const std::string& format, std::vector<std::wstring>& out) {
  for (const auto& n : readdirOrder(folder)) {
    if (n == "." || n == ".." || !endsWith(n, format)) continue;
    std::string path = folder + "/" + n;
    if (std::filesystem::is_directory(path))
      expectedFormatFiles(path, format, out);
    else
      out.push_back(TempFolder::toWide(n));
  }
}

TEST(GetAllFormatFiles, EntersOnlyFoldersMatchingTheFormat) {
  TempFolder tmp;
  // Covers a matching folder, another one nested in it, and a .txt file in a folder whose name
  // doesn't match.
  for (const char* f : {"a.txt", "b.dat", "docs.txt/c.txt", "docs.txt/d.dat", "docs.txt/more.txt/f.txt",
                        "plain/e.txt", "齿轮.txt"}) {
    tmp.makeFolder(std::filesystem::path(f).parent_path().string());
    tmp.writeBytes(f, "x");
  }
  std::vector<std::wstring> out, expected;
  OVLib::GetAllFormatFiles(tmp.wide(), out, L".txt");
  expectedFormatFiles(tmp.narrow(), ".txt", expected);
  EXPECT_EQ(out.size(), 4u);  // a, 齿轮, c and f; plain/e.txt lies in a folder that does not match
  EXPECT_EQ(out, expected);
}

}  // namespace
