// Sampling a tooth curve into a point list whose points lie between 0.0005
// and 0.01 mm apart and within a tolerance of the chord through their
// neighbours.
#include <cmath>

#include "curve_march.h"
#include "swCOMFun0.h"

namespace OVLib {

namespace {
struct CurveChoice {
  swCOMFun0::CurveEquation equation;
  double start;
  double end;
  double tol;
  double merge;
};

// A spur gear has no helix: its lead is infinite and its twist 0.
bool hasHelix(const GearParameters& g) {
  return g.helical && std::isfinite(g.helixLead) && std::isfinite(g.helixTwist) && g.helixTwist != 0;
}

// The curve, range and tolerances of each sampler type; false for an unknown
// type and for the helix of a gear without one.
bool chooseCurve(swCOMFun0& o, swCOM_GearCurves_TYPE type, CurveChoice& c) {
  const GearParameters& g = o.gearParameter;
  switch (type) {
    case swCOM_Involute1:
      c = {&swCOMFun0::Involute1Equation, g.invStart, g.invEnd, 4e-5, 2e-5};
      return true;
    case swCOM_Involute2:
      c = {&swCOMFun0::Involute2Equation, g.invStart, g.invEnd, 4e-5, 2e-5};
      return true;
    case swCOM_Transit:
      o.TransitSignSelect();
      c = {&swCOMFun0::TransitEquation, g.transStart, g.transEnd, 4e-5, 2e-5};
      return true;
    case swCOM_LinePoint:
      c = {&swCOMFun0::LinePointEquation, g.transStart, g.transEnd, 4e-5, 2e-5};
      return true;
    case swCOM_Involute1Fine:
      c = {&swCOMFun0::Involute1Equation, g.invStart, g.invEnd, 1e-7, 1e-9};
      return true;
    case swCOM_TransitFine:
      o.TransitSignSelect();
      c = {&swCOMFun0::TransitEquation, g.transStart, g.transEnd, 1e-7, 1e-9};
      return true;
    case swCOM_Sin:
      c = {&swCOMFun0::Sin1Equation, 0, g.helixTwist, 4e-5, 2e-5};
      return hasHelix(g);
    case swCOM_SinCoarse:
      c = {&swCOMFun0::Sin1Equation, 0, g.helixTwist, 0.01, 2e-5};
      return hasHelix(g);
  }
  return false;
}
}  // namespace

long swCOMFun0::MarchCurve(OVL_list<POINTDFBLOCK>* list, double start, double end, double tol, double merge) {
  auto f = [this](double t, double dt, POINTDF& p, double& phi) { (this->*curveFunc)(t, dt, p, phi); };
  double step = (end - start) / 10;
  const march::Opening o = march::openList(list, f, start, step, true, merge);

  int state = 0;
  auto accept = [&](double& s, const POINTDF& c) { return convertor(s, c, list, state, tol); };
  long nodes = o.nodes;
  double t = march::startupPair(list, f, accept, o.t, step, end, false);
  t = march::marchTo(list, f, accept, t, step, end, nodes);

  // Close in on the end with a fresh step when the march stopped short of it.
  POINTDF last;
  double lastT;
  f(end, 0, last, lastT);
  if (pointDistance(last, list->tail->pt) > 0.001) {
    step = (end - t) / 10;
    t = march::marchTo(list, f, accept, t, step, end, nodes);
  }
  appendPoint(list, last, lastT);

  // Points that crowd the end point go; the first point always stays.
  POINTDFBLOCK* final = list->tail;
  POINTDFBLOCK* node = final->prev;
  while (node != nullptr && node != list->head && pointDistance(node->pt, final->pt) < merge) {
    list->cur = node->prev;
    list->LinksDel(list->cur->next);
    node = list->cur;
  }

  const long n = list->GetLinksNumber();
  return n > 1 ? n : 0;
}

long swCOMFun0::GearCurvesEquation(OVL_list<POINTDFBLOCK>* list, swCOM_GearCurves_TYPE type) {
  CurveChoice c;
  if (list == nullptr) return 0;
  if (!chooseCurve(*this, type, c)) {
    list->LinksFree();
    return 0;
  }
  curveFunc = c.equation;
  return MarchCurve(list, c.start, c.end, c.tol, c.merge);
}

long swCOMFun0::GearCurvesEquation2(OVL_list<POINTDFBLOCK>* list, swCOM_GearCurves_TYPE type) {
  CurveChoice c;
  if (list == nullptr) return 0;
  if (!chooseCurve(*this, type, c)) {
    list->LinksFree();
    return 0;
  }
  curveFunc = c.equation;
  auto f = [this](double t, double dt, POINTDF& p, double& phi) { (this->*curveFunc)(t, dt, p, phi); };

  // The first step of the adaptive march sets the spacing of the uniform one.
  POINTDF first, q;
  double firstT, qt;
  f(c.start, 0, first, firstT);
  const double s = march::firstStep(f, first, c.start, (c.end - c.start) / 10, c.merge, q, qt);

  double n = std::ceil(c.end / s);
  double u = c.end / n;
  if (n > 1000) {
    n = 1000;
    u = c.end / 1000;
  }
  if (!(n >= 1)) n = 0;

  list->LinksFree();
  const long count = static_cast<long>(n);
  POINTDF p;
  double t = 0, phi = 0;
  for (long i = 0; i < count; ++i) {
    f(t, i == 0 ? 0 : u, p, phi);
    appendPoint(list, p, phi);
    t = phi;
  }
  f(c.end, 0, p, phi);
  appendPoint(list, p, phi);
  return count > 3 ? list->GetLinksNumber() : 0;
}

long swCOMFun0::GearPointRotate(OVL_list<POINTDFBLOCK>* list) {
  if (list == nullptr) return 0;
  const double c = std::cos(gearParameter.beta), s = std::sin(gearParameter.beta);
  long n = 0;
  for (list->cur = list->head; list->cur != nullptr; list->cur = list->cur->next) {
    POINTDF& p = list->cur->pt;
    const POINTDF o = p;
    p.x = o.x * c + o.z * s;
    p.z = o.z * c - o.x * s;
    ++n;
  }
  return n;
}

}  // namespace OVLib
