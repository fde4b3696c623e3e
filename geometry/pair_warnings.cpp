// Faults of a loaded pair that the load accepts but the user must be told
// of, with the definitions of ISO 21771: a pointed tip, involute
// interference, no tip clearance, a transverse contact ratio below 1 and an
// undercut flank.
#include <algorithm>
#include <cmath>

#include "swCOMFun0.h"
#include "tip_thickness.h"

namespace OVLib {

namespace {
// Distance along the line of action from the base circle's tangent point to
// the point of the flank at radius R.
double rollLength(double R, double rb) { return std::sqrt(std::max(0.0, R * R - rb * rb)); }

// Radius at which the involute starts on the flank as generated: the flank
// point at the tangency with the fillet (or its crossing, when undercut).
// Without a tangency, the point that the end of the cutter's straight flank
// generates. Both in the record's selected (transverse) values.
double formRadius(const GearParameters& g) {
  const double T = std::tan(g.alpha), r = g.z * g.m / 2;
  if (g.status == swCOM_CHECK_OK) {
    // |P(phi)| of the flank equation: cos(alpha) sqrt(L^2 + r^2).
    const double L = g.pai * g.m / 4 - g.z * g.m * g.tangentInvParam / 2 + g.datumRadius * T;
    return std::cos(g.alpha) * std::hypot(L, r);
  }
  const double fromPitchPoint = (g.hax * g.m - g.x * g.m) / std::sin(g.alpha);
  return std::hypot(g.db / 2, std::max(0.0, r * std::sin(g.alpha) - fromPitchPoint));
}

// The cutter's straight flank reaches past the interference point of the
// rack: (ha* - x) m > r sin^2(alpha).
bool undercut(const GearParameters& g) {
  return (g.hax - g.x) * g.m > g.z * g.m / 2 * std::sin(g.alpha) * std::sin(g.alpha);
}

// The mating tip reaches past this gear's interference point (where the
// line of action touches its base circle) or below its form circle.
bool interference(const GearParameters& g, const GearParameters& mate, double lineOfAction) {
  const double lowestContact = lineOfAction - rollLength(mate.da / 2, mate.db / 2);
  return lowestContact < rollLength(formRadius(g), g.db / 2);
}
}  // namespace

unsigned swCOMFun0::PairWarnings() const {
  const GearParameters &g1 = gear1Parameter, &g2 = gear2Parameter;
  const double a = g1.centreDistance;
  if (!(g1.z > 0 && g2.z > 0 && a > 0)) return swCOM_WARN_NONE;  // no pair loaded
  unsigned warnings = swCOM_WARN_NONE;
  if (tipThicknessAngle(g1) <= 0) warnings |= swCOM_WARN_POINTED_TIP1;
  if (tipThicknessAngle(g2) <= 0) warnings |= swCOM_WARN_POINTED_TIP2;
  // The line of action between the two base circles' tangent points.
  const double lineOfAction = rollLength(a, (g1.db + g2.db) / 2);
  if (interference(g1, g2, lineOfAction)) warnings |= swCOM_WARN_INTERFERENCE1;
  if (interference(g2, g1, lineOfAction)) warnings |= swCOM_WARN_INTERFERENCE2;
  if (a - g1.da / 2 - g2.df / 2 <= 0) warnings |= swCOM_WARN_TIP_CLEARANCE1;
  if (a - g2.da / 2 - g1.df / 2 <= 0) warnings |= swCOM_WARN_TIP_CLEARANCE2;
  if (g1.contactRatio < 1) warnings |= swCOM_WARN_CONTACT_RATIO;
  if (undercut(g1)) warnings |= swCOM_WARN_UNDERCUT1;
  if (undercut(g2)) warnings |= swCOM_WARN_UNDERCUT2;
  return warnings;
}

}  // namespace OVLib
