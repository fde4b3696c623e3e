/*
 * Runs the curve drawing methods of swCOMFun0 one at a time on a part and compares the curves
 * saved there with points sampled afresh from the same gear record. Each drawing call first writes
 * its parameter range into the record, then samples, then sends the points to the document. The
 * tests therefore copy the record beforehand to work out the expected ranges, and sample from it
 * afterwards to get the expected points. Documents that refuse a chosen curve show what a failed
 * call leaves behind in the record, the kept points and the part.
 */
#include <cmath>

#include "curve_samples.h"
#include "part_session.h"
#include "refusing_document.h"
#include "x_monotone_pieces.h"

namespace cadbuild_test {
namespace {

using OVLib::GearParameters;
using OVLib::POINTDF;

class CurveVariants : public PartSession {
 protected:
  std::size_t featureCount() { return describe(doc)["features"].size(); }
  GearParameters& record() { return object->gearParameter; }
  // The sampler works in millimetres while the points kept on the object are in metres, so sampled
  // values pass through here before they are compared with kept ones.
  static POINTDF inMetres(const POINTDF& p) { return {p.x / 1000, p.y / 1000, p.z / 1000}; }
};

TEST_F(CurveVariants, SamplingAloneSetsBothRangesAndDrawsNothing) {
  const std::size_t features = featureCount();
  // The call overwrites the range fields, so the expected limits must come from a copy taken
  // before it.
  const GearParameters before = record();
  EXPECT_TRUE(object->swInvTransit_Curves());
  EXPECT_EQ(object->curveList.head, nullptr);
  EXPECT_EQ(featureCount(), features);
  EXPECT_DOUBLE_EQ(record().invStart, before.invTipParam - before.pitchAngle);
  EXPECT_DOUBLE_EQ(record().invEnd, before.invPhiLimit);
  EXPECT_DOUBLE_EQ(record().transStart, before.transTipParam1 - before.pitchAngle);
  EXPECT_DOUBLE_EQ(record().transEnd, before.transRootParam);
  // The count is the fillet's as sampled, before its loop is cut out.
  EXPECT_EQ(object->pointCount, static_cast<long>(sampled(record(), OVLib::swCOM_Transit).size()));
}

// One flank method with the name its curve takes, the sampler type that should reproduce it, and
// whether the call stores the tip, middle and end points on the object.
struct FlankCase {
  const char* name;
  bool (OVLib::swCOMFun0::*draw)(CComPtr<IModelDoc2>&, CComPtr<IFeature>&);
  OVLib::swCOM_GearCurves_TYPE type;
  bool keepsPoints;
};

class FlankVariants : public CurveVariants, public ::testing::WithParamInterface<FlankCase> {};

TEST_P(FlankVariants, AreDrawnAsSampledWhateverTheStatus) {
  const FlankCase& c = GetParam();
  const GearParameters before = record();
  std::vector<POINTDF> drawn[2];
  for (int status : {0, 6}) {
    // The previous round left its range in the record. Starting each round from the same copy
    // makes the status the only difference between the two curves.
    record() = before;
    record().status = status;
    EXPECT_TRUE((object.get()->*c.draw)(doc, feature)) << status;
    EXPECT_EQ(object->curveList.head, nullptr);
    nlohmann::json curve = featureNamed(c.name);
    ASSERT_FALSE(curve.is_null());
    EXPECT_TRUE(curve["hidden"].get<bool>());
    drawn[status == 0 ? 0 : 1] = curvePoints(curve);
    EXPECT_EQ(static_cast<long>(drawn[status == 0 ? 0 : 1].size()), object->pointCount);
    // Moved out of the way so that the next call's curve takes the name.
    renameFeature(TempFolder::toWide(c.name), TempFolder::toWide(std::string(c.name) + "-" + std::to_string(status)));
  }
  // Sampling uses the range that the last drawing call left in the record. Comparing the second
  // curve with the first then ties both statuses to the same samples.
  expectSamePoints(drawn[0], sampled(record(), c.type));
  expectSamePoints(drawn[1], drawn[0]);

  if (c.type == OVLib::swCOM_Involute1) {
    EXPECT_DOUBLE_EQ(record().invStart, before.invTipParam - before.pitchAngle);
    EXPECT_DOUBLE_EQ(record().invEnd, before.invPhiLimit);
  } else {
    // The opposite flank starts at its own limit and runs for the flank's length. With invTipParam
    // 0.1, invPhiLimit 0.5 and pitchAngle 0.05, the flank runs from 0.05 to 0.5, and the opposite
    // one covers 0.4 + 0.05 = 0.45 as well. The later check has no absolute value, so it also
    // requires that invPhiLimit is not below invTipParam.
    EXPECT_DOUBLE_EQ(record().invStart, before.invPhiLimit2);
    EXPECT_DOUBLE_EQ(record().invEnd,
                     before.invPhiLimit2 + std::fabs(before.invPhiLimit - before.invTipParam) + before.pitchAngle);
    // The opposite flank is as long as the flank.
    EXPECT_NEAR(record().invEnd - record().invStart, before.invPhiLimit - before.invTipParam + before.pitchAngle,
                1e-15);
  }
  if (c.keepsPoints) {
    expectSamePoint(object->invTipPoint, inMetres(drawn[1].front()), 1e-15);
    // The middle point is the one at index size / 2: index 2 for five points, and also index 2 for
    // four, the later of the two central ones.
    expectSamePoint(object->invMidPoint, inMetres(drawn[1][drawn[1].size() / 2]), 1e-15);
    expectSamePoint(object->invEndPoint, inMetres(drawn[1].back()), 1e-15);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Flanks, FlankVariants,
    ::testing::Values(FlankCase{"Inv1", &OVLib::swCOMFun0::swInv1_CurvesDrawing, OVLib::swCOM_Involute1, false},
                      FlankCase{"Inv2", &OVLib::swCOMFun0::swInv2_CurvesDrawing, OVLib::swCOM_Involute2, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CurveVariants, TheFlankAloneKeepsNoPoints) {
  // Recognisable values are planted so that any write to the three points shows up. The zero
  // tolerance below demands that they stay exactly as set.
  object->invTipPoint = object->invMidPoint = object->invEndPoint = {1, 2, 3};
  ASSERT_TRUE(object->swInv1_CurvesDrawing(doc, feature));
  for (const POINTDF& p : {object->invTipPoint, object->invMidPoint, object->invEndPoint})
    expectSamePoint(p, {1, 2, 3}, 0);
}

TEST_F(CurveVariants, ARefusedOppositeFlankKeepsTheOldPoints) {
  object->invTipPoint = object->invMidPoint = object->invEndPoint = {1, 2, 3};
  // The list holds the numbers of the curves to refuse, counted from 1, so here the very first one
  // fails.
  CComPtr<IModelDoc2> refusing = RefusingDocument::Wrap(doc, {1});
  EXPECT_FALSE(object->swInv2_CurvesDrawing(refusing, feature));
  EXPECT_EQ(object->curveList.head, nullptr);
  EXPECT_TRUE(featureNamed("Inv2").is_null());
  for (const POINTDF& p : {object->invTipPoint, object->invMidPoint, object->invEndPoint})
    expectSamePoint(p, {1, 2, 3}, 0);
}

TEST_F(CurveVariants, TheFilletGoesOverInTwoPartsThatMeetAtTheRoot) {
  const GearParameters before = record();
  ASSERT_TRUE(object->swTransit_CurvesDrawing(doc, feature));
  EXPECT_EQ(object->curveList.head, nullptr);
  nlohmann::json first = featureNamed("Transit_Curve1"), second = featureNamed("Transit_Curve2");
  ASSERT_FALSE(first.is_null());
  ASSERT_FALSE(second.is_null());
  EXPECT_TRUE(first["hidden"].get<bool>());
  EXPECT_TRUE(second["hidden"].get<bool>());
  std::vector<POINTDF> a = curvePoints(first), b = curvePoints(second);
  EXPECT_EQ(static_cast<long>(b.size()), object->pointCount);
  expectSamePoint(a.back(), b.front(), 1e-12);
  // The record ends up holding the second part's range, because that part is drawn last and
  // overwrites the first.
  EXPECT_DOUBLE_EQ(record().transStart, before.transRootParam);
  EXPECT_DOUBLE_EQ(record().transEnd, before.transTipParam2 + before.pitchAngle);
  // Each part is the march of its range with its loop cut out.
  expectSamePoints(b, sampled(record(), OVLib::swCOM_Transit, true));
  // The first part's range is gone from the record by now, so it is rebuilt from the copy in order
  // to sample that part again.
  GearParameters firstPart = before;
  firstPart.transStart = before.transTipParam1 - before.pitchAngle;
  firstPart.transEnd = before.transRootParam;
  expectSamePoints(a, sampled(firstPart, OVLib::swCOM_Transit, true));
}

TEST_F(CurveVariants, ARefusedFirstFilletPartEndsBeforeTheSecond) {
  const GearParameters before = record();
  RefusingDocument* refusingDoc = nullptr;
  CComPtr<IModelDoc2> refusing = RefusingDocument::Wrap(doc, {1}, &refusingDoc);
  EXPECT_FALSE(object->swTransit_CurvesDrawing(refusing, feature));
  EXPECT_EQ(refusingDoc->curvesBegun(), 1);
  EXPECT_EQ(object->curveList.head, nullptr);
  EXPECT_TRUE(featureNamed("Transit_Curve1").is_null());
  EXPECT_TRUE(featureNamed("Transit_Curve2").is_null());
  // The first part's range stays in the record. Had the second part been started, transStart would
  // be transRootParam instead.
  EXPECT_DOUBLE_EQ(record().transStart, before.transTipParam1 - before.pitchAngle);
  EXPECT_DOUBLE_EQ(record().transEnd, before.transRootParam);
}

TEST_F(CurveVariants, TheWholeFilletGoesOverAsUnnamedXMonotonePieces) {
  const std::size_t named = object->featureList.GetLinksNumber();
  ASSERT_TRUE(object->swTransit_CurvesDrawing0(doc, feature));
  EXPECT_EQ(object->curveList.head, nullptr);
  // These curves get no names, so the list of recorded features must not grow.
  EXPECT_EQ(object->featureList.GetLinksNumber(), static_cast<long>(named));

  std::vector<POINTDF> whole = sampled(record(), OVLib::swCOM_Transit);
  EXPECT_EQ(object->pointCount, static_cast<long>(whole.size()));
  std::vector<OVLib::PointRange> pieces = OVLib::XMonotonePieces(whole);
  std::vector<nlohmann::json> curves = featuresOfKind("curve");
  ASSERT_EQ(curves.size(), pieces.size());
  for (std::size_t k = 0; k < pieces.size(); ++k) {
    EXPECT_FALSE(curves[k]["hidden"].get<bool>());
    // A piece includes both its first and its last index, while the iterator range excludes its
    // end, hence the + 1. A piece from 0 to 4 gives five points.
    std::vector<POINTDF> expected(whole.begin() + pieces[k].first, whole.begin() + pieces[k].last + 1);
    expectSamePoints(curvePoints(curves[k]), expected);
  }
}

TEST_F(CurveVariants, TheSideFlagChangesNothing) {
  ASSERT_TRUE(object->swTransit_CurvesDrawingTF(doc, feature, true));
  const std::size_t drawn = featuresOfKind("curve").size();
  ASSERT_TRUE(object->swTransit_CurvesDrawingTF(doc, feature, false));
  std::vector<nlohmann::json> curves = featuresOfKind("curve");
  ASSERT_EQ(curves.size(), 2 * drawn);
  // The second call's curves follow the first call's in the feature tree. With three pieces per
  // call, curve 3 is compared with curve 0, 4 with 1 and 5 with 2.
  for (std::size_t k = 0; k < drawn; ++k) expectSamePoints(curvePoints(curves[drawn + k]), curvePoints(curves[k]));
}

TEST_F(CurveVariants, ARefusedPieceEndsTheWholeFilletAndKeepsTheEarlierOnes) {
  RefusingDocument* refusingDoc = nullptr;
  CComPtr<IModelDoc2> refusing = RefusingDocument::Wrap(doc, {2}, &refusingDoc);
  EXPECT_FALSE(object->swTransit_CurvesDrawing0(refusing, feature));
  // This fillet has more than two pieces; the third is not tried.
  ASSERT_GT(OVLib::XMonotonePieces(sampled(record(), OVLib::swCOM_Transit)).size(), 2u);
  EXPECT_EQ(refusingDoc->curvesBegun(), 2);
  // Nothing is rolled back on failure: the piece drawn before the refused one stays in the part.
  EXPECT_EQ(featuresOfKind("curve").size(), 1u);
  EXPECT_EQ(object->curveList.head, nullptr);
}

}  // namespace
}  // namespace cadbuild_test
