// Searches whose compared values tie exactly: the root-circle search keeps
// the upper two thirds, and the tangency searches match no pattern.
#include <gtest/gtest.h>

#include "CurveEvaluationCount.h"
#include "standard_gear.h"

using namespace OVLib;

TEST(SearchTies, RootCircleSearchKeepsTheUpperTwoThirds) {
  swCOMFun0 o;
  gear_test::loadStandardGear(o);
  o.Thetamaxmin();
  GearParameters& g = o.gearParameter;
  // Against a root circle this large every squared-radius difference rounds
  // to the same number, so the two thirds tie in every step.
  g.df = 2e20;
  POINTDF p{};
  const double psi = o.TDfCrossPoint(p);
  EXPECT_LT(psi, g.transTipParam2);
  EXPECT_NEAR(psi, g.transTipParam2, 1e-13);
}

namespace {
// A degenerate cutter (m = 0, alpha = 0) whose flank is the gear centre and
// whose fillet is a circle of radius datumRadius: every flank point finds the
// same fillet point, so every distance of a tangency search is the same.
void loadTiedCurves(swCOMFun0& o, double distance) {
  GearParameters& g = o.gearParameter;
  g.pai = PAI;
  g.z = 20;
  g.m = 0;
  g.alpha = 0;
  g.hax = 1;
  g.rhox = 0.38;
  g.datumRadius = distance;
  g.transitSign = false;
  g.invTipParam = -0.2;
  g.invPhiLimit = 0.4;
  g.transTipParam1 = -0.4;
  g.transRootParam = 0.15;
  g.transTipParam2 = 0.7;
  g.tangentInvParam = g.tangentTransParam = -9;
}
}  // namespace

TEST(SearchTies, TiedDistancesMatchNoPattern) {
  struct Case {
    const char* what;
    double distance;
    bool twoPhaseFound;  // the stall rule of its first phase accepts below 1e-5
  } cases[] = {
      {"far apart", 10, false},
      {"within the stall limit", 1e-7, true},
  };
  for (const Case& c : cases) {
    swCOMFun0 o;
    loadTiedCurves(o, c.distance);
    const GearParameters& g = o.gearParameter;

    double unused = 0;
    const unsigned long long before = CurveEvaluationCount().involute;
    EXPECT_FALSE(o.ITTangencyPoint(unused)) << c.what;
    // Both ends and the two thirds of one step, then the search gives up.
    EXPECT_EQ(CurveEvaluationCount().involute - before, 4u) << c.what;
    EXPECT_EQ(g.tangentInvParam, -9) << c.what;
    EXPECT_EQ(g.tangentTransParam, -9) << c.what;

    EXPECT_EQ(o.ITTangencyPoint(g.transRootParam, g.transRootParam), c.twoPhaseFound) << c.what;
    if (c.twoPhaseFound) {
      // Nothing moved the bracket, so its lower end is the nearest point.
      EXPECT_EQ(g.tangentInvParam, g.invTipParam) << c.what;
    } else {
      EXPECT_EQ(g.tangentInvParam, -9) << c.what;
    }
  }
}
