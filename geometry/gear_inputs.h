// Which defining numbers a gear can be derived from: finite, of the right
// sign and of a size whose derived lengths and search brackets stay
// meaningful in doubles. The limits lie far outside the parameter form's
// ranges, so they refuse only numbers no gear has.
#pragma once

namespace OVLib {

struct GearInputs {
  double m, z, x, alphaDeg, hax, cx, b, betaDeg;
};

bool usableGearInputs(const GearInputs& in);

}  // namespace OVLib
