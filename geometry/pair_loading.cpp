// Loading the pair from the parameter form: both gears cut by one rack
// cutter, gear 2's module from the common base pitch, the centre distance
// from the shift coefficients or the shift coefficients from a given centre
// distance, the working pitch diameters and the contact ratios.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "OVLibMath.h"
#include "gear_inputs.h"
#include "swCOMFun0.h"
#include "tip_thickness.h"

namespace OVLib {

namespace {
double involute(double a) { return std::tan(a) - a; }

void setCentreDistance(swCOMFun0& o, double a) {
  o.gearParameter.centreDistance = o.gear1Parameter.centreDistance = o.gear2Parameter.centreDistance = a;
}

// Transverse modules that differ by rounding only: gear 2's module comes
// through cos/cos (and a helix through another cosine).
bool sameModule(double mt1, double mt2) { return std::fabs(mt1 - mt2) < 1e-14 * std::max(1.0, mt1); }

// Transverse base pitch and base-circle tooth thickness (ISO 21771).
double basePitch(const GearParameters& g) { return g.pai * g.dbT / g.z; }
double baseThickness(const GearParameters& g) {
  return g.dbT * ((g.pai / 2 + 2 * g.xt * std::tan(g.alphaT)) / g.z + involute(g.alphaT));
}

// Gear 2's module makes the normal base pitches equal; the transverse ones
// then agree to rounding unless a helix turns the two pressure angles'
// base helices apart.
bool sameBasePitch(const GearParameters& g1, const GearParameters& g2) {
  const double p1 = basePitch(g1), p2 = basePitch(g2);
  return std::fabs(p1 - p2) <= 1e-12 * std::fabs(p1);
}

// The three records and the tolerance, as a load found them.
struct LoadedState {
  unsigned char records[3][sizeof(GearParameters)];
  double tolerance;

  explicit LoadedState(const swCOMFun0& o) {
    std::memcpy(records[0], &o.gearParameter, sizeof(GearParameters));
    std::memcpy(records[1], &o.gear1Parameter, sizeof(GearParameters));
    std::memcpy(records[2], &o.gear2Parameter, sizeof(GearParameters));
    tolerance = o.tolerance;
  }
  void restore(swCOMFun0& o) const {
    std::memcpy(&o.gearParameter, records[0], sizeof(GearParameters));
    std::memcpy(&o.gear1Parameter, records[1], sizeof(GearParameters));
    std::memcpy(&o.gear2Parameter, records[2], sizeof(GearParameters));
    o.tolerance = tolerance;
  }
};

int loadPair(swCOMFun0& o, int change, double m1, double z1, double x1, double alpha1Deg, double hax1, double cx1,
             double b1, double z2, double x2, double alpha2Deg, double hax2, double cx2, double b2,
             double centreDistance, double betaDeg, double tol) {
  const double hax = change == CHANGE_HAX2 ? hax2 : hax1;
  const double cx = change == CHANGE_CX2 ? cx2 : cx1;
  // The same normal base pitch for both gears.
  const double m2 = m1 * std::cos(alpha1Deg / 180 * PAI) / std::cos(alpha2Deg * PAI / 180);
  auto usable = [&](double xa, double xb) {
    return usableGearInputs({m1, z1, xa, alpha1Deg, hax, cx, b1, betaDeg}) &&
           usableGearInputs({m2, z2, xb, alpha2Deg, hax, cx, b2, betaDeg});
  };
  if (!usable(x1, x2)) return swCOM_CHECK_UNUSABLE_NUMBERS;

  GearParameters& g1 = o.gear1Parameter;
  GearParameters& g2 = o.gear2Parameter;
  o.loadGear1Parameter(m1, z1, x1, alpha1Deg, hax, cx, b1, betaDeg, tol);
  o.loadGear2Parameter(m2, z2, x2, alpha2Deg, hax, cx, b2, betaDeg);

  // One pressure angle: the textbook's forms of the working angle, kept to
  // the last bit. Two angles with one base pitch: the backlash-free mesh
  // from the base-circle tooth thicknesses, which the forms reduce to.
  const bool oneAngle = sameModule(g1.mt, g2.mt) && std::fabs(g1.alphaT - g2.alphaT) < 1e-14;
  if (!oneAngle && !sameBasePitch(g1, g2)) return swCOM_CHECK_BASE_PITCHES_DIFFER;
  const double zs = g1.z + g2.z;
  const double baseRadii = (g1.dbT + g2.dbT) / 2;

  // Shifts whose sum leaves no working pressure angle: the gears are still
  // loaded and checked, and a fault of their own is the one reported.
  bool noWorkingAngle = false;
  double workingAngle = 0;
  if (change != CHANGE_CENTRE_DISTANCE) {
    // inv(a') of a backlash-free mesh; at or below 0 no working angle exists.
    const double invWorking =
        oneAngle ? 2 * (g1.xt + g2.xt) * std::tan(g1.alphaT) / zs + involute(g1.alphaT)
                 : (baseThickness(g1) + baseThickness(g2) - basePitch(g1)) / (g1.dbT + g2.dbT);
    if (invWorking > 0)
      workingAngle = invaDichotomyGetRoot(invWorking);
    else
      noWorkingAngle = true;
  }
  if (!noWorkingAngle) {
    const double mt = g1.mt, at = g1.alphaT;
    double a;
    if (change == CHANGE_CENTRE_DISTANCE) {
      a = centreDistance;
      // Closer than the sum of the base radii would need a working pressure
      // angle whose cosine exceeds 1.
      const double closest = oneAngle ? zs * mt / 2 * std::cos(at) : baseRadii;
      if (!(a >= closest)) return swCOM_CHECK_NO_WORKING_ANGLE;
      workingAngle = std::acos(closest / a);
      // Both gears take one transverse shift coefficient; in a mesh of two
      // angles it moves each base-circle thickness by 2 x m_t sin(alpha_t).
      const double shiftSum =
          oneAngle ? (involute(workingAngle) - involute(at)) * zs / (2 * std::tan(at))
                   : (basePitch(g1) + (g1.dbT + g2.dbT) * involute(workingAngle) -
                      g1.dbT * (g1.pai / 2 / g1.z + involute(g1.alphaT)) -
                      g2.dbT * (g2.pai / 2 / g2.z + involute(g2.alphaT))) /
                         (g1.mt * std::sin(g1.alphaT) + g2.mt * std::sin(g2.alphaT));
      if (shiftSum > 10) return swCOM_CHECK_SHIFT_SUM;
      // Both gears are derived again with the shifts that fit the centre
      // distance, so every value shown belongs to them.
      const double xn1 = shiftSum / 2 / std::cos(g1.beta), xn2 = shiftSum / 2 / std::cos(g2.beta);
      if (!usable(xn1, xn2)) return swCOM_CHECK_UNUSABLE_NUMBERS;
      o.loadGear1Parameter(m1, z1, xn1, alpha1Deg, hax, cx, b1, betaDeg, tol);
      o.loadGear2Parameter(m2, z2, xn2, alpha2Deg, hax, cx, b2, betaDeg);
    } else if (oneAngle) {
      a = (std::cos(at) / std::cos(workingAngle) - 1) * zs / 2 * mt + (g1.dT + g2.dT) / 2;
    } else {
      a = baseRadii / std::cos(workingAngle);
    }
    setCentreDistance(o, a);
    if (oneAngle) {
      g1.dwT = 2 * a * g1.z / zs;
      g2.dwT = 2 * a * g2.z / zs;
    } else {
      g1.dwT = g1.dbT / std::cos(workingAngle);
      g2.dwT = g2.dbT / std::cos(workingAngle);
    }
  } else {
    setCentreDistance(o, 0);
    g1.dwT = g2.dwT = 0;
  }

  // Transverse contact ratio: at the working pressure angle when the pair
  // meshes; without a working angle each gear's own pressure angle stands in.
  // Contact ends where the flanks end: at the tip circle, or lower at the
  // point of a pointed tooth.
  const double angle1 = noWorkingAngle ? g1.alphaT : workingAngle;
  const double angle2 = noWorkingAngle ? g2.alphaT : workingAngle;
  const double ratio = (g1.z * (flankEndTan(g1) - std::tan(angle1)) +
                        g2.z * (flankEndTan(g2) - std::tan(angle2))) /
                       (2 * g1.pai);
  // A helical pair adds the overlap ratio over the common face width.
  const double overlap = g1.helical ? std::min(g1.faceWidth, g2.faceWidth) * std::sin(g1.beta) / (g1.pai * g1.mn) : 0;
  o.gearParameter.contactRatio = g1.contactRatio = g2.contactRatio = ratio;
  o.gearParameter.contactRatioTotal = g1.contactRatioTotal = g2.contactRatioTotal = ratio + overlap;

  o.loadGear12Parameter(false);
  // Each gear's own faults come first, then those of the pair.
  if (const int code = o.CheckGearParameter()) return code;
  if (noWorkingAngle) return swCOM_CHECK_NO_WORKING_ANGLE;
  if (!(ratio > 0)) return swCOM_CHECK_NO_CONTACT;
  return swCOM_CHECK_OK;
}
}  // namespace

int swCOMFun0::loadGearParameter(int change, double m1, double z1, double x1, double alpha1Deg, double hax1,
                                 double cx1, double b1, double /*m2: derived*/, double z2, double x2,
                                 double alpha2Deg, double hax2, double cx2, double b2, double centreDistance,
                                 double betaDeg, double tol) {
  // A load that fails leaves the records as the last good load left them,
  // so that nothing shown or built mixes two loads or belongs to no pair.
  const LoadedState before(*this);
  const int code = loadPair(*this, change, m1, z1, x1, alpha1Deg, hax1, cx1, b1, z2, x2, alpha2Deg, hax2, cx2, b2,
                            centreDistance, betaDeg, tol);
  if (code != 0) before.restore(*this);
  return code;
}

}  // namespace OVLib
