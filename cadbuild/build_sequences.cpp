// The part build sequences and the assembly stage, each run on its own
// worker thread and ended by swReturn.
#include "cad_build_internal.h"
#include "swCOMFun0.h"
#include "win32/handleapi.h"
#include "win32/messages.h"
#include "win32/threads.h"

namespace OVLib {

namespace {
constexpr DWORD kSettleBeforeSaveMs = 2000;

// A stage's result: kNoFault, or the BUILD_FAULT_ code of the step that failed.
bool endPartStage(swCOMFun0& o, StageInterfaces& s, int fault) {
  if (fault == kNoFault) Sleep(kSettleBeforeSaveMs);
  EndStage(o, s, fault, false);
  return fault == kNoFault;
}

int partFileFault(const swCOMFun0& o) { return o.swApp ? BUILD_FAULT_NEW_DOCUMENT : BUILD_FAULT_NO_CAD; }

// The document, its reference sketches and the checks before the tooth is
// drawn.
int referenceSketches(swCOMFun0& o, StageInterfaces& s) {
  if (!o.swCreatePartFile(s.doc, s.ext, s.view, s.feature)) return partFileFault(o);
  if (!o.swGDAF_SketchDrawing(s.doc, s.ext, s.sketchManager, s.segment) ||
      !o.swTrajectory_SketchDrawing(s.doc, s.ext, s.sketchManager, s.segment))
    return BUILD_FAULT_REFERENCE_SKETCH;
  o.swCheckPolygonSelfCrossPoint();
  if (o.gearParameter.status == swCOM_CHECK_NO_TANGENCY || !o.gearParameter.filletInside)
    return BUILD_FAULT_TOOTH_CHECK;
  o.swCheckPoint();
  return kNoFault;
}

// The two curves of the right flank and the tooth outline.
int toothCurves(swCOMFun0& o, StageInterfaces& s) {
  if (!o.swInv_CurvesDrawing2(s.doc, s.feature, true) || !o.swTransit_CurvesDrawing2(s.doc, s.feature, true))
    return BUILD_FAULT_TOOTH_CURVES;
  return o.swGearCurves2_SketchDrawing(s.doc, s.feature) ? kNoFault : BUILD_FAULT_TOOTH_SKETCH;
}

// Steps 1 to 8 of every part.
int toothOutline(swCOMFun0& o, StageInterfaces& s) {
  int fault = referenceSketches(o, s);
  return fault != kNoFault ? fault : toothCurves(o, s);
}

// Pitch sketch (with a centre distance), root cylinder and gear axis.
int rootAndAxis(swCOMFun0& o, StageInterfaces& s, bool helicalPitchPlane) {
  if (o.gearParameter.centreDistance > 0.0) {
    bool drawn = helicalPitchPlane ? o.swHelicalPointCircular(s.doc) : o.swPointCircular(s.doc);
    if (!drawn) return BUILD_FAULT_PITCH_POINT;
  }
  if (!o.swGDf_SketchDrawing(s.doc, s.ext, s.sketchManager, s.segment) || !o.swDf_Extrusion(s.doc, s.feature))
    return BUILD_FAULT_ROOT_SOLID;
  return o.swInsertAxis(s.doc, s.feature) ? kNoFault : BUILD_FAULT_AXIS;
}

// The sweep along the helix and its pattern, after the gear axis.
int sweptTeeth(swCOMFun0& o, StageInterfaces& s) {
  if (!o.swSweptProtrusion(s.doc)) return BUILD_FAULT_TOOTH_SOLID;
  return o.swCircularPatternFeature2(s.doc, s.feature) ? kNoFault : BUILD_FAULT_PATTERN;
}

DWORD swGearThreadProc(LPVOID parameter) {
  auto* o = static_cast<swCOMFun0*>(parameter);
  if (o->gearParameter.helical) o->swHelicalGearCreate2();
  else o->swSpurGearCreate();
  return 0;
}

DWORD swAssemblyThreadProc(LPVOID parameter) {
  static_cast<swCOMFun0*>(parameter)->swGearAssCreate();
  return 0;
}

DWORD swEmptyThreadProc(LPVOID) { return 0; }
}  // namespace

bool swCOMFun0::stratThread(std::int32_t kind) {
  LPTHREAD_START_ROUTINE procedure = nullptr;
  switch (kind) {
    case 1: procedure = swGearThreadProc; break;
    case 2: procedure = swEmptyThreadProc; break;
    case 3: procedure = swAssemblyThreadProc; break;
    default: return false;
  }
  HANDLE thread = CreateThread(nullptr, 0, procedure, this, 0, nullptr);
  if (thread) {
    CloseHandle(thread);
  } else if (kind != 2) {
    // The stage never runs; its failure still has to end the build, and
    // the files the build replaced so far go back.
    int stage = kind == 3 ? BUILD_FAILED_ASSEMBLY : gearParameter.gearNo == 1 ? BUILD_FAILED_GEAR1 : BUILD_FAILED_GEAR2;
    if (!Test_b) {
      if (stage == BUILD_FAILED_GEAR1) ForgetReplacedFiles();
      else PutBackReplacedFiles();
    }
    PostMessageW(oldhwnd, WM_BUILD_STAGE, BuildFaultWParam(stage, BUILD_FAULT_THREAD), BUILD_STAGE_END);
  }
  return false;
}

bool swCOMFun0::swSpurGearCreate() {
  CoInitialize(nullptr);
  StageInterfaces s;
  int fault = toothOutline(*this, s);
  if (fault == kNoFault && !swGearCurves_Extrusion(s.doc, s.feature)) fault = BUILD_FAULT_TOOTH_SOLID;
  if (fault == kNoFault) fault = rootAndAxis(*this, s, false);
  if (fault == kNoFault && !swCircularPatternFeature(s.doc, s.feature)) fault = BUILD_FAULT_PATTERN;
  return endPartStage(*this, s, fault);
}

bool swCOMFun0::swHelicalGearCreate2() {
  CoInitialize(nullptr);
  StageInterfaces s;
  int fault = toothOutline(*this, s);
  if (fault == kNoFault && !(swInsertPlane(s.doc, s.feature) && swSin_CurvesDrawing(s.doc, s.feature, 1)))
    fault = BUILD_FAULT_HELIX;
  if (fault == kNoFault) fault = rootAndAxis(*this, s, false);
  if (fault == kNoFault) fault = sweptTeeth(*this, s);
  return endPartStage(*this, s, fault);
}

bool swCOMFun0::swHelicalGearCreate() {
  CoInitialize(nullptr);
  StageInterfaces s;
  int fault = referenceSketches(*this, s);
  if (fault == kNoFault && !swInsertPlane(s.doc, s.feature)) fault = BUILD_FAULT_HELIX;
  if (fault == kNoFault) fault = toothCurves(*this, s);
  if (fault == kNoFault && !swSin_CurvesDrawing(s.doc, s.feature, 1)) fault = BUILD_FAULT_HELIX;
  if (fault == kNoFault) fault = rootAndAxis(*this, s, true);
  if (fault == kNoFault) fault = sweptTeeth(*this, s);
  return endPartStage(*this, s, fault);
}

bool swCOMFun0::swGearCreate() { return gearParameter.helical ? swHelicalGearCreate2() : swSpurGearCreate(); }

}  // namespace OVLib
