// The tooth curves as closed formulas of the roll angle phi: the involute
// flank, its mirror on the opposite side of the tooth space, the fillet left
// by the cutter's tip arc, the path of the cutter's tip-line midpoint and the
// sweep helix. All read the selected values of the working record.
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

#include "CurveEvaluationCount.h"
#include "fillet_radius_guess.h"
#include "swCOMFun0.h"

namespace OVLib {

namespace {
// Before the first gear every value is not a number, so no gear's values
// match (a record of those very NaNs would get NaN constants either way).
constexpr double kUnset = std::numeric_limits<double>::quiet_NaN();

// What the equations compute from the gear alone, kept with the values it
// came from. Each term is formed exactly as the formulas form it, so the
// points are the same to the last bit as when every call computed them.
struct ToothConstants {
  // The record's values the constants come from.
  double pai = kUnset, m = kUnset, z = kUnset, alpha = kUnset, datumRadius = kUnset, hax = kUnset, rhox = kUnset;
  double T = kUnset;            // tan alpha
  double r = kUnset;            // pitch radius z m / 2
  double zm = kUnset;           // z m
  double quarterPitch = kUnset; // pai m / 4
  double datumT = kUnset;       // datumRadius T
  double D = kUnset;            // T^2 + 1
  // The opposite flank.
  double twoMz = kUnset;        // 2 m z
  double threePaiM = kUnset;    // 3 pai m
  double fourDatumT = kUnset;   // 4 datumRadius T
  // The fillet: the cutter's tip-arc radius and centre, and the centre's
  // offsets from the pitch radius.
  double rho = kUnset, Gx = kUnset, Gy = kUnset, GyMinusR = kUnset, RMinusGy = kUnset;
  // The tip-line midpoint path.
  double halfPitch = kUnset;    // pai m / 2
  double tipLine = kUnset;      // datumRadius - hax m - (1 - sin alpha) rho
};

// Per thread, so counting and caching need no lock; one static TLS block
// holds the counts and the constants, reached from one address.
struct ThreadState {
  CurveEvaluationCounts evaluations = {};
  ToothConstants constants;
};
thread_local ThreadState state __attribute__((tls_model("initial-exec")));

std::uint64_t bits(double v) { return std::bit_cast<std::uint64_t>(v); }

// Works the constants out for the gear of g (the rare path, kept out of line).
[[gnu::noinline]] const ToothConstants& computeToothConstants(const GearParameters& g);

// Compared bit for bit and without branching on each value: cheaper than
// the tan, sin and cos it saves, on every evaluation. The flanks' terms come
// from fewer of the gear's values than the fillet's.
inline std::uint64_t flankKeyChanged(const ToothConstants& c, const GearParameters& g) {
  return (bits(c.m) ^ bits(g.m)) | (bits(c.z) ^ bits(g.z)) | (bits(c.alpha) ^ bits(g.alpha)) |
         (bits(c.datumRadius) ^ bits(g.datumRadius)) | (bits(c.pai) ^ bits(g.pai));
}

inline const ToothConstants& flankConstants(const GearParameters& g) {
  const ToothConstants& c = state.constants;
  if (flankKeyChanged(c, g) == 0) [[likely]]
    return c;
  return computeToothConstants(g);
}

inline const ToothConstants& toothConstants(const GearParameters& g) {
  const ToothConstants& c = state.constants;
  if ((flankKeyChanged(c, g) | (bits(c.rhox) ^ bits(g.rhox)) | (bits(c.hax) ^ bits(g.hax))) == 0) [[likely]]
    return c;
  return computeToothConstants(g);
}

const ToothConstants& computeToothConstants(const GearParameters& g) {
  ToothConstants& c = state.constants;
  c.pai = g.pai;
  c.m = g.m;
  c.z = g.z;
  c.alpha = g.alpha;
  c.datumRadius = g.datumRadius;
  c.hax = g.hax;
  c.rhox = g.rhox;
  c.T = std::tan(g.alpha);
  c.r = g.z * g.m / 2;
  c.zm = g.z * g.m;
  c.quarterPitch = g.pai * g.m / 4;
  c.datumT = g.datumRadius * c.T;
  c.D = c.T * c.T + 1;
  c.twoMz = 2 * g.m * g.z;
  c.threePaiM = 3 * g.pai * g.m;
  c.fourDatumT = 4 * g.datumRadius * c.T;
  const double h = g.hax * g.m;
  c.rho = g.rhox * g.m;
  c.Gx = c.T * h + g.pai * g.m / 4 + c.rho * std::cos(g.alpha);
  c.Gy = c.rho * std::sin(g.alpha) + g.datumRadius - h;
  c.GyMinusR = c.Gy - c.r;
  c.RMinusGy = c.r - c.Gy;
  c.halfPitch = g.pai * g.m / 2;
  c.tipLine = g.datumRadius - g.hax * g.m - (1 - std::sin(g.alpha)) * g.rhox * g.m;
  return c;
}
}  // namespace

CurveEvaluationCounts CurveEvaluationCount() { return state.evaluations; }

void swCOMFun0::Involute1Equation(double t, double dt, POINTDF& pt, double& phi) {
  ++state.evaluations.involute;
  const ToothConstants& k = flankConstants(gearParameter);
  const double f = t + dt;
  const double T = k.T;
  const double s = std::sin(f), c = std::cos(f);
  const double L = k.quarterPitch - k.zm * f / 2 + k.datumT;
  const double P = s * T + c;
  const double Q = c * T - s;
  pt.x = (L * P - k.r * Q) / k.D;
  pt.y = (L * Q + k.r * P) / k.D;
  pt.z = 0;
  phi = f;
}

void swCOMFun0::Involute2Equation(double t, double dt, POINTDF& pt, double& phi) {
  ++state.evaluations.opposite;
  const ToothConstants& k = flankConstants(gearParameter);
  const double f = t + dt;
  const double T = k.T;
  const double s = std::sin(f), c = std::cos(f);
  const double H = k.twoMz * f - k.threePaiM + k.fourDatumT;
  const double U = 4 * (s * T - c);
  const double V = 4 * (c * T + s);
  const double N = U * U + V * V;
  pt.x = (H * U + k.twoMz * V) / N;
  pt.y = (-k.twoMz * U + H * V) / N;
  pt.z = 0;
  phi = f;
}

namespace {
// The fillet point at f with the offset side flipped or not. Kept out of the
// exported members so that both inline it rather than call one another
// through the library's symbol table.
inline void filletAt(const GearParameters& g, double f, bool flip, POINTDF& pt) {
  ++state.evaluations.fillet;
  const ToothConstants& k = toothConstants(g);
  const double r = k.r, Gx = k.Gx, Gy = k.Gy;
  const double s = std::sin(f), c = std::cos(f);
  // Centre of the cutter's tip arc in the gear frame.
  const double Xc = s * Gy + (Gx - r * f) * c;
  const double Yc = (r * f - Gx) * s + c * Gy;
  // Direction of that path; the fillet is its offset by rho to one side.
  double Dn = k.GyMinusR * c - s * (Gx - r * f);
  double En = k.RMinusGy * s - (Gx - r * f) * c;
  if (flip) {
    Dn = -Dn;
    En = -En;
  }
  const double F = std::sqrt(En * En + Dn * Dn);
  pt.x = Xc - En * k.rho / F;
  pt.y = Yc + Dn * k.rho / F;
  pt.z = 0;
}
}  // namespace

FilletRadiusGuess::FilletRadiusGuess(const GearParameters& g, bool flip)
    : FilletRadiusGuess(toothConstants(g).Gx, toothConstants(g).Gy, toothConstants(g).r, toothConstants(g).rho, flip) {}

double filletSpeedBound(const GearParameters& g, double lo, double hi) {
  const ToothConstants& k = toothConstants(g);
  const double a = std::fabs(k.GyMinusR);
  const double u = std::fmax(std::fabs(k.Gx - k.r * lo), std::fabs(k.Gx - k.r * hi));
  return std::sqrt(a * a + u * u) + std::fabs(k.rho) * (1 + std::fabs(k.r) / a);
}

double filletRootParam(const GearParameters& g) {
  const ToothConstants& k = toothConstants(g);
  return k.Gx / k.r;
}

double flankEndParam(const GearParameters& g) {
  // The contact normal through the flank's end passes through the pitch
  // point and the arc's centre; it leaves the centre's radial position by
  // (r - Gy) / tan(alpha) along the pitch line.
  const ToothConstants& k = toothConstants(g);
  return (k.Gx + k.RMinusGy / k.T) / k.r;
}

void swCOMFun0::TransitCurvesEquationPM(double t, double dt, POINTDF& pt, bool flip) {
  filletAt(gearParameter, t + dt, flip, pt);
}

void swCOMFun0::TransitEquation(double t, double dt, POINTDF& pt, double& phi) {
  const double f = t + dt;
  filletAt(gearParameter, f, gearParameter.transitSign, pt);
  phi = f;
}

void swCOMFun0::TransitSignSelect() {
  // Where the tip arc's centre stands on the gear radius through the pitch
  // point, the arc cuts the root circle: its lowest point lies there, and the
  // two offsets lie one arc radius inside and outside the centre. The side
  // that reaches the root circle is the nearer one at that parameter. (In the
  // tooth-space middle both sides can lie at almost the same distance when
  // the centre rolls near the pitch line, and the nearer one there may never
  // reach the root.)
  const double atRoot = filletRootParam(gearParameter);
  POINTDF plain{}, flipped{};
  TransitCurvesEquationPM(atRoot, 0, plain, false);
  TransitCurvesEquationPM(atRoot, 0, flipped, true);
  const double plainDist = std::hypot(plain.x, plain.y);
  const double flippedDist = std::hypot(flipped.x, flipped.y);
  gearParameter.transitSign = flippedDist < plainDist;
}

void swCOMFun0::LinePointEquation(double t, double dt, POINTDF& pt, double& phi) {
  ++state.evaluations.tipLine;
  const ToothConstants& k = toothConstants(gearParameter);
  const double f = t + dt;
  const double s = std::sin(f), c = std::cos(f);
  const double L = k.halfPitch - k.zm * f / 2;
  const double E = k.tipLine;
  pt.x = L * c + s * E;
  pt.y = c * E - s * L;
  pt.z = 0;
  phi = f;
}

void swCOMFun0::Sin1Equation(double t, double dt, POINTDF& pt, double& phi) {
  ++state.evaluations.helix;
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
