// Where the flank and the fillet meet the tip and root circles, the curve
// ranges that follow from those crossings, and the end of a pointed tooth's
// flank on the tooth centre line.
#include <cmath>

#include "bisection.h"
#include "curve_points.h"
#include "fillet_radius_guess.h"
#include "fillet_radius_root.h"
#include "swCOMFun0.h"

namespace OVLib {

void swCOMFun0::Thetamaxmin() {
  GearParameters& g = gearParameter;
  POINTDF crossing{0, 0, 0};
  TransitSignSelect();

  g.invTipParam = IDaCrossPoint(crossing);
  g.invEnd = g.invPhiLimit;
  g.invStart = g.invTipParam - g.pitchAngle;

  g.transTipParam1 = TDaCrossPoint(crossing, true);
  g.transStart = g.transTipParam1 - g.pitchAngle;
  g.transTipParam2 = TDaCrossPoint(crossing, false);
  g.transEnd = g.transTipParam2 + g.pitchAngle;

  g.transRootParam = TDfCrossPoint(crossing);
}

double swCOMFun0::IDaCrossPoint(POINTDF&) {
  GearParameters& g = gearParameter;
  const double Ra = g.da / 2;
  bool xNonNegative = false;
  auto residual = [&](double phi, bool* xSide) {
    const POINTDF p = involutePoint(*this, phi);
    if (xSide) *xSide = p.x >= 0;
    return Ra - radiusOf(p);
  };

  const double lo = g.invStart, hi = g.invEnd;
  double rLo = residual(lo, &xNonNegative);
  if (rLo > 0) {
    // The range starts inside the tip circle already.
    g.invTipAbove = xNonNegative;
    return lo;
  }
  if (std::fabs(hi - lo) <= roots::kBracket) {
    g.invTipAbove = xNonNegative;
    return 0;
  }
  // The lower end's residual and side are kept: the lower end moves only to
  // a midpoint whose values are already known.
  bool loSide = xNonNegative;
  const double tip = roots::bisect(lo, hi, [&](double, double mid, double) {
    bool midSide = false;
    const double rm = residual(mid, &midSide);
    xNonNegative = loSide;
    if (rLo * rm < 0) return true;
    rLo = rm;
    loSide = midSide;
    return false;
  });
  g.invTipAbove = xNonNegative;
  return tip;
}

double swCOMFun0::TDaCrossPoint(POINTDF& pt, bool beforeSpaceMiddle) {
  const GearParameters& g = gearParameter;
  const double Ra = g.da / 2;
  double lo = beforeSpaceMiddle ? g.transStart : g.halfPitchAngle;
  double hi = beforeSpaceMiddle ? g.halfPitchAngle : g.transEnd;
  for (;;) {
    const double mid = (lo + hi) / 2;
    pt = filletPoint(*this, mid);
    pt.z = 0;
    const double res = radiusOf(pt) - Ra;
    if (std::fabs(res) < 1e-10) return mid;
    // An empty bracket, one that no longer halves, or one that is not a number.
    if (!(std::fabs(hi - lo) >= roots::kBracket) || mid == lo || mid == hi) return mid;
    // The fillet comes closest to the centre in the tooth-space middle and
    // moves outward on both sides of it.
    const bool inside = res < 0;
    if (beforeSpaceMiddle == inside)
      hi = mid;
    else
      lo = mid;
  }
}

double swCOMFun0::TDfCrossPoint(POINTDF&) {
  const GearParameters& g = gearParameter;
  const double Rf = g.df / 2;
  auto e = [&](double psi) {
    const POINTDF p = filletPoint(*this, psi);
    return p.x * p.x + p.y * p.y - Rf * Rf;
  };
  double lo = g.transTipParam1, hi = g.transTipParam2, result = lo;
  double resultOff = -1;  // |e(result)|, once a third has been taken
  // When the tip arc's centre rolls close to the pitch circle the fillet
  // sweeps round the arc within a tiny parameter interval, a dip of the
  // radius that the thirds step over. The arc cuts the root circle at a
  // parameter known in closed form; it stands in for a search that ends
  // clearly off the root circle.
  auto onRoot = [&]() {
    const bool off = !(resultOff <= 2e-9 * Rf * Rf);  // |F| - Rf above 1e-9 Rf
    if (!off || resultOff < 0) return result;
    const double atRoot = filletRootParam(g);
    if (atRoot >= g.transTipParam1 && atRoot <= g.transTipParam2 && std::fabs(e(atRoot)) < resultOff) return atRoot;
    return result;
  };
  for (;;) {
    if (!(std::fabs(hi - lo) >= roots::kBracket)) return onRoot();
    const double t1 = lo + (hi - lo) / 3;
    const double t2 = lo + 2 * (hi - lo) / 3;
    const double e1 = std::fabs(e(t1)), e2 = std::fabs(e(t2));
    const double oldLo = lo, oldHi = hi;
    if (e2 > e1) {
      result = t1;
      resultOff = e1;
      if (e1 < 1e-14) return t1;
      hi = t2;
    } else {
      result = t2;
      resultOff = e2;
      if (e2 < 1e-14) return t2;
      lo = t1;
    }
    if (lo == oldLo && hi == oldHi) return onRoot();  // the thirds no longer move
  }
}

double swCOMFun0::TLGetRoot(double R, double lo, double hi) {
  const bool side = gearParameter.transitSign;
  return filletParamAtRadius(R, lo, hi, FilletRadiusGuess(gearParameter, side), [&](double psi) {
    POINTDF p;
    TransitCurvesEquationPM(psi, 0, p, side);
    return radiusOf(p);
  });
}

bool swCOMFun0::swCheckPoint() {
  GearParameters& g = gearParameter;
  g.centreLineSolved = false;
  if (!g.invTipAbove) {
    // The flank crosses the tooth centre line before it reaches the tip circle.
    g.invTipParam = invYCrossDichotomyGetRoot(0);
    g.centreLineSolved = true;
  }
  return true;
}

double swCOMFun0::invYCrossDichotomyGetRoot(double v) {
  const GearParameters& g = gearParameter;
  const double lo = g.invTipParam, hi = g.invEnd;
  if (std::fabs(lo - hi) <= roots::kBracket) return 0;
  return roots::bisect(lo, hi, [&](double l, double mid, double) {
    return invYCrossEquation(l, v) * invYCrossEquation(mid, v) <= 0;
  });
}

}  // namespace OVLib
