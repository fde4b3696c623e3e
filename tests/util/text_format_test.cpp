/*
 * Checks the formatting of numbers into a fixed-size wide buffer and the stripping of trailing
 * zeros from decimal text. Values are formatted through one helper that also checks marker
 * characters behind the stated size, so each formatting case tests the bound as well as the text.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cwchar>
#include <string>

#include "OVLibText.h"

namespace {

constexpr size_t kStated = 21;
constexpr wchar_t kCanary = L'#';

// Formats into a buffer of the stated 21 characters followed by canaries.
template <class T>
std::wstring format(T value) {
  wchar_t buffer[kStated + 8];
  std::wmemset(buffer, kCanary, kStated + 8);
  OVLib::to_tstring(value, buffer);
  for (size_t i = kStated; i < kStated + 8; ++i) EXPECT_EQ(buffer[i], kCanary) << "written beyond 21 at " << i;
  return std::wstring(buffer, std::wcslen(buffer));
}

TEST(ToTString, FormatsEachOverload) {
  EXPECT_EQ(format(-5), L"-5");
  EXPECT_EQ(format(0.5), L"0.5");
  EXPECT_EQ(format(4294967295UL), L"4294967295");
  EXPECT_EQ(format(-7L), L"-7");
  EXPECT_EQ(format(4000000000U), L"4000000000");
  EXPECT_EQ(format(0.25f), L"0.25");
  EXPECT_EQ(format(20.0), L"20");
  // Six significant digits are kept, so 1234567 rounds to 1.23457, and the exponent letter is a
  // capital.
  EXPECT_EQ(format(1234567.0), L"1.23457E+06");
  EXPECT_EQ(format(1e-5), L"1E-05");
}

TEST(ToTString, LongestTextsFitTheStatedBuffer) {
  // A sign and 19 digits make 20 characters, which with the terminator fill all 21.
  EXPECT_EQ(format(LLONG_MIN), L"-9223372036854775808");
  EXPECT_EQ(format(ULLONG_MAX), L"18446744073709551615");
  EXPECT_EQ(format(-1.7976931348623157e308), L"-1.79769E+308");
  EXPECT_EQ(format(-2.2250738585072014e-308), L"-2.22507E-308");
}

TEST(RemoveTail2, StripsZerosThenTheBarePoint) {
  // Zeros go only when a point precedes them: "10.000000" loses six zeros and the point but keeps
  // the zero of 10, and "100" stays whole.
  const struct {
    const wchar_t* in;
    const wchar_t* out;
  } cases[] = {
      {L"20.000000", L"20"},   {L"0.000000", L"0"}, {L"1.500000", L"1.5"},
      {L"-0.250000", L"-0.25"}, {L"10.000000", L"10"}, {L"3.141593", L"3.141593"},
      {L"100", L"100"},        {L"", L""},
  };
  for (const auto& c : cases) {
    wchar_t buffer[32];
    std::wcscpy(buffer, c.in);
    OVLib::removeTail2(buffer);
    EXPECT_STREQ(buffer, c.out) << "input " << testing::PrintToString(std::wstring(c.in));
  }
}

}  // namespace
