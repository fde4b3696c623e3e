/*
 * Checks two sketches drawn directly from gearParameter: the reference circles and the positions
 * of the cutter as it rolls through the tooth spaces. SetUp makes the part and fills in the gear
 * fields by hand, so the expected radii, coordinates and segment counts can be written as plain
 * numbers. Gear lengths are in millimetres and angles in radians, while the sketches read back are
 * in metres.
 */
#include <cmath>

#include "cad_build_session.h"

namespace cadbuild_test {
namespace {

class ReferenceSketches : public CadBuildSession {
 protected:
  void SetUp() override {
    CadBuildSession::SetUp();
    ASSERT_TRUE(object->swCreatePartFile(doc, ext, view, feature));
    // m = 2, z = 20, x = 0.2, 20 degrees, ha* = 1, rho* = 0.25 / (1 - sin 20).
    OVLib::GearParameters& g = object->gearParameter;
    g.pai = PAI;
    g.m = 2;
    g.z = 20;
    g.x = 0.2;
    g.alpha = 20 * PAI / 180;
    g.hax = 1;
    // With sin 20 degrees = 0.3420 this gives about 0.380.
    g.rhox = 0.25 / (1 - std::sin(g.alpha));
    g.invTipParam = -0.35;
    g.transTipParam1 = -0.30;
    // The diameters must agree with the fields above: da = 2 * (20 + 2 + 0.4) = 44.8, df = 2 * (20
    // - 2.5 + 0.4) = 35.8 and db = 40 * cos 20 degrees = 37.5877.
    g.da = 44.8;
    g.df = 35.8;
    g.db = 37.5877;
  }
  void TearDown() override {
    segment.Release();
    sketchManager.Release();
    feature.Release();
    view.Release();
    ext.Release();
    doc.Release();
    CadBuildSession::TearDown();
  }
  nlohmann::json sketchNamed(const std::string& name) {
    nlohmann::json d = describe(doc);
    for (const auto& f : d["features"])
      if (f["name"] == name) return f;
    return {};
  }
  CComPtr<IModelDoc2> doc;
  CComPtr<IModelDocExtension> ext;
  CComPtr<IModelView> view;
  CComPtr<IFeature> feature;
  CComPtr<ISketchManager> sketchManager;
  CComPtr<ISketchSegment> segment;
};

TEST_F(ReferenceSketches, TheCirclesAreFixedAndTheirSketchHidden) {
  EXPECT_TRUE(object->swGDAF_SketchDrawing(doc, ext, sketchManager, segment));
  nlohmann::json sketch = sketchNamed("DaDfSketch");
  ASSERT_FALSE(sketch.is_null());
  EXPECT_TRUE(sketch["hidden"].get<bool>());
  const auto& segments = sketch["sketch"]["segments"];
  ASSERT_EQ(segments.size(), 3u);
  // Half of da, df and db in metres, in the order in which the circles are drawn.
  const double radii[] = {0.0224, 0.0179, 0.03758770 / 2};
  for (int i = 0; i < 3; ++i) {
    EXPECT_NEAR(segments[i]["radius"].get<double>(), radii[i], 1e-9);
    EXPECT_TRUE(segments[i]["fixed"].get<bool>());
  }
  // Both pointers come back empty, so the caller keeps no sketch object alive.
  EXPECT_FALSE(segment || sketchManager);
}

TEST_F(ReferenceSketches, TheCutterRollsThroughBothToothSpaces) {
  // An equal count after the call shows that none of the several hundred segments is still
  // referenced.
  long live = cad::LiveObjectCount();
  EXPECT_TRUE(object->swTrajectory_SketchDrawing(doc, ext, sketchManager, segment));
  EXPECT_EQ(cad::LiveObjectCount(), live);
  nlohmann::json sketch = sketchNamed("TrajectorySketch");
  ASSERT_FALSE(sketch.is_null());
  EXPECT_FALSE(sketch["hidden"].get<bool>());
  const auto& segments = sketch["sketch"]["segments"];
  // Teeth 0 and 19, 41 positions, two flanks, two tip arcs and the tip land.
  ASSERT_EQ(segments.size(), 2u * 41 * 5);
  const auto& first = segments[0];
  EXPECT_EQ(first["type"], "line");
  EXPECT_NEAR(first["start"][0].get<double>(), -0.000313546, 1e-9);
  EXPECT_NEAR(first["start"][1].get<double>(), 0.023731247, 1e-9);
  EXPECT_NEAR(first["end"][0].get<double>(), 0.002425660, 1e-9);
  EXPECT_NEAR(first["end"][1].get<double>(), 0.020472974, 1e-9);
  // The extent markers are gone again.
  for (const auto& p : sketch["sketch"]["points"]) EXPECT_FALSE(p["standalone"].get<bool>());
}

TEST_F(ReferenceSketches, OverlappingTipArcsDrawNoTipLand) {
  // Half the tip land, in modules, is pi/4 - hax * tan(alpha) - rhox * cos(alpha). It is about
  // 0.064 for the radius from SetUp but 0.7854 - 0.3640 - 0.4229 = -0.0014 here, so four segments
  // remain at each position.
  object->gearParameter.rhox = 0.45;
  EXPECT_TRUE(object->swTrajectory_SketchDrawing(doc, ext, sketchManager, segment));
  EXPECT_EQ(sketchNamed("TrajectorySketch")["sketch"]["segments"].size(), 2u * 41 * 4);
}

TEST_F(ReferenceSketches, OneToothGearDrawsOneTooth) {
  // Teeth 0 and z - 1 are the same tooth when z is 1, and it must not be drawn twice: 41 * 5 = 205
  // segments.
  object->gearParameter.z = 1;
  EXPECT_TRUE(object->swTrajectory_SketchDrawing(doc, ext, sketchManager, segment));
  EXPECT_EQ(sketchNamed("TrajectorySketch")["sketch"]["segments"].size(), 41u * 5);
}

}  // namespace
}  // namespace cadbuild_test
