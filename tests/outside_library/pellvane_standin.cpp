// Stand-in for the outside point library. Each step record asks for the
// point count held in its first library bytes; the points run along the
// parabola y = x * x from a in equal steps of (b - a) / n, all at z = 0.5.
#include <cstring>

#include "CurveStepData.h"

extern "C" int CreateStepData(OVLib::CurveStepData* record) {
  int n = 0;
  std::memcpy(&n, record->libraryData, sizeof n);
  return n;
}

extern "C" void GetWanQuPoint(double* pts, int n, double a, double b, double* xMin, double* xMax, double* yMin,
                              double* yMax) {
  for (int i = 0; i < n; ++i) {
    const double x = a + (b - a) * i / n;
    const double y = x * x;
    pts[3 * i] = 0.5;
    pts[3 * i + 1] = y;
    pts[3 * i + 2] = x;
    if (i == 0 || x < *xMin) *xMin = x;
    if (i == 0 || x > *xMax) *xMax = x;
    if (i == 0 || y < *yMin) *yMin = y;
    if (i == 0 || y > *yMax) *yMax = y;
  }
}
