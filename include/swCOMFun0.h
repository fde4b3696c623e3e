// The library object: the gear pair, its point lists and the tooth curves.
#pragma once
#include "GearParameters.h"
#include "OVL_list.h"
#include "OVLibExport.h"

#define OVLIB_LOCAL __attribute__((visibility("hidden")))

namespace OVLib {

class OVLIB_API swCOMFun0 {
 public:
  // Every tooth curve: evaluates at t + dt, writes the point and t + dt.
  using CurveEquation = void (swCOMFun0::*)(double t, double dt, POINTDF& pt, double& phi);

  // ---- CAD connection members come first (added with the model builder).

  double tolerance;
  std::int32_t pointCount;
  std::int32_t saveErrors;
  std::int32_t saveWarnings;
  GearParameters gearParameter;
  GearParameters gear1Parameter;
  GearParameters gear2Parameter;
  OVL_list<POINTDFBLOCK> involuteList;
  OVL_list<POINTDFBLOCK> transitList;
  OVL_list<POINTDFBLOCK> curveList;
  POINTDFBLOCK* selfCrossCursor;
  OVL_list<STRINGBLOCK> featureList;
  POINTDF invTipPoint;
  POINTDF invEndPoint;
  POINTDF invMidPoint;
  POINTDF transRootPoint;
  CurveEquation curveFunc;

  swCOMFun0();
  ~swCOMFun0();
  swCOMFun0(const swCOMFun0& other);
  swCOMFun0& operator=(const swCOMFun0& other);

  // ---- Gear derivation
  void loadGear1Parameter(double m, double z, double x, double alphaDeg, double hax, double cx, double b,
                          double betaDeg, double tol);
  void loadGear2Parameter(double m, double z, double x, double alphaDeg, double hax, double cx, double b,
                          double betaDeg);
  void loadGear12Parameter(bool normal);

  // ---- Tooth-profile equations
  void Involute1Equation(double t, double dt, POINTDF& pt, double& phi);
  void Involute2Equation(double t, double dt, POINTDF& pt, double& phi);
  void TransitEquation(double t, double dt, POINTDF& pt, double& phi);
  void LinePointEquation(double t, double dt, POINTDF& pt, double& phi);
  void Sin1Equation(double t, double dt, POINTDF& pt, double& phi);
  void InvoluteEquationCross(double t, double dt, POINTDF& pt, double& phi);
  void TransitCurvesEquationCross(double t, double dt, POINTDF& pt, double& phi);
  void Sin2Equation(double t, double dt, POINTDF& pt, double& phi);
  void TransitSignSelect();
  void TransitCurvesEquationPM(double t, double dt, POINTDF& pt, bool flip);
  POINTDF InvTransitionRotateMatrix_Y(double angle, POINTDF& pt);

  // ---- Adaptive sampling
  long GearCurvesEquation(OVL_list<POINTDFBLOCK>* list, swCOM_GearCurves_TYPE type);
  bool convertor(double& step, POINTDF candidate, OVL_list<POINTDFBLOCK>* list, int& state, double tol);
  long GearCurvesEquation2(OVL_list<POINTDFBLOCK>* list, swCOM_GearCurves_TYPE type);
  long GearPointRotate(OVL_list<POINTDFBLOCK>* list);
  bool convertorCross(double& step, POINTDF candidate, OVL_list<POINTDFBLOCK>* list, int& state, double tol);
  int InvoluteEquationCross(OVL_list<POINTDFBLOCK>* list, double tol);
  int TransitCurvesEquationCross(OVL_list<POINTDFBLOCK>* list, double tol);

  // ---- Self-crossing of the sampled fillet
  // Cuts the first loop out of a sampled fillet and records its parameters.
  bool cvxCheckPolygonSelfIntersect(OVL_list<POINTDFBLOCK>* list);

  // ---- Tip and root circle crossings
  void Thetamaxmin();
  double IDaCrossPoint(POINTDF& pt);
  double TDaCrossPoint(POINTDF& pt, bool beforeSpaceMiddle);
  double TDfCrossPoint(POINTDF& pt);
  double TLGetRoot(double R, double lo, double hi);
  bool swCheckPoint();
  double invYCrossDichotomyGetRoot(double v);
  double IDaEquation(double phi, double R, bool& xNonNegative);
  double invYCrossEquation(double phi, double v);
  double ITLEquation(double psi, double R);
  double ITD1Equation(double psi, double beta, double& denominator, double& angleDeg, bool& denominatorSmall);
  double TD1GetRoot(double beta, double lo, double hi);
  double ITL0Equation(double phi, double v, POINTDF& point, double psiUpper, double& psiOut);
  double TL0GetRoot(double v, double lo, double hi, double psiUpper, double& psiOut);

  // ---- Flank-fillet tangency
  int CheckParameter4();
  int ITTangencyCrossPoint();
  bool ITTangencyPoint(double& unused);
  bool ITTangencyPoint(double a, double b);
  bool ITTangencyPoint2(double a, double b);
  bool swCheckPolygonSelfCrossPoint();

  // ---- Flank-fillet polyline crossing
  bool BrokenLineCross2();
  bool CheckPolygonCross();

  // ---- Pair loading and checks
  int loadGearParameter(int change, double m1, double z1, double x1, double alpha1Deg, double hax1, double cx1,
                        double b1, double m2, double z2, double x2, double alpha2Deg, double hax2, double cx2,
                        double b2, double centreDistance, double betaDeg, double tol);
  int CheckGearParameter();
  int CheckParameter1();
  int CheckParameter2();
  int CheckParameter3();
  bool CheckParameter5();

  // ---- Rack-cutter outline
  // One cutter tooth in the cutter's frame (x along its reference line, y
  // from its tip towards its root); ha* and rho* are coefficients of m.
  void InvL1_Equation(double u, POINTDF& pt, double m, double alpha, double hax);
  void InvL2_Equation(double u, POINTDF& pt, double m, double alpha, double hax);
  // 1: the cutter has a tip land, -1: its tip arcs overlap, 0: they meet within 0.001 mm.
  int TL1_Equation(double m, double alpha, double hax, double rhox);
  void TC1_Equation(double theta, POINTDF& pt, double m, double alpha, double hax, double rhox);
  void TC2_Equation(double theta, POINTDF& pt, double m, double alpha, double hax, double rhox);
  void TC1Center_Equation(POINTDF& pt, double m, double alpha, double hax, double rhox);
  void TC2Center_Equation(POINTDF& pt, double m, double alpha, double hax, double rhox);
  // Rolls a cutter point to roll angle phi in the gear frame; h is the datum radius.
  POINTDF InvTransitionMatrix(double phi, POINTDF& pt, double m, double z, double h, double hax);
  // Turns a gear-frame point by -phi (to another tooth position).
  POINTDF InvTransitionRotateMatrix(double phi, POINTDF& pt);
  // Extent of the outline over the 41 roll angles of the working record:
  // p1 = (smallest x, largest y), p2 = (largest x, smallest y).
  void GetMinPoint(POINTDF& p1, POINTDF& p2);

  // ---- CAD model building

 protected:
  // Steps 2 to 11 of the adaptive march, on curveFunc over [start, end]; the
  // one march behind every sampled curve. Returns the node count, 0 below 2.
  OVLIB_LOCAL long MarchCurve(OVL_list<POINTDFBLOCK>* list, double start, double end, double tol, double merge);
};

}  // namespace OVLib
