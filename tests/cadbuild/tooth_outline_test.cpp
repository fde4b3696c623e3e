// The tooth outline mirrored from the right flank and fillet.
#include <cmath>

#include "part_session.h"

namespace cadbuild_test {
namespace {

// Draws the right flank and then the right fillet before each test, because the outline is built
// from these two. A failed ASSERT in SetUp keeps the test body from running, so the bodies can
// rely on both curves.
class ToothOutline : public PartSession {
 protected:
  void SetUp() override {
    PartSession::SetUp();
    ASSERT_TRUE(object->swInv_CurvesDrawing2(doc, feature, true));
    ASSERT_TRUE(object->swTransit_CurvesDrawing2(doc, feature, true));
  }
  // Copies the matching segments in sketch order; a type that does not occur gives an empty
  // vector.
  static std::vector<nlohmann::json> segmentsOfType(const nlohmann::json& sketch, const std::string& type) {
    std::vector<nlohmann::json> found;
    for (const auto& s : sketch["sketch"]["segments"])
      if (s["type"] == type) found.push_back(s);
    return found;
  }
};

TEST_F(ToothOutline, MirrorsTheRightSideAboutTheCentreLine) {
  // The raw address is kept to show that the caller's feature pointer still refers to the same
  // object after the sketch is drawn.
  IFeature* const given = feature.p;
  EXPECT_TRUE(object->swGearCurves2_SketchDrawing(doc, feature));
  EXPECT_EQ(feature.p, given);
  nlohmann::json sketch = featureNamed("GearCurvesSketch");
  ASSERT_FALSE(sketch.is_null());
  EXPECT_FALSE(sketch["hidden"].get<bool>());
  EXPECT_EQ(sketch["sketch"]["plane"], "前视基准面");
  // Two splines come from the right flank and fillet, the other two are their mirror images.
  EXPECT_EQ(segmentsOfType(sketch, "spline").size(), 4u);

  // The converted flank is kept for the pitch point.
  ASSERT_TRUE(object->flankSegment);
  LONG type = 0;
  object->flankSegment->GetType(&type);
  EXPECT_EQ(type, 3);

  // The centre line stays as construction geometry; tip arc and root line close the tooth.
  const OVLib::POINTDF tip = object->invTipPoint, root = object->transRootPoint;
  std::vector<nlohmann::json> lines = segmentsOfType(sketch, "line");
  ASSERT_EQ(lines.size(), 2u);
  // The two lines are told apart by their construction flag, not by their order in the sketch. The
  // count afterwards proves that there was exactly one of each kind.
  int construction = 0;
  for (const auto& l : lines) {
    if (!l["construction"].get<bool>()) {
      EXPECT_NEAR(l["start"][0].get<double>(), root.x / 1000, 1e-15);
      EXPECT_NEAR(l["end"][0].get<double>(), -root.x / 1000, 1e-15);
      continue;
    }
    ++construction;
    EXPECT_NEAR(l["start"][1].get<double>(), root.y / 1000, 1e-15);
    // Dividing by 2000 halves the value and converts it to metres in one step: 50 would become
    // 0.025.
    EXPECT_NEAR(l["end"][1].get<double>(), object->gearParameter.da / 2000, 1e-15);
    EXPECT_EQ(l["start"][0].get<double>(), 0);
  }
  EXPECT_EQ(construction, 1);
  std::vector<nlohmann::json> arcs = segmentsOfType(sketch, "arc");
  ASSERT_EQ(arcs.size(), 1u);
  EXPECT_EQ(arcs[0]["direction"], 1);
  EXPECT_FALSE(arcs[0]["fixed"].get<bool>());
  EXPECT_NEAR(arcs[0]["start"][0].get<double>(), tip.x / 1000, 1e-15);
  EXPECT_NEAR(arcs[0]["end"][0].get<double>(), -tip.x / 1000, 1e-15);
  // Extruding the sketch is the final check that the segments enclose a tooth.
  EXPECT_TRUE(object->swGearCurves_Extrusion(doc, feature));
}

// One reason for leaving out the tip arc: either the record is flagged as pointed, or the kept tip
// point is moved to where no usable arc is left.
struct NoTipArc {
  const char* what;
  bool pointed;
  double tipX;  // replaces the kept tip point's x when not NaN
};

class ToothOutlineWithoutTipArc : public ToothOutline, public ::testing::WithParamInterface<NoTipArc> {};

TEST_P(ToothOutlineWithoutTipArc, DrawsNoTipArc) {
  // Set only after SetUp has drawn the curves, so the flank and fillet come from the unchanged
  // record and only the outline step sees the special case.
  object->gearParameter.centreLineSolved = GetParam().pointed;
  // NaN marks "leave the tip alone". It has to be tested with isnan, because NaN compares unequal
  // even to itself.
  if (!std::isnan(GetParam().tipX)) object->invTipPoint.x = GetParam().tipX;
  EXPECT_TRUE(object->swGearCurves2_SketchDrawing(doc, feature));
  nlohmann::json sketch = featureNamed("GearCurvesSketch");
  EXPECT_TRUE(segmentsOfType(sketch, "arc").empty());
  EXPECT_EQ(segmentsOfType(sketch, "spline").size(), 4u);
  // The centre line and the root line remain; only the arc is dropped.
  EXPECT_EQ(segmentsOfType(sketch, "line").size(), 2u);
}

// The arc would run from x to -x, so 0 gives no chord and -1 a reversed one. With 5e-12 the chord
// is 1e-11 long, or 1e-14 in metres, which is too short to draw.
INSTANTIATE_TEST_SUITE_P(Cases, ToothOutlineWithoutTipArc,
                         ::testing::Values(NoTipArc{"Pointed", true, std::nan("")},
                                           NoTipArc{"TipOnTheCentreLine", false, 0},
                                           NoTipArc{"TipLeftOfTheCentreLine", false, -1},
                                           NoTipArc{"ChordTooShort", false, 5e-12}),
                         [](const auto& info) { return std::string(info.param.what); });

}  // namespace
}  // namespace cadbuild_test
