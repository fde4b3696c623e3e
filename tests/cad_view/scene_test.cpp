// What the documents' windows draw, without drawing: the triangles of a
// built gear against the test's own sections, its box, its copies, its
// lines.
#include <gtest/gtest.h>

#include "built_part.h"
#include "stage_session.h"

using namespace cad_view_test;

namespace {
double triangleArea(const std::array<double, 9>& t, double* normalZ) {
  const double ux = t[3] - t[0], uy = t[4] - t[1], uz = t[5] - t[2];
  const double vx = t[6] - t[0], vy = t[7] - t[1], vz = t[8] - t[2];
  const double nx = uy * vz - uz * vy, ny = uz * vx - ux * vz, nz = ux * vy - uy * vx;
  *normalZ = nz;
  return std::sqrt(nx * nx + ny * ny + nz * nz) / 2;
}

class GearScene : public BuiltPart, public ::testing::WithParamInterface<GearCase> {};

TEST_P(GearScene, EndFacesAreTheSectionsAndTheBoxHoldsThem) {
  const GearCase g = GetParam();
  CComPtr<IModelDoc2> doc = build(g);
  ASSERT_TRUE(doc);
  const auto [z0, z1] = heights(doc);
  ASSERT_NEAR(z1 - z0, g.b / 1000, 1e-12);
  const cad::SceneForTest scene = cad::SceneOfDocumentForTest(doc);

  // The top face: triangles at the top height facing up, against the
  // sections there (every piece spans the whole width). Outlines are drawn
  // within 2e-5 of their size: the areas agree to 1e-3.
  double top = 0, bottom = 0;
  for (const auto& t : scene.triangles) {
    double nz = 0;
    const double a = triangleArea(t, &nz);
    const bool flat = std::abs(t[2] - t[5]) < 1e-9 && std::abs(t[2] - t[8]) < 1e-9;
    if (flat && std::abs(t[2] - z1) < 1e-7 && nz > 0) top += a;
    if (flat && std::abs(t[2] - z0) < 1e-7 && nz < 0) bottom += a;
  }
  double atTop = 0;
  for (const Outline& o : sections(doc, z1)) atTop += std::abs(shoelace(o));
  EXPECT_NEAR(top, atTop, 1e-3 * atTop);
  double below = 0;
  for (const Outline& o : sections(doc, z0)) below += std::abs(shoelace(o));
  EXPECT_NEAR(bottom, below, 1e-3 * below);

  // The box: the sections' extremes over the width (within the micrometre
  // the slices of a twisted tooth may fall short by), and the ends.
  double lo[2] = {1e300, 1e300}, hi[2] = {-1e300, -1e300};
  for (int k = 0; k <= 40; ++k)
    for (const Outline& o : sections(doc, z0 + (z1 - z0) * k / 40))
      for (const auto& p : o)
        for (int i = 0; i < 2; ++i) lo[i] = std::min(lo[i], p[i]), hi[i] = std::max(hi[i], p[i]);
  const double ra = g.m * (g.z / std::cos(g.betaDeg * kPi / 180) / 2 + 1) / 1000;  // tip radius
  for (int i = 0; i < 2; ++i) {
    EXPECT_LE(scene.min[i], lo[i] + 1e-4 * ra);
    EXPECT_GE(scene.max[i], hi[i] - 1e-4 * ra);
    // No farther out than the tip circle.
    EXPECT_GE(scene.min[i], -ra * (1 + 1e-6));
    EXPECT_LE(scene.max[i], ra * (1 + 1e-6));
  }
  EXPECT_NEAR(scene.min[2], z0, 1e-7);
  EXPECT_NEAR(scene.max[2], z1, 1e-7);
  // Seed tooth and root disc are triangulated once each; the pattern's
  // copies are the tooth's mesh turned.
  EXPECT_EQ(scene.meshes, 2u);
  // The finished part shows no sketch: its reference sketches are hidden.
  EXPECT_TRUE(scene.lines.empty());
}

INSTANTIATE_TEST_SUITE_P(Gears, GearScene,
                         ::testing::Values(GearCase{2, 20, 0, 20}, GearCase{2, 20, 15, 20}, GearCase{0.5, 6, 0, 4},
                                           GearCase{5, 41, 20, 60}),
                         [](const auto& info) { return caseName(info.param); });

// Without a GUI application (or a display) there is nothing to draw with:
// SaveBMP says so and writes nothing.
class NoGuiApplication : public BuiltPart {};

TEST_F(NoGuiApplication, SaveBmpGivesFalse) {
  CComPtr<IModelDoc2> doc = build({2, 20, 0, 20});
  ASSERT_TRUE(doc);
  const std::string path = folder.narrow("none.png");
  VARIANT_BOOL ok = VARIANT_TRUE;
  EXPECT_EQ(doc->SaveBMP(CComBSTR(win32::WideFromUtf8(path).c_str()), 200, 100, &ok), S_OK);
  EXPECT_EQ(ok, VARIANT_FALSE);
  EXPECT_FALSE(std::filesystem::exists(path));
}

// A build whose tooth extrusion is refused ends there, with the cutter's
// positions still shown.
class StoppedBuild : public BuiltPart {};

TEST_F(StoppedBuild, ShowsTheVisibleTrajectorySketchAsItsSegments) {
  cad::RefuseFeaturesForTest("Extrusion", 1);
  CComPtr<IModelDoc2> doc = build({2, 20, 0, 20});
  ASSERT_TRUE(doc);
  const nlohmann::json json = cadbuild_test::describe(doc);
  const nlohmann::json* trajectory = nullptr;
  for (const auto& f : json["features"])
    if (f["name"] == "TrajectorySketch") trajectory = &f;
  ASSERT_TRUE(trajectory);
  ASSERT_FALSE((*trajectory)["hidden"].get<bool>());
  const cad::SceneForTest scene = cad::SceneOfDocumentForTest(doc);
  EXPECT_TRUE(scene.triangles.empty());
  // Every segment of the visible sketches, then every visible curve, is one
  // strip from its start to its end (a circle: on the circle); the hidden
  // "DaDfSketch" adds none.
  struct Expected {
    std::array<double, 3> start, end, centre;
    double radius = -1;
  };
  auto v = [](const nlohmann::json& p) { return std::array<double, 3>{p[0], p[1], p[2]}; };
  std::vector<Expected> expected;
  size_t trajectorySegments = 0;
  for (const auto& f : json["features"]) {
    if (f["kind"] != "sketch" || f["hidden"].get<bool>()) continue;
    for (const auto& s : f["sketch"]["segments"]) {
      if (f["name"] == "TrajectorySketch") ++trajectorySegments;
      if (s["type"] == "circle") expected.push_back({{}, {}, v(s["centre"]), s["radius"]});
      else if (s["type"] == "spline") expected.push_back({v(s["points"].front()), v(s["points"].back()), {}});
      else expected.push_back({v(s["start"]), v(s["end"]), {}});
    }
  }
  for (const auto& f : json["features"])
    if (f["kind"] == "curve" && !f["hidden"].get<bool>())
      expected.push_back({v(f["points"].front()), v(f["points"].back()), {}});
  ASSERT_GE(trajectorySegments, 82u);  // 41 positions in each of two tooth spaces
  ASSERT_EQ(scene.lines.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    const Expected& e = expected[i];
    if (e.radius >= 0) {
      for (const auto& p : scene.lines[i])
        EXPECT_NEAR(std::hypot(p[0] - e.centre[0], p[1] - e.centre[1]), e.radius, 1e-9);
      continue;
    }
    for (int k = 0; k < 3; ++k) {
      EXPECT_NEAR(scene.lines[i].front()[k], e.start[k], 1e-12);
      EXPECT_NEAR(scene.lines[i].back()[k], e.end[k], 1e-12);
    }
  }
}
}  // namespace

namespace {
// The pair's assembly draws each part where its component stands, each
// component in a colour of its own.
class AssemblyScene : public cadbuild_test::BuildStages {};

TEST_F(AssemblyScene, DrawsEachPartWhereItsComponentStands) {
  loadPair(15, 20, 20);
  runBuild();
  CComPtr<ISldWorks> app = cadbuild_test::attach(20);
  ASSERT_TRUE(app);
  CComPtr<IModelDoc2> assembly;
  app->GetOpenDocumentByName(CComBSTR(L"齿轮无侧隙装配体"), &assembly);
  ASSERT_TRUE(assembly);
  const nlohmann::json json = cadbuild_test::describe(assembly);
  ASSERT_EQ(json["components"].size(), 2u);
  const cad::SceneForTest scene = cad::SceneOfDocumentForTest(assembly);
  size_t next = 0;
  std::vector<std::array<float, 3>> colours;
  for (const auto& c : json["components"]) {
    CComPtr<IModelDoc2> part;
    app->GetOpenDocumentByName(CComBSTR(win32::WideFromUtf8(c["document"].get<std::string>()).c_str()), &part);
    ASSERT_TRUE(part);
    const cad::SceneForTest own = cad::SceneOfDocumentForTest(part);
    ASSERT_FALSE(own.triangles.empty());
    ASSERT_LE(next + own.triangles.size(), scene.triangles.size());
    const std::vector<double> R = c["rotation"], t = c["translation"];
    double worst = 0;
    for (size_t k = 0; k < own.triangles.size(); ++k)
      for (int v = 0; v < 3; ++v)
        for (int i = 0; i < 3; ++i) {
          const double* p = &own.triangles[k][3 * v];
          const double placed = R[3 * i] * p[0] + R[3 * i + 1] * p[1] + R[3 * i + 2] * p[2] + t[i];
          worst = std::max(worst, std::abs(scene.triangles[next + k][3 * v + i] - placed));
        }
    EXPECT_LT(worst, 1e-9);
    for (size_t k = 1; k < own.triangles.size(); ++k) ASSERT_EQ(scene.colours[next + k], scene.colours[next]);
    colours.push_back(scene.colours[next]);
    next += own.triangles.size();
  }
  EXPECT_EQ(next, scene.triangles.size());
  EXPECT_NE(colours[0], colours[1]);
}
}  // namespace
