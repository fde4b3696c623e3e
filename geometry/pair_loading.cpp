// Loading the pair from the parameter form: both gears cut by one rack
// cutter, gear 2's module from the common base pitch, the centre distance
// from the shift coefficients or the shift coefficients from a given centre
// distance, the working pitch diameters and the contact ratio.
#include <cmath>

#include "OVLibMath.h"
#include "swCOMFun0.h"

namespace OVLib {

namespace {
double involute(double a) { return std::tan(a) - a; }

void setCentreDistance(swCOMFun0& o, double a) {
  o.gearParameter.centreDistance = o.gear1Parameter.centreDistance = o.gear2Parameter.centreDistance = a;
}
}  // namespace

int swCOMFun0::loadGearParameter(int change, double m1, double z1, double x1, double alpha1Deg, double hax1,
                                 double cx1, double b1, double /*m2: derived below*/, double z2, double x2,
                                 double alpha2Deg, double hax2, double cx2, double b2, double centreDistance,
                                 double betaDeg, double tol) {
  const double hax = change == CHANGE_HAX2 ? hax2 : hax1;
  const double cx = change == CHANGE_CX2 ? cx2 : cx1;
  GearParameters& g1 = gear1Parameter;
  GearParameters& g2 = gear2Parameter;

  loadGear1Parameter(m1, z1, x1, alpha1Deg, hax, cx, b1, betaDeg, tol);
  // The same normal base pitch for both gears.
  const double m2 = g1.mn * std::cos(g1.alphaN) / std::cos(alpha2Deg * g1.pai / 180);
  loadGear2Parameter(m2, z2, x2, alpha2Deg, hax, cx, b2, betaDeg);

  const bool meshes = std::fabs(g1.mt - g2.mt) < 1e-14 && std::fabs(g1.alphaT - g2.alphaT) < 1e-14;
  double workingAngle = 0;
  if (meshes) {
    const double zs = g1.z + g2.z, mt = g1.mt, at = g1.alphaT;
    double a;
    if (change == CHANGE_CENTRE_DISTANCE) {
      a = centreDistance;
      // Closer than the sum of the base radii over cos(at) would need a
      // working pressure angle whose cosine exceeds 1.
      const double closest = zs * mt / 2 * std::cos(at);
      if (!(a >= closest)) return 4;
      workingAngle = std::acos(closest / a);
      const double shiftSum = (involute(workingAngle) - involute(at)) * zs / (2 * std::tan(at));
      if (shiftSum > 10) return 4;
      g1.xt = g2.xt = shiftSum / 2;
      g1.xn = g1.xt / std::cos(g1.beta);
      g2.xn = g2.xt / std::cos(g2.beta);
    } else {
      workingAngle = invaDichotomyGetRoot(2 * (g1.xt + g2.xt) * std::tan(at) / zs + involute(at));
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
  gearParameter.contactRatio = g1.contactRatio = g2.contactRatio = ratio;
  gearParameter.contactRatioTotal = g1.contactRatioTotal = g2.contactRatioTotal = ratio;

  loadGear12Parameter(false);
  return CheckGearParameter();
}

}  // namespace OVLib
