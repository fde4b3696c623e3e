// A second family of flank and fillet curves over the wide ranges the tip
// crossings open (one pitch angle beyond them): drawn as sampled, under
// fixed names, or, for the whole fillet, split where x reverses.
#include <cmath>
#include <vector>

#include "cad_build_internal.h"
#include "swCOMFun0.h"
#include "x_monotone_pieces.h"

namespace OVLib {

namespace {
void flankRange(GearParameters& g) {
  g.invStart = g.invTipParam - g.pitchAngle;
  g.invEnd = g.invPhiLimit;
}

// As long as the flank whenever the flank runs forwards.
void oppositeFlankRange(GearParameters& g) {
  g.invStart = g.invPhiLimit2;
  g.invEnd = g.invPhiLimit2 + std::fabs(g.invPhiLimit - g.invTipParam) + g.pitchAngle;
}

void filletFirstPartRange(GearParameters& g) {
  g.transStart = g.transTipParam1 - g.pitchAngle;
  g.transEnd = g.transRootParam;
}

void filletSecondPartRange(GearParameters& g) {
  g.transStart = g.transRootParam;
  g.transEnd = g.transTipParam2 + g.pitchAngle;
}

void wholeFilletRange(GearParameters& g) {
  g.transStart = g.transTipParam1 - g.pitchAngle;
  g.transEnd = g.transTipParam2 + g.pitchAngle;
}

void sample(swCOMFun0& o, swCOM_GearCurves_TYPE type) {
  o.pointCount = static_cast<std::int32_t>(o.GearCurvesEquation(&o.curveList, type));
}

// A fillet part with its loop cut out; every node left is drawn.
void sampleFilletPart(swCOMFun0& o) {
  sample(o, swCOM_Transit);
  o.cvxCheckPolygonSelfIntersect(&o.curveList);
  o.pointCount = static_cast<std::int32_t>(o.curveList.GetLinksNumber());
}

POINTDF inMetres(const POINTDF& p) { return {p.x / 1000, p.y / 1000, p.z / 1000}; }

// The sampled points as one named, hidden curve; with keepPoints the
// flank's tip, middle and end points are kept in metres once accepted.
bool drawNamedCurve(swCOMFun0& o, CComPtr<IModelDoc2>& doc, const wchar_t* name, bool keepPoints = false) {
  doc->SetAddToDB(VARIANT_TRUE);
  doc->InsertCurveFileBegin();
  const bool ok = SendCurve(doc, o.curveList, o.pointCount, 1);
  if (ok && keepPoints && o.curveList.head) {
    const POINTDFBLOCK* mid = o.curveList.head;
    for (std::int32_t i = 0; i < o.pointCount / 2 && mid->next; ++i) mid = mid->next;
    o.invTipPoint = inMetres(o.curveList.head->pt);
    o.invMidPoint = inMetres(mid->pt);
    o.invEndPoint = inMetres(o.curveList.tail->pt);
  }
  o.curveList.LinksFree();
  if (!ok) return false;
  NameNewCurve(o, doc, name, kCurveEndPlain);
  return true;
}
}  // namespace

bool swCOMFun0::swInvTransit_Curves() {
  flankRange(gearParameter);
  sample(*this, swCOM_Involute1);
  curveList.LinksFree();
  filletFirstPartRange(gearParameter);
  sample(*this, swCOM_Transit);
  cvxCheckPolygonSelfIntersect(&curveList);
  curveList.LinksFree();
  return true;
}

bool swCOMFun0::swInv1_CurvesDrawing(CComPtr<IModelDoc2>& doc, CComPtr<IFeature>&) {
  flankRange(gearParameter);
  sample(*this, swCOM_Involute1);
  return drawNamedCurve(*this, doc, L"Inv1");
}

bool swCOMFun0::swInv2_CurvesDrawing(CComPtr<IModelDoc2>& doc, CComPtr<IFeature>&) {
  oppositeFlankRange(gearParameter);
  sample(*this, swCOM_Involute2);
  return drawNamedCurve(*this, doc, L"Inv2", true);
}

bool swCOMFun0::swTransit_CurvesDrawing(CComPtr<IModelDoc2>& doc, CComPtr<IFeature>&) {
  curveList.LinksFree();
  filletFirstPartRange(gearParameter);
  sampleFilletPart(*this);
  if (!drawNamedCurve(*this, doc, L"Transit_Curve1")) return false;
  filletSecondPartRange(gearParameter);
  sampleFilletPart(*this);
  return drawNamedCurve(*this, doc, L"Transit_Curve2");
}

bool swCOMFun0::swTransit_CurvesDrawing0(CComPtr<IModelDoc2>& doc, CComPtr<IFeature>&) {
  wholeFilletRange(gearParameter);
  sample(*this, swCOM_Transit);
  std::vector<POINTDF> points;
  for (const POINTDFBLOCK* node = curveList.head; node; node = node->next) points.push_back(node->pt);
  curveList.LinksFree();

  // One unnamed, visible curve per piece; a refused piece ends the member.
  for (const PointRange& piece : XMonotonePieces(points)) {
    ClearSelection(doc);
    doc->InsertCurveFileBegin();
    for (std::size_t i = piece.first; i <= piece.last; ++i) {
      VARIANT_BOOL added = VARIANT_FALSE;
      doc->InsertCurveFilePoint(points[i].x / 1000, points[i].y / 1000, points[i].z / 1000, &added);
    }
    VARIANT_BOOL ok = VARIANT_FALSE;
    doc->InsertCurveFileEnd(&ok);
    if (ok == VARIANT_FALSE) return false;
  }
  return true;
}

// The side is chosen by the fillet's own side selection in the march.
bool swCOMFun0::swTransit_CurvesDrawingTF(CComPtr<IModelDoc2>& doc, CComPtr<IFeature>& feature, bool) {
  return swTransit_CurvesDrawing0(doc, feature);
}

}  // namespace OVLib
