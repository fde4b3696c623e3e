#include <gtest/gtest.h>

#include "ParameterChecks.h"
#include "StringToNumber.h"

using namespace paramcheck;

namespace {
// One table serves the different range checks because they share a signature, so a new case needs
// only a row.
struct TextCase {
  bool (*check)(const std::wstring&);
  const wchar_t* text;
  bool passes;
};

// The checks judge the written form as well as the value: 05, +2 and 2e1 are refused as modules
// although their values lie within range. A trailing point or zeros do not push a bound out, so
// 50. and 50.0 pass while 50.5 fails.
const TextCase kCases[] = {
    {IsModuleText, L"5", true},          {IsModuleText, L"7.5", true},       {IsModuleText, L"50.0", true},
    {IsModuleText, L"50.", true},        {IsModuleText, L"49.99", true},     {IsModuleText, L"0.01", true},
    {IsModuleText, L"0.5", true},        {IsModuleText, L"50.5", false},     {IsModuleText, L"0.001", false},
    {IsModuleText, L"0", false},         {IsModuleText, L"05", false},       {IsModuleText, L"+2", false},
    {IsModuleText, L"2e1", false},       {IsModuleText, L"51", false},       {IsModuleText, L"", false},
    {IsTeethText, L"3", true},           {IsTeethText, L"300", true},        {IsTeethText, L"2", false},
    {IsTeethText, L"301", false},        {IsShiftText, L"-5", true},         {IsShiftText, L"-0", true},
    {IsShiftText, L"4.99", true},        {IsShiftText, L"5.000", true},      {IsShiftText, L"-5.1", false},
    {IsShiftText, L"-", false},          {IsPressureAngleText, L"45.0", true}, {IsPressureAngleText, L"5", true},
    {IsPressureAngleText, L"20", true},  {IsPressureAngleText, L"45.1", false}, {IsPressureAngleText, L"4.9", false},
    {IsHelixAngleText, L"0", true},      {IsHelixAngleText, L"45", true},    {IsHelixAngleText, L"46", false},
    {IsAddendumText, L"0.1", true},      {IsAddendumText, L"10.", true},     {IsAddendumText, L"1", true},
    {IsAddendumText, L"0.05", false},    {IsAddendumText, L"10.5", false},   {IsClearanceText, L"1.000", true},
    {IsClearanceText, L"0.25", true},    {IsClearanceText, L"1.1", false},   {IsClearanceText, L"0.05", false},
    {IsFaceWidthText, L"1000", true},    {IsFaceWidthText, L"0.1", true},    {IsFaceWidthText, L"999.9", true},
    {IsFaceWidthText, L"1000.5", false}, {IsFaceWidthText, L"0.05", false},
    // Tooth counts are whole numbers: no point, no trailing letters.
    {IsTeethText, L"31.5", false},       {IsTeethText, L"31.", false},       {IsTeethText, L"12abc", false},
    {IsTeethText, L" 31", false},        {IsTeethText, L"", false},          {IsTeethText, L"99999999999", false},
};
}  // namespace

TEST(ParameterChecks, EachRangeAcceptsItsBoundsAndRefusesWhatLiesOutside) {
  for (const TextCase& c : kCases) EXPECT_EQ(c.check(c.text), c.passes) << '"' << testing::PrintToString(c.text) << '"';
}

TEST(ParameterChecks, EachLibraryFaultCodeHasItsMessageAndNoOtherCodeHasOne) {
  EXPECT_STREQ(CheckCodeMessage(1), L"错误——alpha,cx参数有误，齿条刀具左右圆弧角出现相交");
  EXPECT_STREQ(CheckCodeMessage(2), L"错误——齿根圆直径不能小于0");
  EXPECT_STREQ(CheckCodeMessage(3), L"错误——齿顶圆直径小于基圆，渐开线在齿顶圆外");
  EXPECT_STREQ(CheckCodeMessage(4), L"错误——中心距过大，造成x变位系数过大");
  EXPECT_STREQ(CheckCodeMessage(5), L"错误——中心距过小或变位系数之和过小，无法无侧隙啮合");
  EXPECT_STREQ(CheckCodeMessage(7), L"错误——参数不是有效的数值");
  EXPECT_STREQ(CheckCodeMessage(8), L"错误——齿顶圆过小，重合度不大于0，无法啮合");
  EXPECT_STREQ(CheckCodeMessage(9), L"错误——两齿轮基圆齿距不相等，无法啮合");
  for (int code : {0, 6, 10, -1}) EXPECT_EQ(CheckCodeMessage(code), nullptr) << code;
}

// Leading blanks are skipped and reading stops at the first character that does not fit the type.
// An int therefore stops at the point, and 12.5mm gives 12 by cutting off, not by rounding.
TEST(StringToNumber, ReadsTheLeadingNumberAndIgnoresTheRest) {
  EXPECT_DOUBLE_EQ(StringToNumber<double>(std::wstring(L" 12.5mm")), 12.5);
  EXPECT_EQ(StringToNumber<int>(std::wstring(L" 12.5mm")), 12);
  EXPECT_DOUBLE_EQ(StringToNumber<double>(std::string(" 12.5mm")), 12.5);
  EXPECT_EQ(StringToNumber<int>(std::string("7")), 7);
}

// The zero returned here cannot be told from a typed 0, so the result alone does not show that a
// text was unreadable.
TEST(StringToNumber, ATextWithoutALeadingNumberGivesZero) {
  EXPECT_EQ(StringToNumber<double>(std::wstring(L"mm")), 0.0);
  EXPECT_EQ(StringToNumber<int>(std::string("")), 0);
  EXPECT_EQ(StringToNumber<int>(std::wstring(L"-")), 0);
}
