// Deriving one gear of the pair from its defining numbers, and selecting the
// section (normal or transverse) whose values the tooth geometry reads.
#include <cmath>

#include "OVLibMath.h"
#include "gear_inputs.h"
#include "swCOMFun0.h"

namespace OVLib {

namespace {
// The starting ranges must hold the tip crossings, which lie about 1/sqrt(z)
// from the tooth-space middle and so leave the fixed ranges of a pitch or two
// for large tooth counts. Where the fixed range falls short it is widened by
// a crossing bound and half a pitch; elsewhere it stays as it is.
void widenStartRanges(GearParameters& g) {
  // The flank's radius grows monotonically beyond the base circle, where
  // the roll angle from the base circle is tan of the pressure angle there.
  const double flankAtTip = g.invPhiLimit - std::tan(g.alphaA);
  if (flankAtTip < g.invStart) g.invStart = flankAtTip - g.pitchAngle;

  // The fillet lies within the tip arc's radius of the arc's centre, whose
  // distance from the gear centre grows on both sides of its nearest point
  // at Gx/r; the crossings lie no further out than where that distance
  // reaches the tip radius plus the arc's radius.
  const double a = g.alphaT, rho = g.rhoxT * g.mt, h = g.haxT * g.mt, r = g.z * g.mt / 2;
  const double Gx = std::tan(a) * h + g.pai * g.mt / 4 + rho * std::cos(a);
  const double Gy = rho * std::sin(a) + g.datumRadiusT - h;
  const double reachOut = g.daT / 2 + rho;
  const double reach = std::sqrt(std::fmax(0, reachOut * reachOut - Gy * Gy));
  const double before = (Gx - reach) / r, after = (Gx + reach) / r;
  if (before < g.transStart) g.transStart = before - g.pitchAngle;
  if (after > g.transEnd) g.transEnd = after + g.pitchAngle;
}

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
  widenStartRanges(g);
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
  if (!usableGearInputs({m, z, x, alphaDeg, hax, cx, b, betaDeg})) {
    gear1Parameter.status = swCOM_CHECK_NO_TANGENCY;  // nothing derived from such numbers; no build starts from it
    return;
  }
  deriveGear(gear1Parameter, 1, m, z, x, alphaDeg, hax, cx, b, betaDeg);
  tolerance = tol;
}

void swCOMFun0::loadGear2Parameter(double m, double z, double x, double alphaDeg, double hax, double cx, double b,
                                   double betaDeg) {
  if (!usableGearInputs({m, z, x, alphaDeg, hax, cx, b, betaDeg})) {
    gear2Parameter.status = swCOM_CHECK_NO_TANGENCY;
    return;
  }
  deriveGear(gear2Parameter, 2, m, z, x, alphaDeg, hax, cx, b, betaDeg);
}

void swCOMFun0::loadGear12Parameter(bool normal) {
  selectSection(gear1Parameter, normal);
  selectSection(gear2Parameter, normal);
}

}  // namespace OVLib
