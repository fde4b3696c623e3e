// Test fixtures: library objects loaded with the gears the tests use.
#pragma once
#include "swCOMFun0.h"

namespace gear_test {

// m = 1, z = 20, x = 0, 20 degrees, ha* 1, c* 0.25, b = 30: gear 1 in the working record.
inline void loadStandardGear(OVLib::swCOMFun0& o, double beta = 0) {
  o.loadGear1Parameter(1, 20, 0, 20, 1, 0.25, 30, beta, 4e-5);
  o.loadGear12Parameter(false);
  o.gearParameter = o.gear1Parameter;
}

inline void loadGear(OVLib::swCOMFun0& o, double m, double z, double x, double beta = 0, double b = 30) {
  o.loadGear1Parameter(m, z, x, 20, 1, 0.25, b, beta, 4e-5);
  o.loadGear12Parameter(false);
  o.gearParameter = o.gear1Parameter;
}

}  // namespace gear_test
