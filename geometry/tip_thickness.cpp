#include "tip_thickness.h"

#include <cmath>

#include "OVLibMath.h"

namespace OVLib {

namespace {
double involute(double a) { return std::tan(a) - a; }

// s_t / d + inv(alpha_t): the involute of the angle at which the thickness vanishes.
double pointedInvolute(const GearParameters& g) {
  return (g.pai / 2 + 2 * g.xt * std::tan(g.alphaT)) / g.z + involute(g.alphaT);
}
}  // namespace

double tipThicknessAngle(const GearParameters& g) { return pointedInvolute(g) - involute(g.alphaA); }

double flankEndTan(const GearParameters& g) {
  if (!(tipThicknessAngle(g) <= 0)) return std::tan(g.alphaA);
  return std::tan(invaDichotomyGetRoot(pointedInvolute(g)));
}

}  // namespace OVLib
