// The closed outline of one tooth: the right flank and fillet converted
// from their reference curves, mirrored about the tooth's centre line and
// closed by the tip arc and the root line.
#include "cad_build_internal.h"
#include "swCOMFun0.h"

namespace OVLib {

namespace {
constexpr LONG kSpline = 3;

bool isSpline(ISketchSegment* segment) {
  LONG type = -1;
  return segment && SUCCEEDED(segment->GetType(&type)) && type == kSpline;
}

// Fills the caller's sketch when it is still null and reuses it afterwards, while each call asks
// for a new enumerator. The result is null when no sketch is active, so callers test it.
CComPtr<IEnumSketchSegments> segmentsOf(ISketchManager* sketchManager, CComPtr<ISketch>& sketch) {
  CComPtr<IEnumSketchSegments> segments;
  if (!sketch) sketchManager->get_ActiveSketch(&sketch);
  if (sketch) sketch->EnumSketchSegments(&segments);
  return segments;
}

// The tip arc over the top of the tooth, when the flank ends below the
// centre line and the chord is not degenerate.
void tipArc(ISketchManager* sketchManager, const POINTDF& tip, bool pointed, double z, CComPtr<ISketchSegment>& arc) {
  // Coordinates are in millimetres and the API takes metres: tip.x = 0.5 gives a chord of 0.001.
  // The negated comparison also turns away NaN. On this return arc is left as it was, null for
  // both callers.
  if (pointed || !(2 * tip.x / 1000 > 1e-14)) return;
  sketchManager->CreateArc(0, 0, 0, tip.x / 1000, tip.y / 1000, z, -tip.x / 1000, tip.y / 1000, z,
                           static_cast<SHORT>(tip.x > 0 ? 1 : -1), &arc);
}

// Needs the sketch still open, because InsertSketch toggles and this call closes it. The caller's
// sketchManager is null afterwards.
void closeAndName(swCOMFun0& o, CComPtr<IModelDoc2>& doc, CComPtr<ISketchManager>& sketchManager) {
  sketchManager->InsertSketch(VARIANT_TRUE);
  ClearSelection(doc);
  sketchManager.Release();
  ClearSelection(doc);
  doc->ViewZoomToFit();
  ClearSelection(doc);
  o.Fun_FeatureList(doc, L"GearCurvesSketch", nullptr);
  ClearSelection(doc);
  ClearSelection(doc);
}

// Steps shared by both outlines: a sketch opened on the front plane.
void openOnFrontPlane(CComPtr<IModelDoc2>& doc, CComPtr<IModelDocExtension>& ext,
                      CComPtr<ISketchManager>& sketchManager) {
  doc->get_Extension(&ext);
  doc->SetAddToDB(VARIANT_TRUE);
  doc->get_SketchManager(&sketchManager);
  ClearSelection(doc);
  // InsertSketch opens on the selected plane, so this selection has to come first.
  SelectById(ext, kFrontPlane, swSelDATUMPLANES, false, 1, 1);
  sketchManager->InsertSketch(VARIANT_TRUE);
  ClearSelection(doc);
}
}  // namespace

bool swCOMFun0::swGearCurves2_SketchDrawing(CComPtr<IModelDoc2>& doc, CComPtr<IFeature>&) {
  CComPtr<IModelDocExtension> ext;
  CComPtr<ISketchManager> sketchManager;
  openOnFrontPlane(doc, ext, sketchManager);
  VARIANT_BOOL ok = VARIANT_FALSE;

  SelectById(ext, L"InvCurveR", swSelREFCURVES, true, 0, 0);
  sketchManager->SketchUseEdge2(VARIANT_FALSE, &ok);
  ClearSelection(doc);
  ClearSelection(doc);

  // The converted flank is kept until the pitch sketch lets it go.
  CComPtr<ISketch> sketch;
  {
    // The fillet is not converted yet, so the first segment enumerated belongs to the flank; this
    // block must stay ahead of that conversion.
    CComPtr<IEnumSketchSegments> segments = segmentsOf(sketchManager, sketch);
    ULONG fetched = 0;
    CComPtr<ISketchSegment> first;
    if (segments && SUCCEEDED(segments->Next(1, &first.p, &fetched)) && fetched == 1 && first) {
      flankSegment = first;
      if (isSpline(flankSegment)) {
        ClearSelection(doc);
        SeletSketchSegment(doc, flankSegment, 0, VARIANT_TRUE);
        ClearSelection(doc);
      }
    }
  }

  ClearSelection(doc);
  SelectById(ext, L"TransitCurveR", swSelREFCURVES, true, 0, 0);
  sketchManager->SketchUseEdge2(VARIANT_FALSE, &ok);
  ClearSelection(doc);
  ClearSelection(doc);

  const GearParameters& g = gearParameter;
  CComPtr<ISketchSegment> centreLine;
  // The mirror axis lies on x = 0 and runs from the root height to the radius da / 2: dividing by
  // 2000 halves the diameter and converts to metres, so da = 50 gives 0.025.
  sketchManager->CreateCenterLine(0, transRootPoint.y / 1000, 0, 0, g.da / 2000, 0, &centreLine);
  ClearSelection(doc);
  // SketchMirror works on the current selection, so the centre line and the splines are gathered
  // here and nothing may clear the selection before that call.
  if (centreLine) centreLine->Select(VARIANT_TRUE, &ok);
  {
    CComPtr<IEnumSketchSegments> segments = segmentsOf(sketchManager, sketch);
    CComPtr<ISketchSegment> segment;
    ULONG fetched = 0;
    while (segments && segments->Next(1, &segment.p, &fetched) == S_OK && fetched == 1) {
      // The spline test leaves out the centre line, which is a segment of the same sketch.
      if (isSpline(segment)) SeletSketchSegment(doc, segment, 0, VARIANT_TRUE);
      // Next writes straight into segment.p, so the old reference must be dropped first or it
      // would leak.
      segment.Release();
    }
  }
  doc->SketchMirror();
  ClearSelection(doc);

  CComPtr<ISketchSegment> arc, rootLine;
  // The tip arc and the root line each span both sides already, so they are drawn after the
  // mirroring.
  tipArc(sketchManager, invTipPoint, g.centreLineSolved, 0, arc);
  ClearSelection(doc);
  sketchManager->CreateLine(transRootPoint.x / 1000, transRootPoint.y / 1000, 0, -transRootPoint.x / 1000,
                            transRootPoint.y / 1000, 0, &rootLine);
  arc.Release();
  rootLine.Release();
  centreLine.Release();
  sketch.Release();
  closeAndName(*this, doc, sketchManager);
  return true;
}

// Left and right curves both exist as reference curves here, so one conversion takes all four and
// no mirroring follows. Unlike the other outline, the closing lines take their z from the end
// points.
bool swCOMFun0::swGearCurves_SketchDrawing(CComPtr<IModelDoc2>& doc, CComPtr<IFeature>&) {
  CComPtr<IModelDocExtension> ext;
  CComPtr<ISketchManager> sketchManager;
  openOnFrontPlane(doc, ext, sketchManager);
  VARIANT_BOOL ok = VARIANT_FALSE;

  for (const wchar_t* curve : {L"TransitCurveR", L"TransitCurveL", L"InvCurveR", L"InvCurveL"})
    SelectById(ext, curve, swSelREFCURVES, true, 0, 0);
  sketchManager->SketchUseEdge2(VARIANT_FALSE, &ok);
  ClearSelection(doc);

  CComPtr<ISketchSegment> arc, rootLine;
  tipArc(sketchManager, invTipPoint, gearParameter.centreLineSolved, invTipPoint.z / 1000, arc);
  if (arc) {
    // Selecting without appending makes the arc the sole target of the fixed constraint.
    arc->Select(VARIANT_FALSE, &ok);
    doc->SketchAddConstraints(CComBSTR(sgFIXED));
  }
  const double rz = transRootPoint.z / 1000;
  sketchManager->CreateLine(transRootPoint.x / 1000, transRootPoint.y / 1000, rz, -transRootPoint.x / 1000,
                            transRootPoint.y / 1000, rz, &rootLine);
  arc.Release();
  rootLine.Release();
  closeAndName(*this, doc, sketchManager);
  return true;
}

}  // namespace OVLib
