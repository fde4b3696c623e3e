// The rack-cutter outline members of the animation object: the library
// object's formulas, plus the two corner points above the tip arcs.
#include "OVL_simulatedcurve.h"
#include "rack_cutter.h"

namespace OVLib {

// Flank 1 and flank 2 mirror each other about x = pi m / 2: at the same u their y is equal and
// their x values add up to pi m.
void OVL_simulatedcurve::InvL1_Equation(double u, POINTDF& pt, double m, double alpha, double hax) {
  rack::flank1({m, alpha, hax, 0}, u, pt);
}

void OVL_simulatedcurve::InvL2_Equation(double u, POINTDF& pt, double m, double alpha, double hax) {
  rack::flank2({m, alpha, hax, 0}, u, pt);
}

int OVL_simulatedcurve::TL1_Equation(double m, double alpha, double hax, double rhox) {
  return rack::tipLandClass({m, alpha, hax, rhox});
}

// At theta = alpha the arc meets the flank's inner end at y = 0, and at theta = pi/2 it reaches
// its lowest point, m * rhox below the centre.
void OVL_simulatedcurve::TC1_Equation(double theta, POINTDF& pt, double m, double alpha, double hax,
                                      double rhox) {
  rack::arc1({m, alpha, hax, rhox}, theta, pt);
}

void OVL_simulatedcurve::TC2_Equation(double theta, POINTDF& pt, double m, double alpha, double hax,
                                      double rhox) {
  rack::arc2({m, alpha, hax, rhox}, theta, pt);
}

void OVL_simulatedcurve::TC1LU_Equation(POINTDF& pt, double m, double alpha, double hax, double rhox) {
  const rack::Cutter c{m, alpha, hax, rhox};
  // At u = m * hax the flank has come down to y = 0, where the tip arc takes over, so the corner
  // stands straight above that junction.
  pt.x = rack::flankX1(c, m * hax);
  // One arc radius above the arc's centre. With m = 2, rhox = 0.4 and sin(alpha) = 0.5 the centre
  // is at 0.4 and the corner at 1.2.
  pt.y = rack::arcCentreY(c) + m * rhox;
}

void OVL_simulatedcurve::TC2LU_Equation(POINTDF& pt, double m, double alpha, double hax, double rhox) {
  const rack::Cutter c{m, alpha, hax, rhox};
  // The mirror of corner 1 about x = pi m / 2, at the same height.
  pt.x = PAI * m - rack::flankX1(c, m * hax);
  pt.y = rack::arcCentreY(c) + m * rhox;
}

void OVL_simulatedcurve::TC1Center_Equation(POINTDF& pt, double m, double alpha, double hax, double rhox) {
  rack::arcCentre1({m, alpha, hax, rhox}, pt);
}

void OVL_simulatedcurve::TC2Center_Equation(POINTDF& pt, double m, double alpha, double hax, double rhox) {
  rack::arcCentre2({m, alpha, hax, rhox}, pt);
}

POINTDF OVL_simulatedcurve::InvTransitionMatrix(double phi, POINTDF& pt, double m, double z, double h,
                                                double hax) {
  rack::roll(phi, pt, m, z, h, hax);
  return pt;
}

// Belongs after InvTransitionMatrix: it turns about the gear centre, and the point is measured
// from there only once it has been rolled.
POINTDF OVL_simulatedcurve::InvTransitionRotateMatrix(double phi, POINTDF& pt) {
  rack::turn(phi, pt);
  return pt;
}

void OVL_simulatedcurve::GetMinPoint(POINTDF& p1, POINTDF& p2, double m, double z, double x, double hax,
                                     double alpha, double rhox, double phi1, double phi2) {
  // The cutter is filled by position in the order m, alpha, hax, rhox, while this method takes hax
  // before alpha. All are doubles, so a swap would compile unnoticed.
  rack::outlineExtent({m, alpha, hax, rhox}, z, x, phi1, phi2, p1, p2);
}

}  // namespace OVLib
