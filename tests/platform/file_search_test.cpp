/*
 * Checks file search by pattern and the cutting of a path to its folder. Each search test gets its
 * own temporary folder with known names, and find() collects the matches in a set, so the order in
 * which they are reported plays no part.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "win32/fileapi.h"

namespace {

class FileSearch : public testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "orvask-win-XXXXXX").string();
    // mkdtemp writes the final name over the X characters, so pattern holds the real folder
    // afterwards.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    for (const char* f : {"a.txt", "noext", "data", "data.bin"}) std::ofstream(dir_ / f) << "x";
    std::filesystem::create_directory(dir_ / "folder");
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  // FindFirstFileW already delivers the first match, hence the do loop; a failed search gives an
  // empty set.
  std::set<std::wstring> find(const std::string& namePattern) const {
    std::set<std::wstring> names;
    WIN32_FIND_DATAW data{};
    const std::wstring pattern = (dir_ / namePattern).wstring();
    HANDLE h = FindFirstFileW(pattern.c_str(), &data);
    if (h == INVALID_HANDLE_VALUE) return names;
    do names.insert(data.cFileName);
    while (FindNextFileW(h, &data));
    FindClose(h);
    return names;
  }

  std::filesystem::path dir_;
};

TEST_F(FileSearch, StarDotStarMatchesNamesWithoutADot) {
  using S = std::set<std::wstring>;
  EXPECT_EQ(find("*.*"), (S{L".", L"..", L"a.txt", L"noext", L"data", L"data.bin", L"folder"}));
  // The ending ".*" also accepts a name without a dot, but "*.t*" still needs one and so skips
  // noext.
  EXPECT_EQ(find("data.*"), (S{L"data", L"data.bin"}));
  EXPECT_EQ(find("*.txt"), (S{L"a.txt"}));
  EXPECT_EQ(find("*.t*"), (S{L"a.txt"}));
}

TEST_F(FileSearch, PatternsOfMaxPathOrMoreFindNothing) {
  std::filesystem::path deep = dir_;
  while (deep.native().size() < MAX_PATH + 10) deep /= "sub";
  WIN32_FIND_DATAW wide{};
  WIN32_FIND_DATAA narrow{};
  const std::string pattern = (deep / "*").string();
  EXPECT_EQ(FindFirstFileA(pattern.c_str(), &narrow), INVALID_HANDLE_VALUE);
  EXPECT_EQ(FindFirstFileW((deep / "*").wstring().c_str(), &wide), INVALID_HANDLE_VALUE);
  // Below the limit the folder lists.
  const std::string fits = (dir_ / "*").string();
  // The temporary directory itself must be short enough, or this pattern would hit the limit too.
  ASSERT_LT(fits.size(), static_cast<size_t>(MAX_PATH));
  HANDLE h = FindFirstFileA(fits.c_str(), &narrow);
  EXPECT_NE(h, INVALID_HANDLE_VALUE);
  FindClose(h);
}

TEST(PathRemoveFileSpec, KeepsTheRootSeparator) {
  // The result tells whether anything was cut: a bare name becomes empty and counts as removed,
  // while the root stays as it is.
  const struct {
    const wchar_t* in;
    const wchar_t* out;
    BOOL removed;
  } cases[] = {
      {L"/opt/bin/gearapp", L"/opt/bin", TRUE},
      {L"/gearapp", L"/", TRUE},
      {L"/", L"/", FALSE},
      {L"gearapp", L"", TRUE},
      {L"", L"", FALSE},
  };
  for (const auto& c : cases) {
    wchar_t buffer[64];
    // The call shortens the path in place, so each literal is copied into a writable buffer first.
    std::wcscpy(buffer, c.in);
    EXPECT_EQ(PathRemoveFileSpecW(buffer), c.removed);
    EXPECT_STREQ(buffer, c.out);
  }
}

}  // namespace
