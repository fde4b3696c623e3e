// Step control of the samplers: a candidate point is accepted when it lies
// neither too close to nor too far from the last point and the last point
// stays within the tolerance of the chord to the candidate.
#include "geometry_internal.h"
#include "swCOMFun0.h"

namespace OVLib {

namespace {
// The last point and the chord through its predecessor and the candidate.
double chordDeviation(const OVL_list<POINTDFBLOCK>* list, const POINTDF& candidate) {
  const POINTDFBLOCK* last = list->tail;
  const POINTDFBLOCK* before = last->prev ? last->prev : last;
  return pointLineDistance(last->pt, before->pt, candidate);
}
}  // namespace

bool swCOMFun0::convertor(double& step, POINTDF candidate, OVL_list<POINTDFBLOCK>* list, int& state, double tol) {
  if (list == nullptr || list->tail == nullptr) {
    state = 0;
    return true;
  }
  const double d = pointDistance(candidate, list->tail->pt);
  if (d < 0.0005) {
    step *= 2;
    state = -2;
    return false;
  }
  if (state == -2) {
    // The step was just doubled because the point lay too close: take it as it is.
    state = 0;
    return true;
  }
  if (d > 0.01) {
    step /= 2;
    state = 1;
    return false;
  }
  const double dev = chordDeviation(list, candidate);
  if (dev > tol) {
    step /= 2;
    state = 1;
    return false;
  }
  if (state <= 0 && dev < tol / 100) {
    step *= 2;
    state = -1;
    return false;
  }
  state = 0;
  return true;
}

bool swCOMFun0::convertorCross(double& step, POINTDF candidate, OVL_list<POINTDFBLOCK>* list, int& state,
                               double tol) {
  if (list == nullptr || list->tail == nullptr) {
    state = 0;
    return true;
  }
  const double dev = chordDeviation(list, candidate);
  if (dev > tol / 10) {
    step /= 2;
    state = 1;
    return false;
  }
  if (state <= 0 && dev < tol / 100) {
    step *= 2;
    state = -1;
    return false;
  }
  state = 0;
  return true;
}

}  // namespace OVLib
