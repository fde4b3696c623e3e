// One click of the build button, with the CAD program running, builds and
// saves both gear parts and their assembly.
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "app_test_support.h"
#include "cad/standin.h"
#include "rack_envelope.h"
#include "temp_folder.h"

using namespace apptest;

namespace {
class FullBuild : public MainWindowTest {
 protected:
  void SetUp() override {
    ASSERT_FALSE(folder.narrow().empty());
    previousFolder = std::filesystem::current_path();
    std::filesystem::current_path(folder.path());  // the assembly is saved under its bare name
    win32::SetModuleFileNameForTest(folder.wide("gearapp"));
    win32::SetSleepScaleForTest(0);
    ASSERT_TRUE(cad::StartApplication(24));
    MainWindowTest::SetUp();
    wnd->record = false;
  }
  void TearDown() override {
    MainWindowTest::TearDown();
    cad::StopAllApplications();
    win32::SetSleepScaleForTest(1);
    win32::SetModuleFileNameForTest(L"");
    std::filesystem::current_path(previousFolder);
  }
  nlohmann::json saved(const std::string& name) {
    std::ifstream in(folder.path() / name);
    return nlohmann::json::parse(in, nullptr, false);
  }
  TempFolder folder;
  std::filesystem::path previousFolder;
};

bool hasFeature(const nlohmann::json& doc, const std::string& name) {
  if (!doc.is_object() || !doc.contains("features")) return false;
  for (const auto& f : doc["features"])
    if (f["name"] == name) return true;
  return false;
}

// One click, then the stages until the form is given back. The stages run on
// workers; the window starts each next one from its message. The deadline
// only keeps a broken build from hanging the suite.
void BuildFromTheForm(RecordingFrameWnd* wnd, HWND hwnd) {
  skintest::Click(hwnd, wnd->Find(L"Button_Part"));
  EXPECT_FALSE(wnd->Find(L"VL_Left")->IsEnabled());
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(100);
  while (!wnd->Find(L"VL_Left")->IsEnabled() && std::chrono::steady_clock::now() < deadline) {
    skintest::ProcessEvents();
    win32::WaitForRunningThreads(20);
  }
  ASSERT_TRUE(wnd->Find(L"VL_Left")->IsEnabled()) << "the build did not end";
  skintest::ProcessEvents();
}

const nlohmann::json& featureOf(const nlohmann::json& doc, const std::string& name) {
  static const nlohmann::json none = nlohmann::json::object();
  for (const auto& f : doc["features"])
    if (f["name"] == name) return f;
  ADD_FAILURE() << "no feature " << name;
  return none;
}
}  // namespace

TEST_F(FullBuild, OneClickSavesBothPartsAndTheAssembly) {
  BuildFromTheForm(wnd, hwnd);
  EXPECT_TRUE(wnd->TipText().IsEmpty());

  const nlohmann::json gear1 = saved("高精度齿轮1.SLDPRT");
  const nlohmann::json gear2 = saved("高精度齿轮2.SLDPRT");
  const nlohmann::json assembly = saved("齿轮无侧隙装配体.SLDASM");
  EXPECT_TRUE(hasFeature(gear1, "GearCircularPattern"));
  EXPECT_TRUE(hasFeature(gear2, "GearCircularPattern"));
  ASSERT_TRUE(assembly.is_object());
  EXPECT_EQ(assembly["components"].size(), 2u);
  // The default pair: 31 and 53 teeth.
  for (const auto& [doc, teeth] : {std::pair{&gear1, 31}, std::pair{&gear2, 53}})
    for (const auto& f : (*doc)["features"])
      if (f["name"] == "GearCircularPattern") {
        EXPECT_EQ(f["parameters"]["instances"], teeth);
      }
}

// The default pair, m 2.1, z 31 and 53, shifts 0.2 and -0.2, b 10: each
// saved part against the cutter's own envelope, the assembly against the
// centre distance m (z1 + z2) / 2 of shifts that sum to zero.
TEST_F(FullBuild, TheDefaultPairIsSavedWithTheCuttersGeometry) {
  BuildFromTheForm(wnd, hwnd);
  const double pi = std::acos(-1.0), m = 2.1, b = 10;
  struct Gear {
    const char* file;
    double z, x;
  } gears[] = {{"高精度齿轮1.SLDPRT", 31, 0.2}, {"高精度齿轮2.SLDPRT", 53, -0.2}};
  for (const Gear& g : gears) {
    const RackTooth tooth = RackEnvelopeTooth(m, g.z, g.x, 20, 1, 0.25);
    // The envelope itself: the tooth thickness on the reference circle.
    EXPECT_NEAR(2 * tooth.pitchHalfAngle * m * g.z / 2, m * (pi / 2 + 2 * g.x * std::tan(20 * pi / 180)), 1e-9);
    const nlohmann::json part = saved(g.file);
    ASSERT_TRUE(part.is_object()) << g.file;
    const nlohmann::json& extrusion = featureOf(part, "GearCurves_Extrusion");
    EXPECT_NEAR(extrusion["area"].get<double>() * 1e6, tooth.area, tooth.area * 2e-7) << g.file;
    EXPECT_EQ(extrusion["parameters"]["endCondition1"], swEndCondMidPlane);
    EXPECT_DOUBLE_EQ(extrusion["parameters"]["depth1"].get<double>(), b / 1000);
    EXPECT_EQ(featureOf(part, "GearCircularPattern")["parameters"]["instances"], g.z) << g.file;
    EXPECT_EQ(featureOf(part, "GearCircularPattern")["instances"], g.z - 1) << g.file;
    // One body: the root cylinder and z teeth, less the circular segment of
    // each tooth below its root chord that the cylinder already holds.
    const double rf = tooth.rootRadius, phi = tooth.rootAngle;
    const double segment = rf * rf * (2 * phi - std::sin(2 * phi)) / 2;
    const double volume = b * (pi * rf * rf + g.z * (tooth.area - segment));
    ASSERT_EQ(part["bodies"].size(), 1u);
    // The root circle is flattened into 0.25-degree chords.
    EXPECT_NEAR(part["bodies"][0]["volume"].get<double>() * 1e9, volume, volume * 1e-5) << g.file;
  }
  const nlohmann::json assembly = saved("齿轮无侧隙装配体.SLDASM");
  ASSERT_EQ(assembly["components"].size(), 2u);
  const auto& t1 = assembly["components"][0]["translation"];
  const auto& t2 = assembly["components"][1]["translation"];
  EXPECT_NEAR(std::hypot(t2[0].get<double>() - t1[0].get<double>(), t2[1].get<double>() - t1[1].get<double>()),
              m * (31 + 53) / 2 / 1000, 1e-12);
}

// A folder that takes no file: the user is told which stage failed and why,
// and the form comes back.
TEST_F(FullBuild, AFailedSaveIsToldInTheTipPanel) {
  ASSERT_EQ(chmod(folder.narrow().c_str(), 0555), 0);
  BuildFromTheForm(wnd, hwnd);
  chmod(folder.narrow().c_str(), 0755);
  EXPECT_EQ(wnd->TipText(), L"齿轮1建模失败：保存文件失败");
  EXPECT_TRUE(wnd->Find(L"tipxml")->IsVisible());
  EXPECT_TRUE(std::filesystem::is_empty(folder.path()));
}
