// A build request whose field check or load fails builds nothing: the tip
// says why, the records stay as the last good load left them and the form
// shows that load's values, never a mix or a pair that does not exist.
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "ParameterChecks.h"
#include "app_test_support.h"

using namespace apptest;

namespace {
struct FailingEdit {
  const char* what;
  std::initializer_list<std::pair<LPCTSTR, LPCTSTR>> texts;
  LPCTSTR lastEdited;  // its change code goes with the build once reported
  int loadCode;        // the library's code; 0: a field check fails first
  const wchar_t* fieldMessage;
  const wchar_t* message() const { return loadCode ? paramcheck::CheckCodeMessage(loadCode) : fieldMessage; }
};

class BuildRefusal : public MainWindowTest {
 protected:
  // The read-only fields: derived values only.
  static constexpr LPCTSTR kDerived[] = {
      L"GEditUI_d1p", L"GEditUI_d2p", L"GEditUI_d1",  L"GEditUI_ha1", L"GEditUI_hf1", L"GEditUI_h1",  L"GEditUI_da1",
      L"GEditUI_df1", L"GEditUI_db1", L"GEditUI_aa1", L"GEditUI_d2",  L"GEditUI_ha2", L"GEditUI_hf2", L"GEditUI_h2",
      L"GEditUI_da2", L"GEditUI_df2", L"GEditUI_db2", L"GEditUI_aa2", L"GEditUI_ea",  L"GEditUI_er"};
  static constexpr LPCTSTR kInputs[] = {
      L"GEditUI_m1",   L"GEditUI_m2",   L"GEditUI_z1",  L"GEditUI_z2",  L"GEditUI_x1", L"GEditUI_x2",
      L"GEditUI_alpha1", L"GEditUI_alpha2", L"GEditUI_beta", L"GEditUI_hax1", L"GEditUI_hax2", L"GEditUI_cx1",
      L"GEditUI_cx2",  L"GEditUI_b1",   L"GEditUI_b2",  L"GEditUI_a"};

  template <std::size_t N>
  std::vector<std::wstring> texts(const LPCTSTR (&names)[N]) {
    std::vector<std::wstring> out;
    for (LPCTSTR name : names) out.push_back(wnd->Text(name));
    return out;
  }
  void expectRecordsUnchanged(const char* when) {
    const OVLib::swCOMFun0& lib = wnd->Library();
    EXPECT_TRUE(SameRecord(lib.gearParameter, working)) << when;
    EXPECT_TRUE(SameRecord(lib.gear1Parameter, gear1)) << when;
    EXPECT_TRUE(SameRecord(lib.gear2Parameter, gear2)) << when;
  }
  // The good load of the skin's defaults as the form shows it.
  void rememberTheGoodLoad() {
    wnd->ShowAllValues();
    working = wnd->Library().gearParameter;
    gear1 = wnd->Library().gear1Parameter;
    gear2 = wnd->Library().gear2Parameter;
    derived = texts(kDerived);
    inputs = texts(kInputs);
  }

  void buildAfter(const FailingEdit& e, bool reported);

  OVLib::GearParameters working{}, gear1{}, gear2{};
  std::vector<std::wstring> derived, inputs;
};

// No working pressure angle for the shift sum; a face width out of range; a
// new tooth count with a typed centre distance whose shift sum exceeds 10.
const FailingEdit kFailingEdits[] = {
    {"x1 = x2 = -1", {{L"GEditUI_x1", L"-1"}, {L"GEditUI_x2", L"-1"}}, L"GEditUI_x2", 5, nullptr},
    {"b1 = 5000", {{L"GEditUI_b1", L"5000"}}, L"GEditUI_b1", 0, paramcheck::kFaceWidthMessage},
    {"z1 = 40, a = 400", {{L"GEditUI_z1", L"40"}, {L"GEditUI_a", L"400"}}, L"GEditUI_a", 4, nullptr},
};
}  // namespace

// One failing edit, reported (its field lost the focus) before the build
// button is pressed with the tip pending, or the button pressed at once.
void BuildRefusal::buildAfter(const FailingEdit& e, bool reported) {
  const wchar_t* message = e.message();
  rememberTheGoodLoad();
  for (auto& [name, text] : e.texts) wnd->Field(name)->SetText(text);
  if (reported) {
    wnd->NotifyTextChanged(wnd->Find(e.lastEdited));
    EXPECT_EQ(wnd->TipText(), message);
    expectRecordsUnchanged("after the edit");
    EXPECT_EQ(texts(kDerived), derived) << "the derived fields keep the last good load";
  }
  wnd->NotifyClick(wnd->Find(L"Button_Part"));
  EXPECT_TRUE(wnd->stages.empty()) << "no stage starts";
  EXPECT_TRUE(wnd->Find(L"VL_Left")->IsEnabled());
  EXPECT_EQ(wnd->TipText(), message);
  expectRecordsUnchanged("after the build request");
  EXPECT_EQ(texts(kDerived), derived);
  skintest::ProcessEvents();
  ASSERT_TRUE(wnd->Find(L"tipxml")->IsVisible());
  EXPECT_EQ(wnd->Text(L"TipREdit"), message);

  // Closing the tip gives back the form of the last good load, and that
  // pair builds (after a reported centre-distance edit, with the shifts
  // split evenly for that centre distance).
  wnd->NotifyClick(wnd->Find(L"tipclose"));
  EXPECT_EQ(texts(kDerived), derived);
  EXPECT_EQ(texts(kInputs), inputs);
  EXPECT_EQ(wnd->Text(L"GEditUI_a"), L"88.2");
  wnd->NotifyClick(wnd->Find(L"Button_Part"));
  ASSERT_EQ(wnd->stages.size(), 1u);
  const OVLib::GearParameters& built = wnd->stages[0].working;
  EXPECT_TRUE(SameRecord(built, wnd->Library().gear1Parameter));
  EXPECT_EQ(built.z, gear1.z);
  EXPECT_NEAR(built.centreDistance, gear1.centreDistance, 1e-9);
  if (e.lastEdited != std::wstring(L"GEditUI_a")) {
    EXPECT_TRUE(SameRecord(built, gear1));
  }
  EXPECT_FALSE(wnd->Find(L"VL_Left")->IsEnabled());
}

TEST_F(BuildRefusal, AFailedCheckOrLoadBuildsNothingAndTheTipSaysWhy) {
  for (bool reported : {true, false}) {
    for (const FailingEdit& e : kFailingEdits) {
      // A typed centre distance counts only once its edit is reported.
      if (!reported && e.lastEdited == std::wstring(L"GEditUI_a")) continue;
      SCOPED_TRACE(std::string(e.what) + (reported ? ", reported" : ", built at once"));
      TearDown();
      SetUp();
      buildAfter(e, reported);
    }
  }
}

namespace {
double involute(double a) { return std::tan(a) - a; }
double radians(double deg) { return deg * PAI / 180; }
}  // namespace

TEST_F(BuildRefusal, SpurGearsOfTwoPressureAnglesShowTheirWorkingCentreDistance) {
  // m2 = m1 cos 20 deg / cos 21 deg: equal base pitch, so the pair meshes.
  Validate({{L"GEditUI_m1", L"2"}, {L"GEditUI_z1", L"30"}, {L"GEditUI_z2", L"40"}, {L"GEditUI_x1", L"0"},
            {L"GEditUI_x2", L"0"}, {L"GEditUI_alpha2", L"21"}});
  ASSERT_TRUE(wnd->LoadAllowed()) << testing::PrintToString(wnd->TipText().str());
  wnd->ShowComputedValues();
  // Zero backlash: inv a' = (sb1 + sb2 - pb) / (2 (rb1 + rb2)), a' = (rb1 + rb2) / cos a',
  // sb = db (s / d + inv alpha) with s = pi m / 2 for no shift.
  const double a1 = radians(20), a2 = radians(21), m1 = 2, m2 = m1 * std::cos(a1) / std::cos(a2);
  const double rb1 = 15 * m1 * std::cos(a1), rb2 = 20 * m2 * std::cos(a2), pb = PAI * m1 * std::cos(a1);
  const double sb1 = 2 * rb1 * (PAI / 60 + involute(a1)), sb2 = 2 * rb2 * (PAI / 80 + involute(a2));
  const double target = (sb1 + sb2 - pb) / (2 * (rb1 + rb2));
  double w = 0.4;
  for (int i = 0; i < 50; ++i) w -= (involute(w) - target) / (std::tan(w) * std::tan(w));
  const double a = (rb1 + rb2) / std::cos(w);
  EXPECT_NEAR(std::stod(wnd->Text(L"GEditUI_a")), a, 1e-6);
  EXPECT_NEAR(std::stod(wnd->Text(L"GEditUI_d1p")), 2 * a * 30 / 70, 1e-4);
  EXPECT_GT(std::stod(wnd->Text(L"GEditUI_ea")), 1);
}

TEST_F(BuildRefusal, HelicalGearsOfTwoPressureAnglesCannotMeshAndBuildNothing) {
  // Equal normal base pitches, but the base helix angles differ and with
  // them the transverse base pitches: pbt = pi mn cos an / cos bb, sin bb = sin b cos an.
  const double b = radians(15);
  auto transverseBasePitch = [&](double mn, double an) {
    return PAI * mn * std::cos(an) / std::cos(std::asin(std::sin(b) * std::cos(an)));
  };
  const double m2 = 2 * std::cos(radians(20)) / std::cos(radians(21));
  ASSERT_GT(std::fabs(transverseBasePitch(2, radians(20)) - transverseBasePitch(m2, radians(21))), 1e-4);

  rememberTheGoodLoad();
  for (auto [name, text] : {std::pair{L"GEditUI_m1", L"2"}, {L"GEditUI_alpha2", L"21"}, {L"GEditUI_beta", L"15"}})
    wnd->Field(name)->SetText(text);
  wnd->NotifyClick(wnd->Find(L"Button_Part"));
  EXPECT_EQ(wnd->TipText(), paramcheck::CheckCodeMessage(9));
  EXPECT_TRUE(wnd->stages.empty());
  expectRecordsUnchanged("after the refused pair");
}
