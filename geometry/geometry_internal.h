// Helpers shared inside the library and not exported.
#pragma once
#include <cmath>

#include "OVL_list.h"

namespace OVLib {

// Distance of P from the straight line through A and B, in three dimensions.
double pointLineDistance(const POINTDF& P, const POINTDF& A, const POINTDF& B);

inline double pointDistance(const POINTDF& a, const POINTDF& b) {
  const double dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}

inline void appendPoint(OVL_list<POINTDFBLOCK>* list, const POINTDF& pt, double t) {
  list->LinksCreatAdd();
  list->tail->pt = pt;
  list->tail->t = t;
}

}  // namespace OVLib
