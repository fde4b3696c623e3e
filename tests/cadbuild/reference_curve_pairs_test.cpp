/*
 * Checks the methods that draw reference curves in pairs: the two flanks, the two fillets and the
 * two halves of the tip land path. The points read back from the document are compared with
 * sampled equations, with the other curve of the pair and with the reference points kept in the
 * object. Where a test needs to count calls or make one curve fail, a RefusingDocument is put
 * between the object and the real document. After a draw, whether it succeeded or was refused, the
 * shared curveList must be empty.
 */
#include <algorithm>
#include <cmath>
#include <set>

#include "curve_samples.h"
#include "part_session.h"
#include "refusing_document.h"

namespace cadbuild_test {
namespace {

using OVLib::GearParameters;
using OVLib::POINTDF;

using CurvePairs = PartSession;

TEST_F(CurvePairs, BothFlanksComeFromOneSampling) {
  RefusingDocument* counting = nullptr;
  // An empty set refuses nothing, so the wrapper merely counts. The raw pointer owns nothing and
  // stays valid as long as d holds the wrapper.
  CComPtr<IModelDoc2> d = RefusingDocument::Wrap(doc, {}, &counting);
  ASSERT_TRUE(object->swInv_CurvesDrawing3(d, feature));
  EXPECT_EQ(object->curveList.head, nullptr);
  // SetAddToDB is called once for the pair, not once per curve.
  EXPECT_EQ(counting->addToDbCalls(), 1);
  nlohmann::json right = featureNamed("InvCurveR"), left = featureNamed("InvCurveL");
  ASSERT_FALSE(right.is_null());
  ASSERT_FALSE(left.is_null());
  EXPECT_TRUE(right["hidden"].get<bool>());
  EXPECT_TRUE(left["hidden"].get<bool>());

  std::vector<POINTDF> r = curvePoints(right);
  expectSamePoints(r, sampled(object->gearParameter, OVLib::swCOM_Involute1));
  expectSamePoints(curvePoints(left), r, true);
  // The sampling runs from the tip to the tangency with the fillet. That is why the first point is
  // the tip point and the last one the end point below.
  EXPECT_DOUBLE_EQ(object->gearParameter.invStart, object->gearParameter.invTipParam);
  EXPECT_DOUBLE_EQ(object->gearParameter.invEnd, object->gearParameter.tangentInvParam);
  // The reference points are kept in millimetres, from the right side.
  expectSamePoint(object->invTipPoint, r.front(), 1e-12);
  // Integer division picks the middle: index 2 of 5 points, and of 6 points index 3, the later of
  // the two middle ones.
  expectSamePoint(object->invMidPoint, r[r.size() / 2], 1e-12);
  expectSamePoint(object->invEndPoint, r.back(), 1e-12);
}

struct Refusal {
  const char* what;
  // Curve numbers as RefusingDocument counts them: within a pair the right curve is 1 and the left
  // is 2.
  std::set<int> refused;
  bool rightDrawn;
};

class RefusedCurvePairs : public PartSession, public ::testing::WithParamInterface<Refusal> {};

TEST_P(RefusedCurvePairs, FailAndKeepWhatWasAcceptedBefore) {
  const Refusal& c = GetParam();
  CComPtr<IModelDoc2> d = RefusingDocument::Wrap(doc, c.refused);
  // A recognisable value that no draw is expected to produce. Finding x still equal to it shows
  // that the point was not written.
  const POINTDF unset{1, 2, 3};
  object->invTipPoint = object->invMidPoint = object->invEndPoint = unset;
  EXPECT_FALSE(object->swInv_CurvesDrawing3(d, feature));
  EXPECT_EQ(object->curveList.head, nullptr);
  EXPECT_EQ(featureNamed("InvCurveR").is_null(), !c.rightDrawn);
  EXPECT_TRUE(featureNamed("InvCurveL").is_null());
  // The points come from the right side, so they change exactly when the right curve was accepted,
  // even if the left one is refused afterwards.
  EXPECT_EQ(object->invTipPoint.x == unset.x, !c.rightDrawn);

  // The count goes on for the life of a wrapper. A new one makes the right fillet curve 1 again;
  // through the old wrapper the listed number would already have been passed.
  CComPtr<IModelDoc2> d2 = RefusingDocument::Wrap(doc, c.refused);
  object->transRootPoint = unset;
  EXPECT_FALSE(object->swTransit_CurvesDrawing3(d2, feature));
  EXPECT_EQ(object->curveList.head, nullptr);
  EXPECT_EQ(featureNamed("TransitCurveR").is_null(), !c.rightDrawn);
  EXPECT_TRUE(featureNamed("TransitCurveL").is_null());
  EXPECT_EQ(object->transRootPoint.x == unset.x, !c.rightDrawn);
}

INSTANTIATE_TEST_SUITE_P(Refusals, RefusedCurvePairs,
                         ::testing::Values(Refusal{"RightRefused", {1}, false}, Refusal{"LeftRefused", {2}, true}),
                         [](const auto& info) { return std::string(info.param.what); });

TEST_F(CurvePairs, BothFilletsJoinTheFlankAndEndOnTheRoot) {
  // Drawn straight on the real document, so that the wrapper below counts the fillets alone. It
  // also sets invEndPoint, which the fillet has to meet.
  ASSERT_TRUE(object->swInv_CurvesDrawing3(doc, feature));
  RefusingDocument* counting = nullptr;
  CComPtr<IModelDoc2> d = RefusingDocument::Wrap(doc, {}, &counting);
  ASSERT_TRUE(object->swTransit_CurvesDrawing3(d, feature));
  EXPECT_EQ(counting->addToDbCalls(), 1);
  EXPECT_EQ(object->curveList.head, nullptr);
  nlohmann::json right = featureNamed("TransitCurveR"), left = featureNamed("TransitCurveL");
  ASSERT_FALSE(right.is_null());
  ASSERT_FALSE(left.is_null());
  EXPECT_TRUE(right["hidden"].get<bool>());
  std::vector<POINTDF> r = curvePoints(right);
  EXPECT_EQ(static_cast<long>(r.size()), object->pointCount);
  expectSamePoints(curvePoints(left), r, true);

  const GearParameters& g = object->gearParameter;
  // The points run in the direction of rising parameter. With the tangency at 0.3 and the root at
  // 0.1, for example, the last point is the one that joins the flank.
  const bool tailAtTangency = g.tangentTransParam > g.transRootParam;
  expectSamePoint(tailAtTangency ? r.back() : r.front(), object->invEndPoint, 1e-12);
  expectSamePoint(object->transRootPoint, g.crossTransTo > g.transRootParam ? r.front() : r.back(), 1e-12);
  EXPECT_NEAR(std::hypot(object->transRootPoint.x, object->transRootPoint.y), g.df / 2, 1e-6);
}

TEST_F(CurvePairs, NoTangencyDrawsNoFillets) {
  // Overwrites the status found when the gear was loaded. The draw must then fail without adding a
  // feature to the tree.
  object->gearParameter.status = 6;
  const std::size_t features = describe(doc)["features"].size();
  EXPECT_FALSE(object->swTransit_CurvesDrawing3(doc, feature));
  EXPECT_EQ(describe(doc)["features"].size(), features);
}

// The path of the middle of the cutter's tip land, in two halves that meet
// on the centre line of the tooth space.
TEST_F(CurvePairs, TheTipLandPathMeetsInTheMiddleOfTheToothSpace) {
  GearParameters& g = object->gearParameter;
  // The first half begins at the smaller of the two tip parameters.
  const double start = std::min(g.invTipParam, g.transTipParam1);
  ASSERT_TRUE(object->swLinePoint_CurvesDrawing2(doc, feature));
  EXPECT_EQ(object->curveList.head, nullptr);
  nlohmann::json first = featureNamed("LinePointCurve1"), second = featureNamed("LinePointCurve2");
  ASSERT_FALSE(first.is_null());
  ASSERT_FALSE(second.is_null());
  EXPECT_TRUE(first["hidden"].get<bool>());
  EXPECT_TRUE(second["hidden"].get<bool>());
  // The fields are left with the range of the second half, the mirror image of the first about
  // pi/z. For z = 20 and a start of -0.3 the halves are -0.3 to 0.157 and 0.157 to 0.614, both
  // 0.457 long.
  EXPECT_DOUBLE_EQ(g.transStart, g.pai / g.z);
  EXPECT_DOUBLE_EQ(g.transEnd, 2 * g.pai / g.z - start);

  std::vector<POINTDF> a = curvePoints(first), b = curvePoints(second);
  EXPECT_EQ(static_cast<long>(b.size()), object->pointCount);
  expectSamePoints(b, sampled(g, OVLib::swCOM_LinePoint));
  POINTDF expected;
  double phi = 0;
  object->LinePointEquation(start, 0, expected, phi);
  expectSamePoint(a.front(), expected, 1e-12);
  expectSamePoint(a.back(), b.front(), 1e-12);
  // The meeting point lies on the tooth-space centre line, at the angle pi/z
  // from the y axis.
  EXPECT_NEAR(std::atan2(b.front().x, b.front().y), g.pai / g.z, 1e-12);
}

TEST_F(CurvePairs, ARefusedFirstHalfDrawsNoSecond) {
  GearParameters& g = object->gearParameter;
  const double start = std::min(g.invTipParam, g.transTipParam1);
  RefusingDocument* refusing = nullptr;
  CComPtr<IModelDoc2> d = RefusingDocument::Wrap(doc, {1}, &refusing);
  EXPECT_FALSE(object->swLinePoint_CurvesDrawing2(d, feature));
  // One curve begun means that the second half was not even tried.
  EXPECT_EQ(refusing->curvesBegun(), 1);
  EXPECT_TRUE(featureNamed("LinePointCurve1").is_null());
  EXPECT_TRUE(featureNamed("LinePointCurve2").is_null());
  // The range is still that of the first half, since the refusal comes before the second range is
  // set.
  EXPECT_DOUBLE_EQ(g.transStart, start);
  EXPECT_DOUBLE_EQ(g.transEnd, g.pai / g.z);
  EXPECT_EQ(object->curveList.head, nullptr);
}

}  // namespace
}  // namespace cadbuild_test
