// Checks of one gear on the working record, and of the pair gear by gear:
// the cutter's tip land, the root and tip circles, the flank-fillet tangency
// and whether the fillet stays off the tooth centre line.
#include <algorithm>
#include <cmath>

#include "fillet_radius_guess.h"
#include "geometry_internal.h"
#include "swCOMFun0.h"

namespace OVLib {

int swCOMFun0::CheckParameter1() {
  const GearParameters& g = gearParameter;
  // Width of the cutter's tip land: half the pitch less, on each side, the
  // straight flank below the datum line and the tip arc's horizontal extent.
  const double land = (PAI / 2) * g.m - std::tan(g.alpha) * 2 * g.hax * g.m -
                      g.cx / (1 - std::sin(g.alpha)) * 2 * g.m * std::cos(g.alpha);
  return std::fabs(land) > 1e-14 && land < 0 ? swCOM_CHECK_CUTTER_TIP_ARCS : swCOM_CHECK_OK;
}

int swCOMFun0::CheckParameter2() { return gearParameter.df < 0 ? swCOM_CHECK_ROOT_DIAMETER : swCOM_CHECK_OK; }

int swCOMFun0::CheckParameter3() {
  return gearParameter.da - gearParameter.db < 0 ? swCOM_CHECK_TIP_BELOW_BASE : swCOM_CHECK_OK;
}

namespace {
// Whether every point the fillet march would take on [lo, hi] lies clearly
// off the tooth centre line: nine points and the fastest the fillet can move
// between them bound its x from below. The march takes no point outside the
// range once its first trial step (a tenth of the range) leaves the merge
// distance; otherwise, or when the bound comes near the line, it must run.
bool filletClearOfCentreLine(swCOMFun0& o, double lo, double hi, double merge) {
  if (!(hi > lo)) return false;
  POINTDF p, first;
  double at;
  o.TransitEquation(lo, 0, first, at);
  o.TransitEquation(lo, (hi - lo) / 10, p, at);
  if (!(pointDistance(p, first) >= merge)) return false;
  constexpr int kPoints = 9;
  const double h = (hi - lo) / (kPoints - 1);
  double lowest = first.x;
  for (int i = 1; i < kPoints; ++i) {
    o.TransitEquation(i + 1 == kPoints ? hi : lo + i * h, 0, p, at);
    lowest = std::min(lowest, p.x);
  }
  const GearParameters& g = o.gearParameter;
  const double margin = 1e-6 * (1 + std::fabs(g.da));
  return lowest - filletSpeedBound(g, lo, hi) * h / 2 > margin;
}
}  // namespace

bool swCOMFun0::CheckParameter5() {
  GearParameters& g = gearParameter;
  g.filletInside = true;
  curveList.LinksFree();
  if (g.status == swCOM_CHECK_NO_TANGENCY) return false;

  g.transStart = std::min(g.crossTransTo, g.transRootParam);
  g.transEnd = std::max(g.crossTransTo, g.transRootParam);
  TransitSignSelect();
  curveFunc = &swCOMFun0::TransitEquation;
  if (filletClearOfCentreLine(*this, g.transStart, g.transEnd, 2e-5)) return true;
  long count = MarchCurve(&curveList, g.transStart, g.transEnd, 4e-5, 2e-5);
  if (count <= 1) count = 0;

  long walked = 0;
  for (curveList.cur = curveList.head; curveList.cur != nullptr && walked < count;
       curveList.cur = curveList.cur->next, ++walked) {
    if (curveList.cur->pt.x / 1000 < 1e-14) {  // the fillet reaches the tooth centre line
      g.filletInside = false;
      break;
    }
  }
  curveList.LinksFree();
  if (count == 0) g.filletInside = false;
  return g.filletInside;
}

int swCOMFun0::CheckGearParameter() {
  // Each gear is checked in the working record; its search results go back
  // into its own record only when it passes.
  auto checkWorking = [this]() -> int {
    if (int code = CheckParameter1()) return code;
    if (int code = CheckParameter2()) return code;
    if (int code = CheckParameter3()) return code;
    gearParameter.status = CheckParameter4();
    CheckParameter5();
    return swCOM_CHECK_OK;
  };
  gearParameter = gear1Parameter;
  if (int code = checkWorking()) return code;
  gear1Parameter = gearParameter;
  gearParameter = gear2Parameter;
  if (int code = checkWorking()) return code;
  gear2Parameter = gearParameter;
  return swCOM_CHECK_OK;
}

}  // namespace OVLib
