// The frames of the generating animation: the cutter outline at 41 roll
// angles in the tooth space on each side of the tooth centred on +y,
// written into pointDataCurve and fitted into the control's rectangle.
#include <cmath>
#include <memory>
#include <new>

#include "OVL_simulatedcurve.h"
#include "rack_cutter.h"

namespace OVLib {

namespace {
constexpr int kNodesPerFrame = 10;
constexpr int kCentreNode = 8;
constexpr int kAngleNode = 9;
}  // namespace

void OVL_simulatedcurve::GearCurveData(Frame* frames, int count) {
  const rack::Cutter c{gearModule, gearAlpha, gearHax, gearRhox};
  const double z = gearTeeth;
  POINTDF p1{0, 0, 0}, p2{0, 0, 0};
  GetMinPoint(p1, p2, gearModule, z, gearShift, gearHax, gearAlpha, gearRhox, startPhi1, startPhi2);
  // The two sides mirror each other, so the box is made symmetric in x.
  if (std::fabs(p1.x) > std::fabs(p2.x)) {
    xMin = p1.x;
    xMax = -p1.x;
  } else {
    xMin = -p2.x;
    xMax = p2.x;
  }
  yMin = p2.y;
  yMax = p1.y;
  if (count < 0 || frames == nullptr) return;

  POINTDF outline[rack::kOutlinePoints];
  rack::outlinePoints(c, outline);
  const double h = (z / 2 + gearShift) * gearModule;
  const double l = rack::sweepStart(startPhi1, startPhi2);
  // A single frame stands at the sweep's start.
  const double step = count > 0 ? 2 * (PAI / z - l) / count : 0;
  const double toDegrees = 180 / PAI;
  const double toothPositions[2] = {0, z - 1};
  for (int side = 0; side < 2; ++side) {
    const double o = 2 * PAI * toothPositions[side] / z;
    for (int j = 0; j <= count; ++j) {
      const double phi = l + j * step;
      Frame& f = frames[static_cast<long>(side) * (count + 1) + j];
      for (int k = 0; k < rack::kOutlinePoints; ++k) {
        f[k] = outline[k];
        rack::roll(phi, f[k], gearModule, z, h, gearHax);
        rack::turn(o, f[k]);
        f[k].z = 0;
      }
      f[kCentreNode] = POINTDF{0, 0, gearModule * gearRhox};
      f[kAngleNode].x = 180 - (gearAlpha - phi - o) * toDegrees;
      f[kAngleNode].y = -(90 - gearAlpha * toDegrees);
      f[kAngleNode].z = (gearAlpha + phi + o) * toDegrees;
    }
  }
}

void OVL_simulatedcurve::DrawCurve2(RECT r) {
  curveScale = 0;
  DrawCurve_BendSpring2(r);
}

void OVL_simulatedcurve::DrawCurve_BendSpring2(RECT r) {
  curveScale = 0;
  // Storage for exactly the frames that GearCurveData writes, whatever
  // framesNum holds.
  const int count = (framesNum - 2) / 2;
  const long framesPerSide = count >= 0 ? static_cast<long>(count) + 1 : 0;
  const long frameTotal = 2 * framesPerSide;
  std::unique_ptr<Frame[]> storage(new (std::nothrow) Frame[frameTotal]());
  if (!storage) ListOutOfMemory();
  GearCurveData(storage.get(), count);

  OVL_list<POINTDFBLOCK>& list = pointDataCurve;
  list.LinksFree();
  for (long f = 0; f < frameTotal; ++f) {
    for (const POINTDF& p : storage[f]) {
      list.LinksCreatAdd();
      list.tail->pt = p;
    }
  }
  storage.reset();

  FitIntoRect(r);
  // The angle node of each frame holds degrees, not coordinates.
  long index = 0;
  for (list.cur = list.head; list.cur != nullptr; list.cur = list.cur->next, ++index) {
    if (index % kNodesPerFrame != kAngleNode) CurveShiftAndScal(list.cur->pt);
  }
  OrgShiftAndScal();
}

}  // namespace OVLib
