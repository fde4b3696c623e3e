// The pitch point of the mesh: where the tooth's flank, continued as the
// involute it is, crosses a circle about the gear centre.
#include <cmath>

#include "cad_build_internal.h"

namespace OVLib {

bool FlankPointOnCircle(const GearParameters& g, double diameter, POINTDF& point) {
  // The flank the rack's straight edge generates: its base circle and its
  // half angular thickness on the reference circle follow from the rack's
  // datum line, however far the drawn flank reaches.
  const double r = g.z * g.m / 2, rb = r * std::cos(g.alpha), R = diameter / 2;
  if (!(rb > 0) || !(R >= rb)) return false;
  auto involute = [](double a) { return std::tan(a) - a; };
  const double shift = (g.datumRadius - r) / g.m;
  const double halfOnReference = (g.pai / 2 + 2 * shift * std::tan(g.alpha)) / g.z;
  const double half = halfOnReference + involute(g.alpha) - involute(std::acos(rb / R));
  // Flank 1 lies on the +x side of the tooth's centre line, the y axis.
  point = {R * std::sin(half), R * std::cos(half), 0};
  return std::isfinite(point.x) && std::isfinite(point.y);
}

}  // namespace OVLib
