// The reference points kept while the right flank and fillet are drawn, the
// fillet's join to the flank, refused curves and the sampled helix.
#include <cmath>
#include <set>

#include "curve_samples.h"
#include "part_session.h"
#include "refusing_document.h"

namespace cadbuild_test {
namespace {

using OVLib::POINTDF;

using ToothCurvePoints = PartSession;

// Flanks cut short at different lengths: the middle point is always the
// node pointCount / 2 places after the head, whatever the count's parity.
TEST_F(ToothCurvePoints, TheMiddlePointIsHalfTheCountAfterTheHead) {
  const OVLib::GearParameters full = object->gearParameter;
  std::set<long> counts;
  for (double fraction : {0.0, 1.0 / 300, 0.05, 1.0}) {
    object->gearParameter = full;
    object->gearParameter.tangentInvParam = full.invTipParam + fraction * (full.tangentInvParam - full.invTipParam);
    RefusingDocument* counting = nullptr;
    CComPtr<IModelDoc2> d = RefusingDocument::Wrap(doc, {1}, &counting);
    object->swInv_CurvesDrawing2(d, feature, true);
    OVLib::GearParameters range = object->gearParameter;
    std::vector<POINTDF> points = sampled(range, OVLib::swCOM_Involute1);
    ASSERT_EQ(static_cast<long>(points.size()), object->pointCount) << fraction;
    ASSERT_GE(points.size(), 2u);
    counts.insert(object->pointCount);
    expectSamePoint(object->invTipPoint, points.front());
    expectSamePoint(object->invMidPoint, points[points.size() / 2]);
    expectSamePoint(object->invEndPoint, points.back());
  }
  // Two points (the middle is the tail), and counts of both parities.
  EXPECT_TRUE(counts.count(2)) << *counts.begin();
  bool odd = false, even = false;
  for (long n : counts) {
    if (n > 2 && n % 2) odd = true;
    if (n > 2 && !(n % 2)) even = true;
  }
  EXPECT_TRUE(odd);
  EXPECT_TRUE(even);
}

struct Join {
  const char* what;
  bool tangencyAtHead;  // the tangency's parameter below the root's
  double dy;            // invEndPoint.y minus the y of the fillet's end
  bool moved;
};

class FilletJoin : public PartSession, public ::testing::WithParamInterface<Join> {};

// The fillet's end at the tangency moves onto the flank's last point only
// when that lies above it (tail case) or below it (head case).
TEST_P(FilletJoin, MovesTheEndAtTheTangencyOnlyInItsOwnSense) {
  const Join& c = GetParam();
  OVLib::GearParameters& g = object->gearParameter;
  if (c.tangencyAtHead) std::swap(g.tangentTransParam, g.transRootParam);
  const bool tail = g.tangentTransParam > g.transRootParam;
  ASSERT_NE(tail, c.tangencyAtHead);
  OVLib::GearParameters range = g;
  range.transStart = std::min(g.tangentTransParam, g.transRootParam);
  range.transEnd = std::max(g.tangentTransParam, g.transRootParam);
  const std::vector<POINTDF> unjoined = sampled(range, OVLib::swCOM_Transit, true);
  ASSERT_GE(unjoined.size(), 2u);
  const POINTDF end = tail ? unjoined.back() : unjoined.front();
  object->invEndPoint = {end.x + 0.5, end.y + c.dy, 0.25};

  ASSERT_TRUE(object->swTransit_CurvesDrawing2(doc, feature, true));
  std::vector<POINTDF> drawn = curvePoints(featureNamed("TransitCurveR"));
  ASSERT_EQ(drawn.size(), unjoined.size());
  const POINTDF got = tail ? drawn.back() : drawn.front();
  expectSamePoint(got, c.moved ? object->invEndPoint : end, 1e-12);
}

INSTANTIATE_TEST_SUITE_P(Cases, FilletJoin,
                         ::testing::Values(Join{"TailBelowTheFlank", false, 0.001, true},
                                           Join{"TailAboveTheFlank", false, -0.001, false},
                                           Join{"HeadAboveTheFlank", true, -0.001, true},
                                           Join{"HeadBelowTheFlank", true, 0.001, false}),
                         [](const auto& info) { return std::string(info.param.what); });

struct RootEnd {
  const char* what;
  double crossOffset;  // crossTransTo minus transRootParam
  bool head;
};

class FilletRootEnd : public PartSession, public ::testing::WithParamInterface<RootEnd> {};

TEST_P(FilletRootEnd, IsTheHeadOnlyWhenTheCrossingLiesAboveTheRoot) {
  OVLib::GearParameters& g = object->gearParameter;
  g.crossTransTo = g.transRootParam + GetParam().crossOffset;
  object->invEndPoint = {0, -1e9, 0};  // joins nothing
  ASSERT_TRUE(object->swTransit_CurvesDrawing2(doc, feature, true));
  std::vector<POINTDF> drawn = curvePoints(featureNamed("TransitCurveR"));
  ASSERT_GE(drawn.size(), 2u);
  expectSamePoint(object->transRootPoint, GetParam().head ? drawn.front() : drawn.back(), 1e-12);
}

INSTANTIATE_TEST_SUITE_P(Cases, FilletRootEnd,
                         ::testing::Values(RootEnd{"Above", 0.01, true}, RootEnd{"Equal", 0, false},
                                           RootEnd{"Below", -0.01, false}),
                         [](const auto& info) { return std::string(info.param.what); });

// A refused curve names nothing and leaves the list empty; the points the
// right side keeps are stored before anything is sent.
TEST_F(ToothCurvePoints, RefusedCurvesKeepTheirPointsAndNameNothing) {
  const POINTDF unset{1, 2, 3};
  object->invTipPoint = object->invMidPoint = object->invEndPoint = object->transRootPoint = unset;
  CComPtr<IModelDoc2> refusing = RefusingDocument::Wrap(doc, {1, 2});
  EXPECT_FALSE(object->swInv_CurvesDrawing2(refusing, feature, true));
  EXPECT_EQ(object->curveList.head, nullptr);
  EXPECT_NE(object->invTipPoint.x, unset.x);
  EXPECT_NE(object->invEndPoint.x, unset.x);
  EXPECT_FALSE(object->swTransit_CurvesDrawing2(refusing, feature, true));
  EXPECT_EQ(object->curveList.head, nullptr);
  EXPECT_NE(object->transRootPoint.x, unset.x);
  EXPECT_TRUE(featureNamed("InvCurveR").is_null());
  EXPECT_TRUE(featureNamed("TransitCurveR").is_null());
  EXPECT_TRUE(featuresOfKind("curve").empty());
}

// A left fillet is mirrored and still joins the flank's last point, which
// it leaves as it was, with the root point.
TEST_F(ToothCurvePoints, TheLeftFilletIsMirroredAndKeepsTheRecordedPoints) {
  ASSERT_TRUE(object->swInv_CurvesDrawing2(doc, feature, true));
  const POINTDF flankEnd = object->invEndPoint;
  object->transRootPoint = {1, 2, 3};
  ASSERT_TRUE(object->swTransit_CurvesDrawing2(doc, feature, false));
  EXPECT_DOUBLE_EQ(object->transRootPoint.x, 1);
  std::vector<POINTDF> drawn = curvePoints(featureNamed("TransitCurveL"));
  ASSERT_GE(drawn.size(), 2u);
  const bool tail = object->gearParameter.tangentTransParam > object->gearParameter.transRootParam;
  const POINTDF joined = tail ? drawn.back() : drawn.front();
  EXPECT_NEAR(joined.x, -flankEnd.x, 1e-12);
  EXPECT_NEAR(joined.y, flankEnd.y, 1e-12);
  EXPECT_DOUBLE_EQ(object->invEndPoint.x, flankEnd.x);
}

// The helix of a 15° gear, sampled evenly over its twist.
class HelixCurve : public PartSession {
 protected:
  double betaDeg() const override { return 15; }
};

struct HelixCase {
  const char* what;
  double twistScale;  // times the gear's own twist
  std::int32_t kind;
  const char* name;
  std::size_t points;  // 0 when only bounded
};

class HelixCases : public HelixCurve, public ::testing::WithParamInterface<HelixCase> {};

TEST_P(HelixCases, AreSampledEvenlyUpToAThousandSteps) {
  const HelixCase& c = GetParam();
  OVLib::GearParameters& g = object->gearParameter;
  ASSERT_GT(g.helixTwist, 0);
  g.helixTwist *= c.twistScale;
  ASSERT_TRUE(object->swSin_CurvesDrawing(doc, feature, c.kind));
  EXPECT_EQ(object->curveList.head, nullptr);
  nlohmann::json curve = featureNamed(c.name);
  ASSERT_FALSE(curve.is_null());
  EXPECT_TRUE(curve["hidden"].get<bool>());
  std::vector<POINTDF> drawn = curvePoints(curve);
  EXPECT_EQ(static_cast<long>(drawn.size()), object->pointCount);
  EXPECT_GT(drawn.size(), 4u);
  EXPECT_LE(drawn.size(), 1001u);
  if (c.points) {
    EXPECT_EQ(drawn.size(), c.points);
  }

  // The last point lies at the whole twist, the others evenly before it.
  auto probe = std::make_unique<OVLib::swCOMFun0>();
  probe->gearParameter = g;
  POINTDF end{}, step{};
  double t = 0;
  probe->Sin2Equation(g.helixTwist, 0, end, t);
  probe->Sin2Equation(0, g.helixTwist / static_cast<double>(drawn.size() - 1), step, t);
  expectSamePoint(drawn.back(), end, 1e-9);
  expectSamePoint(drawn[1], step, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(Cases, HelixCases,
                         ::testing::Values(HelixCase{"Sin1", 1, 1, "Sin1", 0}, HelixCase{"Sin2", 1, 2, "Sin2", 0},
                                           HelixCase{"ManyTurnsStopAtAThousandSteps", 400, 1, "Sin1", 1001}),
                         [](const auto& info) { return std::string(info.param.what); });

TEST_F(HelixCurve, KindTwoDrawsTheSamePointsAsKindOne) {
  ASSERT_TRUE(object->swSin_CurvesDrawing(doc, feature, 1));
  ASSERT_TRUE(object->swSin_CurvesDrawing(doc, feature, 2));
  expectSamePoints(curvePoints(featureNamed("Sin2")), curvePoints(featureNamed("Sin1")));
}

// So short a helix that three steps or fewer cover it: no point is sent, and
// the empty curve is what the application refuses.
TEST_F(HelixCurve, AShortHelixSendsNoPoint) {
  object->gearParameter.helixTwist = 1e-9;
  EXPECT_FALSE(object->swSin_CurvesDrawing(doc, feature, 1));
  EXPECT_EQ(object->pointCount, 0);
  EXPECT_EQ(object->curveList.head, nullptr);
  EXPECT_TRUE(featureNamed("Sin1").is_null());
}

}  // namespace
}  // namespace cadbuild_test
