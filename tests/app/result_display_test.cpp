/*
 * Checks how numbers in the main window's library become text in its edit fields, and how failed
 * input becomes a tip message. The first tests set parameter values or overwrite field text, run
 * ShowComputedValues or ShowAllValues, and read the fields back through Text. The last two push
 * bad input through Validate and need ProcessEvents before the tip text can be read.
 */
#include "ParameterChecks.h"
#include "app_test_support.h"

using namespace apptest;

namespace {
using ResultDisplay = MainWindowTest;
}  // namespace

TEST_F(ResultDisplay, TheCentreDistanceShowsWithoutTrailingZeros) {
  // 20.4625291 loses its seventh decimal and shows as 20.462529, while 100 shows without a point.
  struct Row {
    double value;
    LPCTSTR text;
  } rows[] = {{100, L"100"}, {100.25, L"100.25"}, {88.2, L"88.2"}, {60, L"60"}, {20.4625291, L"20.462529"}};
  for (const Row& r : rows) {
    wnd->Library().gear1Parameter.centreDistance = r.value;
    wnd->ShowComputedValues();
    EXPECT_EQ(wnd->Text(L"GEditUI_a"), r.text);
    // Emptied first, because the text left by ShowComputedValues would otherwise satisfy the
    // second check.
    wnd->Field(L"GEditUI_a")->SetText(L"");
    wnd->ShowAllValues();
    EXPECT_EQ(wnd->Text(L"GEditUI_a"), r.text);
  }
}

TEST_F(ResultDisplay, AnglesShowInDegreesAndTeethWithoutAPoint) {
  auto& g1 = wnd->Library().gear1Parameter;
  // The library holds radians: about 0.5236 goes in and "30" must come out.
  g1.alphaA = 30 * PAI / 180;
  g1.beta = 0;
  g1.z = 31.0;
  wnd->ShowAllValues();
  EXPECT_EQ(wnd->Text(L"GEditUI_aa1"), L"30");
  EXPECT_EQ(wnd->Text(L"GEditUI_beta"), L"0");
  EXPECT_EQ(wnd->Text(L"GEditUI_z1"), L"31");
  EXPECT_EQ(wnd->Text(L"GEditUI_alpha1"), L"20");
  wnd->ShowComputedValues();
  EXPECT_EQ(wnd->Text(L"GEditUI_beta"), L"0");
}

TEST_F(ResultDisplay, OnlyTheAllValuesRoutineRewritesTheInputsTakenAsTyped) {
  // None of the values expected below is 7, so a field still reading 7 was not rewritten.
  for (LPCTSTR name : {L"GEditUI_m1", L"GEditUI_z1", L"GEditUI_z2", L"GEditUI_alpha1", L"GEditUI_alpha2",
                       L"GEditUI_b1", L"GEditUI_b2"})
    wnd->Field(name)->SetText(L"7");
  wnd->ShowComputedValues();
  EXPECT_EQ(wnd->Text(L"GEditUI_b2"), L"7");
  wnd->ShowAllValues();
  EXPECT_EQ(wnd->Text(L"GEditUI_m1"), L"2.1");
  EXPECT_EQ(wnd->Text(L"GEditUI_z2"), L"53");
  EXPECT_EQ(wnd->Text(L"GEditUI_alpha2"), L"20");
  EXPECT_EQ(wnd->Text(L"GEditUI_b1"), L"10");
  EXPECT_EQ(wnd->Text(L"GEditUI_b2"), L"10");
}

TEST_F(ResultDisplay, ASecondTipMessageReplacesTheFirstInTheOpenPanel) {
  Validate({{L"GEditUI_b2", L"1000.5"}});
  skintest::ProcessEvents();
  EXPECT_EQ(wnd->Text(L"TipREdit"), paramcheck::kFaceWidthMessage);
  Validate({{L"GEditUI_z1", L"2"}});
  skintest::ProcessEvents();
  EXPECT_EQ(wnd->Text(L"TipREdit"), paramcheck::kTeethMessage);
  EXPECT_TRUE(wnd->Find(L"tipxml")->IsVisible());
}

TEST_F(ResultDisplay, TwoFailuresBeforeThePanelShowsLeaveTheLaterMessage) {
  Validate({{L"GEditUI_b2", L"1000.5"}});
  // b2 returns to 10, leaving the clearance as the failing input.
  Validate({{L"GEditUI_b2", L"10"}, {L"GEditUI_cx1", L"1.1"}});
  skintest::ProcessEvents();
  EXPECT_EQ(wnd->Text(L"TipREdit"), paramcheck::kClearanceMessage);
}
