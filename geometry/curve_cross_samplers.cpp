// Samplers of flank 1 and of the fillet that accept on the chord deviation
// alone, with a caller's tolerance.
#include "curve_march.h"
#include "swCOMFun0.h"

namespace OVLib {

namespace {
// Drops the one point before the end point when it lies within tol/100 of it.
void dropCrowdedEnd(OVL_list<POINTDFBLOCK>* list, double tol) {
  POINTDFBLOCK* before = list->tail ? list->tail->prev : nullptr;
  if (before != nullptr && before != list->head && pointDistance(before->pt, list->tail->pt) < tol / 100)
    list->LinksDel(before);
}
}  // namespace

int swCOMFun0::InvoluteEquationCross(OVL_list<POINTDFBLOCK>* list, double tol) {
  if (list == nullptr) return 0;
  auto f = [this](double t, double dt, POINTDF& p, double& phi) { Involute1Equation(t, dt, p, phi); };
  const double start = gearParameter.invStart, end = gearParameter.invEnd;
  double step = std::fabs(end - start) / 10;
  const march::Opening o = march::openList(list, f, start, step, false, 0);

  int state = 0;
  auto accept = [&](double& s, const POINTDF& c) { return convertorCross(s, c, list, state, tol); };
  long nodes = o.nodes;
  double t = march::startupPair(list, f, accept, o.t, step, end, true);
  t = march::marchTo(list, f, accept, t, step, end, nodes);
  POINTDF p;
  double pt;
  f(end, 0, p, pt);
  appendPoint(list, p, pt);
  dropCrowdedEnd(list, tol);
  return static_cast<int>(list->GetLinksNumber());
}

int swCOMFun0::TransitCurvesEquationCross(OVL_list<POINTDFBLOCK>* list, double tol) {
  if (list == nullptr) return 0;
  auto f = [this](double t, double dt, POINTDF& p, double& phi) { TransitEquation(t, dt, p, phi); };
  const double start = gearParameter.transStart, end = gearParameter.transEnd;
  double step = std::fabs(end - start) / 10;
  const march::Opening o = march::openList(list, f, start, step, true, tol / 100);

  int state = 0;
  auto accept = [&](double& s, const POINTDF& c) { return convertorCross(s, c, list, state, tol); };
  long nodes = o.nodes;
  double t = march::startupPair(list, f, accept, o.t, step, end, true);
  t = march::marchTo(list, f, accept, t, step, end, nodes);
  POINTDF p;
  double pt;
  f(end, 0, p, pt);
  appendPoint(list, p, pt);
  dropCrowdedEnd(list, tol);
  return static_cast<int>(list->GetLinksNumber());
}

}  // namespace OVLib
