/*
 * Measures how far P lies from the infinite line through A and B by removing from AP its
 * projection onto AB.
 */
#include "geometry_internal.h"

namespace OVLib {

double pointLineDistance(const POINTDF& P, const POINTDF& A, const POINTDF& B) {
  const double bx = B.x - A.x, by = B.y - A.y, bz = B.z - A.z;
  const double px = P.x - A.x, py = P.y - A.y, pz = P.z - A.z;
  // A and B must differ, otherwise this is 0/0 and the result is NaN.
  const double k = (bx * px + by * py + bz * pz) / (bx * bx + by * by + bz * bz);
  const double rx = px - k * bx, ry = py - k * by, rz = pz - k * bz;
  return std::sqrt(rx * rx + ry * ry + rz * rz);
}

}  // namespace OVLib
