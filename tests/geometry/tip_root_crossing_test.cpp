#include <gtest/gtest.h>

#include <cmath>

#include "standard_gear.h"

using namespace OVLib;

namespace {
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
}  // namespace

TEST(TipRootCrossings, StandardGearRangesComeFromTheCrossings) {
  swCOMFun0 o;
  gear_test::loadStandardGear(o);
  o.Thetamaxmin();
  const GearParameters& g = o.gearParameter;
  const double pitch = PAI / 20;

  EXPECT_FALSE(g.transitSign);
  EXPECT_NEAR(g.invTipParam, -0.1660, 1e-4);
  EXPECT_TRUE(g.invTipAbove);
  EXPECT_NEAR(g.transTipParam1, -0.4336, 1e-4);
  EXPECT_NEAR(g.transTipParam2, 0.7349, 1e-4);
  EXPECT_LT(g.transTipParam1, pitch);
  EXPECT_GT(g.transTipParam2, pitch);
  EXPECT_NEAR(g.transRootParam, 0.1506, 1e-4);

  // The crossings lie on the tip and root circles.
  EXPECT_NEAR(radius(involute(o, g.invTipParam)), 11, 1e-12);
  EXPECT_GT(involute(o, g.invTipParam).x, 0);
  EXPECT_NEAR(radius(fillet(o, g.transTipParam1)), 11, 1e-9);
  EXPECT_NEAR(radius(fillet(o, g.transTipParam2)), 11, 1e-9);
  EXPECT_NEAR(radius(fillet(o, g.transRootParam)), 8.75, 1e-7);
  // ... and the root crossing is the fillet's closest approach to the root circle.
  for (double d : {-0.01, 0.01}) EXPECT_GT(radius(fillet(o, g.transRootParam + d)), 8.75);

  EXPECT_EQ(g.invEnd, g.invPhiLimit);
  EXPECT_DOUBLE_EQ(g.invStart, g.invTipParam - pitch);
  EXPECT_DOUBLE_EQ(g.transStart, g.transTipParam1 - pitch);
  EXPECT_DOUBLE_EQ(g.transEnd, g.transTipParam2 + pitch);
}

TEST(TipRootCrossings, CrossingPointArguments) {
  swCOMFun0 o;
  gear_test::loadStandardGear(o);
  o.TransitSignSelect();
  const POINTDF untouched{-7, -7, -7};
  POINTDF p = untouched;
  o.IDaCrossPoint(p);
  EXPECT_EQ(p.x, untouched.x);
  EXPECT_EQ(p.z, untouched.z);

  // TDaCrossPoint hands back the fillet point of its result, in the plane.
  p = untouched;
  const double psi = o.TDaCrossPoint(p, false);
  const POINTDF f = fillet(o, psi);
  EXPECT_EQ(p.x, f.x);
  EXPECT_EQ(p.y, f.y);
  EXPECT_EQ(p.z, 0);

  o.gearParameter.transTipParam1 = -0.43;
  o.gearParameter.transTipParam2 = 0.73;
  p = untouched;
  o.TDfCrossPoint(p);
  EXPECT_EQ(p.y, untouched.y);
}

TEST(TipRootCrossings, EmptyAndStartingRanges) {
  swCOMFun0 o;
  gear_test::loadStandardGear(o);
  GearParameters& g = o.gearParameter;
  o.TransitSignSelect();
  POINTDF p{};

  // A flank range that starts inside the tip circle returns its start.
  g.invStart = 0.1;
  g.invEnd = 0.3;
  EXPECT_EQ(o.IDaCrossPoint(p), 0.1);
  EXPECT_TRUE(g.invTipAbove);

  g.invStart = g.invEnd = -0.5;  // outside the tip circle, and empty
  EXPECT_EQ(o.IDaCrossPoint(p), 0);
  g.invTipParam = g.invEnd = 0.2;
  EXPECT_EQ(o.invYCrossDichotomyGetRoot(0), 0);

  g.transStart = g.halfPitchAngle;
  const double mid = o.TDaCrossPoint(p, true);
  EXPECT_EQ(mid, g.halfPitchAngle);
  EXPECT_EQ(p.x, fillet(o, mid).x);

  g.transTipParam1 = g.transTipParam2 = 0.3;
  EXPECT_EQ(o.TDfCrossPoint(p), 0.3);
  EXPECT_EQ(o.TLGetRoot(9.5, 0.2, 0.2), 0);
  EXPECT_EQ(o.TLGetRoot(9.5, 0.2, 0.2 + 1e-14), 0);
}

TEST(TipRootCrossings, FilletAtARadius) {
  swCOMFun0 o;
  gear_test::loadStandardGear(o);
  o.Thetamaxmin();
  const GearParameters& g = o.gearParameter;
  for (double R : {8.8, 9.5, 10.5}) {
    for (bool upperBranch : {false, true}) {
      const double lo = upperBranch ? g.transRootParam : g.transTipParam1;
      const double hi = upperBranch ? g.transTipParam2 : g.transRootParam;
      const double psi = o.TLGetRoot(R, lo, hi);
      EXPECT_GT(psi, std::min(lo, hi));
      EXPECT_LT(psi, std::max(lo, hi));
      EXPECT_NEAR(radius(fillet(o, psi)), R, 1e-12) << R;
      EXPECT_NEAR(o.ITLEquation(psi, R), 0, 1e-12);
    }
  }
}

TEST(TipRootCrossings, PointedToothEndsOnTheCentreLine) {
  swCOMFun0 o;
  gear_test::loadGear(o, 1, 10, 1.2);
  o.Thetamaxmin();
  GearParameters& g = o.gearParameter;
  EXPECT_FALSE(g.invTipAbove);
  const double invEnd = g.invEnd, transStart = g.transStart;

  EXPECT_TRUE(o.swCheckPoint());
  EXPECT_TRUE(g.centreLineSolved);
  EXPECT_NEAR(g.invTipParam, -0.4775, 1e-4);
  EXPECT_NEAR(involute(o, g.invTipParam).x, 0, 1e-12);
  // It still lies inside the tip circle: the flank never reached it on its own side.
  EXPECT_LT(radius(involute(o, g.invTipParam)), g.da / 2);
  EXPECT_EQ(g.invEnd, invEnd);
  EXPECT_EQ(g.transStart, transStart);
}

TEST(TipRootCrossings, CheckPointLeavesARoundedToothAlone) {
  swCOMFun0 o;
  gear_test::loadStandardGear(o);
  o.Thetamaxmin();
  GearParameters& g = o.gearParameter;
  g.centreLineSolved = true;
  const double tip = g.invTipParam;
  EXPECT_TRUE(o.swCheckPoint());
  EXPECT_FALSE(g.centreLineSolved);
  EXPECT_EQ(g.invTipParam, tip);
}

TEST(CrossingResiduals, FlankResiduals) {
  swCOMFun0 o;
  gear_test::loadStandardGear(o);
  const double T = std::tan(o.gearParameter.alpha);
  for (double phi : {-0.3, 0.0, 0.2, 0.4}) {
    bool xNonNegative = false;
    const POINTDF p = involute(o, phi);
    EXPECT_NEAR(o.IDaEquation(phi, 11, xNonNegative), 11 - radius(p), 1e-12);
    EXPECT_EQ(xNonNegative, p.x >= 0);
    EXPECT_NEAR(o.invYCrossEquation(phi, 0.25), p.x * (1 + T * T) - 0.25, 1e-12);
  }
}

TEST(CrossingResiduals, FilletSlopeRoot) {
  // The root is where the fillet's tangent has the slope 1/tan(beta + alpha).
  swCOMFun0 o;
  gear_test::loadStandardGear(o);
  o.Thetamaxmin();
  const GearParameters& g = o.gearParameter;
  const double beta = 0.5;
  // A stretch of the fillet around the root, where the tangent turns without turning vertical.
  const double psi = o.TD1GetRoot(beta, 0, 0.3);
  double denominator, angleDeg;
  bool small;
  EXPECT_NEAR(o.ITD1Equation(psi, beta, denominator, angleDeg, small), 0, 1e-6);
  EXPECT_NEAR(angleDeg, (beta + g.alpha) * 180 / PAI, 1e-12);
  EXPECT_FALSE(small);
  const POINTDF a = fillet(o, psi - 1e-6), b = fillet(o, psi + 1e-6);
  EXPECT_NEAR((b.y - a.y) / (b.x - a.x), 1 / std::tan(beta + g.alpha), 1e-5);
  EXPECT_EQ(o.TD1GetRoot(beta, 0.3, 0.3), 0);
}

TEST(CrossingResiduals, FlankMeetsFilletAtTheSameRadiusAndHeight) {
  // An undercut gear: flank and fillet cross, so their points at equal radii
  // change height order there, and at the root they coincide.
  swCOMFun0 o;
  gear_test::loadGear(o, 1, 10, 0);
  o.Thetamaxmin();
  const GearParameters& g = o.gearParameter;
  double psi = -1;
  const double phi = o.TL0GetRoot(0, g.invTipParam, g.invPhiLimit, g.transTipParam2, psi);
  POINTDF at;
  double psiAtPhi;
  EXPECT_NEAR(o.ITL0Equation(phi, 0, at, g.transTipParam2, psiAtPhi), 0, 1e-9);
  EXPECT_NEAR(psi, psiAtPhi, 1e-9);
  const POINTDF p = involute(o, phi);
  EXPECT_NEAR(at.x, p.x, 1e-6);
  EXPECT_NEAR(at.y, p.y, 1e-9);

  psi = -1;
  EXPECT_EQ(o.TL0GetRoot(0, 0.3, 0.3, g.transTipParam2, psi), 0);
  EXPECT_EQ(psi, -1);
}
