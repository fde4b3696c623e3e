// The generating-process animation: the rack-cutter outline at 41 roll
// angles on both sides of one gear tooth, fitted into a screen rectangle and
// written into the shared list pointDataCurve. Also a general adaptive
// sampler of a plane curve and a drawing path fed by the outside point
// library "Pellvane.dll".
#pragma once
#include <cstdint>

#include "CurveStepData.h"
#include "OVL_list.h"
#include "OVLibExport.h"
#include "swCOMFun0.h"
#include "win32/rect.h"

namespace OVLib {

class OVLIB_API OVL_simulatedcurve {
 public:
  // A curve of the sampler: writes the point at parameter t.
  using CurveMember = void (OVL_simulatedcurve::*)(double t, POINTDF& pt);
  // One animation frame: outline points 0 to 7, the gear centre, the arc angles.
  using Frame = POINTDF[10];

  std::int32_t framesNum;
  std::int32_t pointsPerFrame;
  double gearModule;
  double gearTeeth;
  double gearShift;
  double gearHax;
  double gearAlpha;
  double gearCx;
  double gearRhox;
  double startPhi1;
  double startPhi2;
  double accuracyClass;
  double xMin;
  double yMin;
  double xMax;
  double yMax;
  double scaleX;
  double scaleY;
  double curveScale;
  double spanY;
  double spanX;
  double startT;
  double endT;
  std::int32_t rectHeight;
  std::int32_t rectWidth;
  double originX;
  double originY;
  CurveMember curveMember;

  // The frames of the last DrawCurve2 (or the points of the last sampling),
  // one list per process; callers only read it.
  static OVL_list<POINTDFBLOCK> pointDataCurve;
  // Input of the outside-library path; nothing in the library sets it.
  static OVL_list<CurveStepData>* csdlist;

  OVL_simulatedcurve();
  // Copies every field.
  OVL_simulatedcurve(const OVL_simulatedcurve& other);
  OVL_simulatedcurve& operator=(const OVL_simulatedcurve& other);

  // ---- Animation frames
  int getFramesNum();
  void SetGearParameter(double m, double z, double x, double alphaDeg, double hax, double cx, double phi1,
                        double phi2);
  void DrawCurve2(RECT r);
  void DrawCurve_BendSpring2(RECT r);
  // frames: 2 sides of count + 1 frames each; fills them and the bounding box.
  void GearCurveData(Frame* frames, int count);
  void GetMinPoint(POINTDF& p1, POINTDF& p2, double m, double z, double x, double hax, double alpha, double rhox,
                   double phi1, double phi2);
  void GetFrameCurveData(int frame);

  // ---- Rack-cutter outline (the same formulas as the library object's)
  void InvL1_Equation(double u, POINTDF& pt, double m, double alpha, double hax);
  void InvL2_Equation(double u, POINTDF& pt, double m, double alpha, double hax);
  int TL1_Equation(double m, double alpha, double hax, double rhox);
  void TC1_Equation(double theta, POINTDF& pt, double m, double alpha, double hax, double rhox);
  void TC2_Equation(double theta, POINTDF& pt, double m, double alpha, double hax, double rhox);
  // Flank junction's x with the arc's highest y.
  void TC1LU_Equation(POINTDF& pt, double m, double alpha, double hax, double rhox);
  void TC2LU_Equation(POINTDF& pt, double m, double alpha, double hax, double rhox);
  void TC1Center_Equation(POINTDF& pt, double m, double alpha, double hax, double rhox);
  void TC2Center_Equation(POINTDF& pt, double m, double alpha, double hax, double rhox);
  POINTDF InvTransitionMatrix(double phi, POINTDF& pt, double m, double z, double h, double hax);
  POINTDF InvTransitionRotateMatrix(double phi, POINTDF& pt);

  // ---- Fitting into a screen rectangle
  void SetAccuracyClass(double d);
  void SetStartAndEnd(double t0, double t1);
  void CurveShiftAndScal(POINTDF& pt);
  void OrgShiftAndScal();
  // Fits the points of pointDataCurve into r, then frees them.
  void CurveRectScal(RECT r);
  void CurveRectScal_BendSpring(RECT r);

  // ---- Adaptive sampling of curveMember into pointDataCurve
  void CurveEquation(double t, double dt, POINTDF& pt);
  void CurveEquation_sin(double t, POINTDF& pt);
  void CurveEquation_BendSpring(double t, POINTDF& pt);
  bool convertor(double& step, POINTDF candidate, int& state);
  long CurveEquation();

  // ---- Points from the outside library
  void DrawCurve(RECT r);
  void DrawCurve_BendSpring(RECT r);

 private:
  // Scale that fits the bounding box into r.
  OVLIB_LOCAL void FitIntoRect(const RECT& r);
};

}  // namespace OVLib
