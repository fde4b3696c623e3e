// One click of the build button, with the CAD program running, builds and
// saves both gear parts and their assembly.
#include <sys/stat.h>

#include <cmath>

#include "rack_envelope.h"
#include "running_cad_window.h"

using namespace apptest;

namespace {
class FullBuild : public RunningCadWindow {
 protected:
  // One click, then the stages until the form is given back. The stages run
  // on workers; the window starts each next one from its message.
  void BuildFromTheForm() {
    skintest::Click(hwnd, wnd->Find(L"Button_Part"));
    EXPECT_FALSE(wnd->Find(L"VL_Left")->IsEnabled());
    ASSERT_TRUE(runUntil([&] { return buildEnded(); })) << "the build did not end";
    skintest::ProcessEvents();
  }
};

bool hasFeature(const nlohmann::json& doc, const std::string& name) {
  if (!doc.is_object() || !doc.contains("features")) return false;
  for (const auto& f : doc["features"])
    if (f["name"] == name) return true;
  return false;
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
  BuildFromTheForm();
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
  BuildFromTheForm();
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
  BuildFromTheForm();
  chmod(folder.narrow().c_str(), 0755);
  EXPECT_EQ(wnd->TipText(), (L"齿轮1保存失败：无法写入文件夹 " + folder.wide()).c_str());
  EXPECT_TRUE(wnd->Find(L"tipxml")->IsVisible());
  EXPECT_TRUE(std::filesystem::is_empty(folder.path()));
}

TEST_F(FullBuild, ReadOnlyTemplatesBuildLikeTheUsersOwn) {
  // A user who does not own the shipped templates may only read them.
  for (const auto& [preference, shipped, name] :
       {std::tuple{8L, cad::DefaultPartTemplate(), "part.prtdot"},
        std::tuple{9L, cad::DefaultAssemblyTemplate(), "assembly.asmdot"}}) {
    std::filesystem::copy_file(std::filesystem::path(win32::Utf8FromWide(shipped)), folder.path() / name);
    std::filesystem::permissions(folder.path() / name, std::filesystem::perms::owner_read |
                                                           std::filesystem::perms::group_read |
                                                           std::filesystem::perms::others_read);
    setTemplate(preference, folder.wide(name));
  }
  skintest::ShownMessageBoxes().clear();
  BuildFromTheForm();
  EXPECT_TRUE(skintest::ShownMessageBoxes().empty());
  for (const char* file : {"高精度齿轮1.SLDPRT", "高精度齿轮2.SLDPRT", "齿轮无侧隙装配体.SLDASM"})
    EXPECT_TRUE(saved(file).is_object()) << file;
}
