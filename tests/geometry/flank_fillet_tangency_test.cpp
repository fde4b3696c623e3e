/*
 * These tests check the search for the point where a gear's involute flank runs smoothly into its
 * root fillet. Each one loads a standard gear into a new object; where a search is called
 * directly, Thetamaxmin comes first so that the tip and root parameters bounding the fillet branch
 * are ready. The results are read back from gearParameter: the tangency's parameter on each curve,
 * the drawing ranges derived from them, and a status code. Later tests narrow or reverse the
 * bracket to see how the searches fail, fall back and report.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "CurveEvaluationCount.h"
#include "standard_gear.h"

using namespace OVLib;

namespace {
// The equation fills the point and an extra value through its output arguments; the tests need
// just the point.
POINTDF involute(swCOMFun0& o, double phi) {
  POINTDF p;
  double at;
  o.Involute1Equation(phi, 0, p, at);
  return p;
}
POINTDF fillet(swCOMFun0& o, double psi) {
  POINTDF p;
  double at;
  o.TransitEquation(psi, 0, p, at);
  return p;
}
double radius(const POINTDF& p) { return std::hypot(p.x, p.y); }

// Unit tangent of a curve by central differences.
template <class Curve>
POINTDF tangent(Curve curve, double t) {
  // The two samples must be distinct points, because their distance is the divisor; at a spot
  // where the curve stands still the result would be NaN.
  const POINTDF a = curve(t - 1e-6), b = curve(t + 1e-6);
  const double n = std::hypot(b.x - a.x, b.y - a.y);
  return {(b.x - a.x) / n, (b.y - a.y) / n, 0};
}
}  // namespace

TEST(Tangency, StandardGearFlankTouchesTheFillet) {
  swCOMFun0 o;
  gear_test::loadStandardGear(o);
  o.Thetamaxmin();
  GearParameters& g = o.gearParameter;
  ASSERT_FALSE(g.transitSign);
  // Taking the count as a difference leaves out what loading and Thetamaxmin evaluated, so the
  // search alone must account for 2 + 54 = 56 evaluations.
  const unsigned long long before = CurveEvaluationCount().involute;
  double unused = 0;
  ASSERT_TRUE(o.ITTangencyPoint(unused));
  // Both ends once, then two thirds per step: 27 steps.
  EXPECT_EQ(CurveEvaluationCount().involute - before, 2u + 2u * 27u);

  const double phi = g.tangentInvParam, psi = g.tangentTransParam;
  EXPECT_NEAR(phi, 0.38968, 1e-5);
  EXPECT_NEAR(psi, 0.38968, 1e-5);
  EXPECT_GT(psi, g.transRootParam);
  EXPECT_LT(psi, g.transTipParam2);
  // One point of both curves, at one radius, where they run in one direction.
  const POINTDF p = involute(o, phi), f = fillet(o, psi);
  EXPECT_NEAR(radius(p), radius(f), 1e-12);
  EXPECT_LT(std::hypot(p.x - f.x, p.y - f.y), 1e-12);
  const POINTDF tp = tangent([&](double t) { return involute(o, t); }, phi);
  const POINTDF tf = tangent([&](double t) { return fillet(o, t); }, psi);
  // The cross product of two unit vectors is the sine of the angle between them, so the tangents
  // may differ by about 0.006 degrees.
  EXPECT_NEAR(tp.x * tf.y - tp.y * tf.x, 0, 1e-4);
}

TEST(Tangency, CheckParameter4SetsTheRangesFromTheTangency) {
  swCOMFun0 o;
  gear_test::loadStandardGear(o);
  ASSERT_EQ(o.CheckParameter4(), 0);
  const GearParameters& g = o.gearParameter;
  EXPECT_NEAR(g.invEnd, 0.38968, 1e-5);
  // Exact equality on purpose: the range must end at the stored tangency itself, or flank and
  // fillet would not share their joint.
  EXPECT_EQ(g.invEnd, g.tangentInvParam);
  EXPECT_EQ(g.transStart, g.transRootParam);
  EXPECT_NEAR(g.transStart, 0.1506, 1e-4);
  EXPECT_EQ(g.transEnd, g.tangentTransParam);
  EXPECT_EQ(g.crossTransTo, g.tangentTransParam);

  swCOMFun0 second;
  gear_test::loadStandardGear(second);
  EXPECT_EQ(second.ITTangencyCrossPoint(), 0);
  EXPECT_EQ(second.gearParameter.tangentInvParam, g.tangentInvParam);
}

TEST(Tangency, EmptyFlankBracketFails) {
  swCOMFun0 o;
  gear_test::loadStandardGear(o);
  GearParameters& g = o.gearParameter;
  // The flank range starts on the base circle, inside the tip circle, so the
  // tip crossing is that start and the bracket up to the base circle is empty.
  g.invStart = g.invPhiLimit;
  // No search result can be -9 here, so finding it afterwards proves that the failed search wrote
  // neither parameter.
  g.tangentInvParam = g.tangentTransParam = -9;
  EXPECT_EQ(o.CheckParameter4(), 6);
  EXPECT_EQ(g.invTipParam, g.invPhiLimit);
  EXPECT_EQ(g.invEnd, g.invPhiLimit);  // as the crossings left it
  EXPECT_EQ(g.tangentInvParam, -9);
  EXPECT_EQ(g.tangentTransParam, -9);
}

TEST(Tangency, SelfCrossingCheckActsOnlyOnARecordedCrossing) {
  swCOMFun0 o;
  gear_test::loadStandardGear(o);
  o.Thetamaxmin();
  GearParameters& g = o.gearParameter;
  // The flag selfCrossFound is still false from construction, and 3 is a marker that shows the
  // early return leaves the status alone.
  g.status = 3;
  EXPECT_FALSE(o.swCheckPolygonSelfCrossPoint());
  EXPECT_EQ(g.status, 3);
}

TEST(Tangency, SelfCrossingCheckSearchesAgain) {
  struct Case {
    const char* what;
    bool phase1Branch;  // the first phase gets the flank's fillet branch
    bool phase2Branch;  // the second phase gets it
    bool found;
  } cases[] = {
      {"second phase finds it", false, true, true},
      {"first phase finds it", true, false, true},
      {"neither finds it", false, false, false},
  };
  for (const Case& c : cases) {
    swCOMFun0 ref;
    gear_test::loadStandardGear(ref);
    ASSERT_EQ(ref.CheckParameter4(), 0);

    swCOMFun0 o;
    gear_test::loadStandardGear(o);
    o.Thetamaxmin();
    GearParameters& g = o.gearParameter;
    // The first phase searches [transTipParam1, a], the second [b, transRootParam].
    if (c.phase1Branch) g.transTipParam1 = g.transRootParam;
    // A phase without the branch gets an empty interval. In the first case phase one searches
    // [transTipParam1, transTipParam1] and phase two [transTipParam2, transRootParam]; in the
    // second case phase one gets [transRootParam, transTipParam2] and phase two nothing.
    const double a = c.phase1Branch ? g.transTipParam2 : g.transTipParam1;
    const double b = c.phase2Branch ? g.transTipParam2 : g.transRootParam;
    g.selfCrossFound = true;
    g.selfCrossParam1 = a;
    g.selfCrossParam2 = b;
    g.tangentInvParam = g.tangentTransParam = -9;
    g.status = 0;
    // True means that a recorded crossing was handled, not that a tangency was found; that shows
    // in the status, 0 or 6.
    EXPECT_TRUE(o.swCheckPolygonSelfCrossPoint()) << c.what;
    if (c.found) {
      EXPECT_EQ(g.status, 0) << c.what;
      EXPECT_NEAR(g.tangentInvParam, ref.gearParameter.tangentInvParam, 1e-9) << c.what;
      EXPECT_NEAR(g.tangentTransParam, ref.gearParameter.tangentTransParam, 1e-9) << c.what;
      EXPECT_EQ(g.invEnd, g.tangentInvParam) << c.what;
      EXPECT_EQ(g.crossTransTo, g.tangentTransParam) << c.what;
    } else {
      EXPECT_EQ(g.status, 6) << c.what;
      EXPECT_EQ(g.tangentInvParam, -9) << c.what;
    }
  }
}

TEST(Tangency, OnePhaseVariantOnAReversedBranch) {
  swCOMFun0 ref;
  gear_test::loadStandardGear(ref);
  ASSERT_EQ(ref.CheckParameter4(), 0);
  swCOMFun0 o;
  gear_test::loadStandardGear(o);
  o.Thetamaxmin();
  // 12345 lies far outside the gear's parameters, so a search that used it as a bracket end would
  // miss the reference tangency.
  ASSERT_TRUE(o.ITTangencyPoint2(12345, o.gearParameter.transTipParam2));
  EXPECT_NEAR(o.gearParameter.tangentInvParam, ref.gearParameter.tangentInvParam, 1e-9);
}
