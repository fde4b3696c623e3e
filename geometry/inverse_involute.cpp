// Bisections of the gear derivation: the inverse involute and the transverse
// pressure angle of a helical gear. The bracket is fixed at [0, pi/2], so they
// end for any input; a NaN input gives a meaningless but finite bracket walk.
#include <cmath>

#include "GearParameters.h"
#include "OVLibMath.h"

namespace OVLib {

double invaEquation(double a, double b) { return std::tan(a) - a - b; }

double AlphatEquation(double& p, double& q, double& r) { return std::tan(p) / std::cos(r) - std::tan(q); }

double invaDichotomyGetRoot(double v) {
  double lo = 0, hi = PAI / 2, result = 0;
  do {
    double mid = (lo + hi) / 2;
    result = mid;
    if (mid == lo || mid == hi) break;  // the bracket cannot shrink further
    if ((std::tan(mid) - mid - v) * (std::tan(lo) - lo - v) <= 0)
      hi = mid;
    else
      lo = mid;
  } while (std::fabs(lo - hi) > 1e-14);
  return result;
}

double GetRoot_Alphat(double& normalAngle, double& helixAngle) {
  double lo = 0, hi = PAI / 2, result = 0;
  const double u = std::cos(helixAngle);
  const double w = std::tan(normalAngle);
  auto g = [&](double t) { return u * std::tan(t) - w; };
  do {
    double mid = (lo + hi) / 2;
    result = mid;
    if (mid == lo || mid == hi) break;
    if (g(mid) * g(hi) <= 0)
      lo = mid;
    else
      hi = mid;
  } while (std::fabs(hi - lo) > 1e-14);
  return result;
}

}  // namespace OVLib
