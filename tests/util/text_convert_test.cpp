/*
 * Checks text conversion between wide and narrow characters, both the forms that return strings
 * and those that fill a caller's buffer. Tests that change the process locale run on a fixture
 * that saves it before the body and puts it back afterwards, so a body may call setlocale freely.
 * Buffer tests first fill the destination with '#', so a surviving '#' shows where writing
 * stopped.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <cstring>
#include <cwchar>
#include <locale.h>
#include <string>

#include "OVLibText.h"

namespace {

// newlocale builds a separate locale object, so this probe leaves the process locale as it was.
// Either spelling of the name is enough.
bool chineseLocaleInstalled() {
  for (const char* name : {"zh_CN.UTF-8", "zh_CN.utf8"}) {
    if (locale_t l = newlocale(LC_ALL_MASK, name, nullptr)) {
      freelocale(l);
      return true;
    }
  }
  return false;
}

// Restores the process locale a test changes.
class LocaleGuard : public testing::Test {
 protected:
  // A null name only queries. The answer is copied because a later setlocale call may overwrite
  // the storage it points to.
  void SetUp() override { saved_ = std::setlocale(LC_ALL, nullptr); }
  void TearDown() override { std::setlocale(LC_ALL, saved_.c_str()); }
  std::string saved_;
};

using Ws2sString = LocaleGuard;

TEST_F(Ws2sString, RestoresTheCallersLocale) {
  ASSERT_TRUE(std::setlocale(LC_ALL, "C"));
  // Gives LC_CTYPE a value different from the other categories, so the comparisons below cover a
  // mixed locale and not just a single name.
  ASSERT_TRUE(std::setlocale(LC_CTYPE, "C.UTF-8"));
  const std::string before = std::setlocale(LC_ALL, nullptr);
  EXPECT_EQ(OVLib::ws2s(L"abc"), "abc");
  EXPECT_EQ(std::string(std::setlocale(LC_ALL, nullptr)), before);
  OVLib::ws2s(L"齿轮");
  EXPECT_EQ(std::string(std::setlocale(LC_ALL, nullptr)), before);
}

TEST_F(Ws2sString, ConvertsChineseWhateverTheCallersLocale) {
  if (!chineseLocaleInstalled()) GTEST_SKIP() << "no zh_CN UTF-8 locale installed";
  ASSERT_TRUE(std::setlocale(LC_ALL, "C"));
  EXPECT_EQ(OVLib::ws2s(L"高精度齿轮1"), "高精度齿轮1");
  EXPECT_EQ(OVLib::ws2s(L""), "");
  EXPECT_EQ(std::string(std::setlocale(LC_ALL, nullptr)), "C");
}

using S2wsString = LocaleGuard;

TEST_F(S2wsString, ConvertsInTheCurrentLocale) {
  ASSERT_TRUE(std::setlocale(LC_ALL, "C.UTF-8"));
  EXPECT_EQ(OVLib::s2ws("齿轮 gear"), L"齿轮 gear");
  EXPECT_EQ(OVLib::s2ws(""), L"");
}

using BufferConversion = LocaleGuard;

TEST_F(BufferConversion, Ws2sStaysInsideLengthPlusOneBytesAndTerminates) {
  ASSERT_TRUE(std::setlocale(LC_ALL, "C.UTF-8"));
  const struct {
    const wchar_t* text;
    const char* out;
  } cases[] = {
      {L"gear", "gear"},
      {L"", ""},
      {L"a齿b", "a"},   // 齿 needs three bytes; only three of four fit beside the terminator
      {L"齿轮高精", "齿"},  // twelve bytes cut to the one character that fits in four
  };
  for (const auto& c : cases) {
    // Counted in wide characters but applied as a byte limit: L"gear" gives 5 and fills it
    // exactly, while L"" gives 1, room for the terminator alone.
    const size_t stated = std::wcslen(c.text) + 1;
    char buffer[64];
    std::memset(buffer, '#', sizeof buffer);
    OVLib::ws2s(c.text, buffer);
    EXPECT_STREQ(buffer, c.out);
    for (size_t i = stated; i < sizeof buffer; ++i) ASSERT_EQ(buffer[i], '#') << "written beyond " << stated;
  }
}

TEST_F(BufferConversion, S2wsStaysInsideLengthPlusOneCharacters) {
  ASSERT_TRUE(std::setlocale(LC_ALL, "C.UTF-8"));
  for (const char* text : {"gear", "", "齿轮1"}) {
    // strlen counts bytes, so "齿轮1" gives 7 + 1 = 8 wide characters, although the converted text
    // needs only 4 with its terminator.
    const size_t stated = std::strlen(text) + 1;
    wchar_t buffer[64];
    std::wmemset(buffer, L'#', 64);
    OVLib::s2ws(text, buffer);
    EXPECT_EQ(std::wstring(buffer), OVLib::s2ws(std::string(text)));
    for (size_t i = stated; i < 64; ++i) ASSERT_EQ(buffer[i], L'#') << "written beyond " << stated;
  }
}

TEST(CodePageConversion, RoundTripsAndWritesOnlyTheConvertedText) {
  const wchar_t* wide = L"前视基准面 x1";
  const std::string narrow = "前视基准面 x1";
  char bytes[64];
  std::memset(bytes, '#', sizeof bytes);
  OVLib::TCharToChar(wide, bytes);
  EXPECT_STREQ(bytes, narrow.c_str());
  // The terminator sits at index narrow.size(), so this is the first byte that must stay
  // untouched.
  EXPECT_EQ(bytes[narrow.size() + 1], '#');

  wchar_t chars[64];
  std::wmemset(chars, L'#', 64);
  OVLib::CharToTchar(narrow.c_str(), chars);
  EXPECT_STREQ(chars, wide);
  EXPECT_EQ(chars[std::wcslen(wide) + 1], L'#');
}

TEST(CodePageConversion, EmptyTextGivesJustTheTerminator) {
  char bytes[4] = {'#', '#', '#', '#'};
  OVLib::TCharToChar(L"", bytes);
  EXPECT_EQ(bytes[0], '\0');
  EXPECT_EQ(bytes[1], '#');
  wchar_t chars[4] = {L'#', L'#', L'#', L'#'};
  OVLib::CharToTchar("", chars);
  EXPECT_EQ(chars[0], L'\0');
  EXPECT_EQ(chars[1], L'#');
}

}  // namespace
