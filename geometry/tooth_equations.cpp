// The tooth curves as closed formulas of the roll angle phi: the involute
// flank, its mirror on the opposite side of the tooth space, the fillet left
// by the cutter's tip arc, the path of the cutter's tip-line midpoint and the
// sweep helix. All read the selected values of the working record.
#include <cmath>

#include "CurveEvaluationCount.h"
#include "swCOMFun0.h"

namespace OVLib {

namespace {
// Per thread, so counting needs no lock; static TLS keeps the increment cheap.
thread_local CurveEvaluationCounts evaluations __attribute__((tls_model("initial-exec"))) = {};
}  // namespace

CurveEvaluationCounts CurveEvaluationCount() { return evaluations; }

void swCOMFun0::Involute1Equation(double t, double dt, POINTDF& pt, double& phi) {
  ++evaluations.involute;
  const GearParameters& g = gearParameter;
  const double f = t + dt;
  const double T = std::tan(g.alpha);
  const double r = g.z * g.m / 2;
  const double s = std::sin(f), c = std::cos(f);
  const double L = g.pai * g.m / 4 - g.z * g.m * f / 2 + g.datumRadius * T;
  const double P = s * T + c;
  const double Q = c * T - s;
  const double D = T * T + 1;
  pt.x = (L * P - r * Q) / D;
  pt.y = (L * Q + r * P) / D;
  pt.z = 0;
  phi = f;
}

void swCOMFun0::Involute2Equation(double t, double dt, POINTDF& pt, double& phi) {
  ++evaluations.opposite;
  const GearParameters& g = gearParameter;
  const double f = t + dt;
  const double T = std::tan(g.alpha);
  const double s = std::sin(f), c = std::cos(f);
  const double H = 2 * g.m * g.z * f - 3 * g.pai * g.m + 4 * g.datumRadius * T;
  const double U = 4 * (s * T - c);
  const double V = 4 * (c * T + s);
  const double N = U * U + V * V;
  pt.x = (H * U + 2 * g.m * g.z * V) / N;
  pt.y = (-2 * g.m * g.z * U + H * V) / N;
  pt.z = 0;
  phi = f;
}

void swCOMFun0::TransitCurvesEquationPM(double t, double dt, POINTDF& pt, bool flip) {
  ++evaluations.fillet;
  const GearParameters& g = gearParameter;
  const double f = t + dt;
  const double a = g.alpha;
  const double T = std::tan(a);
  const double r = g.z * g.m / 2;
  const double h = g.hax * g.m;
  const double rho = g.rhox * g.m;
  const double s = std::sin(f), c = std::cos(f);
  // Centre of the cutter's tip arc, in cutter coordinates and then in the gear frame.
  const double Gx = T * h + g.pai * g.m / 4 + rho * std::cos(a);
  const double Gy = rho * std::sin(a) + g.datumRadius - h;
  const double Xc = s * Gy + (Gx - r * f) * c;
  const double Yc = (r * f - Gx) * s + c * Gy;
  // Direction of that path; the fillet is its offset by rho to one side.
  double Dn = (Gy - r) * c - s * (Gx - r * f);
  double En = (r - Gy) * s - (Gx - r * f) * c;
  if (flip) {
    Dn = -Dn;
    En = -En;
  }
  const double F = std::sqrt(En * En + Dn * Dn);
  pt.x = Xc - En * rho / F;
  pt.y = Yc + Dn * rho / F;
  pt.z = 0;
}

void swCOMFun0::TransitEquation(double t, double dt, POINTDF& pt, double& phi) {
  TransitCurvesEquationPM(t, dt, pt, gearParameter.transitSign);
  phi = t + dt;
}

void swCOMFun0::TransitSignSelect() {
  const double middle = PAI / gearParameter.z;
  POINTDF plain{}, flipped{};
  TransitCurvesEquationPM(middle, 0, plain, false);
  TransitCurvesEquationPM(middle, 0, flipped, true);
  const double plainDist = std::hypot(plain.x, plain.y);
  const double flippedDist = std::hypot(flipped.x, flipped.y);
  gearParameter.transitSign = flippedDist < plainDist;
}

void swCOMFun0::LinePointEquation(double t, double dt, POINTDF& pt, double& phi) {
  ++evaluations.tipLine;
  const GearParameters& g = gearParameter;
  const double f = t + dt;
  const double s = std::sin(f), c = std::cos(f);
  const double L = g.pai * g.m / 2 - g.z * g.m * f / 2;
  const double E = g.datumRadius - g.hax * g.m - (1 - std::sin(g.alpha)) * g.rhox * g.m;
  pt.x = L * c + s * E;
  pt.y = c * E - s * L;
  pt.z = 0;
  phi = f;
}

void swCOMFun0::Sin1Equation(double t, double dt, POINTDF& pt, double& phi) {
  ++evaluations.helix;
  const GearParameters& g = gearParameter;
  const double f = t + dt;
  const double rb = g.db / 2;
  // The two gears of the pair have helices of opposite hand.
  pt.x = g.gearNo == 1 ? rb * std::sin(f) : -rb * std::sin(f);
  pt.y = rb * std::cos(f);
  // Centred on the front plane over the face width, as the spur tooth is.
  pt.z = f / (2 * PAI) * g.helixLead - g.faceWidth / 2;
  phi = f;
}

void swCOMFun0::InvoluteEquationCross(double t, double dt, POINTDF& pt, double& phi) {
  Involute1Equation(t, dt, pt, phi);
}

void swCOMFun0::TransitCurvesEquationCross(double t, double dt, POINTDF& pt, double& phi) {
  TransitEquation(t, dt, pt, phi);
}

void swCOMFun0::Sin2Equation(double t, double dt, POINTDF& pt, double& phi) { Sin1Equation(t, dt, pt, phi); }

POINTDF swCOMFun0::InvTransitionRotateMatrix_Y(double angle, POINTDF& pt) {
  const double c = std::cos(angle), s = std::sin(angle);
  const POINTDF p = pt;
  pt.x = p.x * c + p.z * s;
  pt.y = p.y;
  pt.z = p.z * c - p.x * s;
  return pt;
}

}  // namespace OVLib
