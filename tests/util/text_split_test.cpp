/*
 * Checks the helpers that split, trim and replace text. The two forms of split follow different
 * rules: one appends to the caller's vector and drops empty tokens, the other returns a new vector
 * and keeps them except at the end. The tables pin down these differences, so code that swaps one
 * form for the other can change its results.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "OVLibText.h"

namespace {

using W = std::vector<std::wstring>;

// Leading characters are skipped one by one if they occur in the delimiter: ",;a;,b" with ";,"
// starts at a, although ",;" is not the delimiter itself. An empty delimiter yields the whole text
// as one token.
TEST(SplitAppending, DropsEmptyTokensAndSkipsLeadingDelimiterCharacters) {
  const struct {
    const wchar_t* s;
    const wchar_t* delimiter;
    W tokens;
  } cases[] = {
      {L",,a,b,,c", L",", {L"a", L"b", L"c"}},
      {L";,;,a;,b;,", L";,", {L"a", L"b"}},
      {L",;a;,b", L";,", {L"a", L"b"}},
      {L"abc", L",", {L"abc"}},
      {L",,,", L",", {}},
      {L"", L",", {}},
      {L"  a b", L"", {L"  a b"}},
  };
  for (const auto& c : cases) {
    W out;
    // The result is 0 even when no token was found.
    EXPECT_EQ(OVLib::split(c.s, out, c.delimiter), 0);
    EXPECT_EQ(out, c.tokens) << testing::PrintToString(std::wstring(c.s));
  }
}

TEST(SplitAppending, KeepsWhatOutAlreadyHeld) {
  W out{L"x"};
  OVLib::split(L"a,b", out, L",");
  EXPECT_EQ(out, (W{L"x", L"a", L"b"}));
  OVLib::split(L"", out, L",");
  EXPECT_EQ(out.size(), 3u);
}

// Text after the last delimiter counts only if it is not empty, so "a,,b," gives three tokens, not
// four. Unlike the appending form, an empty delimiter gives no tokens at all.
TEST(SplitVector, KeepsEmptyTokensButNoTrailingOne) {
  const struct {
    const wchar_t* s;
    const wchar_t* delimiter;
    W tokens;
  } cases[] = {
      {L"a,,b,", L",", {L"a", L"", L"b"}},
      {L",a", L",", {L"", L"a"}},
      {L"abc", L",", {L"abc"}},
      {L"", L",", {}},
      {L"a,b", L"", {}},
      {L"a;;b;;", L";;", {L"a", L"b"}},
  };
  for (const auto& c : cases) EXPECT_EQ(OVLib::split(std::wstring(c.s), std::wstring(c.delimiter)), c.tokens);
}

TEST(SplitVector, NarrowTextsSplitTheSameWay) {
  using N = std::vector<std::string>;
  EXPECT_EQ(OVLib::split(std::string("12,1,3.5"), std::string(",")), (N{"12", "1", "3.5"}));
  EXPECT_EQ(OVLib::split(std::string("a,,b,"), std::string(",")), (N{"a", "", "b"}));
  EXPECT_EQ(OVLib::split(std::string(""), std::string(",")), N{});
  EXPECT_EQ(OVLib::split(std::string("a"), std::string("")), N{});
}

TEST(Trim, RemovesOnlySpaces) {
  EXPECT_EQ(OVLib::trim(L"  ab  "), L"ab");
  // Text made up of spaces alone comes back unchanged.
  EXPECT_EQ(OVLib::trim(L"   "), L"   ");
  EXPECT_EQ(OVLib::trim(L""), L"");
  EXPECT_EQ(OVLib::trim(L"\tab "), L"\tab");
  EXPECT_EQ(OVLib::trim(L" a b "), L"a b");
}

TEST(Replace, ReplacesEveryOccurrenceLeftToRight) {
  const std::wstring text = L"abcabc";
  EXPECT_EQ(OVLib::replace(text, L"bc", L"X"), L"aXaX");
  EXPECT_EQ(text, L"abcabc");
  // Matches do not overlap: "aaaa" holds two separate pairs, hence two replacements.
  EXPECT_EQ(OVLib::replace(L"aaaa", L"aa", L"b"), L"bb");
  EXPECT_EQ(OVLib::replace(L"abc", L"x", L"y"), L"abc");
  EXPECT_EQ(OVLib::replace(L"abc", L"", L"y"), L"abc");
}

TEST(StringReplace, NeverSearchesInsertedText) {
  std::wstring s = L"aaa";
  // The search must resume behind the inserted text. Otherwise each "aa" would offer a new "a" to
  // replace and the loop would not end.
  OVLib::string_replace(s, L"a", L"aa");
  EXPECT_EQ(s, L"aaaaaa");
  s = L"x.y.z";
  OVLib::string_replace(s, L".", L"");
  EXPECT_EQ(s, L"xyz");
  s = L"abc";
  OVLib::string_replace(s, L"", L"y");
  EXPECT_EQ(s, L"abc");
}

}  // namespace
