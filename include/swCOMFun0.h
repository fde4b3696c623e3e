// The library object: the gear pair, its point lists and the tooth curves.
#pragma once
#include <string>

#include "GearParameters.h"
#include "OVL_list.h"
#include "OVLibExport.h"
#include "win32/bstr.h"
#include "win32/com.h"
#include "win32/types.h"

#define OVLIB_LOCAL __attribute__((visibility("hidden")))

// The CAD program's automation interfaces (cad/sldworks.h); the class only
// holds pointers to them, so callers need not see their declarations.
class ISldWorks;
class IModelDoc2;
class IModelDocExtension;
class IModelView;
class IFeature;
class ISketchManager;
class ISketchSegment;
class ISketchPoint;
class IBody2;
class IEdge;

// The main window, to which every build stage reports; written by the program.
OVLIB_API extern HWND oldhwnd;
// Test-data mode: part files take test names built from the line number.
OVLIB_API extern bool Test_b;
OVLIB_API extern std::int32_t Test_Textline;

// Posted to oldhwnd when a build stage ends, lParam the stage. wParam is
// BUILD_STAGE_OK when the stage did what it was asked (a part built and
// saved, the assembly finished); a failed stage posts BUILD_STAGE_END with
// BuildFaultWParam(failed stage, BUILD_FAULT_...).
#define WM_BUILD_STAGE 0x0403u  // WM_USER + 3
inline constexpr int BUILD_STAGE_GEAR1_DONE = 1;
inline constexpr int BUILD_STAGE_GEAR2_DONE = 2;
inline constexpr int BUILD_STAGE_END = 3;
inline constexpr int BUILD_STAGE_OK = 1;

// The stage that failed: the part of gear 1 or 2, or the assembly.
inline constexpr int BUILD_FAILED_GEAR1 = 1;
inline constexpr int BUILD_FAILED_GEAR2 = 2;
inline constexpr int BUILD_FAILED_ASSEMBLY = 3;

// What failed a stage.
inline constexpr int BUILD_FAULT_MODELLING = 2;  // a modelling step, not told which
inline constexpr int BUILD_FAULT_NO_CAD = 3;  // no running CAD program to attach to
inline constexpr int BUILD_FAULT_NEW_DOCUMENT = 4;  // no document from the default template
inline constexpr int BUILD_FAULT_REFERENCE_SKETCH = 5;  // tip/root circles or the cutter's path
inline constexpr int BUILD_FAULT_TOOTH_CHECK = 6;  // no flank-fillet tangency, or the fillet outside the tooth space
inline constexpr int BUILD_FAULT_TOOTH_CURVES = 7;  // flank or fillet curve refused
inline constexpr int BUILD_FAULT_TOOTH_SKETCH = 8;  // the tooth outline
inline constexpr int BUILD_FAULT_TOOTH_SOLID = 9;  // the tooth's extrusion or sweep
inline constexpr int BUILD_FAULT_HELIX = 10;  // the helix, its axis or its plane
inline constexpr int BUILD_FAULT_ROOT_SOLID = 11;  // the root cylinder
inline constexpr int BUILD_FAULT_AXIS = 12;  // the gear axis
inline constexpr int BUILD_FAULT_PATTERN = 13;  // the pattern of the teeth
inline constexpr int BUILD_FAULT_SAVE = 14;  // the file was not saved
inline constexpr int BUILD_FAULT_NO_FOLDER = 15;  // the executable's folder is unknown
inline constexpr int BUILD_FAULT_THREAD = 16;  // the stage's thread did not start
inline constexpr int BUILD_FAULT_COMPONENTS = 17;  // a part to assemble is not open
inline constexpr int BUILD_FAULT_MATE = 18;  // a mate of the assembly was refused
inline constexpr int BUILD_FAULT_PITCH_POINT = 19;  // the pitch point of the mesh: not placed in a part, or not mated

namespace OVLib {
constexpr WPARAM BuildFaultWParam(int failedStage, int fault) {
  return static_cast<WPARAM>(((failedStage & 0xFF) << 8) | (fault & 0xFF));
}
constexpr int BuildFaultOf(WPARAM wParam) { return static_cast<int>(wParam & 0xFF); }
constexpr int BuildFailedStageOf(WPARAM wParam) { return static_cast<int>((wParam >> 8) & 0xFF); }
}  // namespace OVLib

namespace OVLib {

// Faults of a loaded pair that still builds: bit flags of PairWarnings().
enum swCOM_PAIR_WARNING : unsigned {
  swCOM_WARN_NONE = 0,
  swCOM_WARN_POINTED_TIP1 = 1u << 0,    // gear 1's tip tooth thickness <= 0
  swCOM_WARN_POINTED_TIP2 = 1u << 1,
  swCOM_WARN_INTERFERENCE1 = 1u << 2,   // gear 2's tip reaches past gear 1's interference point or below gear 1's form circle
  swCOM_WARN_INTERFERENCE2 = 1u << 3,
  swCOM_WARN_TIP_CLEARANCE1 = 1u << 4,  // gear 1's tip clearance (to gear 2's root) <= 0
  swCOM_WARN_TIP_CLEARANCE2 = 1u << 5,
  swCOM_WARN_CONTACT_RATIO = 1u << 6,   // transverse contact ratio < 1
  swCOM_WARN_UNDERCUT1 = 1u << 7,       // the fillet cuts into gear 1's involute
  swCOM_WARN_UNDERCUT2 = 1u << 8,
};

// Codes of the pair check (loadGearParameter) and of a gear's checks; the
// program shows a message for each fault code. 6 is a gear record's status
// only, never a load's result.
enum swCOM_CHECK_CODE : int {
  swCOM_CHECK_OK = 0,
  swCOM_CHECK_CUTTER_TIP_ARCS = 1,     // the cutter's tip arcs overlap
  swCOM_CHECK_ROOT_DIAMETER = 2,       // root circle diameter below 0
  swCOM_CHECK_TIP_BELOW_BASE = 3,      // tip circle inside the base circle
  swCOM_CHECK_SHIFT_SUM = 4,           // a given centre distance needs a shift sum above 10
  swCOM_CHECK_NO_WORKING_ANGLE = 5,    // no backlash-free mesh exists
  swCOM_CHECK_NO_TANGENCY = 6,         // status: no flank-fillet tangency, or no gear derived
  swCOM_CHECK_UNUSABLE_NUMBERS = 7,    // a number no gear can be derived from
  swCOM_CHECK_NO_CONTACT = 8,          // the flanks' ends leave no path of contact
  swCOM_CHECK_BASE_PITCHES_DIFFER = 9, // the gears cannot mesh
};

class OVLIB_API swCOMFun0 {
 public:
  // Every tooth curve: evaluates at t + dt, writes the point and t + dt.
  using CurveEquation = void (swCOMFun0::*)(double t, double dt, POINTDF& pt, double& phi);

  // The attached CAD application and its running object (one reference
  // each while attached), and the converted flank of the tooth sketch.
  CComPtr<ISldWorks> swApp;
  IUnknown* swAppUnknown;
  CComPtr<ISketchSegment> flankSegment;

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
  // A gear whose numbers cannot define one is not derived; its record only
  // gets status 6, so that no build starts from it.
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
  // swCOM_CHECK_OK (0), or the first fault's swCOM_CHECK_CODE: 7 numbers no gear can be derived from; 9 the
  // two gears' base pitches differ: they cannot mesh; with a given centre
  // distance 5 when it is below the base circles' and 4 when its shift sum
  // exceeds 10; then a gear's own 1 to 3; then 5 when the shifts leave no
  // working pressure angle and 8 when the tip circles (or the points of
  // pointed teeth inside them) leave no path of contact. Gears of two pressure angles and one base pitch mesh at the
  // backlash-free working angle of their base-circle tooth thicknesses.
  // A load that fails leaves the three records and the tolerance byte for
  // byte as they were.
  int loadGearParameter(int change, double m1, double z1, double x1, double alpha1Deg, double hax1, double cx1,
                        double b1, double m2, double z2, double x2, double alpha2Deg, double hax2, double cx2,
                        double b2, double centreDistance, double betaDeg, double tol);
  int CheckGearParameter();
  int CheckParameter1();
  int CheckParameter2();
  int CheckParameter3();
  bool CheckParameter5();
  // Faults of the pair in gear1Parameter and gear2Parameter (the last good
  // load) that leave it buildable: swCOM_PAIR_WARNING flags.
  unsigned PairWarnings() const;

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
  // Connection: attaches afresh to the lowest running version 18..26.
  bool GetswApp();
  // Process id of the first process whose executable name is exactly name,
  // or 0. With keep and a match the open snapshot goes to *snapshot.
  DWORD GetProcessList(const std::wstring& name, HANDLE* snapshot, bool keep);
  bool CloseswApp();
  CComBSTR makeBstr(std::wstring text);
  // Copies text and its terminator into buffer, which holds
  // kTemplatePathCapacity wide characters; a longer text leaves an empty one.
  static constexpr int kTemplatePathCapacity = 1024;
  void BstrToCHAR(CComBSTR text, wchar_t* buffer);
  bool swFunSLDPRT();

  // Feature naming and selection.
  CComPtr<IFeature> Fun_FeatureList(CComPtr<IModelDoc2> doc, CComBSTR name, const wchar_t* unused);
  void SeletSketchPoint(CComPtr<IModelDoc2> doc, CComPtr<ISketchPoint> point, std::int32_t mark,
                        VARIANT_BOOL append);
  void SeletSketchSegment(CComPtr<IModelDoc2> doc, CComPtr<ISketchSegment> segment, std::int32_t mark,
                          VARIANT_BOOL append);
  void SeletEntity(CComPtr<IModelDoc2> doc, const std::wstring& name, std::int32_t type, std::int32_t mark,
                   VARIANT_BOOL append);
  bool SelectBody(CComPtr<IModelDoc2> doc, CComPtr<IEdge> edge);
  bool SelectEdge(CComPtr<IBody2> body, CComPtr<IEdge> edge);
  bool SelectPoint(CComPtr<IEdge> edge);

  // Part documents, preferences and the end of a stage.
  bool swCreatePartFile(CComPtr<IModelDoc2>& doc, CComPtr<IModelDocExtension>& ext, CComPtr<IModelView>& view,
                        CComPtr<IFeature>& feature);
  void SetConfigure();
  void RestoreConfigure();
  bool swReturn(CComPtr<IModelDoc2>& doc, CComPtr<IModelDocExtension>& ext, CComPtr<IModelView>& view,
                CComPtr<IFeature>& feature, CComPtr<ISketchManager>& sketchManager,
                CComPtr<ISketchSegment>& segment, bool ok, bool release, bool assembly);

  // Reference sketches: tip, root and base circles; the rolling cutter.
  bool swGDAF_SketchDrawing(CComPtr<IModelDoc2>& doc, CComPtr<IModelDocExtension>& ext,
                            CComPtr<ISketchManager>& sketchManager, CComPtr<ISketchSegment>& segment);
  bool swTrajectory_SketchDrawing(CComPtr<IModelDoc2>& doc, CComPtr<IModelDocExtension>& ext,
                                  CComPtr<ISketchManager>& sketchManager, CComPtr<ISketchSegment>& segment);

  // Reference curves of the tooth; true when every curve was accepted.
  bool swInv_CurvesDrawing2(CComPtr<IModelDoc2>& doc, CComPtr<IFeature>& feature, bool right);
  bool swTransit_CurvesDrawing2(CComPtr<IModelDoc2>& doc, CComPtr<IFeature>& feature, bool right);
  bool swSin_CurvesDrawing(CComPtr<IModelDoc2>& doc, CComPtr<IFeature>& feature, std::int32_t kind);
  // Both sides from one sampling: "InvCurveR" and "InvCurveL", "TransitCurveR"
  // and "TransitCurveL"; the path of the cutter's tip-land point in two
  // halves, "LinePointCurve1" and "LinePointCurve2".
  bool swInv_CurvesDrawing3(CComPtr<IModelDoc2>& doc, CComPtr<IFeature>& feature);
  bool swTransit_CurvesDrawing3(CComPtr<IModelDoc2>& doc, CComPtr<IFeature>& feature);
  bool swLinePoint_CurvesDrawing2(CComPtr<IModelDoc2>& doc, CComPtr<IFeature>& feature);

  // Flank and fillet over the ranges one pitch angle beyond the tip
  // crossings, drawn as sampled (never mirrored). swInvTransit_Curves only
  // samples; swInv2_CurvesDrawing keeps its flank's points in metres; the
  // whole fillet goes over as unnamed pieces along which x is monotone,
  // whatever the side.
  bool swInvTransit_Curves();
  bool swInv1_CurvesDrawing(CComPtr<IModelDoc2>& doc, CComPtr<IFeature>& feature);
  bool swInv2_CurvesDrawing(CComPtr<IModelDoc2>& doc, CComPtr<IFeature>& feature);
  bool swTransit_CurvesDrawing(CComPtr<IModelDoc2>& doc, CComPtr<IFeature>& feature);
  bool swTransit_CurvesDrawing0(CComPtr<IModelDoc2>& doc, CComPtr<IFeature>& feature);
  bool swTransit_CurvesDrawingTF(CComPtr<IModelDoc2>& doc, CComPtr<IFeature>& feature, bool side);

  // The tooth outline "GearCurvesSketch".
  bool swGearCurves2_SketchDrawing(CComPtr<IModelDoc2>& doc, CComPtr<IFeature>& feature);
  bool swGearCurves_SketchDrawing(CComPtr<IModelDoc2>& doc, CComPtr<IFeature>& feature);

  // Solid features of the spur gear.
  bool swGearCurves_Extrusion(CComPtr<IModelDoc2>& doc, CComPtr<IFeature>& feature);
  bool swPointCircular(CComPtr<IModelDoc2>& doc);
  bool swGDf_SketchDrawing(CComPtr<IModelDoc2>& doc, CComPtr<IModelDocExtension>& ext,
                           CComPtr<ISketchManager>& sketchManager, CComPtr<ISketchSegment>& segment);
  bool swDf_Extrusion(CComPtr<IModelDoc2>& doc, CComPtr<IFeature>& feature);
  bool swInsertAxis(CComPtr<IModelDoc2>& doc, CComPtr<IFeature>& feature);
  bool swCircularPatternFeature(CComPtr<IModelDoc2>& doc, CComPtr<IFeature>& feature);
  bool swInsertTextFile(CComPtr<IModelDoc2>& doc);

  // Helical tooth features.
  bool swInsertPlane(CComPtr<IModelDoc2>& doc, CComPtr<IFeature>& feature);
  bool swSweptProtrusion(CComPtr<IModelDoc2>& doc);
  bool swCircularPatternFeature2(CComPtr<IModelDoc2>& doc, CComPtr<IFeature>& feature);
  bool swHelicalPointCircular(CComPtr<IModelDoc2>& doc);

  // Build stages. stratThread starts one on a worker thread (kind 1 the
  // part of the working record, 3 the assembly, 2 nothing) and returns at
  // once, always false; the stage reports WM_BUILD_STAGE to oldhwnd. The
  // object must stay alive and unchanged until then.
  bool stratThread(std::int32_t kind);
  bool swSpurGearCreate();
  bool swHelicalGearCreate2();
  bool swHelicalGearCreate();
  bool swGearCreate();
  bool swGearAssCreate();
  bool swCreateAssemblyFile(CComPtr<IModelDoc2>& doc, CComPtr<IModelDocExtension>& ext, CComPtr<IModelView>& view,
                            CComPtr<IFeature>& feature);

 protected:
  // Steps 2 to 11 of the adaptive march, on curveFunc over [start, end]; the
  // one march behind every sampled curve. Returns the node count, 0 below 2.
  OVLIB_LOCAL long MarchCurve(OVL_list<POINTDFBLOCK>* list, double start, double end, double tol, double merge);

  // The first pointCount nodes of curveList, x times sign, to the curve
  // begun in doc; empties the list. True when the curve was accepted.
  OVLIB_LOCAL bool SendCurvePoints(CComPtr<IModelDoc2>& doc, double sign);
  // Names the new curve and hides it; ending 0 for the tooth's flank and
  // fillet (with the part's rebuild), 1 for every other curve.
  OVLIB_LOCAL void NameCurve(CComPtr<IModelDoc2>& doc, const wchar_t* name, int ending);
  // The fixed pitch circle of that diameter on the plane with the pitch
  // point on it where the flank's involute crosses it; "PitchDiameter",
  // hidden. False when the point could not be put there.
  OVLIB_LOCAL bool PitchSketch(CComPtr<IModelDoc2>& doc, const wchar_t* plane, double diameter);
  // The tooth feature patterned about "Axis1"; true when the pattern was
  // made and "TrajectorySketch" exists.
  OVLIB_LOCAL bool PatternTooth(CComPtr<IModelDoc2>& doc, const wchar_t* toothFeature);
};

}  // namespace OVLib
