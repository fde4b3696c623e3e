// A pair that loads but will not run as assembled is told in one line of the
// tip panel; the warning holds back neither the next load nor the build.
#include <cmath>
#include <string>
#include <utility>

#include "ParameterChecks.h"
#include "app_test_support.h"

using namespace apptest;

namespace {
using PairWarningTip = MainWindowTest;

double involute(double a) { return std::tan(a) - a; }

// Tip tooth thickness of an unshortened spur gear cut by a 20 deg rack:
// sa = da (pi / (2 z) + 2 x tan a / z + inv a - inv aa).
double tipThickness(double m, double z, double x, double hax = 1) {
  const double a = 20 * PAI / 180, d = m * z, da = d + 2 * m * (hax + x);
  const double aa = std::acos(d * std::cos(a) / da);
  return da * (PAI / (2 * z) + 2 * x * std::tan(a) / z + involute(a) - involute(aa));
}

// Transverse contact ratio of an unshifted spur pair at the standard centre
// distance: (g_a1 + g_a2 - a sin alpha) / (pi m cos alpha).
double contactRatio(double m, double z1, double z2, double hax) {
  const double a = 20 * PAI / 180;
  auto approach = [&](double z) {
    const double ra = m * (z / 2 + hax), rb = m * z / 2 * std::cos(a);
    return std::sqrt(ra * ra - rb * rb);
  };
  return (approach(z1) + approach(z2) - m * (z1 + z2) / 2 * std::sin(a)) / (PAI * m * std::cos(a));
}
}  // namespace

TEST(PairWarningMessages, TheFirstFaultInTheListNamesItsGear) {
  using namespace OVLib;
  const struct {
    unsigned flags;
    const wchar_t* message;
  } rows[] = {
      {swCOM_WARN_NONE, nullptr},
      {swCOM_WARN_POINTED_TIP1, L"警告——齿轮1齿顶变尖"},
      {swCOM_WARN_POINTED_TIP2 | swCOM_WARN_UNDERCUT1, L"警告——齿轮2齿顶变尖"},
      {swCOM_WARN_INTERFERENCE1 | swCOM_WARN_INTERFERENCE2, L"警告——齿轮2齿顶与齿轮1齿根干涉（渐开线干涉）"},
      {swCOM_WARN_INTERFERENCE2 | swCOM_WARN_CONTACT_RATIO, L"警告——齿轮1齿顶与齿轮2齿根干涉（渐开线干涉）"},
      {swCOM_WARN_TIP_CLEARANCE1 | swCOM_WARN_TIP_CLEARANCE2, L"警告——齿轮1齿顶与齿轮2齿根的顶隙不大于0"},
      {swCOM_WARN_TIP_CLEARANCE2, L"警告——齿轮2齿顶与齿轮1齿根的顶隙不大于0"},
      {swCOM_WARN_CONTACT_RATIO | swCOM_WARN_UNDERCUT2, L"警告——重合度小于1"},
      {swCOM_WARN_UNDERCUT1, L"警告——齿轮1根切"},
      {swCOM_WARN_UNDERCUT2, L"警告——齿轮2根切"},
  };
  for (const auto& r : rows) {
    const wchar_t* shown = paramcheck::PairWarningMessage(r.flags);
    if (!r.message) {
      EXPECT_EQ(shown, nullptr);
    } else {
      EXPECT_STREQ(shown, r.message) << r.flags;
    }
  }
}

TEST_F(PairWarningTip, APairThatWillNotRunIsToldAndTheBuildStillRuns) {
  // z 10 with x 1.2 has no tooth left at its tip circle, its mate z 40 is
  // sound; gear 1's fault comes first of all, whatever else the pair has.
  // With ha* 0.5 a standard 20/20 pair has sound teeth but less than one
  // pair of them in contact.
  ASSERT_GT(tipThickness(2, 40, 0), 0);
  ASSERT_GT(tipThickness(2, 20, 0, 0.5), 0);
  struct Row {
    LPCTSTR z1, x1, z2, x2, hax;
    double fault;  // below 0: the test's own measure of the fault
    const wchar_t* message;
  } rows[] = {{L"10", L"1.2", L"40", L"0", L"1", tipThickness(2, 10, 1.2), L"警告——齿轮1齿顶变尖"},
              {L"40", L"0", L"10", L"1.2", L"1", tipThickness(2, 10, 1.2), L"警告——齿轮2齿顶变尖"},
              {L"20", L"0", L"20", L"0", L"0.5", contactRatio(2, 20, 20, 0.5) - 1, L"警告——重合度小于1"}};
  for (const Row& r : rows) {
    TearDown();
    SetUp();
    ASSERT_LT(r.fault, 0);
    for (auto [name, text] : {std::pair{L"GEditUI_m1", L"2"}, {L"GEditUI_z1", r.z1}, {L"GEditUI_x1", r.x1},
                              {L"GEditUI_z2", r.z2}, {L"GEditUI_x2", r.x2}, {L"GEditUI_hax1", r.hax}})
      wnd->Field(name)->SetText(text);
    wnd->NotifyTextChanged(wnd->Find(L"GEditUI_x1"));
    EXPECT_EQ(wnd->TipText(), r.message);
    EXPECT_TRUE(wnd->LoadAllowed()) << "a warning does not hold back the next load";
    EXPECT_EQ(wnd->Text(L"GEditUI_z1"), r.z1);
    EXPECT_DOUBLE_EQ(wnd->Library().gear1Parameter.z, std::stod(r.z1));
    skintest::ProcessEvents();
    EXPECT_TRUE(wnd->Find(L"tipxml")->IsVisible());
    EXPECT_EQ(wnd->Text(L"TipREdit"), r.message);

    // The next edit loads, and the build request runs on the loaded pair,
    // telling the warning once more.
    wnd->Field(L"GEditUI_b2")->SetText(L"12");
    wnd->NotifyTextChanged(wnd->Find(L"GEditUI_b2"));
    EXPECT_DOUBLE_EQ(wnd->Library().gear2Parameter.faceWidth, 12);
    wnd->TakeShowTips();
    wnd->NotifyClick(wnd->Find(L"Button_Part"));
    EXPECT_EQ(wnd->stages.size(), 1u);
    EXPECT_TRUE(!wnd->stages.empty() && SameRecord(wnd->stages[0].working, wnd->Library().gear1Parameter));
    EXPECT_FALSE(wnd->Find(L"VL_Left")->IsEnabled());
    EXPECT_EQ(wnd->TakeShowTips(), 1);
    EXPECT_EQ(wnd->TipText(), r.message);
    wnd->Send(WM_BUILD_STAGE, BUILD_STAGE_OK, BUILD_STAGE_GEAR1_DONE);
    EXPECT_EQ(wnd->stages.size(), 2u) << "the warning does not stop the stages";
  }
}

TEST_F(PairWarningTip, ASoundPairShowsNoWarning) {
  // The skin's defaults (31/53, x 0.2/-0.2) and a standard pair 20/40: no
  // undercut (z >= 17 at x 0), tips thicker than zero, contact ratio above 1.
  ASSERT_GT(tipThickness(2, 20, 0), 0);
  for (int i = 0; i < 2; ++i) {
    if (i == 1)
      Validate({{L"GEditUI_m1", L"2"}, {L"GEditUI_z1", L"20"}, {L"GEditUI_z2", L"40"}, {L"GEditUI_x1", L"0"},
                {L"GEditUI_x2", L"0"}});
    EXPECT_EQ(wnd->TakeShowTips(), 0);
    EXPECT_TRUE(wnd->TipText().IsEmpty()) << testing::PrintToString(wnd->TipText().str());
    wnd->NotifyClick(wnd->Find(L"Button_Part"));
    EXPECT_EQ(wnd->TakeShowTips(), 0);
    EXPECT_EQ(wnd->stages.size(), 1u);
    TearDown();
    SetUp();
  }
}
