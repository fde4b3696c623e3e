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

  list->LinksFree();
  POINTDF p;
  double pt;
  f(start, 0, p, pt);
  appendPoint(list, p, pt);
  list->LinksCreatAdd();  // placeholder of the start-up pair

  int state = 0;
  auto accept = [&](double& s, const POINTDF& c) { return convertorCross(s, c, list, state, tol); };
  long nodes = 2;
  double t = march::startupPair(list, f, accept, start, step, end, true);
  t = march::marchTo(list, f, accept, t, step, end, nodes);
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

  list->LinksFree();
  POINTDF p;
  double pt;
  f(start, 0, p, pt);
  appendPoint(list, p, pt);
  const POINTDF first = p;
  POINTDF q;
  double qt;
  step = march::firstStep(f, first, start, step, tol / 100, q, qt);
  appendPoint(list, q, qt);
  POINTDFBLOCK* second = list->tail;
  double t = start + step;
  list->LinksCreatAdd();  // placeholder of the start-up pair
  list->cur = second;

  int state = 0;
  auto accept = [&](double& s, const POINTDF& c) { return convertorCross(s, c, list, state, tol); };
  long nodes = 3;
  t = march::startupPair(list, f, accept, t, step, end, true);
  t = march::marchTo(list, f, accept, t, step, end, nodes);
  f(end, 0, p, pt);
  appendPoint(list, p, pt);
  dropCrowdedEnd(list, tol);
  return static_cast<int>(list->GetLinksNumber());
}

}  // namespace OVLib
