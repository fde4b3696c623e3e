#include <cmath>

#include "part_session.h"

namespace cadbuild_test {
namespace {

// A helical gear (15°) whose helix plane "BasePlane0" exists.
class HelicalPitchSketch : public PartSession {
 protected:
  // PartSession::SetUp calls this while it loads the gear, so the helix angle is in place before
  // the part and the plane are made.
  double betaDeg() const override { return 15; }
  void SetUp() override {
    PartSession::SetUp();
    ASSERT_TRUE(object->gearParameter.helical);
    ASSERT_TRUE(object->swInsertPlane(doc, feature));
    // Apart from the reference diameter, so that the circle shows which it took.
    object->gearParameter.dw = object->gearParameter.d + 1;
  }
  nlohmann::json pitchSketch() { return featureNamed("PitchDiameter"); }
  // The items of each coincidence of the sketch.
  static std::vector<std::vector<std::string>> coincidences(const nlohmann::json& sketch) {
    std::vector<std::vector<std::string>> found;
    for (const auto& r : sketch["sketch"]["relations"])
      if (r["type"] == "sgCOINCIDENT") found.push_back(r["items"].get<std::vector<std::string>>());
    return found;
  }
};

TEST_F(HelicalPitchSketch, LiesOnTheHelixPlaneWithTheReferenceCircle) {
  ASSERT_FALSE(object->flankSegment);
  // Starts slightly inside the circle: with r = d / 2 the distance from the origin is r *
  // sqrt(0.01 + 0.9801), about 0.995 r.
  object->invMidPoint = {object->gearParameter.d / 2 * 0.1, object->gearParameter.d / 2 * 0.99, 0};
  EXPECT_TRUE(object->swHelicalPointCircular(doc));
  nlohmann::json sketch = pitchSketch();
  ASSERT_FALSE(sketch.is_null());
  EXPECT_TRUE(sketch["hidden"].get<bool>());
  EXPECT_EQ(sketch["sketch"]["plane"], "BasePlane0");
  const auto& segments = sketch["sketch"]["segments"];
  ASSERT_EQ(segments.size(), 1u);
  EXPECT_EQ(segments[0]["type"], "circle");
  // The diameter is in millimetres and the sketch in metres, so the radius is d / 2 / 1000. A
  // circle taken from dw = d + 1 would be 0.0005 m larger and fail.
  EXPECT_NEAR(segments[0]["radius"].get<double>(), object->gearParameter.d / 2000, 1e-15);
  EXPECT_TRUE(segments[0]["fixed"].get<bool>());
  EXPECT_EQ(segments[0]["style"], swLineCENTER);
  // Without the flank the point is only made coincident with the circle.
  using Items = std::vector<std::vector<std::string>>;
  EXPECT_EQ(coincidences(sketch), (Items{{"Arc1", "Point3"}}));
  EXPECT_EQ(describe(doc)["view"]["viewName"], "BasePlane0");
  EXPECT_FALSE(object->flankSegment);
}

TEST_F(HelicalPitchSketch, PutsThePointWhereTheInvoluteCrossesTheCircleAndLetsTheFlankGo) {
  ASSERT_TRUE(object->swInv_CurvesDrawing2(doc, feature, true));
  ASSERT_TRUE(object->swTransit_CurvesDrawing2(doc, feature, true));
  ASSERT_TRUE(object->swGearCurves2_SketchDrawing(doc, feature));
  ASSERT_TRUE(object->flankSegment);
  const long segments = cad::LiveObjectCount("SketchSegment");
  EXPECT_TRUE(object->swHelicalPointCircular(doc));
  EXPECT_FALSE(object->flankSegment);
  EXPECT_EQ(cad::LiveObjectCount("SketchSegment"), segments - 1);
  // The point is on the circle, where the flank's involute crosses it: on
  // the reference circle half the transverse tooth thickness, (pi / 2 +
  // 2 xn tan(alpha n)) / z of a turn from the centre line (x 0 here).
  using Items = std::vector<std::vector<std::string>>;
  nlohmann::json sketch = pitchSketch();
  EXPECT_EQ(coincidences(sketch), (Items{{"Arc1", "Point3"}}));
  const auto& p = sketch["sketch"]["points"].back()["position"];
  const double x = p[0].get<double>() * 1000, y = p[1].get<double>() * 1000;
  EXPECT_NEAR(std::hypot(x, y), object->gearParameter.d / 2, 1e-6);
  EXPECT_NEAR(std::atan2(x, y), std::acos(-1.0) / 2 / 20, 1e-12);
}

TEST_F(HelicalPitchSketch, AFailedToothLeavesOnlyTheCircle) {
  object->gearParameter.featureFailed = true;
  EXPECT_TRUE(object->swHelicalPointCircular(doc));
  nlohmann::json sketch = pitchSketch();
  EXPECT_EQ(sketch["sketch"]["segments"].size(), 1u);
  EXPECT_TRUE(coincidences(sketch).empty());
  // Points that belong to the circle may stay; a standalone one would be a flank point made in
  // spite of the failed tooth.
  for (const auto& p : sketch["sketch"]["points"]) EXPECT_FALSE(p["standalone"].get<bool>()) << p["name"];
}

}  // namespace
}  // namespace cadbuild_test
