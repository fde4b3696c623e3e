// The flank, the fillet and the helix handed to the part as curves through
// points, named at once and hidden.
#include "cad_build_internal.h"
#include "swCOMFun0.h"

namespace OVLib {

// Samples flank, fillet and helix into curveList and sends the points to the part as named, hidden
// curves. The caller opens the curve with InsertCurveFileBegin; SendCurve adds at most count
// points, turned from millimetres into metres, and closes it. A sign of -1 negates x, which gives
// the left side from the same samples. The right flank has to be drawn before the fillets, because
// it stores invEndPoint, to which SampleJoinedFillet fastens the fillet.
bool SendCurve(IModelDoc2* doc, const OVL_list<POINTDFBLOCK>& list, long count, double sign) {
  const POINTDFBLOCK* node = list.head;
  for (long i = 0; i < count && node; ++i, node = node->next) {
    VARIANT_BOOL added = VARIANT_FALSE;
    doc->InsertCurveFilePoint(sign * node->pt.x / 1000, node->pt.y / 1000, node->pt.z / 1000, &added);
  }
  VARIANT_BOOL ok = VARIANT_FALSE;
  doc->InsertCurveFileEnd(&ok);
  return ok != VARIANT_FALSE;
}

// Hiding acts on the selection, so the curve found by Fun_FeatureList is selected first. The tooth
// ending also rebuilds the part afterwards; the plain one does not.
void NameNewCurve(swCOMFun0& o, CComPtr<IModelDoc2>& doc, const wchar_t* name, int ending) {
  CComPtr<IFeature> curve = o.Fun_FeatureList(doc, name, nullptr);
  VARIANT_BOOL ok = VARIANT_FALSE;
  if (ending == kCurveEndTooth) {
    if (curve) curve->Select(VARIANT_FALSE, &ok);
    doc->HideSelectedRefGeometry();
    ClearSelection(doc);
    curve.Release();
    CComQIPtr<IPartDoc> part(doc.p);
    if (part) part->ForceRebuild(&ok);
    ClearSelection(doc);
    ClearSelection(doc);
  } else {
    ClearSelection(doc);
    if (curve) curve->Select(VARIANT_FALSE, &ok);
    doc->HideSelectedRefGeometry();
    curve.Release();
    ClearSelection(doc);
  }
}

void SampleToothFlank(swCOMFun0& o) {
  GearParameters& g = o.gearParameter;
  o.curveList.LinksFree();
  g.invStart = g.invTipParam;
  g.invEnd = g.status == swCOM_CHECK_NO_TANGENCY ? g.invPhiLimit : g.tangentInvParam;
  o.pointCount = static_cast<std::int32_t>(o.GearCurvesEquation(&o.curveList, swCOM_Involute1));
}

// Keeps the points in the list's own unit, undivided. The middle is found by walking pointCount /
// 2 links: with 5 points that is 2 links, to the third node.
void KeepFlankPoints(swCOMFun0& o) {
  OVL_list<POINTDFBLOCK>& list = o.curveList;
  if (!list.head) return;
  o.invTipPoint = list.head->pt;
  POINTDFBLOCK* mid = list.head;
  for (std::int32_t i = 0; i < o.pointCount / 2 && mid->next; ++i) mid = mid->next;
  o.invMidPoint = mid->pt;
  o.invEndPoint = list.tail->pt;
}

void SampleJoinedFillet(swCOMFun0& o) {
  GearParameters& g = o.gearParameter;
  OVL_list<POINTDFBLOCK>& list = o.curveList;
  // The range has to run upwards, so the tangency comes last in the list when its parameter is the
  // larger one and first otherwise.
  const bool tailAtTangency = g.tangentTransParam > g.transRootParam;
  if (tailAtTangency) {
    g.transStart = g.transRootParam;
    g.transEnd = g.tangentTransParam;
  } else {
    g.transStart = g.tangentTransParam;
    g.transEnd = g.transRootParam;
  }
  o.pointCount = static_cast<std::int32_t>(o.GearCurvesEquation(&list, swCOM_Transit));
  const long sampled = list.GetLinksNumber();
  o.cvxCheckPolygonSelfIntersect(&list);
  // Takes off only the nodes the loop check removed: 40 sampled and 37 left lowers pointCount by
  // 3.
  o.pointCount -= static_cast<std::int32_t>(sampled - list.GetLinksNumber());

  // The fillet's end at the tangency joins the flank's last point.
  if (!list.head) return;
  if (tailAtTangency) {
    if (o.invEndPoint.y > list.tail->pt.y) list.tail->pt = o.invEndPoint;
  } else {
    if (list.head->pt.y > o.invEndPoint.y) list.head->pt = o.invEndPoint;
  }
}

// Reads head or tail without a test, so callers make sure that the list has a node.
POINTDF FilletRootEnd(const swCOMFun0& o) {
  const GearParameters& g = o.gearParameter;
  return g.crossTransTo > g.transRootParam ? o.curveList.head->pt : o.curveList.tail->pt;
}

// Empties the list whether or not the curve was accepted; whatever is needed from the points must
// be read before this call.
bool swCOMFun0::SendCurvePoints(CComPtr<IModelDoc2>& doc, double sign) {
  const bool ok = SendCurve(doc, curveList, pointCount, sign);
  curveList.LinksFree();
  return ok;
}

void swCOMFun0::NameCurve(CComPtr<IModelDoc2>& doc, const wchar_t* name, int ending) {
  NameNewCurve(*this, doc, name, ending);
}

bool swCOMFun0::swInv_CurvesDrawing2(CComPtr<IModelDoc2>& doc, CComPtr<IFeature>&, bool right) {
  SampleToothFlank(*this);
  // Kept before anything is sent, so they stay when the curve is refused.
  if (right) KeepFlankPoints(*this);
  doc->SetAddToDB(VARIANT_TRUE);
  doc->InsertCurveFileBegin();
  if (!SendCurvePoints(doc, right ? 1 : -1)) return false;
  NameCurve(doc, right ? L"InvCurveR" : L"InvCurveL", kCurveEndTooth);
  return true;
}

bool swCOMFun0::swTransit_CurvesDrawing2(CComPtr<IModelDoc2>& doc, CComPtr<IFeature>&, bool right) {
  curveList.LinksFree();
  if (gearParameter.status == swCOM_CHECK_NO_TANGENCY) return false;
  SampleJoinedFillet(*this);
  doc->SetAddToDB(VARIANT_TRUE);
  doc->InsertCurveFileBegin();
  if (right && curveList.head) transRootPoint = FilletRootEnd(*this);
  if (!SendCurvePoints(doc, right ? 1 : -1)) return false;
  NameCurve(doc, right ? L"TransitCurveR" : L"TransitCurveL", kCurveEndTooth);
  return true;
}

bool swCOMFun0::swSin_CurvesDrawing(CComPtr<IModelDoc2>& doc, CComPtr<IFeature>&, std::int32_t kind) {
  // Without a turn the step search of the uniform sampler has nothing to
  // measure against: no helix, and the step fails instead of hanging.
  if (!(gearParameter.helixTwist > 0)) {
    curveList.LinksFree();
    pointCount = 0;
    return false;
  }
  pointCount = static_cast<std::int32_t>(GearCurvesEquation2(&curveList, swCOM_Sin));
  doc->SetAddToDB(VARIANT_TRUE);
  doc->InsertCurveFileBegin();
  if (!SendCurvePoints(doc, 1)) return false;
  // swSweptProtrusion selects its path by the name Sin1.
  NameCurve(doc, kind == 1 ? L"Sin1" : L"Sin2", kCurveEndPlain);
  return true;
}

}  // namespace OVLib
