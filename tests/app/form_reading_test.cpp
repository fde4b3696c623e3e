// The form read at a glance, off its painting: a value that the program
// writes shows from its start (whole where it fits, else whole in the
// tooltip), every message of the tip panel reads whole without hovering,
// and the window never gets so small that part of the form is cut off.
#include <cmath>
#include <string>
#include <vector>

#include "BuildStageFailure.h"
#include "OVLibText.h"
#include "ParameterChecks.h"
#include "app_test_support.h"
#include "duilib/UIContainer.h"

using namespace apptest;
using DuiLib::CControlUI;

namespace {
class FormReading : public MainWindowTest {
 protected:
  // Clicks into the field, types over its text and presses Tab, as a user
  // does.
  void typeAndTab(LPCTSTR name, const std::wstring& text) {
    skintest::Click(hwnd, wnd->Find(name));
    wnd->Field(name)->SetSelAll();
    skintest::Type(hwnd, text);
    skintest::PressKey(hwnd, VK_TAB);
    skintest::ProcessEvents();
  }
  // A value that does not fit shows its start, and its tooltip starts with
  // the whole value, followed by the field's range.
  void expectStartAndTooltip(LPCTSTR name, const std::wstring& range) {
    const std::wstring text = wnd->Text(name);
    EXPECT_TRUE(wnd->ShowsFromItsStart(name)) << testing::PrintToString(text);
    EXPECT_TRUE(wnd->ShowsCharacter(name, 0)) << testing::PrintToString(text);
    if (wnd->ShowsWholeText(name)) {
      EXPECT_EQ(wnd->Field(name)->GetToolTip(), range);
    } else {
      EXPECT_EQ(wnd->Field(name)->GetToolTip(), text + range);
    }
  }
};

const double kAlpha = 20 * PAI / 180;
double involute(double a) { return std::tan(a) - a; }

// The working pressure angle of the default pair (z 31 + 53, m 2.1, 20°)
// for a shift sum: inv a' = inv a + 2 (x1 + x2) tan a / (z1 + z2), by
// bisection.
double workingAngle(double shiftSum) {
  const double target = involute(kAlpha) + 2 * shiftSum * std::tan(kAlpha) / 84;
  double lo = 0.01, hi = 1.5;
  for (int i = 0; i < 200; ++i) {
    const double mid = (lo + hi) / 2;
    (involute(mid) < target ? lo : hi) = mid;
  }
  return (lo + hi) / 2;
}

// Every control of the tree that shows, with its parent.
void collectShown(CControlUI* c, std::vector<CControlUI*>& out) {
  if (!c->IsVisible()) return;
  out.push_back(c);
  if (auto* box = static_cast<DuiLib::CContainerUI*>(c->GetInterface(L"Container")))
    for (int i = 0; i < box->GetCount(); ++i) collectShown(box->GetItemAt(i), out);
}

bool inside(const RECT& inner, const RECT& outer) {
  return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
         inner.bottom <= outer.bottom;
}
}  // namespace

TEST_F(FormReading, ACentreDistanceWrittenAfterAShiftEditShowsItsStart) {
  typeAndTab(L"GEditUI_x1", L"0.5");
  ASSERT_TRUE(wnd->LoadAllowed()) << testing::PrintToString(wnd->TipText().str());
  const std::wstring a = wnd->Text(L"GEditUI_a");
  EXPECT_EQ(a, L"88.814235");
  EXPECT_NEAR(std::stod(a), 88.2 * std::cos(kAlpha) / std::cos(workingAngle(0.5 - 0.2)), 5e-7);
  EXPECT_NE(wnd->Manager().GetFocus(), wnd->Find(L"GEditUI_a"));
  expectStartAndTooltip(L"GEditUI_a", L" (0,∞) ");
}

TEST_F(FormReading, ShiftsWrittenAfterACentreDistanceEditShowWholeWithTheirSign) {
  typeAndTab(L"GEditUI_a", L"87");
  ASSERT_TRUE(wnd->LoadAllowed()) << testing::PrintToString(wnd->TipText().str());
  // The library shares the shift sum of cos a' = 88.2 cos a / 87 equally.
  const double w = std::acos(88.2 * std::cos(kAlpha) / 87);
  wchar_t expected[64] = {};
  OVLib::to_tstring((involute(w) - involute(kAlpha)) * 84 / (2 * std::tan(kAlpha)) / 2, expected);
  EXPECT_STREQ(expected, L"-0.270277");
  for (LPCTSTR name : {L"GEditUI_x1", L"GEditUI_x2"}) {
    EXPECT_EQ(wnd->Text(name), expected) << testing::PrintToString(name);
    EXPECT_TRUE(wnd->ShowsWholeText(name)) << testing::PrintToString(name);
    EXPECT_EQ(wnd->Field(name)->GetToolTip(), L" [-5,5] ") << "it fits: the range alone";
  }
}

TEST_F(FormReading, ResultFieldsShowTheirLastDigit) {
  // Every result of the display set to a value of six significant digits
  // below 1, the widest that "%G" gives without a sign or an exponent.
  const double value = 0.291303;
  for (auto* g : {&wnd->Library().gear1Parameter, &wnd->Library().gear2Parameter}) {
    for (double OVLib::GearParameters::*field :
         {&OVLib::GearParameters::dwT, &OVLib::GearParameters::dT, &OVLib::GearParameters::haT,
          &OVLib::GearParameters::hfT, &OVLib::GearParameters::hT, &OVLib::GearParameters::daT,
          &OVLib::GearParameters::dfT, &OVLib::GearParameters::dbT, &OVLib::GearParameters::contactRatio,
          &OVLib::GearParameters::contactRatioTotal})
      g->*field = value;
    g->alphaA = value * PAI / 180;
  }
  wnd->ShowComputedValues();
  for (LPCTSTR name : {L"GEditUI_d1p", L"GEditUI_d2p", L"GEditUI_d1", L"GEditUI_d2", L"GEditUI_ha1", L"GEditUI_ha2",
                       L"GEditUI_hf1", L"GEditUI_hf2", L"GEditUI_h1", L"GEditUI_h2", L"GEditUI_da1", L"GEditUI_da2",
                       L"GEditUI_df1", L"GEditUI_df2", L"GEditUI_db1", L"GEditUI_db2", L"GEditUI_aa1", L"GEditUI_aa2",
                       L"GEditUI_ea", L"GEditUI_er"}) {
    EXPECT_EQ(wnd->Text(name), L"0.291303") << testing::PrintToString(name);
    EXPECT_TRUE(wnd->ShowsWholeText(name)) << testing::PrintToString(name);
  }
}

TEST_F(FormReading, AResultTooLongForItsFieldShowsItsStartAndWholeInTheTooltip) {
  wnd->Library().gear1Parameter.daT = -1234567;
  wnd->ShowComputedValues();
  ASSERT_EQ(wnd->Text(L"GEditUI_da1"), L"-1.23457E+06");
  expectStartAndTooltip(L"GEditUI_da1", L"");
}

TEST_F(FormReading, TheLongestCheckMessagesReadWholeInTheTipPanel) {
  for (int code : {1, 5}) {
    const std::wstring message = paramcheck::CheckCodeMessage(code);
    wnd->ShowTipWith(message);
    ASSERT_TRUE(wnd->Find(L"tipxml")->IsVisible());
    EXPECT_EQ(wnd->Text(L"TipREdit"), message);
    EXPECT_TRUE(wnd->ShowsWholeText(L"TipREdit")) << code;
    // The grown field still lies inside the panel, under its title bar.
    EXPECT_TRUE(inside(wnd->Find(L"TipREdit")->GetPos(), wnd->Find(L"tipbox")->GetPos())) << code;
    wnd->NotifyClick(wnd->Find(L"tipclose"));
  }
}

TEST_F(FormReading, EveryMessageOfTheTipPanelFitsIt) {
  std::vector<std::wstring> messages = {paramcheck::kModuleMessage,     paramcheck::kTeethMessage,
                                        paramcheck::kShiftMessage,      paramcheck::kPressureAngleMessage,
                                        paramcheck::kAddendumMessage,   paramcheck::kClearanceMessage,
                                        paramcheck::kHelixAngleMessage, paramcheck::kFaceWidthMessage};
  for (int code = 0; code < 16; ++code)
    if (const wchar_t* m = paramcheck::CheckCodeMessage(code)) messages.push_back(m);
  for (int stage = BUILD_FAILED_GEAR1; stage <= BUILD_FAILED_ASSEMBLY; ++stage)
    for (int fault = BUILD_FAULT_MODELLING; fault <= BUILD_FAULT_COMPONENTS + 1; ++fault)
      messages.push_back(BuildStageFailureText(OVLib::BuildFaultWParam(stage, fault)));
  for (const std::wstring& message : messages) {
    wnd->ShowTipWith(message);
    EXPECT_TRUE(wnd->Field(L"TipREdit")->IsTextWhollyShown()) << testing::PrintToString(message);
    EXPECT_EQ(wnd->Field(L"TipREdit")->GetToolTip(), message);
    wnd->NotifyClick(wnd->Find(L"tipclose"));
  }
  // A one-line message leaves the panel as the skin has it.
  wnd->ShowTipWith(paramcheck::kTeethMessage);
  EXPECT_EQ(wnd->Find(L"TipREdit")->GetHeight(), 24);
  EXPECT_EQ(wnd->Find(L"tipbox")->GetHeight(), 146);
}

TEST_F(FormReading, AtItsSmallestTheWindowShowsTheWholeForm) {
  SetWindowPos(hwnd, nullptr, 0, 0, 700, 400, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  skintest::ProcessEvents();
  RECT client;
  ASSERT_TRUE(GetClientRect(hwnd, &client));
  EXPECT_GE(client.right, wnd->Manager().GetMinInfo().cx);
  EXPECT_GE(client.bottom, wnd->Manager().GetMinInfo().cy);
  SetWindowPos(hwnd, nullptr, 0, 0, wnd->Manager().GetMinInfo().cx, wnd->Manager().GetMinInfo().cy,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  skintest::ProcessEvents();
  wnd->Find(L"tipxml")->SetVisible(true);  // the panel too
  wnd->Manager().UpdateLayout();
  ASSERT_TRUE(GetClientRect(hwnd, &client));
  std::vector<CControlUI*> shown;
  collectShown(wnd->Manager().GetRoot(), shown);
  for (CControlUI* c : shown) {
    const RECT& rc = c->GetPos();
    if (rc.right <= rc.left || rc.bottom <= rc.top) continue;  // a spacer with no room left
    EXPECT_TRUE(inside(rc, client)) << testing::PrintToString(c->GetName().str());
    if (c->GetParent()) {
      EXPECT_TRUE(inside(rc, c->GetParent()->GetPos())) << testing::PrintToString(c->GetName().str());
    }
  }
  EXPECT_EQ(wnd->Find(L"Button_Part")->GetWidth(), 160);
  EXPECT_EQ(wnd->Find(L"Button_Part")->GetHeight(), 28);
}
