// The part build sequences and the assembly stage, each run on its own
// worker thread and ended by swReturn.
#include "cad_build_internal.h"
#include "swCOMFun0.h"
#include "win32/handleapi.h"
#include "win32/threads.h"

namespace OVLib {

namespace {
constexpr DWORD kSettleBeforeSaveMs = 2000;

bool endPartStage(swCOMFun0& o, StageInterfaces& s, bool ok) {
  if (ok) Sleep(kSettleBeforeSaveMs);
  o.swReturn(s.doc, s.ext, s.view, s.feature, s.sketchManager, s.segment, ok, true, false);
  return ok;
}

// Steps 1 to 8 of every part: document, reference sketches, checks, the
// two curves of the right flank and the tooth outline.
bool toothOutline(swCOMFun0& o, StageInterfaces& s) {
  if (!o.swCreatePartFile(s.doc, s.ext, s.view, s.feature)) return false;
  if (!o.swGDAF_SketchDrawing(s.doc, s.ext, s.sketchManager, s.segment)) return false;
  if (!o.swTrajectory_SketchDrawing(s.doc, s.ext, s.sketchManager, s.segment)) return false;
  o.swCheckPolygonSelfCrossPoint();
  if (o.gearParameter.status == 6 || !o.gearParameter.filletInside) return false;
  o.swCheckPoint();
  if (!o.swInv_CurvesDrawing2(s.doc, s.feature, true)) return false;
  if (!o.swTransit_CurvesDrawing2(s.doc, s.feature, true)) return false;
  return o.swGearCurves2_SketchDrawing(s.doc, s.feature);
}

// Pitch sketch (with a centre distance), root cylinder and gear axis.
bool rootAndAxis(swCOMFun0& o, StageInterfaces& s, bool helicalPitchPlane) {
  if (o.gearParameter.centreDistance > 0.0) {
    bool drawn = helicalPitchPlane ? o.swHelicalPointCircular(s.doc) : o.swPointCircular(s.doc);
    if (!drawn) return false;
  }
  if (!o.swGDf_SketchDrawing(s.doc, s.ext, s.sketchManager, s.segment)) return false;
  if (!o.swDf_Extrusion(s.doc, s.feature)) return false;
  return o.swInsertAxis(s.doc, s.feature);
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
  if (thread) CloseHandle(thread);
  return false;
}

bool swCOMFun0::swSpurGearCreate() {
  CoInitialize(nullptr);
  StageInterfaces s;
  bool ok = toothOutline(*this, s) && swGearCurves_Extrusion(s.doc, s.feature) && rootAndAxis(*this, s, false) &&
            swCircularPatternFeature(s.doc, s.feature);
  return endPartStage(*this, s, ok);
}

bool swCOMFun0::swHelicalGearCreate2() {
  CoInitialize(nullptr);
  StageInterfaces s;
  bool ok = toothOutline(*this, s) && swInsertPlane(s.doc, s.feature) && swSin_CurvesDrawing(s.doc, s.feature, 1) &&
            rootAndAxis(*this, s, false) && swSweptProtrusion(s.doc) && swCircularPatternFeature2(s.doc, s.feature);
  return endPartStage(*this, s, ok);
}

bool swCOMFun0::swHelicalGearCreate() {
  CoInitialize(nullptr);
  StageInterfaces s;
  auto outline = [&] {
    if (!swCreatePartFile(s.doc, s.ext, s.view, s.feature)) return false;
    if (!swGDAF_SketchDrawing(s.doc, s.ext, s.sketchManager, s.segment)) return false;
    if (!swTrajectory_SketchDrawing(s.doc, s.ext, s.sketchManager, s.segment)) return false;
    swCheckPolygonSelfCrossPoint();
    if (gearParameter.status == 6 || !gearParameter.filletInside) return false;
    swCheckPoint();
    return swInsertPlane(s.doc, s.feature) && swInv_CurvesDrawing2(s.doc, s.feature, true) &&
           swTransit_CurvesDrawing2(s.doc, s.feature, true) && swGearCurves2_SketchDrawing(s.doc, s.feature) &&
           swSin_CurvesDrawing(s.doc, s.feature, 1);
  };
  bool ok = outline() && rootAndAxis(*this, s, true) && swSweptProtrusion(s.doc) &&
            swCircularPatternFeature2(s.doc, s.feature);
  return endPartStage(*this, s, ok);
}

bool swCOMFun0::swGearCreate() { return gearParameter.helical ? swHelicalGearCreate2() : swSpurGearCreate(); }

}  // namespace OVLib
