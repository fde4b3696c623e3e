/*
 * Checks the rules by which a number field judges text, calling CGEditUI directly without a
 * window. A typed character is judged by the text that it would produce, under the field's number
 * mode. Separate patterns judge the finished text when focus leaves the field. The matching works
 * on narrowed bytes, needs the whole text to match and has a length limit.
 */
#include <gtest/gtest.h>

#include "GEditUI.h"

namespace {
struct Case {
  int mode;
  const wchar_t* text;
  long selStart, selEnd;
  wchar_t ch;
  bool accepted;
};

// Only asks whether the character would be accepted; nothing is inserted. For "12.5" with 0 to 2
// selected, typing 3 is judged as "3.5".
bool check(const Case& c) {
  CGEditUI edit;
  edit.SetNumberType(c.mode);
  edit.SetText(c.text);
  edit.SetSel(c.selStart, c.selEnd);
  return edit.CheckInputChar(c.ch);
}
}  // namespace

TEST(NumberPatterns, TypingChecksTheTextWithTheSelectionReplaced) {
  const Case cases[] = {
      {1, L"", 0, 0, L'0', false},     {1, L"", 0, 0, L'7', true},       {1, L"7", 1, 1, L'0', true},
      {1, L"7", 1, 1, L'.', false},    {1, L"7", 0, 0, L'-', false},     {2, L"", 0, 0, L'.', false},
      {2, L"", 0, 0, L'0', true},      {2, L"0", 1, 1, L'.', true},      {2, L"0.", 2, 2, L'5', true},
      {2, L"0", 1, 1, L'0', false},    {2, L"12.5", 0, 2, L'3', true},   {2, L"12.5", 2, 3, L'x', false},
      {2, L"1.5", 3, 3, L'.', false},  {3, L"", 0, 0, L'-', true},       {3, L"-", 1, 1, L'0', true},
      {3, L"1", 1, 1, L'.', false},    {4, L"", 0, 0, L'-', true},       {4, L"-", 1, 1, L'.', false},
      {4, L"-0", 2, 2, L'.', true},    {4, L"-", 1, 1, L'-', false},     {4, L"0", 1, 1, L'0', false},
      {5, L"0", 1, 1, L'0', false},    {5, L"", 0, 0, L'0', true},       {5, L"5", 1, 1, L'e', false},
      {-1, L"", 0, 0, L'1', false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(check(c), c.accepted) << "mode " << c.mode << " text '" << c.text << "' sel " << c.selStart << "-"
                                    << c.selEnd << " char '" << static_cast<char>(c.ch) << "'";
}

TEST(NumberPatterns, OnlyModesOneToFiveCanBeSet) {
  CGEditUI edit;
  EXPECT_EQ(edit.GetNumberType(), -1);
  for (int mode : {1, 2, 3, 4, 5}) {
    edit.SetNumberType(mode);
    EXPECT_EQ(edit.GetNumberType(), mode);
  }
  // A mode out of range is ignored and the previous one stays; the 5 expected here is the last
  // mode set by the loop above, not a default. A new field therefore remains at -1 when given -1.
  for (int mode : {0, 6, -1, 100}) {
    edit.SetNumberType(mode);
    EXPECT_EQ(edit.GetNumberType(), 5) << mode;
  }
}

// "0." counts as a finished zero and "12." as a positive number, but ".5" and "-1" satisfy neither
// decimal pattern. HasDigit is looser and accepts even "1a".
TEST(NumberPatterns, FocusLossPatternsTellNumbersFromUnfinishedTexts) {
  CGEditUI edit;
  struct Row {
    const wchar_t* text;
    bool positive, nonNegative, digit;
  } rows[] = {
      {L"0", false, true, true},    {L"0.", false, true, true},     {L"0.5", true, true, true},
      {L"0.05", true, true, true},  {L"0.0", false, true, true},    {L"12.", true, true, true},
      {L"12.50", true, true, true}, {L"-1", false, false, true},    {L".5", false, false, true},
      {L"", false, false, false},   {L"-", false, false, false},    {L"1a", false, false, true},
  };
  for (const Row& r : rows) {
    EXPECT_EQ(edit.IsPositiveDecimal(r.text), r.positive) << "'" << r.text << "'";
    EXPECT_EQ(edit.IsNonNegativeDecimal(r.text), r.nonNegative) << "'" << r.text << "'";
    EXPECT_EQ(edit.HasDigit(r.text), r.digit) << "'" << r.text << "'";
  }
}

TEST(NumberPatterns, WideTextIsNarrowedInTheAnsiCodePageBeforeMatching) {
  // The literal is split because a hex escape takes in all following hex digits, so the 1 would
  // become part of \xB1.
  EXPECT_EQ(CGEditUI::WideToMultiByte(L"α1", CP_ACP), "\xCE\xB1" "1");
  EXPECT_EQ(CGEditUI::WideToMultiByte(L"", CP_ACP), "");
  // A dot matches one byte, not one character, so a pattern that counts characters would miscount
  // text outside ASCII.
  EXPECT_TRUE(CGEditUI::RegexMatchText("^.{4}$", L"齿a")) << "three bytes and one";
  EXPECT_FALSE(CGEditUI::RegexMatchText("(", L"x")) << "a broken pattern matches nothing";
  EXPECT_FALSE(CGEditUI::RegexMatchText("\\d", L"12")) << "the whole text must match";
}

TEST(NumberPatterns, ALongTextMatchesNothingAndNeverCrashes) {
  CGEditUI edit;
  // The limit is inclusive: a text of exactly that length still matches, while the longer line is
  // refused although it consists of digits only.
  const std::wstring limit(CGEditUI::kRegexTextLimit, L'7');
  EXPECT_TRUE(edit.HasDigit(limit.c_str()));
  const std::wstring line(100000, L'7');
  EXPECT_FALSE(edit.HasDigit(line.c_str()));
  EXPECT_FALSE(edit.IsPositiveIntInput(line.c_str()));
}
