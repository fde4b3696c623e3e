/*
 * Exercises sketches from drawing to the stored result: converting curves, mirroring, constraints,
 * selection after creation, and deletion. A test usually opens a sketch with openSketch, adds
 * entities through the sketch manager, closes it with closeAndName, and reads the outcome from the
 * JSON that describe returns. Mirroring, constraining, converting and deleting take their operands
 * from the document's current selection, so the clear and select calls between the steps are part
 * of the input. A newly created entity becomes the selection, which some tests use and others must
 * clear away first.
 */
#include <cmath>

#include "cad_session.h"

namespace {
using Sketching = CadSession;

// Lists the segments of the sketch being edited, so it must run before the sketch is closed;
// without an active sketch the result is empty. The enumerator is read one item at a time until it
// returns something other than S_OK or fetches none.
std::vector<CComPtr<ISketchSegment>> segmentsOf(ISketchManager* sm) {
  std::vector<CComPtr<ISketchSegment>> out;
  CComPtr<ISketch> sketch;
  sm->get_ActiveSketch(&sketch);
  if (!sketch) return out;
  CComPtr<IEnumSketchSegments> it;
  sketch->EnumSketchSegments(&it);
  for (;;) {
    CComPtr<ISketchSegment> s;
    ULONG fetched = 0;
    if (it->Next(1, &s, &fetched) != S_OK || fetched != 1) break;
    out.push_back(s);
  }
  return out;
}

// A tooth-like outline: right flank and fillet as curves, converted,
// mirrored about the y axis and closed by a tip arc and a root line.
void toothSketch(IModelDoc2* doc) {
  // This curve ends at (0.0030, 0.0160), exactly where the next one starts. The outline depends on
  // such shared end points to close.
  CadSession::curve(doc, {{{0.0020, 0.0200, 0}, {0.0024, 0.0180, 0}, {0.0030, 0.0160, 0}}}, L"InvCurveR");
  CadSession::curve(doc, {{{0.0030, 0.0160, 0}, {0.0034, 0.0150, 0}, {0.0040, 0.0145, 0}}}, L"TransitCurveR");
  CComPtr<ISketchManager> sm = CadSession::openSketch(doc);
  VARIANT_BOOL ok = VARIANT_FALSE;
  selectById(doc, L"InvCurveR", swSelREFCURVES, true);
  sm->SketchUseEdge2(VARIANT_FALSE, &ok);
  EXPECT_EQ(ok, VARIANT_TRUE);
  // Drops whatever the first conversion left selected, so that the second one works on
  // TransitCurveR alone.
  doc->ClearSelection2(VARIANT_TRUE);
  selectById(doc, L"TransitCurveR", swSelREFCURVES, true);
  sm->SketchUseEdge2(VARIANT_FALSE, &ok);
  doc->ClearSelection2(VARIANT_TRUE);
  CComPtr<ISketchSegment> centre;
  sm->CreateCenterLine(0, 0.0145, 0, 0, 0.0200, 0, &centre);
  // The new centre line is already selected, so the selection is emptied and rebuilt with the
  // mirror line first and the splines appended.
  doc->ClearSelection2(VARIANT_TRUE);
  centre->Select(VARIANT_TRUE, nullptr);
  for (auto& s : segmentsOf(sm)) {
    LONG type = -1;
    s->GetType(&type);
    // The centre line is in the list as well; the type test keeps it from being selected again as
    // something to mirror.
    if (type == swSketchSPLINE) s->Select4(VARIANT_TRUE, nullptr, nullptr);
  }
  EXPECT_EQ(doc->SketchMirror(), S_OK);
  doc->ClearSelection2(VARIANT_TRUE);
  CComPtr<ISketchSegment> arc, root;
  // The start lies about 0.0201 from the centre and the end about 0.0211, so no circle about the
  // origin holds both. The refused call leaves arc null, ready for the next attempt.
  sm->CreateArc(0, 0, 0, 0.0020, 0.0200, 0, -0.0020, 0.0210, 0, 1, &arc);
  EXPECT_FALSE(arc) << "the end is not on the circle of the start";
  double r = std::hypot(0.002, 0.02);
  // Here r * r is 4.04e-4; less 4e-6 this leaves 4e-4, so y is 0.02 up to rounding. The arc thus
  // ends at the mirror image of its start, where the mirrored flank begins.
  sm->CreateArc(0, 0, 0, 0.0020, 0.0200, 0, -0.0020, std::sqrt(r * r - 0.002 * 0.002), 0, 1, &arc);
  EXPECT_TRUE(arc);
  sm->CreateLine(0.0040, 0.0145, 0, -0.0040, 0.0145, 0, &root);
  CadSession::closeAndName(doc, sm, L"GearCurvesSketch");
}

TEST_F(Sketching, ReferenceCurvesConvertIntoSplinesAndMirror) {
  CComPtr<IModelDoc2> doc = newDocument();
  toothSketch(doc);
  nlohmann::json j = describe(doc);
  const nlohmann::json* sketch = featureNamed(j, "GearCurvesSketch");
  ASSERT_NE(sketch, nullptr);
  const auto& segs = (*sketch)["sketch"]["segments"];
  ASSERT_EQ(segs.size(), 7u);  // 2 converted, centre line, 2 mirrored, arc, root line
  EXPECT_EQ(segs[0]["type"], "spline");
  EXPECT_EQ(segs[0]["points"].size(), 3u);
  EXPECT_EQ(segs[2]["type"], "line");
  EXPECT_TRUE(segs[2]["construction"].get<bool>());
  EXPECT_EQ(segs[3]["type"], "spline");
  // The second point of InvCurveR, (0.0024, 0.0180), changes the sign of x and keeps both its y
  // and its place in the list.
  EXPECT_DOUBLE_EQ(segs[3]["points"][1][0].get<double>(), -0.0024);
  EXPECT_DOUBLE_EQ(segs[3]["points"][1][1].get<double>(), 0.0180);
  // The closed outline extrudes; its area is positive.
  CComPtr<IFeature> f = extrudeMid(doc, L"GearCurvesSketch", 0.02);
  ASSERT_TRUE(f);
  // Reassigning j invalidates sketch and segs, which refer into the old value, so the extrusion is
  // looked up afresh. It was not renamed and still bears the name it got on creation.
  j = describe(doc);
  const nlohmann::json* ext = featureNamed(j, "凸台-拉伸1");
  ASSERT_NE(ext, nullptr);
  EXPECT_GT((*ext)["area"].get<double>(), 0.0);
}

TEST_F(Sketching, FirstSegmentOfTheActiveSketchIsTheConvertedFlank) {
  CComPtr<IModelDoc2> doc = newDocument();
  curve(doc, {{{0.001, 0.01, 0}, {0.002, 0.012, 0}}}, L"InvCurveR");
  CComPtr<ISketchManager> sm = openSketch(doc);
  selectById(doc, L"InvCurveR", swSelREFCURVES, true);
  sm->SketchUseEdge2(VARIANT_FALSE, nullptr);
  auto segs = segmentsOf(sm);
  ASSERT_EQ(segs.size(), 1u);
  LONG type = -1;
  segs[0]->GetType(&type);
  EXPECT_EQ(type, swSketchSPLINE);
  CComBSTR name;
  segs[0]->GetName(&name);
  EXPECT_EQ(name.str(), L"Spline1");
  // The second InsertSketch closes the sketch, after which the manager must report no active one.
  sm->InsertSketch(VARIANT_TRUE);
  CComPtr<ISketch> closed;
  sm->get_ActiveSketch(&closed);
  EXPECT_FALSE(closed);
}

TEST_F(Sketching, PointCoincidentWithCircleAndFlankMovesToTheirNearestCrossing) {
  CComPtr<IModelDoc2> doc = newDocument();
  CComPtr<ISketchManager> sm = openSketch(doc);
  CComPtr<ISketchSegment> flank;
  // The flank is the vertical line x = 0.001 in a sketch of its own, so the later constraint
  // reaches across to an entity of a closed sketch.
  sm->CreateLine(0.001, 0, 0, 0.001, 0.05, 0, &flank);
  closeAndName(doc, sm, L"Flank");
  sm = openSketch(doc);
  CComPtr<ISketchSegment> circle;
  sm->CreateCircleByRadius(0, 0, 0, 0.01, &circle);
  circle->put_Style(swLineCENTER);
  circle->Select(VARIANT_FALSE, nullptr);
  doc->SketchAddConstraints(CComBSTR(sgFIXED));
  CComPtr<ISketchPoint> p;
  // The point starts about 0.00912 from the origin, off both the circle and the line, so each
  // constraint has to move it.
  sm->CreatePoint(0.0015, 0.0090, 0, &p);
  // Selecting without append replaces the new point by the circle; the point is then appended,
  // giving the pair that the constraint needs.
  circle->Select(VARIANT_FALSE, nullptr);
  p->Select4(VARIANT_TRUE, nullptr, nullptr);
  doc->SketchAddConstraints(CComBSTR(sgCOINCIDENT));
  double x, y, z;
  p->GetCoords(&x, &y, &z);
  EXPECT_NEAR(std::hypot(x, y), 0.01, 1e-12);
  doc->ClearSelection2(VARIANT_TRUE);
  flank->Select(VARIANT_TRUE, nullptr);
  p->Select(VARIANT_TRUE, nullptr);
  // The circle's constraint must still hold while the point moves to the line: x becomes 0.001 and
  // y the root of 1e-4 - 1e-6, about 0.00995.
  doc->SketchAddConstraints(CComBSTR(sgCOINCIDENT));
  p->GetCoords(&x, &y, &z);
  EXPECT_NEAR(x, 0.001, 1e-12);
  EXPECT_NEAR(y, std::sqrt(0.01 * 0.01 - 0.001 * 0.001), 1e-12);
  CComBSTR name;
  p->GetName(&name);
  EXPECT_EQ(name.str(), L"Point3");  // after the sketch origin and the circle's centre
  closeAndName(doc, sm, L"PitchDiameter");
  nlohmann::json j = describe(doc);
  const auto& seg = (*featureNamed(j, "PitchDiameter"))["sketch"]["segments"][0];
  EXPECT_EQ(seg["name"], "Arc1");
  EXPECT_EQ(seg["style"], swLineCENTER);
  EXPECT_TRUE(seg["fixed"].get<bool>());
}

TEST_F(Sketching, ANewEntityIsTheSelection) {
  CComPtr<IModelDoc2> doc = newDocument();
  CComPtr<ISketchManager> sm = openSketch(doc);
  CComPtr<ISketchSegment> tip, root;
  sm->CreateCircleByRadius(0, 0, 0, 0.022, &tip);
  // Nothing is selected explicitly: the constraint lands on tip because it was just created. The
  // second circle gets no constraint, so its fixed flag must stay false.
  doc->SketchAddConstraints(CComBSTR(sgFIXED));
  doc->ClearSelection2(VARIANT_TRUE);
  sm->CreateCircleByRadius(0, 0, 0, 0.018, &root);
  closeAndName(doc, sm, L"DaDfSketch");
  nlohmann::json j = describe(doc);
  const auto& segs = (*featureNamed(j, "DaDfSketch"))["sketch"]["segments"];
  EXPECT_TRUE(segs[0]["fixed"].get<bool>());
  EXPECT_FALSE(segs[1]["fixed"].get<bool>());
}

TEST_F(Sketching, CurvesNeedTwoDistinctPoints) {
  CComPtr<IModelDoc2> doc = newDocument();
  VARIANT_BOOL ok = VARIANT_TRUE;
  doc->InsertCurveFilePoint(0, 0, 0, &ok);
  EXPECT_EQ(ok, VARIANT_FALSE) << "no curve begun";
  // The refused inputs are no point, one point, and the same point twice. They run in turn on one
  // document, so a refused curve must not spoil the next one.
  const std::vector<std::vector<std::array<double, 3>>> refused{{}, {{0.01, 0, 0}}, {{0.01, 0, 0}, {0.01, 0, 0}}};
  for (const auto& pts : refused) {
    doc->InsertCurveFileBegin();
    for (auto p : pts) doc->InsertCurveFilePoint(p[0], p[1], p[2], nullptr);
    doc->InsertCurveFileEnd(&ok);
    EXPECT_EQ(ok, VARIANT_FALSE);
  }
  LONG count = 0;
  doc->GetFeatureCount(&count);
  // The four features are the template's three planes and its origin; the refused curves added
  // nothing.
  EXPECT_EQ(count, 4);
}

TEST_F(Sketching, DeletingSelectedMarkersLeavesTheOutline) {
  CComPtr<IModelDoc2> doc = newDocument();
  CComPtr<ISketchManager> sm = openSketch(doc);
  CComPtr<ISketchPoint> a, b;
  sm->CreatePoint(-0.007, 0.025, 0, &a);
  sm->CreatePoint(0.007, 0.017, 0, &b);
  CComPtr<ISketchSegment> line;
  sm->CreateLine(0, 0, 0, 0.01, 0.01, 0, &line);
  doc->ClearSelection2(VARIANT_TRUE);  // the line, just made, was the selection
  CComPtr<ISelectionMgr> sel;
  doc->get_SelectionManager(&sel);
  CComPtr<ISelectData> data;
  sel->CreateSelectData(&data);
  data->put_Mark(0);
  // Appends to the selection just emptied, so point a is the one item that DeleteSelection can
  // remove.
  a->Select4(VARIANT_TRUE, data, nullptr);
  VARIANT_BOOL ok = VARIANT_FALSE;
  doc->DeleteSelection(&ok);
  EXPECT_EQ(ok, VARIANT_TRUE);
  double x, y, z;
  // The client still holds a reference to the deleted point, and the call through it must fail
  // with E_FAIL instead of returning old coordinates.
  EXPECT_EQ(a->GetCoords(&x, &y, &z), E_FAIL);
  EXPECT_EQ(b->GetCoords(&x, &y, &z), S_OK);
  closeAndName(doc, sm, L"TrajectorySketch");
  nlohmann::json j = describe(doc);
  EXPECT_EQ((*featureNamed(j, "TrajectorySketch"))["sketch"]["segments"].size(), 1u);
}
}  // namespace
