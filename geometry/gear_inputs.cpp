/*
 * Gates the derivation of a gear: both gear loaders ask here first, and on false they set status 6
 * and derive nothing.
 */
#include "gear_inputs.h"

#include <cmath>

namespace OVLib {

namespace {
constexpr double kMaxModule = 1000;  // mm
constexpr double kMaxTeeth = 10000;
constexpr double kMaxShift = 100;
constexpr double kMaxCoefficient = 100;  // ha*, c*
constexpr double kMaxFaceWidth = 1e6;    // mm

// lo < v <= hi; false for NaN.
bool above(double v, double lo, double hi) { return v > lo && v <= hi; }
}  // namespace

// Each comparison is false for NaN, so one NaN refuses the whole set. A betaDeg of 0 passes, an
// alphaDeg of 0 does not.
bool usableGearInputs(const GearInputs& in) {
  return above(in.m, 0, kMaxModule) && in.z >= 1 && in.z <= kMaxTeeth && std::fabs(in.x) <= kMaxShift &&
         in.alphaDeg > 0 && in.alphaDeg < 90 && above(in.hax, 0, kMaxCoefficient) &&
         above(in.cx, 0, kMaxCoefficient) && above(in.b, 0, kMaxFaceWidth) && in.betaDeg >= 0 && in.betaDeg < 90;
}

}  // namespace OVLib
