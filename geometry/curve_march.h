// The adaptive march shared by every sampler: the first-step search, the
// start-up pair on a placeholder node, the march with an acceptance test and
// the closing-in stretch. Every loop ends: a step that no longer moves the
// parameter, or a point count no tooth curve reaches, stops the march.
#pragma once
#include <cmath>

#include "geometry_internal.h"

namespace OVLib::march {

// Far above any tooth curve of a real gear (points lie at least 0.0005 mm apart).
constexpr long kMaxNodes = 4'000'000;

inline bool stalled(double t, double step) { return step == 0 || !std::isfinite(step) || t + step == t; }

// Searches the first step from the curve's start: halve until the point lies
// within `merge` of the first point, then double until it lies at least
// `merge` away. Leaves that point in q/qt and returns the step.
template <class Eval>
double firstStep(Eval& f, const POINTDF& first, double t, double step, double merge, POINTDF& q, double& qt) {
  bool doubling = false;
  for (;;) {
    f(t, step, q, qt);
    if (pointDistance(q, first) < merge) {
      step *= 2;
      doubling = true;
    } else if (doubling) {
      return step;
    } else {
      step /= 2;
    }
    if (step == 0 || !std::isfinite(step)) {
      f(t, step, q, qt);
      return step;
    }
  }
}

// Where the start-up pair begins, and how many nodes the list then holds.
struct Opening {
  double t;
  long nodes;
};

// Opens the march: empties the list and appends the curve's start point;
// with searchFirstStep also the point one first step ahead (see firstStep),
// which becomes the list's cursor; then the start-up pair's placeholder.
template <class Eval>
Opening openList(OVL_list<POINTDFBLOCK>* list, Eval& f, double start, double& step, bool searchFirstStep,
                 double merge) {
  list->LinksFree();
  POINTDF p;
  double pt;
  f(start, 0, p, pt);
  appendPoint(list, p, pt);
  Opening o{start, 2};
  if (searchFirstStep) {
    const POINTDF first = p;
    POINTDF q;
    double qt;
    step = firstStep(f, first, start, step, merge, q, qt);
    appendPoint(list, q, qt);
    o = {start + step, 3};
  }
  POINTDFBLOCK* last = list->tail;
  list->LinksCreatAdd();  // placeholder of the start-up pair
  if (searchFirstStep) list->cur = last;
  return o;
}

// Start-up pair: the list's tail is a placeholder that takes the point one
// step ahead, so the acceptance test has two points to measure the chord
// with. Returns the parameter the march continues from.
template <class Eval, class Accept>
double startupPair(OVL_list<POINTDFBLOCK>* list, Eval& f, Accept& accept, double t, double& step, double end,
                   bool appendAlways) {
  POINTDF q;
  double qt;
  for (;;) {
    f(t, step, list->tail->pt, list->tail->t);
    f(t + step, step, q, qt);
    if (accept(step, q)) break;
    if (stalled(t, step)) {
      list->LinksDel(list->tail);
      return t;
    }
  }
  if (appendAlways || qt < end) {
    appendPoint(list, q, qt);
    return t + 2 * step;
  }
  if (list->tail->t > end) list->LinksDel(list->tail);
  return t;
}

// Marches while the next step stays inside the range; returns the last parameter.
template <class Eval, class Accept>
double marchTo(OVL_list<POINTDFBLOCK>* list, Eval& f, Accept& accept, double t, double& step, double end,
               long& nodes) {
  POINTDF q;
  double qt;
  while (end - step > t) {
    if (nodes >= kMaxNodes || stalled(t, step)) break;
    f(t, step, q, qt);
    if (accept(step, q)) {
      appendPoint(list, q, qt);
      ++nodes;
      t = t + step;
    }
  }
  return t;
}

}  // namespace OVLib::march
