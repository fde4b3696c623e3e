// The rack-cutter outline members of the library object and the extent of
// the outline for the working record, which the trajectory sketch marks.
#include "rack_cutter.h"
#include "swCOMFun0.h"

namespace OVLib {

// The flank formulas read only m, alpha and hax, so rhox is passed as 0. The parameter u runs from
// the outer end: with m = 2 and hax = 1, u = 0 gives y = 2 and u = 2 gives y = 0.
void swCOMFun0::InvL1_Equation(double u, POINTDF& pt, double m, double alpha, double hax) {
  rack::flank1({m, alpha, hax, 0}, u, pt);
}

void swCOMFun0::InvL2_Equation(double u, POINTDF& pt, double m, double alpha, double hax) {
  rack::flank2({m, alpha, hax, 0}, u, pt);
}

int swCOMFun0::TL1_Equation(double m, double alpha, double hax, double rhox) {
  return rack::tipLandClass({m, alpha, hax, rhox});
}

void swCOMFun0::TC1_Equation(double theta, POINTDF& pt, double m, double alpha, double hax, double rhox) {
  rack::arc1({m, alpha, hax, rhox}, theta, pt);
}

void swCOMFun0::TC2_Equation(double theta, POINTDF& pt, double m, double alpha, double hax, double rhox) {
  rack::arc2({m, alpha, hax, rhox}, theta, pt);
}

void swCOMFun0::TC1Center_Equation(POINTDF& pt, double m, double alpha, double hax, double rhox) {
  rack::arcCentre1({m, alpha, hax, rhox}, pt);
}

void swCOMFun0::TC2Center_Equation(POINTDF& pt, double m, double alpha, double hax, double rhox) {
  rack::arcCentre2({m, alpha, hax, rhox}, pt);
}

// Rolls pt in place and also returns its new value, so a second call on the same point would roll
// it again.
POINTDF swCOMFun0::InvTransitionMatrix(double phi, POINTDF& pt, double m, double z, double h, double hax) {
  rack::roll(phi, pt, m, z, h, hax);
  return pt;
}

POINTDF swCOMFun0::InvTransitionRotateMatrix(double phi, POINTDF& pt) {
  rack::turn(phi, pt);
  return pt;
}

void swCOMFun0::GetMinPoint(POINTDF& p1, POINTDF& p2) {
  const GearParameters& g = gearParameter;
  // The two sweep limits may come in either order, because the sweep starts at the smaller one.
  rack::outlineExtent({g.m, g.alpha, g.hax, g.rhox}, g.z, g.x, g.invTipParam, g.transTipParam1, p1, p2);
}

}  // namespace OVLib
