// The bisection behind the kernel's one-dimensional solvers.
#pragma once
#include <cmath>

namespace OVLib::roots {

// Width below which a parameter bracket counts as a point.
constexpr double kBracket = 1e-14;

// Halves [lo, hi] until it is no wider than kBracket and returns the last
// midpoint. keepLower(lo, mid, hi) says whether the half [lo, mid] is kept.
// The loop also ends when the midpoint no longer moves (the bracket is as
// narrow as doubles allow, e.g. for huge parameters) or is not a number.
template <class KeepLower>
double bisect(double lo, double hi, KeepLower&& keepLower) {
  double mid;
  do {
    mid = (lo + hi) / 2;
    if (mid == lo || mid == hi) break;
    if (keepLower(lo, mid, hi))
      hi = mid;
    else
      lo = mid;
  } while (std::fabs(hi - lo) > kBracket);
  return mid;
}

}  // namespace OVLib::roots
