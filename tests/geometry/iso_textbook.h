// The textbook's angle functions for the tests' own ISO 21771 values.
#pragma once
#include <algorithm>
#include <cmath>

namespace gear_test {

constexpr double kPi = 3.141592653589793;

inline double rad(double deg) { return deg * kPi / 180; }
inline double inv(double a) { return std::tan(a) - a; }

// The angle whose involute is v: Newton from above the root, where the
// convex involute makes every step land between the root and the last one.
inline double inverseInvolute(double v) {
  double a = std::min(1.5, std::cbrt(3 * v));  // inv a >= a^3/3
  for (int i = 0; i < 100; ++i) a -= (inv(a) - v) / (std::tan(a) * std::tan(a));
  return a;
}

}  // namespace gear_test
