// What the documents' windows draw, without drawing: the triangles of a
// built gear against the test's own sections, its box, its copies, its
// lines.
#include <gtest/gtest.h>

#include "built_part.h"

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
