// The rack-cutter outline members of the library object and the extent of
// the outline for the working record, which the trajectory sketch marks.
#include "rack_cutter.h"
#include "swCOMFun0.h"

namespace OVLib {

void swCOMFun0::InvL1_Equation(double u, POINTDF& pt, double m, double alpha, double hax) {
  const rack::Cutter c{m, alpha, hax, 0};
  pt.x = rack::flankX1(c, u);
  pt.y = rack::flankY(c, u);
}

void swCOMFun0::InvL2_Equation(double u, POINTDF& pt, double m, double alpha, double hax) {
  const rack::Cutter c{m, alpha, hax, 0};
  pt.x = rack::flankX2(c, u);
  pt.y = rack::flankY(c, u);
}

int swCOMFun0::TL1_Equation(double m, double alpha, double hax, double rhox) {
  const double e = rack::tipLandHalf({m, alpha, hax, rhox});
  if (e >= -0.001 && e <= 0.001) return 0;
  return e > 0 ? 1 : -1;
}

void swCOMFun0::TC1_Equation(double theta, POINTDF& pt, double m, double alpha, double hax, double rhox) {
  rack::arc1({m, alpha, hax, rhox}, theta, pt);
}

void swCOMFun0::TC2_Equation(double theta, POINTDF& pt, double m, double alpha, double hax, double rhox) {
  rack::arc2({m, alpha, hax, rhox}, theta, pt);
}

void swCOMFun0::TC1Center_Equation(POINTDF& pt, double m, double alpha, double hax, double rhox) {
  const rack::Cutter c{m, alpha, hax, rhox};
  pt.x = rack::arcCentreX(c);
  pt.y = rack::arcCentreY(c);
}

void swCOMFun0::TC2Center_Equation(POINTDF& pt, double m, double alpha, double hax, double rhox) {
  const rack::Cutter c{m, alpha, hax, rhox};
  pt.x = PAI * m - rack::arcCentreX(c);
  pt.y = rack::arcCentreY(c);
}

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
  rack::outlineExtent({g.m, g.alpha, g.hax, g.rhox}, g.z, g.x, g.invTipParam, g.transTipParam1, p1, p2);
}

}  // namespace OVLib
