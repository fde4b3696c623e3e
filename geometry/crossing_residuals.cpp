// Residuals of the crossing searches and the solvers built on them that the
// program keeps for other uses: the involute against a circle or the tooth
// centre line, the fillet against a circle or a slope, and the height
// difference of flank and fillet at the same radius.
#include <cmath>

#include "bisection.h"
#include "curve_points.h"
#include "swCOMFun0.h"

namespace OVLib {

double swCOMFun0::IDaEquation(double phi, double R, bool& xNonNegative) {
  const POINTDF p = involutePoint(*this, phi);
  xNonNegative = p.x >= 0;
  return R - radiusOf(p);
}

double swCOMFun0::invYCrossEquation(double phi, double v) {
  // x(phi) of the flank times (1 + T^2), which keeps its sign and needs no division.
  const GearParameters& g = gearParameter;
  const double T = std::tan(g.alpha);
  const double r = g.z * g.m / 2;
  const double L = g.pai * g.m / 4 - g.z * g.m * phi / 2 + g.datumRadius * T;
  return L * (T * std::sin(phi) + std::cos(phi)) - r * (T * std::cos(phi) - std::sin(phi)) - v;
}

double swCOMFun0::ITLEquation(double psi, double R) { return radiusOf(filletPoint(*this, psi)) - R; }

double swCOMFun0::ITD1Equation(double psi, double beta, double& denominator, double& angleDeg,
                               bool& denominatorSmall) {
  const GearParameters& g = gearParameter;
  const double a = g.alpha;
  const double T = std::tan(a);
  const double r = g.z * g.m / 2;
  const double h = g.hax * g.m;
  const double rho = g.rhox * g.m;
  const double Gx = T * h + g.pai * g.m / 4 + rho * std::cos(a);
  const double Gy = rho * std::sin(a) + g.datumRadius - h;
  const double D = (r - Gy) * std::cos(psi) + (Gx - r * psi) * std::sin(psi);
  const double N = (Gy - r) * std::sin(psi) + (Gx - r * psi) * std::cos(psi);
  denominator = D;
  angleDeg = (beta + a) * 180 / g.pai;
  denominatorSmall = std::fabs(D) < 1e-8;
  return N / D - 1 / std::tan(beta + a);
}

double swCOMFun0::TD1GetRoot(double beta, double lo, double hi) {
  if (std::fabs(hi - lo) <= roots::kBracket) return 0;
  auto residual = [&](double psi) {
    double denominator, angleDeg;
    bool small;
    return ITD1Equation(psi, beta, denominator, angleDeg, small);
  };
  return roots::bisect(lo, hi, [&](double l, double mid, double) { return residual(l) * residual(mid) <= 0; });
}

double swCOMFun0::ITL0Equation(double phi, double v, POINTDF& point, double psiUpper, double& psiOut) {
  const POINTDF p = involutePoint(*this, phi);
  const double psi = TLGetRoot(radiusOf(p), gearParameter.transRootParam, psiUpper);
  point = filletPoint(*this, psi);
  psiOut = psi;
  return point.y - p.y - v;
}

double swCOMFun0::TL0GetRoot(double v, double lo, double hi, double psiUpper, double& psiOut) {
  if (std::fabs(hi - lo) <= roots::kBracket) return 0;
  POINTDF point;
  double psiHi;
  ITL0Equation(hi, v, point, psiUpper, psiHi);
  const double phi = roots::bisect(lo, hi, [&](double l, double mid, double) {
    double psiLo, psiMid;
    const double rl = ITL0Equation(l, v, point, psiUpper, psiLo);
    const double rm = ITL0Equation(mid, v, point, psiUpper, psiMid);
    if (rl * rm > 0) return false;
    psiHi = psiMid;  // mid becomes the upper end
    return true;
  });
  psiOut = psiHi;
  return phi;
}

}  // namespace OVLib
