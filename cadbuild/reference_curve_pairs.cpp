// Curves drawn in pairs from one sampling: the flank and the fillet of both
// sides of the tooth, and the two halves of the path of the cutter's
// tip-land point.
#include "cad_build_internal.h"
#include "swCOMFun0.h"

namespace OVLib {

bool swCOMFun0::swInv_CurvesDrawing3(CComPtr<IModelDoc2>& doc, CComPtr<IFeature>&) {
  SampleToothFlank(*this);
  doc->SetAddToDB(VARIANT_TRUE);
  doc->InsertCurveFileBegin();
  if (!SendCurve(doc, curveList, pointCount, 1)) {
    curveList.LinksFree();
    return false;
  }
  KeepFlankPoints(*this);
  NameCurve(doc, L"InvCurveR", kCurveEndPlain);

  // The same points mirrored give the left flank.
  doc->InsertCurveFileBegin();
  if (!SendCurvePoints(doc, -1)) return false;
  NameCurve(doc, L"InvCurveL", kCurveEndPlain);
  return true;
}

bool swCOMFun0::swTransit_CurvesDrawing3(CComPtr<IModelDoc2>& doc, CComPtr<IFeature>&) {
  curveList.LinksFree();
  if (gearParameter.status == swCOM_CHECK_NO_TANGENCY) return false;
  SampleJoinedFillet(*this);
  doc->SetAddToDB(VARIANT_TRUE);
  doc->InsertCurveFileBegin();
  pointCount = static_cast<std::int32_t>(curveList.GetLinksNumber());
  if (!SendCurve(doc, curveList, pointCount, 1)) {
    curveList.LinksFree();
    return false;
  }
  if (curveList.head) transRootPoint = FilletRootEnd(*this);
  NameCurve(doc, L"TransitCurveR", kCurveEndPlain);

  doc->InsertCurveFileBegin();
  pointCount = static_cast<std::int32_t>(curveList.GetLinksNumber());
  if (!SendCurvePoints(doc, -1)) return false;
  NameCurve(doc, L"TransitCurveL", kCurveEndPlain);
  return true;
}

bool swCOMFun0::swLinePoint_CurvesDrawing2(CComPtr<IModelDoc2>& doc, CComPtr<IFeature>&) {
  GearParameters& g = gearParameter;
  // The two halves meet in the middle of the tooth space.
  const double start = g.transTipParam1 <= g.invTipParam ? g.transTipParam1 : g.invTipParam;
  const double middle = g.pai / g.z;
  const struct {
    double start;
    double end;
    const wchar_t* name;
  } halves[] = {{start, middle, L"LinePointCurve1"}, {middle, 2 * g.pai / g.z - start, L"LinePointCurve2"}};

  for (const auto& half : halves) {
    g.transStart = half.start;
    g.transEnd = half.end;
    pointCount = static_cast<std::int32_t>(GearCurvesEquation(&curveList, swCOM_LinePoint));
    doc->SetAddToDB(VARIANT_TRUE);
    doc->InsertCurveFileBegin();
    if (!SendCurvePoints(doc, 1)) return false;
    NameCurve(doc, half.name, kCurveEndPlain);
  }
  return true;
}

}  // namespace OVLib
