/*
 * Checks the matching of a whole wide text against a narrow regular expression, with its special
 * cases: an empty pattern, a zero character inside the text, a text above the length limit and an
 * invalid pattern.
 */
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "OVLibText.h"

namespace {

TEST(RunRegexStr, EmptyPatternNeverMatches) {
  // std::regex would match an empty text with an empty pattern, so false here is a rule of the
  // function itself.
  EXPECT_FALSE(OVLib::RunRegexStr(L"", ""));
  EXPECT_FALSE(OVLib::RunRegexStr(L"12", ""));
}

TEST(RunRegexStr, MatchesTheWholeText) {
  const struct {
    const wchar_t* text;
    const char* pattern;
    bool match;
  } cases[] = {
      {L"12", "[0-9]+", true},
      {L"12a", "[0-9]+", false},
      {L"a12", "[0-9]+", false},
      {L"", "[0-9]*", true},
      {L"-3.25", "^-?[0-9]+(\\.[0-9]*)?$", true},
      {L"齿轮", "齿轮", true},
      {L"齿轮1", "齿轮", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(OVLib::RunRegexStr(c.text, c.pattern), c.match)
        << testing::PrintToString(std::wstring(c.text)) << " against " << c.pattern;
  }
}

TEST(RunRegexStr, StopsAtTheFirstZeroCharacter) {
  std::wstring text = L"12";
  text.push_back(L'\0');
  text += L"ab";
  // Only "12" takes part in the match; with "ab" included, the digits-only pattern would fail.
  EXPECT_TRUE(OVLib::RunRegexStr(text, "[0-9]+"));
}

TEST(RunRegexStr, ATextAboveTheLimitNeverMatchesAndNeverCrashes) {
  // The form's focus-loss pattern: the library's matcher recurses per
  // character and would overflow the stack on tens of thousands.
  const std::string anyDigit = "^.*\\d+.*$";
  // The limit is inclusive: a text of exactly kRegexTextLimit characters is still matched, and one
  // more gives false.
  EXPECT_TRUE(OVLib::RunRegexStr(std::wstring(OVLib::kRegexTextLimit, L'7'), anyDigit));
  EXPECT_FALSE(OVLib::RunRegexStr(std::wstring(OVLib::kRegexTextLimit + 1, L'7'), anyDigit));
  EXPECT_FALSE(OVLib::RunRegexStr(std::wstring(100000, L'7'), anyDigit));
  EXPECT_FALSE(OVLib::RunRegexStr(std::wstring(100000, L'7'), "[0-9]+"));
  // The limit counts up to the first zero, like the match itself.
  std::wstring shortThenLong = L"12";
  shortThenLong.push_back(L'\0');
  shortThenLong += std::wstring(100000, L'a');
  EXPECT_TRUE(OVLib::RunRegexStr(shortThenLong, "[0-9]+"));
  // An invalid pattern must throw even when the text is too long, so the length check may not
  // return before the pattern has been compiled.
  EXPECT_THROW(OVLib::RunRegexStr(std::wstring(100000, L'7'), "[0-9"), std::regex_error);
}

TEST(RunRegexStr, InvalidPatternThrows) { EXPECT_THROW(OVLib::RunRegexStr(L"1", "[0-9"), std::regex_error); }

}  // namespace
