/*
 * Gathers key points of the cutter outline and bounds the area they sweep while rolling.
 * outlineExtent takes the points from outlinePoints, rolls a fresh copy of each one it needs at
 * every step, and grows a single Box that ends up as two corner points.
 */
#include "rack_cutter.h"

#include <initializer_list>

namespace OVLib::rack {

void outlinePoints(const Cutter& c, POINTDF (&p)[kOutlinePoints]) {
  const double u = c.m * c.hax;
  for (POINTDF& q : p) q = POINTDF{0, 0, 0};
  flank1(c, -u, p[0]);
  flank1(c, u, p[1]);
  flank2(c, -u, p[2]);
  flank2(c, u, p[3]);
  arcCentre1(c, p[4]);
  arcCentre2(c, p[5]);
  arc1(c, PAI / 2, p[6]);
  arc2(c, PAI / 2, p[7]);
}

namespace {
struct Box {
  double xmin, xmax, ymin, ymax;
  void add(double x, double y) {
    if (x < xmin) xmin = x;
    if (x > xmax) xmax = x;
    if (y < ymin) ymin = y;
    if (y > ymax) ymax = y;
  }
  // Two opposite corners are enough to enclose a circle of radius half.
  void addSquare(const POINTDF& centre, double half) {
    add(centre.x - half, centre.y - half);
    add(centre.x + half, centre.y + half);
  }
};
}  // namespace

void outlineExtent(const Cutter& c, double z, double x, double phi1, double phi2, POINTDF& p1, POINTDF& p2) {
  POINTDF pts[kOutlinePoints];
  outlinePoints(c, pts);
  const double h = (z / 2 + x) * c.m;
  const double rho = c.m * c.rhox;
  const double d = sweepStart(phi1, phi2);
  // The last angle is d + 2 * (PAI / z - d) = 2 * PAI / z - d, so the sweep is symmetric about PAI
  // / z.
  const double step = 2 * (PAI / z - d) / kSweepSteps;

  POINTDF seed = pts[1];
  roll(d, seed, c.m, z, h, c.hax);
  Box box{seed.x, seed.x, seed.y - rho, seed.y + rho};
  for (int k = 0; k <= kSweepSteps; ++k) {
    const double phi = d + k * step;
    for (int i : {0, 2}) {
      POINTDF q = pts[i];
      roll(phi, q, c.m, z, h, c.hax);
      box.add(q.x, q.y);
    }
    // The full circles of both tip arcs: C2 first, then C1.
    for (int i : {5, 4}) {
      POINTDF q = pts[i];
      roll(phi, q, c.m, z, h, c.hax);
      box.addSquare(q, rho);
    }
  }
  // p1 is the corner with least x and greatest y, p2 the opposite one.
  p1.x = box.xmin;
  p1.y = box.ymax;
  p2.x = box.xmax;
  p2.y = box.ymin;
}

}  // namespace OVLib::rack
