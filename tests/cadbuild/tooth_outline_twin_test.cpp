/*
 * Checks the tooth outline that is converted from reference curves drawn separately for the right
 * and left sides. The flanks are drawn first, then the fillets, then the outline sketch, and the
 * extrusion shows that the outline is closed. One test builds the same gear a second time by
 * mirroring the right side and compares the two extruded areas. The parameterised cases cover tips
 * for which no arc may be drawn.
 */
#include <cmath>

#include "curve_samples.h"
#include "part_session.h"

namespace cadbuild_test {
namespace {

// The outline converted from the reference curves of both sides.
class ToothOutlineTwin : public PartSession {
 protected:
  // Both calls draw the right and the left curve together. An ASSERT in a helper returns from the
  // helper alone, so the failure is recorded while the calling test continues.
  void drawBothSides() {
    ASSERT_TRUE(object->swInv_CurvesDrawing3(doc, feature));
    ASSERT_TRUE(object->swTransit_CurvesDrawing3(doc, feature));
  }
  std::vector<nlohmann::json> segmentsOfType(const nlohmann::json& sketch, const std::string& type) {
    std::vector<nlohmann::json> found;
    for (const auto& s : sketch["sketch"]["segments"])
      if (s["type"] == type) found.push_back(s);
    return found;
  }
};

TEST_F(ToothOutlineTwin, ConvertsAllFourCurvesAndClosesTheTooth) {
  drawBothSides();
  IFeature* const given = feature.p;
  EXPECT_TRUE(object->swGearCurves_SketchDrawing(doc, feature));
  EXPECT_EQ(feature.p, given);
  // Unlike the mirrored outline, this way of drawing leaves no converted flank behind in the
  // object.
  EXPECT_FALSE(object->flankSegment);
  nlohmann::json sketch = featureNamed("GearCurvesSketch");
  ASSERT_FALSE(sketch.is_null());
  EXPECT_FALSE(sketch["hidden"].get<bool>());
  EXPECT_EQ(sketch["sketch"]["plane"], "前视基准面");
  EXPECT_EQ(segmentsOfType(sketch, "spline").size(), 4u);
  // Nothing is mirrored here, so there is no centre line and every segment belongs to the outline
  // itself.
  for (const auto& s : sketch["sketch"]["segments"]) EXPECT_FALSE(s["construction"].get<bool>()) << s["name"];

  const OVLib::POINTDF tip = object->invTipPoint, root = object->transRootPoint;
  std::vector<nlohmann::json> arcs = segmentsOfType(sketch, "arc");
  ASSERT_EQ(arcs.size(), 1u);
  EXPECT_TRUE(arcs[0]["fixed"].get<bool>());
  EXPECT_EQ(arcs[0]["direction"], 1);
  // The tip arc is centred on the gear axis at the origin, so its radius is the distance of the
  // tip point from there. The tolerance is wider than for the coordinates because this value goes
  // through a square root.
  EXPECT_NEAR(arcs[0]["radius"].get<double>(), std::hypot(tip.x, tip.y) / 1000, 1e-12);
  EXPECT_NEAR(arcs[0]["start"][0].get<double>(), tip.x / 1000, 1e-15);
  EXPECT_NEAR(arcs[0]["end"][0].get<double>(), -tip.x / 1000, 1e-15);
  std::vector<nlohmann::json> lines = segmentsOfType(sketch, "line");
  // Only the root line is expected. It runs from the right fillet's root point to its mirror image
  // at the same height.
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NEAR(lines[0]["start"][0].get<double>(), root.x / 1000, 1e-15);
  EXPECT_NEAR(lines[0]["end"][0].get<double>(), -root.x / 1000, 1e-15);
  EXPECT_NEAR(lines[0]["end"][1].get<double>(), root.y / 1000, 1e-15);

  // The outline is one closed loop: the tooth can be extruded.
  EXPECT_TRUE(object->swGearCurves_Extrusion(doc, feature));
}

// The same tooth as the outline mirrored from the right side.
TEST_F(ToothOutlineTwin, EnclosesTheSameToothAsTheMirroredOutline) {
  drawBothSides();
  ASSERT_TRUE(object->swGearCurves_SketchDrawing(doc, feature));
  ASSERT_TRUE(object->swGearCurves_Extrusion(doc, feature));
  // Read before the second part is built, from the document that belongs to the fixture.
  const double twinArea = featureNamed("GearCurves_Extrusion")["area"].get<double>();

  // A second object with a document of its own keeps the two drawings apart. Copying the gear
  // record ensures that any difference in area comes from the way of drawing and not from the
  // gear.
  auto mirrored = std::make_unique<OVLib::swCOMFun0>();
  mirrored->gearParameter = object->gearParameter;
  CComPtr<IModelDoc2> doc2;
  CComPtr<IModelDocExtension> ext2;
  CComPtr<IModelView> view2;
  CComPtr<IFeature> feature2;
  ASSERT_TRUE(mirrored->swCreatePartFile(doc2, ext2, view2, feature2));
  ASSERT_TRUE(mirrored->swInv_CurvesDrawing2(doc2, feature2, true));
  ASSERT_TRUE(mirrored->swTransit_CurvesDrawing2(doc2, feature2, true));
  ASSERT_TRUE(mirrored->swGearCurves2_SketchDrawing(doc2, feature2));
  ASSERT_TRUE(mirrored->swGearCurves_Extrusion(doc2, feature2));
  double mirroredArea = 0;
  nlohmann::json d2 = describe(doc2);
  for (const auto& f : d2["features"])
    if (f["name"] == "GearCurves_Extrusion") mirroredArea = f["area"];
  // Without this check two areas of zero would pass the comparison below, as its tolerance would
  // be zero as well.
  EXPECT_GT(twinArea, 0);
  // The tolerance is relative, one part in 1e9, so it does not depend on the size of the gear.
  EXPECT_NEAR(twinArea, mirroredArea, mirroredArea * 1e-9);
  // The references into the second document are dropped by hand, the document itself last, before
  // detach is called on the object that created it.
  feature2.Release();
  view2.Release();
  ext2.Release();
  doc2.Release();
  detach(*mirrored);
}

// Has the same fields as the struct used for the mirrored outline. Both live in unnamed
// namespaces, so the two definitions do not clash.
struct NoTipArc {
  const char* what;
  bool pointed;
  double tipX;  // replaces the kept tip point's x when not NaN
};

class ToothOutlineTwinWithoutTipArc : public ToothOutlineTwin, public ::testing::WithParamInterface<NoTipArc> {};

TEST_P(ToothOutlineTwinWithoutTipArc, DrawsNoTipArc) {
  drawBothSides();
  // Changed after the four curves have been drawn, so that only the outline step meets the pointed
  // or displaced tip.
  object->gearParameter.centreLineSolved = GetParam().pointed;
  if (!std::isnan(GetParam().tipX)) object->invTipPoint.x = GetParam().tipX;
  EXPECT_TRUE(object->swGearCurves_SketchDrawing(doc, feature));
  nlohmann::json sketch = featureNamed("GearCurvesSketch");
  EXPECT_TRUE(segmentsOfType(sketch, "arc").empty());
  EXPECT_EQ(segmentsOfType(sketch, "spline").size(), 4u);
  // Just the root line: this outline has no centre line that could add a second one.
  EXPECT_EQ(segmentsOfType(sketch, "line").size(), 1u);
}

// The last case leaves a chord of 2 * 5e-12 = 1e-11, not zero but still too short for an arc.
INSTANTIATE_TEST_SUITE_P(Cases, ToothOutlineTwinWithoutTipArc,
                         ::testing::Values(NoTipArc{"Pointed", true, std::nan("")},
                                           NoTipArc{"TipOnTheCentreLine", false, 0},
                                           NoTipArc{"TipLeftOfTheCentreLine", false, -1},
                                           NoTipArc{"ChordTooShort", false, 5e-12}),
                         [](const auto& info) { return std::string(info.param.what); });

}  // namespace
}  // namespace cadbuild_test
