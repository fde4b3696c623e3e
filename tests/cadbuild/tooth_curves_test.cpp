/*
 * Draws single reference curves of one tooth into a part document and reads them back through the
 * document's JSON description. Each test calls a member of the fixture's object, looks the new
 * feature up by name and compares its points with those the object keeps, which are a thousand
 * times larger because the document works in metres. The flank must be drawn before the fillet,
 * since the fillet has to meet the flank's end point. The working list must be empty again after a
 * draw, whether it succeeds or fails.
 */
#include "part_session.h"

namespace cadbuild_test {
namespace {

using ToothCurves = PartSession;

TEST_F(ToothCurves, TheRightFlankIsSentInMetresAndItsPointsKept) {
  EXPECT_TRUE(object->swInv_CurvesDrawing2(doc, feature, true));
  EXPECT_EQ(object->curveList.head, nullptr);
  nlohmann::json curve = featureNamed("InvCurveR");
  ASSERT_FALSE(curve.is_null());
  EXPECT_TRUE(curve["hidden"].get<bool>());
  const auto& points = curve["points"];
  ASSERT_EQ(static_cast<long>(points.size()), object->pointCount);
  EXPECT_NEAR(points[0][0].get<double>(), object->invTipPoint.x / 1000, 1e-15);
  EXPECT_NEAR(points.back()[1].get<double>(), object->invEndPoint.y / 1000, 1e-15);
  EXPECT_NEAR(points[object->pointCount / 2][0].get<double>(), object->invMidPoint.x / 1000, 1e-15);
}

TEST_F(ToothCurves, TheLeftFlankIsMirroredAndLeavesThePointsAlone) {
  // Marker values: the left side is drawn as a mirror image, so it must not overwrite the kept
  // right-hand point, and y must still be 2 afterwards.
  object->invTipPoint = {1, 2, 3};
  EXPECT_TRUE(object->swInv_CurvesDrawing2(doc, feature, false));
  nlohmann::json curve = featureNamed("InvCurveL");
  ASSERT_FALSE(curve.is_null());
  EXPECT_LT(curve["points"][0][0].get<double>(), 0);
  EXPECT_DOUBLE_EQ(object->invTipPoint.y, 2);
}

TEST_F(ToothCurves, TheFilletJoinsTheFlank) {
  ASSERT_TRUE(object->swInv_CurvesDrawing2(doc, feature, true));
  ASSERT_TRUE(object->swTransit_CurvesDrawing2(doc, feature, true));
  nlohmann::json curve = featureNamed("TransitCurveR");
  ASSERT_FALSE(curve.is_null());
  EXPECT_EQ(static_cast<long>(curve["points"].size()), object->pointCount);
  // The scan accepts the joint at any position in the fillet, but it compares exactly: the same
  // doubles have to arrive, not merely close ones.
  bool joined = false;
  for (const auto& p : curve["points"])
    joined |= p[0].get<double>() == object->invEndPoint.x / 1000 && p[1].get<double>() == object->invEndPoint.y / 1000;
  EXPECT_TRUE(joined);
}

TEST_F(ToothCurves, NoTangencyDrawsNoFillet) {
  object->gearParameter.status = 6;
  // Counted before the call, so that a feature left behind by the refused draw would show up as a
  // difference.
  long features = static_cast<long>(describe(doc)["features"].size());
  EXPECT_FALSE(object->swTransit_CurvesDrawing2(doc, feature, true));
  EXPECT_EQ(static_cast<long>(describe(doc)["features"].size()), features);
}

TEST_F(ToothCurves, AHelixWithoutATurnFailsInsteadOfHanging) {
  object->gearParameter.helixTwist = 0;
  EXPECT_FALSE(object->swSin_CurvesDrawing(doc, feature, 1));
  EXPECT_EQ(object->curveList.head, nullptr);
  EXPECT_TRUE(featureNamed("Sin1").is_null());
}

}  // namespace
}  // namespace cadbuild_test
