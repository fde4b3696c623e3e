// Points of the flank and the fillet at one parameter, as the searches use them.
#pragma once
#include <cmath>

#include "swCOMFun0.h"

namespace OVLib {

inline POINTDF involutePoint(swCOMFun0& o, double phi) {
  POINTDF p;
  double at;
  o.Involute1Equation(phi, 0, p, at);
  return p;
}

inline POINTDF filletPoint(swCOMFun0& o, double psi) {
  POINTDF p;
  double at;
  o.TransitEquation(psi, 0, p, at);
  return p;
}

// Distance from the gear centre, in the plane.
inline double radiusOf(const POINTDF& p) { return std::sqrt(p.x * p.x + p.y * p.y); }

inline double planeDistance(const POINTDF& a, const POINTDF& b) {
  const double dx = a.x - b.x, dy = a.y - b.y;
  return std::sqrt(dx * dx + dy * dy);
}

}  // namespace OVLib
