// The rack cutter's tooth outline, its rolling transform into the gear frame
// and the outline's extent over a sweep of roll angles. Both library classes
// and the drawing paths evaluate the cutter through these formulas only.
#pragma once
#include <cmath>

#include "GearParameters.h"
#include "OVL_list.h"

namespace OVLib::rack {

// Roll positions of a sweep and frame count of one side of the animation.
constexpr int kSweepSteps = 40;

struct Cutter {
  double m;
  double alpha;
  double hax;
  double rhox;
};

inline double flankX1(const Cutter& c, double u) { return u * std::tan(c.alpha) + PAI * c.m / 4; }
inline double flankX2(const Cutter& c, double u) { return 3 * PAI * c.m / 4 - u * std::tan(c.alpha); }
inline double flankY(const Cutter& c, double u) { return c.m * c.hax - u; }
inline void flank1(const Cutter& c, double u, POINTDF& p) {
  p.x = flankX1(c, u);
  p.y = flankY(c, u);
}
inline void flank2(const Cutter& c, double u, POINTDF& p) {
  p.x = flankX2(c, u);
  p.y = flankY(c, u);
}

// Centre of tip arc 1; arc 2's centre is its mirror about x = pi m / 2.
inline double arcCentreX(const Cutter& c) {
  return PAI * c.m / 4 + c.m * c.hax * std::tan(c.alpha) + c.m * c.rhox * std::cos(c.alpha);
}
inline double arcCentreY(const Cutter& c) { return c.m * c.rhox * std::sin(c.alpha); }
inline void arcCentre1(const Cutter& c, POINTDF& p) {
  p.x = arcCentreX(c);
  p.y = arcCentreY(c);
}
inline void arcCentre2(const Cutter& c, POINTDF& p) {
  p.x = PAI * c.m - arcCentreX(c);
  p.y = arcCentreY(c);
}

inline void arc1(const Cutter& c, double theta, POINTDF& p) {
  p.x = arcCentreX(c) - c.m * c.rhox * std::cos(theta);
  p.y = arcCentreY(c) - c.m * c.rhox * std::sin(theta);
}
inline void arc2(const Cutter& c, double theta, POINTDF& p) {
  p.x = PAI * c.m - (arcCentreX(c) - c.m * c.rhox * std::cos(theta));
  p.y = arcCentreY(c) - c.m * c.rhox * std::sin(theta);
}

// Half the length of the tip land; negative when the tip arcs overlap.
inline double tipLandHalf(const Cutter& c) {
  return PAI * c.m / 2 -
         (c.m * c.hax * std::tan(c.alpha) + PAI * c.m / 4 + c.m * c.rhox * std::cos(c.alpha) -
          c.m * c.rhox * std::cos(PAI / 2));
}
// The tip land: 1 when it has length, 0 when the tip arcs just meet (within
// 0.001), -1 when they overlap.
inline int tipLandClass(const Cutter& c) {
  const double e = tipLandHalf(c);
  if (e >= -0.001 && e <= 0.001) return 0;
  return e > 0 ? 1 : -1;
}

// The eight outline points: flank 1 outer end and junction, flank 2 outer
// end and junction, the two arc centres, the lowest points of the two arcs.
constexpr int kOutlinePoints = 8;
void outlinePoints(const Cutter& c, POINTDF (&p)[kOutlinePoints]);

// Steps 1 and 2 of the rolling transform: roll the cutter along its line by
// the pitch radius times phi, then turn by -phi. z passes through.
inline void roll(double phi, POINTDF& p, double m, double z, double h, double hax) {
  const double X = p.x - m * z / 2 * phi;
  const double Y = h - m * hax + p.y;
  p.x = Y * std::sin(phi) + X * std::cos(phi);
  p.y = Y * std::cos(phi) - X * std::sin(phi);
}

// Turn by -o, to tooth position o.
inline void turn(double o, POINTDF& p) {
  const double x = p.x, y = p.y;
  p.x = x * std::cos(o) + y * std::sin(o);
  p.y = y * std::cos(o) - x * std::sin(o);
}

// The first roll angle of a sweep: phi1 when phi2 is greater, else phi2.
inline double sweepStart(double phi1, double phi2) { return phi2 > phi1 ? phi1 : phi2; }

// Extent of the outline over 41 roll angles from sweepStart(phi1, phi2) to
// its mirror about pi/z, tooth position 0: p1 = (xmin, ymax), p2 = (xmax, ymin).
void outlineExtent(const Cutter& c, double z, double x, double phi1, double phi2, POINTDF& p1, POINTDF& p2);

}  // namespace OVLib::rack
