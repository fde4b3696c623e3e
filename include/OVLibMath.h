// Root finders of the gear derivation: inverse involute and transverse angle.
#pragma once
#include "OVLibExport.h"

namespace OVLib {
// The angle a in [0, pi/2] with tan a - a = v.
OVLIB_API double invaDichotomyGetRoot(double v);
// The transverse pressure angle t with tan t = tan(normalAngle) / cos(helixAngle).
OVLIB_API double GetRoot_Alphat(double& normalAngle, double& helixAngle);
// tan a - a - b.
OVLIB_API double invaEquation(double a, double b);
// tan p / cos r - tan q.
OVLIB_API double AlphatEquation(double& p, double& q, double& r);
}  // namespace OVLib
