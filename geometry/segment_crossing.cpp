/*
 * Decides from four cross products whether two segments meet, and from plain distances whether
 * they nearly touch. The exact tests first look for an end point lying on the other segment. Only
 * when there is none do they ask whether each segment's ends fall on opposite sides of the other's
 * line. All tolerances are absolute, so results depend on the scale of the coordinates.
 */
#include "segment_crossing.h"

#include <algorithm>
#include <cmath>

#include "geometry_internal.h"

namespace OVLib {

namespace {
// The cross product is the point's distance from the line times the segment's length, so for a
// segment of length 10 this allows a distance of 1e-15.
constexpr double kOnLine = 1e-14;  // cross product below which a point is on a line
constexpr double kBoxSlack = 1e-12;

double cross(double ax, double ay, double bx, double by) { return ax * by - ay * bx; }

// Side of p relative to the line a -> b.
double side(const POINTDF& p, const POINTDF& a, const POINTDF& b) {
  return cross(p.x - a.x, p.y - a.y, b.x - a.x, b.y - a.y);
}

// The comparisons are strict, so without the slack a horizontal or vertical segment would have an
// empty box and none of its points would count as inside.
bool inWidenedBox(const POINTDF& p, const POINTDF& a, const POINTDF& b) {
  return p.x - std::min(a.x, b.x) + kBoxSlack > 0 && p.x - std::max(a.x, b.x) - kBoxSlack < 0 &&
         p.y - std::min(a.y, b.y) + kBoxSlack > 0 && p.y - std::max(a.y, b.y) - kBoxSlack < 0;
}

struct Sides {
  double d1, d2, d3, d4;
};

// d1 and d2 place p1 and p2 against line p3p4; d3 and d4 place p3 and p4 against line p1p2.
Sides sidesOf(const POINTDF& p1, const POINTDF& p2, const POINTDF& p3, const POINTDF& p4) {
  return {side(p1, p3, p4), side(p2, p3, p4), side(p3, p1, p2), side(p4, p1, p2)};
}

// The first end point (1 to 4) that lies on the other segment, or 0.
unsigned endPointOnOther(const Sides& s, const POINTDF& p1, const POINTDF& p2, const POINTDF& p3,
                         const POINTDF& p4) {
  // The order of the tests fixes the code when several ends qualify: if p1 and p3 coincide, the
  // answer is 1, not 3.
  if (std::fabs(s.d1) < kOnLine && inWidenedBox(p1, p3, p4)) return 1;
  if (std::fabs(s.d2) < kOnLine && inWidenedBox(p2, p3, p4)) return 2;
  if (std::fabs(s.d3) < kOnLine && inWidenedBox(p3, p1, p2)) return 3;
  if (std::fabs(s.d4) < kOnLine && inWidenedBox(p4, p1, p2)) return 4;
  return 0;
}

bool opposite(double a, double b, double slack) { return (a > slack && b < -slack) || (a < -slack && b > slack); }
}  // namespace

bool segmentsIntersect(const POINTDF& p1, const POINTDF& p2, const POINTDF& p3, const POINTDF& p4) {
  const Sides s = sidesOf(p1, p2, p3, p4);
  if (endPointOnOther(s, p1, p2, p3, p4) != 0) return true;
  return opposite(s.d1, s.d2, kOnLine) && opposite(s.d3, s.d4, kOnLine);
}

bool segmentsCross(const POINTDF& p1, const POINTDF& p2, const POINTDF& p3, const POINTDF& p4, unsigned* code,
                   POINTDF* meet) {
  const Sides s = sidesOf(p1, p2, p3, p4);
  const unsigned end = endPointOnOther(s, p1, p2, p3, p4);
  if (end != 0) {
    const POINTDF* ends[] = {&p1, &p2, &p3, &p4};
    if (code) *code = end;
    // Copies the whole end point, z included, unlike the crossing below, which sets x and y only.
    if (meet) *meet = *ends[end - 1];
    return true;
  }
  if (!opposite(s.d1, s.d2, 0) || !opposite(s.d3, s.d4, 0)) return false;
  if (code) *code = 0;
  if (meet) {
    const double dx12 = p2.x - p1.x, dy12 = p2.y - p1.y, dx34 = p4.x - p3.x, dy34 = p4.y - p3.y;
    // A equals d1 - d2, and those have strictly opposite signs here, so parallel lines do not get
    // this far. For (0,0)-(2,2) and (0,2)-(2,0), A is 8 and the meeting point is (1,1).
    const double A = dy12 * dx34 - dy34 * dx12;
    meet->x = (dx12 * dx34 * (p3.y - p1.y) + dy12 * dx34 * p1.x - dy34 * dx12 * p3.x) / A;
    meet->y = -(dy34 * dy12 * (p3.x - p1.x) + dy34 * dx12 * p1.y - dy12 * dx34 * p3.y) / A;
  }
  return true;
}

bool segmentsNearTouch(const POINTDF& p1, const POINTDF& p2, const POINTDF& p3, const POINTDF& p4, unsigned* code) {
  const double closest =
      std::min({pointDistance(p1, p3), pointDistance(p2, p3), pointDistance(p1, p4), pointDistance(p2, p4)});
  // Written as a negation so that a NaN distance is rejected too.
  if (!(closest < 1e-4)) return false;
  unsigned c = 0;
  if (pointLineDistance(p1, p3, p4) < 5e-4)
    c = 1;
  else if (pointLineDistance(p2, p3, p4) < 5e-4)
    c = 2;
  else if (pointLineDistance(p3, p1, p2) < 5e-4)
    c = 3;
  else if (pointLineDistance(p4, p1, p2) < 5e-4)
    c = 4;
  // The ends are close but none is near the other line; code keeps the caller's value.
  if (c == 0) return false;
  if (code) *code = c;
  return true;
}

}  // namespace OVLib
