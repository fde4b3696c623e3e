// Loading the pair from the parameter form: both gears cut by one rack
// cutter, gear 2's module from the common base pitch, the centre distance
// from the shift coefficients or the shift coefficients from a given centre
// distance, the working pitch diameters and the contact ratios.
#include <algorithm>
#include <cmath>

#include "OVLibMath.h"
#include "gear_inputs.h"
#include "swCOMFun0.h"

namespace OVLib {

namespace {
// Check codes of the pair itself; 1 to 3 come from the gear checks.
constexpr int kShiftSumTooLarge = 4;
constexpr int kNoWorkingAngle = 5;  // no backlash-free mesh exists
constexpr int kUnusableNumbers = 7;  // a number no gear can be derived from
constexpr int kNoContact = 8;        // the tip circles leave no path of contact

double involute(double a) { return std::tan(a) - a; }

void setCentreDistance(swCOMFun0& o, double a) {
  o.gearParameter.centreDistance = o.gear1Parameter.centreDistance = o.gear2Parameter.centreDistance = a;
}

// Transverse modules that differ by rounding only: gear 2's module comes
// through cos/cos (and a helix through another cosine).
bool sameModule(double mt1, double mt2) { return std::fabs(mt1 - mt2) < 1e-14 * std::max(1.0, mt1); }
}  // namespace

int swCOMFun0::loadGearParameter(int change, double m1, double z1, double x1, double alpha1Deg, double hax1,
                                 double cx1, double b1, double /*m2: derived below*/, double z2, double x2,
                                 double alpha2Deg, double hax2, double cx2, double b2, double centreDistance,
                                 double betaDeg, double tol) {
  const double hax = change == CHANGE_HAX2 ? hax2 : hax1;
  const double cx = change == CHANGE_CX2 ? cx2 : cx1;
  // The same normal base pitch for both gears.
  const double m2 = m1 * std::cos(alpha1Deg / 180 * PAI) / std::cos(alpha2Deg * PAI / 180);
  auto usable = [&](double xa, double xb) {
    return usableGearInputs({m1, z1, xa, alpha1Deg, hax, cx, b1, betaDeg}) &&
           usableGearInputs({m2, z2, xb, alpha2Deg, hax, cx, b2, betaDeg});
  };
  // Bad numbers change nothing: the records keep the last sound load.
  if (!usable(x1, x2)) return kUnusableNumbers;

  GearParameters& g1 = gear1Parameter;
  GearParameters& g2 = gear2Parameter;
  loadGear1Parameter(m1, z1, x1, alpha1Deg, hax, cx, b1, betaDeg, tol);
  loadGear2Parameter(m2, z2, x2, alpha2Deg, hax, cx, b2, betaDeg);

  bool meshes = sameModule(g1.mt, g2.mt) && std::fabs(g1.alphaT - g2.alphaT) < 1e-14;
  // Shifts whose sum leaves no working pressure angle: the gears are still
  // loaded and checked, and a fault of their own is the one reported.
  bool noWorkingAngle = false;
  double workingAngle = 0;
  if (meshes && change != CHANGE_CENTRE_DISTANCE) {
    // inv(a') of a backlash-free mesh; at or below 0 no working angle exists.
    const double invWorking =
        2 * (g1.xt + g2.xt) * std::tan(g1.alphaT) / (g1.z + g2.z) + involute(g1.alphaT);
    if (invWorking > 0) {
      workingAngle = invaDichotomyGetRoot(invWorking);
    } else {
      noWorkingAngle = true;
      meshes = false;
    }
  }
  if (meshes) {
    const double zs = g1.z + g2.z, mt = g1.mt, at = g1.alphaT;
    double a;
    if (change == CHANGE_CENTRE_DISTANCE) {
      a = centreDistance;
      // Closer than the sum of the base radii over cos(at) would need a
      // working pressure angle whose cosine exceeds 1.
      const double closest = zs * mt / 2 * std::cos(at);
      if (!(a >= closest)) return kNoWorkingAngle;
      workingAngle = std::acos(closest / a);
      const double shiftSum = (involute(workingAngle) - involute(at)) * zs / (2 * std::tan(at));
      if (shiftSum > 10) return kShiftSumTooLarge;
      // Both gears are derived again with the shifts that fit the centre
      // distance, so every value shown belongs to them.
      const double xn1 = shiftSum / 2 / std::cos(g1.beta), xn2 = shiftSum / 2 / std::cos(g2.beta);
      if (!usable(xn1, xn2)) return kUnusableNumbers;
      loadGear1Parameter(m1, z1, xn1, alpha1Deg, hax, cx, b1, betaDeg, tol);
      loadGear2Parameter(m2, z2, xn2, alpha2Deg, hax, cx, b2, betaDeg);
    } else {
      a = (std::cos(at) / std::cos(workingAngle) - 1) * zs / 2 * mt + (g1.dT + g2.dT) / 2;
    }
    setCentreDistance(*this, a);
    g1.dwT = 2 * a * g1.z / zs;
    g2.dwT = 2 * a * g2.z / zs;
  } else {
    setCentreDistance(*this, 0);
    g1.dwT = g2.dwT = 0;
  }

  // Transverse contact ratio: at the working pressure angle when the pair
  // meshes; without a working angle each gear's own pressure angle stands in.
  const double angle1 = meshes ? workingAngle : g1.alphaT;
  const double angle2 = meshes ? workingAngle : g2.alphaT;
  const double ratio = (g1.z * (std::tan(g1.alphaA) - std::tan(angle1)) +
                        g2.z * (std::tan(g2.alphaA) - std::tan(angle2))) /
                       (2 * g1.pai);
  // A helical pair adds the overlap ratio over the common face width.
  const double overlap = g1.helical ? std::min(g1.faceWidth, g2.faceWidth) * std::sin(g1.beta) / (g1.pai * g1.mn) : 0;
  gearParameter.contactRatio = g1.contactRatio = g2.contactRatio = ratio;
  gearParameter.contactRatioTotal = g1.contactRatioTotal = g2.contactRatioTotal = ratio + overlap;

  loadGear12Parameter(false);
  // Each gear's own faults come first, then those of the pair.
  if (const int code = CheckGearParameter()) return code;
  if (noWorkingAngle) return kNoWorkingAngle;
  if (!(ratio > 0)) return kNoContact;
  return 0;
}

}  // namespace OVLib
