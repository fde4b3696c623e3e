// The flank, the fillet and the helix handed to the part as curves through
// points, named at once and hidden.
#include "cad_build_internal.h"
#include "swCOMFun0.h"

namespace OVLib {

namespace {
constexpr int kEndToothCurve = 0;
}  // namespace

bool swCOMFun0::SendCurvePoints(CComPtr<IModelDoc2>& doc, double sign) {
  curveList.cur = curveList.head;
  for (std::int32_t i = 0; i < pointCount && curveList.cur; ++i, curveList.cur = curveList.cur->next) {
    const POINTDF& p = curveList.cur->pt;
    VARIANT_BOOL added = VARIANT_FALSE;
    doc->InsertCurveFilePoint(sign * p.x / 1000, p.y / 1000, p.z / 1000, &added);
  }
  VARIANT_BOOL ok = VARIANT_FALSE;
  doc->InsertCurveFileEnd(&ok);
  curveList.LinksFree();
  return ok != VARIANT_FALSE;
}

void swCOMFun0::NameCurve(CComPtr<IModelDoc2>& doc, const wchar_t* name, int ending) {
  CComPtr<IFeature> curve = Fun_FeatureList(doc, name, nullptr);
  VARIANT_BOOL ok = VARIANT_FALSE;
  if (ending == kEndToothCurve) {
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

bool swCOMFun0::swInv_CurvesDrawing2(CComPtr<IModelDoc2>& doc, CComPtr<IFeature>&, bool right) {
  GearParameters& g = gearParameter;
  curveList.LinksFree();
  g.invStart = g.invTipParam;
  g.invEnd = g.status == 6 ? g.invPhiLimit : g.tangentInvParam;
  pointCount = static_cast<std::int32_t>(GearCurvesEquation(&curveList, swCOM_Involute1));
  if (right && curveList.head) {
    invTipPoint = curveList.head->pt;
    POINTDFBLOCK* mid = curveList.head;
    for (std::int32_t i = 0; i < pointCount / 2 && mid->next; ++i) mid = mid->next;
    invMidPoint = mid->pt;
    invEndPoint = curveList.tail->pt;
  }
  doc->SetAddToDB(VARIANT_TRUE);
  doc->InsertCurveFileBegin();
  if (!SendCurvePoints(doc, right ? 1 : -1)) return false;
  NameCurve(doc, right ? L"InvCurveR" : L"InvCurveL", kEndToothCurve);
  return true;
}

bool swCOMFun0::swTransit_CurvesDrawing2(CComPtr<IModelDoc2>& doc, CComPtr<IFeature>&, bool right) {
  GearParameters& g = gearParameter;
  curveList.LinksFree();
  if (g.status == 6) return false;
  const bool tailAtTangency = g.tangentTransParam > g.transRootParam;
  if (tailAtTangency) {
    g.transStart = g.transRootParam;
    g.transEnd = g.tangentTransParam;
  } else {
    g.transStart = g.tangentTransParam;
    g.transEnd = g.transRootParam;
  }
  pointCount = static_cast<std::int32_t>(GearCurvesEquation(&curveList, swCOM_Transit));
  const long sampled = curveList.GetLinksNumber();
  cvxCheckPolygonSelfIntersect(&curveList);
  pointCount -= static_cast<std::int32_t>(sampled - curveList.GetLinksNumber());

  doc->SetAddToDB(VARIANT_TRUE);
  doc->InsertCurveFileBegin();
  // The fillet's end at the tangency joins the flank's last point.
  if (curveList.head) {
    if (tailAtTangency) {
      if (invEndPoint.y > curveList.tail->pt.y) curveList.tail->pt = invEndPoint;
    } else {
      if (curveList.head->pt.y > invEndPoint.y) curveList.head->pt = invEndPoint;
    }
    if (right) transRootPoint = g.crossTransTo > g.transRootParam ? curveList.head->pt : curveList.tail->pt;
  }
  if (!SendCurvePoints(doc, right ? 1 : -1)) return false;
  NameCurve(doc, right ? L"TransitCurveR" : L"TransitCurveL", kEndToothCurve);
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
  NameCurve(doc, kind == 1 ? L"Sin1" : L"Sin2", kEndToothCurve + 1);
  return true;
}

}  // namespace OVLib
