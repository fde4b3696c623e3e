#include <gtest/gtest.h>

#include <cmath>
#include <random>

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

namespace {
// The halving as the search is defined: |F(psi)| - R evaluated at the upper
// end and the midpoint of every bracket, down to a bracket of 1e-14.
double plainFilletRoot(swCOMFun0& o, double R, double lo, double hi) {
  if (std::fabs(hi - lo) <= 1e-14) return 0;
  const bool side = o.gearParameter.transitSign;
  auto offset = [&](double psi) {
    POINTDF p;
    o.TransitCurvesEquationPM(psi, 0, p, side);
    return std::sqrt(p.x * p.x + p.y * p.y) - R;
  };
  double mid;
  do {
    mid = (lo + hi) / 2;
    if (mid == lo || mid == hi) break;
    if (offset(hi) * offset(mid) <= 0)
      lo = mid;
    else
      hi = mid;
  } while (std::fabs(hi - lo) > 1e-14);
  return mid;
}
}  // namespace

// The search skips working out fillet points whose side of R is certain
// anyway: over gears across the form's range, both branches in both
// directions and radii inside, at the ends of and outside each branch, it
// ends on the very parameter the plain halving ends on.
TEST(TipRootCrossings, FilletAtARadiusIsThePlainHalvingsToTheLastBit) {
  std::mt19937_64 random(20261219);
  std::uniform_real_distribution<double> unit(0, 1);
  const double modules[] = {0.1, 1, 2.1, 50, 1000};
  for (int gear = 0; gear < 60; ++gear) {
    swCOMFun0 o;
    const double m = modules[gear % 5];
    const double z = std::round(6 + unit(random) * 150);
    const double x = -0.8 + unit(random) * 1.8;
    const double alpha = 14 + unit(random) * 16;
    const double hax = 0.7 + unit(random) * 0.6;
    const double cx = 0.1 + unit(random) * 0.3;
    o.loadGear1Parameter(m, z, x, alpha, hax, cx, 10 * m, 0, 4e-5);
    o.loadGear12Parameter(false);
    o.gearParameter = o.gear1Parameter;
    o.Thetamaxmin();
    const GearParameters& g = o.gearParameter;
    const double branches[][2] = {{g.transTipParam1, g.transRootParam}, {g.transRootParam, g.transTipParam2},
                                  {g.transRootParam, g.transTipParam1}, {g.transTipParam2, g.transRootParam}};
    for (const auto& b : branches) {
      const double ends[] = {radius(fillet(o, b[0])), radius(fillet(o, b[1]))};
      const double low = std::min(ends[0], ends[1]), high = std::max(ends[0], ends[1]);
      const double radii[] = {low + (high - low) * unit(random), low + (high - low) * unit(random),
                              low, high, std::nextafter(low, 0.0), 0.5 * low, 2 * high, g.df / 2, g.da / 2};
      for (double R : radii) {
        EXPECT_EQ(o.TLGetRoot(R, b[0], b[1]), plainFilletRoot(o, R, b[0], b[1]))
            << "m " << m << " z " << z << " x " << x << " alpha " << alpha << " R " << R;
      }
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
