// Deriving one gear of the pair from its defining numbers, and selecting the
// section (normal or transverse) whose values the tooth geometry reads.
#include <cmath>

#include "OVLibMath.h"
#include "swCOMFun0.h"

namespace OVLib {

namespace {
void deriveGear(GearParameters& g, int gearNo, double m, double z, double x, double alphaDeg, double hax, double cx,
                double b, double betaDeg) {
  g.gearNo = gearNo;
  g.pai = PAI;
  g.featureFailed = false;
  g.filletInside = true;
  g.helical = betaDeg > 0;  // false for NaN too

  g.faceWidth = b;
  g.beta = betaDeg / 180 * PAI;
  g.mn = m;
  g.z = z;
  g.xn = x;
  g.alphaN = alphaDeg / 180 * PAI;
  g.haxN = hax;
  g.cxn = cx;

  if (g.helical) {
    g.mt = g.mn / std::cos(g.beta);
    g.alphaT = GetRoot_Alphat(g.alphaN, g.beta);
    g.cxt = g.cxn * std::cos(g.beta);
    g.haxT = g.haxN * std::cos(g.beta);
    g.xt = g.xn * std::cos(g.beta);
  } else {
    g.mt = g.mn;
    g.alphaT = g.alphaN;
    g.cxt = g.cxn;
    g.haxT = g.haxN;
    g.xt = g.xn;
  }

  g.datumRadiusN = (g.z / 2 + g.xn) * g.mn;
  g.rhoxN = g.cxn / (1 - std::sin(g.alphaN));
  g.datumRadiusT = (g.z / 2 + g.xt) * g.mt;
  g.rhoxT = g.cxt / (1 - std::sin(g.alphaT));
  g.dN = g.mn * g.z;
  g.dT = g.mt * g.z;
  g.dbN = g.dN * std::cos(g.alphaN);
  g.dbT = g.dT * std::cos(g.alphaT);
  g.daN = 2 * (g.xn + g.haxN) * g.mn + g.dN;
  g.haT = (g.haxT + g.xt) * g.mt;
  g.daT = 2 * g.haT + g.dT;
  g.hfT = (g.haxT + g.cxt - g.xt) * g.mt;
  g.dfN = g.dN - 2 * (g.haxN + g.cxn - g.xn) * g.mn;
  g.dfT = g.dT - 2 * g.hfT;
  g.hT = g.haT + g.hfT;
  g.alphaA = std::acos(g.dbT / g.daT);
  g.invStart = g.transStart = -4 * g.pai / g.z;
  g.halfPitchAngle = g.pitchAngle = g.pai / g.z;
  const double tanAlpha = std::tan(g.alphaT);
  g.invPhiLimit = g.invEnd = g.pai / (2 * g.z) + 2 * g.xt * tanAlpha / g.z + tanAlpha;
  g.invPhiLimit2 = 3 * g.pai / (2 * g.z) - 2 * g.xt * tanAlpha / g.z - tanAlpha;
  g.transEnd = 6 * g.pai / g.z;
  // The helix angle is the one at the reference cylinder: the lead and the
  // turn over the face width come from the reference diameter.
  g.helixLead = PAI * g.dT / std::tan(g.beta);
  g.helixTwist = 2 * g.faceWidth * std::tan(g.beta) / g.dT;
}

void selectSection(GearParameters& g, bool normal) {
  g.x = normal ? g.xn : g.xt;
  g.cx = normal ? g.cxn : g.cxt;
  g.d = normal ? g.dN : g.dT;
  g.da = normal ? g.daN : g.daT;
  g.db = normal ? g.dbN : g.dbT;
  g.df = normal ? g.dfN : g.dfT;
  g.alpha = normal ? g.alphaN : g.alphaT;
  g.m = normal ? g.mn : g.mt;
  g.hax = normal ? g.haxN : g.haxT;
  g.rhox = normal ? g.rhoxN : g.rhoxT;
  // The record keeps no normal working pitch diameter; the transverse one serves.
  g.dw = g.dwT;
  g.datumRadius = normal ? g.datumRadiusN : g.datumRadiusT;
}
}  // namespace

void swCOMFun0::loadGear1Parameter(double m, double z, double x, double alphaDeg, double hax, double cx, double b,
                                   double betaDeg, double tol) {
  deriveGear(gear1Parameter, 1, m, z, x, alphaDeg, hax, cx, b, betaDeg);
  tolerance = tol;
}

void swCOMFun0::loadGear2Parameter(double m, double z, double x, double alphaDeg, double hax, double cx, double b,
                                   double betaDeg) {
  deriveGear(gear2Parameter, 2, m, z, x, alphaDeg, hax, cx, b, betaDeg);
}

void swCOMFun0::loadGear12Parameter(bool normal) {
  selectSection(gear1Parameter, normal);
  selectSection(gear2Parameter, normal);
}

}  // namespace OVLib
