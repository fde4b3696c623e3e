// The animation object's settings and the fit of its points into a screen
// rectangle: the bounding box's centre goes to (0, 0), y points down, and one
// scale for both axes keeps the whole box inside the rectangle.
#include <cmath>
#include <cstdint>

#include "OVL_simulatedcurve.h"

namespace OVLib {

OVL_simulatedcurve::OVL_simulatedcurve()
    : framesNum(82),
      pointsPerFrame(10),
      gearModule(0),
      gearTeeth(0),
      gearShift(0),
      gearHax(0),
      gearAlpha(0),
      gearCx(0),
      gearRhox(0),
      startPhi1(0),
      startPhi2(0),
      accuracyClass(0.1),
      xMin(0),
      yMin(0),
      xMax(0),
      yMax(0),
      scaleX(0),
      scaleY(0),
      curveScale(0),
      spanY(0),
      spanX(0),
      startT(0),
      endT(0),
      rectHeight(0),
      rectWidth(0),
      originX(0),
      originY(0),
      curveMember(nullptr) {}

OVL_simulatedcurve::OVL_simulatedcurve(const OVL_simulatedcurve&) = default;
OVL_simulatedcurve& OVL_simulatedcurve::operator=(const OVL_simulatedcurve&) = default;

int OVL_simulatedcurve::getFramesNum() { return framesNum; }

void OVL_simulatedcurve::SetGearParameter(double m, double z, double x, double alphaDeg, double hax, double cx,
                                          double phi1, double phi2) {
  gearModule = m;
  gearTeeth = z;
  gearShift = x;
  gearAlpha = alphaDeg / 180 * PAI;
  gearHax = hax;
  gearCx = cx;
  gearRhox = cx / (1 - std::sin(gearAlpha));
  startPhi1 = phi1;
  startPhi2 = phi2;
}

void OVL_simulatedcurve::GetFrameCurveData(int) {}

void OVL_simulatedcurve::SetAccuracyClass(double d) { accuracyClass = d; }

void OVL_simulatedcurve::SetStartAndEnd(double t0, double t1) {
  startT = t0;
  endT = t1;
}

void OVL_simulatedcurve::CurveShiftAndScal(POINTDF& pt) {
  const double s = curveScale;
  pt.x = (pt.x - xMin - (xMax - xMin) / 2) * s;
  pt.y = -((pt.y - yMin - (yMax - yMin) / 2) * s);
  pt.z = pt.z * s;
}

void OVL_simulatedcurve::OrgShiftAndScal() {
  originX = -(xMin + (xMax - xMin) / 2) * curveScale;
  originY = (yMin + (yMax - yMin) / 2) * curveScale;
}

void OVL_simulatedcurve::FitIntoRect(const RECT& r) {
  // The sizes are taken in 64 bits: a rectangle spanning the whole LONG range
  // would overflow in 32.
  const std::int64_t width = static_cast<std::int64_t>(r.right) - r.left;
  const std::int64_t height = static_cast<std::int64_t>(r.bottom) - r.top;
  rectWidth = static_cast<std::int32_t>(width);
  rectHeight = static_cast<std::int32_t>(height);
  spanX = std::fabs(xMax - xMin);
  spanY = std::fabs(yMax - yMin);
  scaleX = static_cast<double>(width) / spanX;
  scaleY = static_cast<double>(height) / spanY;
  curveScale = scaleY > scaleX ? scaleX : scaleY;
  accuracyClass = 0.5;
}

void OVL_simulatedcurve::CurveRectScal(RECT r) {
  OVL_list<POINTDFBLOCK>& list = pointDataCurve;
  // Without points there is no box to fit.
  if (list.head == nullptr) return;
  xMin = xMax = list.head->pt.x;
  yMin = yMax = list.head->pt.y;
  for (const POINTDFBLOCK* p = list.head->next; p != nullptr; p = p->next) {
    if (p->pt.x < xMin) xMin = p->pt.x;
    if (p->pt.x > xMax) xMax = p->pt.x;
    if (p->pt.y < yMin) yMin = p->pt.y;
    if (p->pt.y > yMax) yMax = p->pt.y;
  }
  FitIntoRect(r);
  list.LinksFree();
}

void OVL_simulatedcurve::CurveRectScal_BendSpring(RECT r) { FitIntoRect(r); }

}  // namespace OVLib
