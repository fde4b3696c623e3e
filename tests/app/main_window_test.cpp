#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "OVLibText.h"
#include "ParameterChecks.h"
#include "app_test_support.h"

using namespace apptest;
using DuiLib::CControlUI;

namespace {
using MainWindow = MainWindowTest;
}  // namespace

// The shifts sum to zero, so the centre distance is 2.1 * (31 + 53) / 2 = 88.2 and the working
// pitch diameter equals the reference diameter, 2.1 * 31 = 65.1.
TEST_F(MainWindow, StartUpLoadsTheSkinDefaultsAndShowsTheDerivedValues) {
  EXPECT_EQ(wnd->Text(L"GEditUI_a"), L"88.2") << "derived from the shifts, not the skin's 0.25";
  EXPECT_EQ(wnd->Text(L"GEditUI_d1"), L"65.1");
  EXPECT_EQ(wnd->Text(L"GEditUI_d2"), L"111.3");
  EXPECT_EQ(wnd->Text(L"GEditUI_d1p"), L"65.1");
  EXPECT_EQ(wnd->Text(L"GEditUI_beta"), L"0");
  EXPECT_EQ(wnd->Text(L"GEditUI_m2"), L"2.1");
  EXPECT_EQ(wnd->Text(L"GEditUI_x2"), L"-0.2");
  EXPECT_TRUE(wnd->LoadAllowed());
  EXPECT_EQ(wnd->LastChangeCode(), 0);
  EXPECT_EQ(wnd->TakeShowTips(), 0);
  EXPECT_EQ(wnd->Library().gear1Parameter.z, 31);
  EXPECT_EQ(wnd->Library().gear2Parameter.z, 53);
  EXPECT_FALSE(Test_b);
}

// The mode limits what can be typed and the tooltip tells the range, so a changed range must be
// changed in the tooltip as well as in the text checks.
TEST_F(MainWindow, StartUpGivesEveryInputItsNumberModeAndRangeTooltip) {
  struct Row {
    LPCTSTR name;
    int mode;
    LPCTSTR tooltip;
  } rows[] = {{L"GEditUI_m1", 5, L" (0,50] "},     {L"GEditUI_m2", 5, L" (0,50] "},    {L"GEditUI_z1", 1, L" [3,300] "},
              {L"GEditUI_z2", 1, L" [3,300] "},    {L"GEditUI_x1", 4, L" [-5,5] "},    {L"GEditUI_x2", 4, L" [-5,5] "},
              {L"GEditUI_alpha1", 5, L" [5,45] "}, {L"GEditUI_alpha2", 5, L" [5,45] "}, {L"GEditUI_beta", 5, L" [0,45] "},
              {L"GEditUI_hax1", 2, L" [0.1,10] "}, {L"GEditUI_hax2", 2, L" [0.1,10] "}, {L"GEditUI_cx1", 2, L" [0.1,1] "},
              {L"GEditUI_cx2", 2, L" [0.1,1] "},   {L"GEditUI_b1", 2, L" [0.1,1000] "}, {L"GEditUI_b2", 2, L" [0.1,1000] "},
              {L"GEditUI_a", 2, L" (0,∞) "}};
  for (const Row& r : rows) {
    EXPECT_EQ(wnd->Field(r.name)->GetNumberType(), r.mode) << testing::PrintToString(r.name);
    EXPECT_EQ(wnd->Field(r.name)->GetToolTip(), r.tooltip) << testing::PrintToString(r.name);
  }
  // An output field such as d1 has no number mode and reports -1.
  EXPECT_EQ(wnd->Field(L"GEditUI_d1")->GetNumberType(), -1);
  const DWORD style = static_cast<DWORD>(GetWindowLongW(hwnd, GWL_STYLE));
  EXPECT_EQ(style & (WS_THICKFRAME | WS_MAXIMIZEBOX), 0u);
  EXPECT_FALSE(wnd->Find(L"Button_Part2")->IsVisible());
  EXPECT_FALSE(wnd->Find(L"Button_Part2")->IsEnabled());
}

// Where a row has two bad fields, the message must belong to the one checked first: a module of
// 0.001 hides the tooth count of 2. Moving a check within the validation changes which message the
// user sees.
TEST_F(MainWindow, TheFirstFailingFieldGivesItsMessageInTheFormsOrder) {
  struct Row {
    // The list only refers to its pairs. They live as long as rows because the table is
    // initialised in place; a Row copied out of it would not carry them along.
    std::initializer_list<std::pair<LPCTSTR, LPCTSTR>> texts;
    const wchar_t* message;
  } rows[] = {
      {{{L"GEditUI_m1", L"0.001"}, {L"GEditUI_z1", L"2"}}, paramcheck::kModuleMessage},
      {{{L"GEditUI_m2", L"50.5"}}, paramcheck::kModuleMessage},
      {{{L"GEditUI_z1", L"2"}, {L"GEditUI_x1", L"-5.1"}}, paramcheck::kTeethMessage},
      {{{L"GEditUI_z2", L"301"}}, paramcheck::kTeethMessage},
      {{{L"GEditUI_x2", L"-"}, {L"GEditUI_alpha1", L"4.9"}}, paramcheck::kShiftMessage},
      {{{L"GEditUI_alpha2", L"45.1"}, {L"GEditUI_hax1", L"0.05"}}, paramcheck::kPressureAngleMessage},
      {{{L"GEditUI_hax2", L"10.5"}, {L"GEditUI_cx1", L"1.1"}}, paramcheck::kAddendumMessage},
      {{{L"GEditUI_cx2", L"1.1"}, {L"GEditUI_beta", L"46"}}, paramcheck::kClearanceMessage},
      {{{L"GEditUI_beta", L"46"}, {L"GEditUI_b1", L"0.05"}}, paramcheck::kHelixAngleMessage},
      {{{L"GEditUI_b2", L"1000.5"}}, paramcheck::kFaceWidthMessage},
      // Both typed modules are valid; the computed m2 lies above 50.
      {{{L"GEditUI_m1", L"50"}, {L"GEditUI_alpha1", L"5"}, {L"GEditUI_alpha2", L"45"}}, paramcheck::kModuleMessage},
  };
  for (const Row& r : rows) {
    // The failed row before left its tip pending, which would keep this row from being validated,
    // so the window is made anew.
    TearDown();
    SetUp();
    // This is a copy, not a reference, so it still holds the old values if the library's record is
    // overwritten.
    const OVLib::GearParameters before = wnd->Library().gear1Parameter;
    Validate(r.texts);
    EXPECT_EQ(wnd->TipText(), r.message);
    EXPECT_FALSE(wnd->LoadAllowed());
    EXPECT_EQ(wnd->TakeShowTips(), 1);
    EXPECT_TRUE(SameRecord(wnd->Library().gear1Parameter, before)) << "nothing reaches the library";
  }
}

// Two gears mesh only with equal base pitch, that is with equal m * cos alpha. The second module
// is therefore 2.1 * cos 20 / cos 22 = 2.12833, and the typed 7, though within range, is replaced.
TEST_F(MainWindow, ValidFieldsLoadThePairWithTheSecondModuleOfEqualBasePitch) {
  Validate({{L"GEditUI_alpha2", L"22"}, {L"GEditUI_m2", L"7"}, {L"GEditUI_z1", L"20"}});
  EXPECT_TRUE(wnd->LoadAllowed()) << testing::PrintToString(wnd->TipText().str());
  EXPECT_EQ(wnd->TakeShowTips(), 0);
  const auto& lib = wnd->Library();
  EXPECT_EQ(lib.gear1Parameter.z, 20);
  EXPECT_NEAR(lib.gear2Parameter.mn, 2.1 * std::cos(20 * PAI / 180) / std::cos(22 * PAI / 180), 1e-12)
      << "the typed m2 is not used";
  wnd->ShowComputedValues();
  EXPECT_EQ(wnd->Text(L"GEditUI_m2"), L"2.12833");
}

// These texts pass the range checks one by one and fail only in combination. With 3 teeth and a
// shift of -0.3 the root diameter is 3 - 0.6 - 2.5 = -0.1 modules. With 20 teeth and -1.7 the tip
// diameter is at most 20 + 2 - 3.4 = 18.6 modules, below the base circle's 18.79. That row's shift
// sum of -1.9 would also rule out a working pressure angle, yet code 3 is the one reported.
TEST_F(MainWindow, LibraryCheckCodesBecomeTheirMessages) {
  struct Row {
    std::initializer_list<std::pair<LPCTSTR, LPCTSTR>> texts;
    int code;
    // The centre distance counts as input only under its own change code; under the others it is
    // derived from the shifts.
    int change = OVLib::CHANGE_OTHER;
  } rows[] = {
      {{{L"GEditUI_cx1", L"0.4"}}, 1},
      {{{L"GEditUI_z1", L"3"}, {L"GEditUI_x1", L"-0.3"}}, 2},
      {{{L"GEditUI_z1", L"20"}, {L"GEditUI_x1", L"-1.7"}}, 3},
      {{{L"GEditUI_a", L"200"}}, 4, OVLib::CHANGE_CENTRE_DISTANCE},
      // No working pressure angle: shifts that sum too low, or a centre
      // distance below the base circles'.
      {{{L"GEditUI_x1", L"-0.9"}, {L"GEditUI_x2", L"-0.9"}}, 5},
      {{{L"GEditUI_a", L"70"}}, 5, OVLib::CHANGE_CENTRE_DISTANCE},
      // Tip circles that leave no path of contact.
      {{{L"GEditUI_z1", L"10"}, {L"GEditUI_z2", L"100"}, {L"GEditUI_x1", L"2.5"}, {L"GEditUI_x2", L"-1.2"},
        {L"GEditUI_alpha1", L"10"}, {L"GEditUI_alpha2", L"10"}, {L"GEditUI_hax1", L"0.6"}},
       8},
  };
  for (const Row& r : rows) {
    TearDown();
    SetUp();
    for (auto& [name, text] : r.texts) wnd->Field(name)->SetText(text);
    wnd->ValidateAndLoadParameters(r.change);
    // A null message must stop the test here, before it is compared with the tip text.
    ASSERT_NE(paramcheck::CheckCodeMessage(r.code), nullptr) << r.code;
    EXPECT_EQ(wnd->TipText(), paramcheck::CheckCodeMessage(r.code)) << r.code;
    EXPECT_FALSE(wnd->LoadAllowed());
    EXPECT_EQ(wnd->TakeShowTips(), 1);
  }
}

TEST_F(MainWindow, ACentreDistanceEditShowsValuesOfTheDerivedShifts) {
  for (auto [name, text] : {std::pair{L"GEditUI_m1", L"1"}, {L"GEditUI_m2", L"1"}, {L"GEditUI_z1", L"20"},
                            {L"GEditUI_z2", L"20"}, {L"GEditUI_a", L"25"}})
    wnd->Field(name)->SetText(text);
  wnd->ValidateAndLoadParameters(OVLib::CHANGE_CENTRE_DISTANCE);
  ASSERT_TRUE(wnd->LoadAllowed()) << testing::PrintToString(wnd->TipText().str());
  wnd->ShowComputedValues();
  // inv a' = inv 20 deg + 2 (x1 + x2) tan 20 deg / 40 with cos a' = 20 cos 20 deg / 25.
  const double a = 20 * PAI / 180, w = std::acos(20 * std::cos(a) / 25);
  const double x = (std::tan(w) - w - (std::tan(a) - a)) * 40 / (2 * std::tan(a)) / 2;
  wchar_t expected[64] = {};
  OVLib::to_tstring(x, expected);
  EXPECT_EQ(wnd->Text(L"GEditUI_x1"), expected);
  EXPECT_EQ(wnd->Text(L"GEditUI_x2"), expected);
  OVLib::to_tstring(20 + 2 * (1 + x), expected);
  EXPECT_EQ(wnd->Text(L"GEditUI_da1"), expected);
  // The contact ratio at the working pressure angle. Shifted this far the
  // teeth are pointed inside their tip circles (11 + x): contact ends at the
  // point, where s / d + inv a = inv a_y.
  const double pointedAt = (PAI / 2 + 2 * x * std::tan(a)) / 20 + std::tan(a) - a;
  double ay = 1.2;  // Newton on the involute, from above the root
  for (int i = 0; i < 100; ++i) ay -= (std::tan(ay) - ay - pointedAt) / (std::tan(ay) * std::tan(ay));
  const double rb = 10 * std::cos(a), ra = std::min(11 + x, rb / std::cos(ay));
  ASSERT_LT(ra, 11 + x);
  const double ratio = (2 * std::sqrt(ra * ra - rb * rb) - 25 * std::sin(w)) / (PAI * std::cos(a));
  EXPECT_NEAR(std::stod(wnd->Text(L"GEditUI_ea")), ratio, 1e-5);
}

TEST_F(MainWindow, WhileATipIsPendingNothingIsLoadedUntilThePanelCloses) {
  Validate({{L"GEditUI_b2", L"1000.5"}});
  skintest::ProcessEvents();
  CControlUI* tip = wnd->Find(L"tipxml");
  ASSERT_TRUE(tip->IsVisible());
  EXPECT_EQ(wnd->Text(L"TipREdit"), paramcheck::kFaceWidthMessage);
  EXPECT_EQ(wnd->Field(L"TipREdit")->GetToolTip(), paramcheck::kFaceWidthMessage);
  EXPECT_TRUE(wnd->Find(L"TipLimitLabel")->IsVisible()) << "a parameter limit shows under 参数受限：";

  Validate({{L"GEditUI_b2", L"20"}, {L"GEditUI_m1", L"3"}});
  EXPECT_EQ(wnd->TakeShowTips(), 0);
  EXPECT_DOUBLE_EQ(wnd->Library().gear1Parameter.mn, 2.1) << "a valid edit loads nothing while the tip waits";
  wnd->ShowComputedValues();
  EXPECT_EQ(wnd->Text(L"GEditUI_m1"), L"3") << "the display routines are idle too";

  wnd->Manager().UpdateLayout();
  skintest::Click(hwnd, wnd->Find(L"tipclose"));
  EXPECT_FALSE(tip->IsVisible());
  EXPECT_FALSE(tip->IsEnabled());
  EXPECT_TRUE(wnd->LoadAllowed());
  EXPECT_EQ(wnd->Text(L"GEditUI_b2"), L"10") << "the form returns to the last load";
  EXPECT_EQ(wnd->Text(L"GEditUI_m1"), L"2.1");
  EXPECT_EQ(wnd->Text(L"GEditUI_z1"), L"31");
  EXPECT_EQ(wnd->Text(L"GEditUI_alpha2"), L"20");
}

// A code tells the load which value was edited and so what to derive from it. Fields without a
// rule of their own pass -1, which must also replace the code left by the row before.
TEST_F(MainWindow, EachFieldsFinishedEditPassesItsChangeCode) {
  struct Row {
    LPCTSTR name;
    int code;
  } rows[] = {{L"GEditUI_x2", 1},  {L"GEditUI_a", 3},  {L"GEditUI_hax2", 2}, {L"GEditUI_cx2", 4},
              {L"GEditUI_m1", 5},  {L"GEditUI_m2", 5}, {L"GEditUI_z1", -1},  {L"GEditUI_x1", -1},
              {L"GEditUI_b2", -1}, {L"GEditUI_d1", -1}};
  for (const Row& r : rows) {
    wnd->NotifyTextChanged(wnd->Find(r.name));
    EXPECT_EQ(wnd->LastChangeCode(), r.code) << testing::PrintToString(r.name);
  }
}

TEST_F(MainWindow, TypingANewShiftAndLeavingTheFieldReloadsThePair) {
  CGEditUI* x2 = wnd->Field(L"GEditUI_x2");
  skintest::Click(hwnd, x2);
  skintest::Click(hwnd, wnd->Find(L"GEditUI_d1"));
  EXPECT_EQ(wnd->LastChangeCode(), 0) << "leaving an unchanged field triggers nothing";

  // Selecting the whole text first makes the typing replace the old shift instead of adding to it.
  skintest::Click(hwnd, x2);
  x2->SetSelAll();
  skintest::Type(hwnd, L"0.1");
  skintest::Click(hwnd, wnd->Find(L"GEditUI_d1"));
  EXPECT_EQ(wnd->LastChangeCode(), OVLib::CHANGE_X2);
  EXPECT_DOUBLE_EQ(wnd->Library().gear2Parameter.xn, 0.1);
  // The shifts now sum to 0.3 instead of zero, which moves the centre distance away from the
  // standard 88.2.
  EXPECT_NE(wnd->Text(L"GEditUI_a"), L"88.2");
}

// Windows moves a window by the area that answers HTCAPTION, so buttons and fields must answer
// HTCLIENT to receive their clicks. Points close to the border give the resize codes, and a corner
// wins over its two sides.
TEST_F(MainWindow, TheTitleBarDragsTheWindowButItsButtonsDoNot) {
  EXPECT_EQ(wnd->HitTest(skintest::CentreOf(wnd->Find(L"titlename"))), HTCAPTION);
  EXPECT_EQ(wnd->HitTest(skintest::CentreOf(wnd->Find(L"close"))), HTCLIENT);
  EXPECT_EQ(wnd->HitTest(skintest::CentreOf(wnd->Find(L"GEditUI_m1"))), HTCLIENT);
  EXPECT_EQ(wnd->HitTest(POINT{500, 1}), HTTOP);
  EXPECT_EQ(wnd->HitTest(POINT{1, 1}), HTTOPLEFT);
  EXPECT_EQ(wnd->HitTest(POINT{1022, 574}), HTBOTTOMRIGHT);
  EXPECT_EQ(wnd->HitTest(POINT{1, 300}), HTLEFT);
}

TEST_F(MainWindow, TheCloseButtonAsksTheLoopToQuit) {
  skintest::Click(hwnd, wnd->Find(L"close"));
  MSG msg;
  // Filtering for WM_QUIT finds the request without running the message loop.
  EXPECT_TRUE(PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_NOREMOVE));
}

TEST_F(MainWindow, TheMinimizeButtonMinimisesTheWindowAndStaysUsableDuringABuild) {
  skintest::Click(hwnd, wnd->Find(L"Button_Part"));
  // The form must really be locked by the build, or the checks on the two buttons would prove
  // nothing.
  ASSERT_FALSE(wnd->Find(L"VL_Left")->IsEnabled());
  EXPECT_TRUE(wnd->Find(L"minimize")->IsEnabled());
  EXPECT_TRUE(wnd->Find(L"close")->IsEnabled());
  skintest::Click(hwnd, wnd->Find(L"minimize"));
  EXPECT_TRUE(IsIconic(hwnd));
  EXPECT_TRUE(IsWindow(hwnd));
}

TEST_F(MainWindow, RendersTheFormWithItsDerivedValues) {
  QTemporaryDir shots;
  skintest::ProcessEvents();
  const std::wstring form = shots.filePath(QStringLiteral("gearapp_main_window.png")).toStdWString();
  ASSERT_TRUE(wnd->Manager().SaveSnapshot(form.c_str()));
  Validate({{L"GEditUI_b2", L"1000.5"}});
  skintest::ProcessEvents();
  const std::wstring formWithTip = shots.filePath(QStringLiteral("gearapp_main_window_tip.png")).toStdWString();
  ASSERT_TRUE(wnd->Manager().SaveSnapshot(formWithTip.c_str()));
}
