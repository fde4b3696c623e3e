// Adaptive sampling of the object's curve member into pointDataCurve: the
// step halves while the chord deviation exceeds accuracyClass and doubles on
// very flat stretches. Every loop also ends on a step that no longer moves
// the parameter or on a point count no screen curve needs.
#include <cmath>

#include "OVL_simulatedcurve.h"
#include "curve_march.h"
#include "geometry_internal.h"

namespace OVLib {

namespace {
constexpr long kMaxSampledNodes = 1'000'000;

// Halve on a deviation above the tolerance, double on a flat chord unless
// the step was just halved; true when the step stays.
bool adjustStep(double dev, double tol, double& step, int& state) {
  if (dev > tol) {
    step /= 2;
    state = 1;
    return false;
  }
  if (state <= 0 && dev < tol / 10) {
    step *= 2;
    state = -1;
    return false;
  }
  return true;
}
}  // namespace

void OVL_simulatedcurve::CurveEquation(double t, double dt, POINTDF& pt) {
  if (curveMember == nullptr) return;
  (this->*curveMember)(t + dt, pt);
  if (curveScale != 0) CurveShiftAndScal(pt);
}

void OVL_simulatedcurve::CurveEquation_sin(double t, POINTDF& pt) {
  pt.x = t * std::sin(t / 5);
  pt.y = t * std::cos(t) * std::sin(t / 5);
  pt.z = 0;
}

void OVL_simulatedcurve::CurveEquation_BendSpring(double t, POINTDF& pt) { CurveEquation_sin(t, pt); }

bool OVL_simulatedcurve::convertor(double& step, POINTDF candidate, int& state) {
  const OVL_list<POINTDFBLOCK>& list = pointDataCurve;
  // Without two points there is no chord to measure.
  if (list.tail == nullptr || list.tail->prev == nullptr) {
    state = 0;
    return true;
  }
  const double dev = pointLineDistance(list.tail->pt, list.tail->prev->pt, candidate);
  if (!adjustStep(dev, accuracyClass, step, state)) return false;
  state = 0;
  return true;
}

long OVL_simulatedcurve::CurveEquation() {
  if (curveMember == nullptr) return 0;
  OVL_list<POINTDFBLOCK>& list = pointDataCurve;
  double t = startT;
  double step = 0.1;
  int state = 0;

  POINTDF a{0, 0, 0};
  CurveEquation(t, 0, a);
  appendPoint(&list, a, t);

  // First step: the middle of three points must lie near their chord.
  list.LinksCreatAdd();
  POINTDFBLOCK* b = list.tail;
  POINTDF q{0, 0, 0};
  for (;;) {
    CurveEquation(t, step, b->pt);
    b->t = t + step;
    CurveEquation(t, 2 * step, q);
    const double dev = pointLineDistance(b->pt, a, q);
    if (adjustStep(dev, accuracyClass, step, state)) break;
    if (march::stalled(t, step)) {
      CurveEquation(t, step, b->pt);
      b->t = t + step;
      CurveEquation(t, 2 * step, q);
      break;
    }
  }
  appendPoint(&list, q, t + 2 * step);
  t = t + 2 * step;
  state = 0;

  long nodes = 3;
  POINTDF p{0, 0, 0};
  while (t < endT - step) {
    if (nodes >= kMaxSampledNodes || march::stalled(t, step)) break;
    CurveEquation(t, step, p);
    if (convertor(step, p, state)) {
      appendPoint(&list, p, t + step);
      ++nodes;
      t = t + step;
    }
  }

  CurveEquation(endT, 0, p);
  appendPoint(&list, p, endT);
  return list.GetLinksNumber();
}

}  // namespace OVLib
