/*
 * Tests how OVLib finds the executable's folder and builds paths beside it. Most cases set a
 * made-up module path and then query it in wide and narrow form; one uses the real executable. The
 * rest probe buffer limits, where a path or part that is too long must give an empty result, not a
 * shortened one.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <string>

#include "OVLibFile.h"
#include "win32/process.h"

namespace {

class ModulePath : public testing::Test {
 protected:
  // Runs after a failed assertion too, so a made-up path doesn't stay set.
  void TearDown() override { win32::SetModuleFileNameForTest(L""); }
};

TEST_F(ModulePath, FolderOfTheExecutable) {
  const struct {
    std::wstring exe;
    std::wstring dir;
    std::string narrowDir;
  } cases[] = {
      {L"/opt/orvask/bin/gearapp", L"/opt/orvask/bin", "/opt/orvask/bin"},
      {L"/opt/高精度/gearapp", L"/opt/高精度", "/opt/高精度"},
      // The root folder keeps its separator; the narrow path is cut at it.
      {L"/gearapp", L"/", ""},
  };
  for (const auto& c : cases) {
    win32::SetModuleFileNameForTest(c.exe);
    EXPECT_EQ(OVLib::getFileFullName(), c.exe);
    EXPECT_EQ(OVLib::getFileNameDir(), c.dir);
    EXPECT_EQ(OVLib::GetExePath(), c.narrowDir);
  }
}

TEST_F(ModulePath, TheRealExecutable) {
  char exe[4096] = {};
  // readlink adds no terminator. The zeroed buffer and the byte held back supply it for the
  // strrchr and strlen calls below.
  ASSERT_GT(readlink("/proc/self/exe", exe, sizeof exe - 1), 0);
  std::string dir(exe, std::strrchr(exe, '/'));
  if (std::strlen(exe) >= 260) GTEST_SKIP() << "executable path too long for the 260-character buffer";
  EXPECT_EQ(OVLib::GetExePath(), dir);
  EXPECT_FALSE(OVLib::getFileFullName().empty());
}

TEST_F(ModulePath, APathThatDoesNotFitGivesNothing) {
  // 259 characters still fit, 260 do not.
  const std::wstring fits = L"/" + std::wstring(250, L'd') + L"/gearapp";
  // 1 slash, 250 letters and the 8 characters of "/gearapp".
  ASSERT_EQ(fits.size(), 259u);
  win32::SetModuleFileNameForTest(fits);
  EXPECT_EQ(OVLib::getFileFullName(), fits);
  EXPECT_EQ(OVLib::getFileNameDir(), L"/" + std::wstring(250, L'd'));

  win32::SetModuleFileNameForTest(fits + L"p");
  EXPECT_EQ(OVLib::getFileFullName(), L"");
  EXPECT_EQ(OVLib::getFileNameDir(), L"");
  EXPECT_EQ(OVLib::GetExePath(), "");
  char out[300] = "old";
  // With no module path there is no folder to join, and the old content must be cleared rather
  // than left in place.
  OVLib::make_full_path(out, sizeof out, "gear", "txt");
  EXPECT_STREQ(out, "");
}

// make_full_path into a buffer of size bytes followed by canaries.
std::string fullPath(int size, const char* name, const char* ext) {
  char buffer[512];
  std::memset(buffer, '#', sizeof buffer);
  OVLib::make_full_path(buffer, size, name, ext);
  // Every byte from size onwards must still hold its canary. With size 0 nothing may be written,
  // not even a terminator, so the buffer can't be read as a string.
  for (size_t i = static_cast<size_t>(size); i < sizeof buffer; ++i)
    EXPECT_EQ(buffer[i], '#') << "written beyond " << size;
  return size > 0 ? std::string(buffer) : std::string("untouched");
}

TEST_F(ModulePath, MakeFullPathJoinsTheExecutablesFolder) {
  win32::SetModuleFileNameForTest(L"/opt/orvask/bin/gearapp.bin");
  // The extension works with or without its dot, and an empty or null one adds no dot.
  // "/opt/orvask/bin/gear.txt" has 24 characters, so it needs 25 bytes; with 24 the result is
  // empty, not cut.
  const struct {
    int size;
    const char* name;
    const char* ext;
    std::string out;
  } cases[] = {
      {260, "齿轮1", "SLDPRT", "/opt/orvask/bin/齿轮1.SLDPRT"},
      {260, "swTestDataRead", ".txt", "/opt/orvask/bin/swTestDataRead.txt"},
      {260, "notes", "", "/opt/orvask/bin/notes"},
      {260, "notes", nullptr, "/opt/orvask/bin/notes"},
      {25, "gear", "txt", "/opt/orvask/bin/gear.txt"},  // exactly fits with its terminator
      {24, "gear", "txt", ""},                          // one byte short
      {1, "gear", "txt", ""},
      {0, "gear", "txt", "untouched"},
  };
  for (const auto& c : cases) EXPECT_EQ(fullPath(c.size, c.name, c.ext), c.out) << c.size << " " << c.name;
}

TEST_F(ModulePath, MakeFullPathInTheRootFolder) {
  win32::SetModuleFileNameForTest(L"/gearapp");
  EXPECT_EQ(fullPath(100, "gear", "txt"), "/gear.txt");
}

TEST_F(ModulePath, MakeFullPathGivesNothingWhenAPartDoesNotFit) {
  // The output buffer is roomy, so the limits here come from the parts of the executable's own
  // path. Each pair of rows sits on either side of one: 99 characters for the folder with its
  // slashes, 19 for the name, and 9 for the extension with its dot.
  const struct {
    std::wstring exe;
    std::string out;
  } cases[] = {
      {L"/" + std::wstring(97, L'f') + L"/app", "/" + std::string(97, 'f') + "/x.txt"},  // folder of 99
      {L"/" + std::wstring(98, L'f') + L"/app", ""},                                    // folder of 100
      {L"/bin/" + std::wstring(19, L'n') + L".exe", "/bin/x.txt"},
      {L"/bin/" + std::wstring(20, L'n') + L".exe", ""},
      {L"/bin/app." + std::wstring(8, L'e'), "/bin/x.txt"},
      {L"/bin/app." + std::wstring(9, L'e'), ""},
  };
  for (const auto& c : cases) {
    win32::SetModuleFileNameForTest(c.exe);
    EXPECT_EQ(fullPath(260, "x", "txt"), c.out) << testing::PrintToString(c.exe);
  }
}

}  // namespace
