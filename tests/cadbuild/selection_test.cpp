/*
 * Checks how the object under test puts sketch points, sketch segments, edges and named entities
 * into the selection of a part. A test builds its geometry in a new part, clears the selection so
 * that nothing is left over from building, calls the method and counts what is selected, by mark
 * where that matters. The edge tests work on a small extruded block.
 */
#include "cad_build_session.h"
#include "win32/variant.h"

namespace cadbuild_test {
namespace {

class Selection : public CadBuildSession {
 protected:
  void SetUp() override {
    CadBuildSession::SetUp();
    ASSERT_TRUE(object->swCreatePartFile(doc, ext, view, feature));
  }
  void TearDown() override {
    feature.Release();
    view.Release();
    ext.Release();
    doc.Release();
    CadBuildSession::TearDown();
  }
  // A mark of -1 counts the selected objects whatever their mark.
  LONG selected(LONG mark = -1) {
    CComPtr<ISelectionMgr> manager;
    doc->get_SelectionManager(&manager);
    LONG n = 0;
    manager->GetSelectedObjectCount2(mark, &n);
    return n;
  }
  // Leaves a sketch open on the front plane, which is selected by its Chinese name, and returns
  // the manager to draw with. The plane has to be selected before InsertSketch, and the selection
  // is emptied afterwards.
  CComPtr<ISketchManager> openSketch() {
    CComPtr<ISketchManager> sm;
    doc->get_SketchManager(&sm);
    VARIANT_BOOL ok = VARIANT_FALSE;
    ext->SelectByID2(CComBSTR(L"前视基准面"), CComBSTR(L"PLANE"), 0, 0, 0, VARIANT_FALSE, 0, nullptr, 0, &ok);
    sm->InsertSketch(VARIANT_TRUE);
    doc->ClearSelection2(VARIANT_TRUE);
    return sm;
  }
  // A 20 x 10 mm block, 5 mm thick, and the first edge of its body.
  CComPtr<IEdge> extrudedBlockEdge() {
    CComPtr<ISketchManager> sm = openSketch();
    double c[4][2] = {{0, 0}, {0.02, 0}, {0.02, 0.01}, {0, 0.01}};
    // The remainder closes the outline: for i = 3 the line runs from corner 3 back to corner 0.
    for (int i = 0; i < 4; ++i) {
      CComPtr<ISketchSegment> line;
      sm->CreateLine(c[i][0], c[i][1], 0, c[(i + 1) % 4][0], c[(i + 1) % 4][1], 0, &line);
    }
    // InsertSketch works as a switch: with a sketch open, this call closes it.
    sm->InsertSketch(VARIANT_TRUE);
    // Gives the sketch the name by which it is selected for the extrusion below.
    object->Fun_FeatureList(doc, L"Block", nullptr);
    doc->ClearSelection2(VARIANT_TRUE);
    VARIANT_BOOL ok = VARIANT_FALSE;
    ext->SelectByID2(CComBSTR(L"Block"), CComBSTR(L"SKETCH"), 0, 0, 0, VARIANT_FALSE, 0, nullptr, 0, &ok);
    CComPtr<IFeatureManager> fm;
    doc->get_FeatureManager(&fm);
    CComPtr<IFeature> solid;
    VARIANT_BOOL T = VARIANT_TRUE, F = VARIANT_FALSE;
    fm->FeatureExtrusion(T, F, F, swEndCondMidPlane, 0, 0.005, 0.005, F, F, F, F, 0, 0, F, F, F, F, T, T, T, &solid);
    EXPECT_TRUE(solid);
    doc->ClearSelection2(VARIANT_TRUE);
    CComQIPtr<IPartDoc> part(doc.p);
    VARIANT bodies;
    VariantInit(&bodies);
    part->GetBodies2(swSolidBody, VARIANT_TRUE, &bodies);
    LONG i = 0;
    CComPtr<IUnknown> first;
    // SafeArrayGetElement adds a reference to the interface it returns, so the body stays valid
    // after VariantClear destroys the array. The same holds for the edge below.
    SafeArrayGetElement(bodies.parray, &i, &first.p);
    VariantClear(&bodies);
    CComQIPtr<IBody2> body(first.p);
    VARIANT edges;
    VariantInit(&edges);
    body->GetEdges(&edges);
    LONG last = 0;
    // The upper bound is itself a valid index, so the edge returned is the last element of the
    // array: index 11 for the 12 edges of a block counted from 0.
    SafeArrayGetUBound(edges.parray, 1, &last);
    CComPtr<IUnknown> e;
    SafeArrayGetElement(edges.parray, &last, &e.p);
    VariantClear(&edges);
    return CComQIPtr<IEdge>(e.p);
  }
  CComPtr<IModelDoc2> doc;
  CComPtr<IModelDocExtension> ext;
  CComPtr<IModelView> view;
  CComPtr<IFeature> feature;
};

TEST_F(Selection, ASketchPointIsSelectedWithItsMark) {
  CComPtr<ISketchManager> sm = openSketch();
  CComPtr<ISketchPoint> point;
  sm->CreatePoint(0.001, 0.002, 0, &point);
  doc->ClearSelection2(VARIANT_TRUE);
  object->SeletSketchPoint(doc, point, 2, VARIANT_FALSE);
  EXPECT_EQ(selected(2), 1);
  // The same count without a mark shows that nothing else was selected along with the point.
  EXPECT_EQ(selected(), 1);
}

TEST_F(Selection, ANullSegmentSelectsNothingAndKeepsNoReference) {
  CComPtr<ISketchManager> sm = openSketch();
  long live = cad::LiveObjectCount();
  // With nothing to select, the call must also leave the reference count of the document as it
  // was.
  ULONG docReferences = references(doc);
  object->SeletSketchSegment(doc, nullptr, 0, VARIANT_TRUE);
  EXPECT_EQ(selected(), 0);
  EXPECT_EQ(cad::LiveObjectCount(), live);
  EXPECT_EQ(references(doc), docReferences);
}

TEST_F(Selection, SegmentsAreAppendedWithTheirMark) {
  CComPtr<ISketchManager> sm = openSketch();
  CComPtr<ISketchSegment> a, b;
  sm->CreateLine(0, 0, 0, 0.01, 0, 0, &a);
  sm->CreateLine(0, 0.01, 0, 0.01, 0.01, 0, &b);
  doc->ClearSelection2(VARIANT_TRUE);
  object->SeletSketchSegment(doc, a, 0, VARIANT_TRUE);
  // VARIANT_TRUE appends, so the first segment stays selected: two in all, one of them with mark
  // 1.
  object->SeletSketchSegment(doc, b, 1, VARIANT_TRUE);
  EXPECT_EQ(selected(), 2);
  EXPECT_EQ(selected(1), 1);
}

TEST_F(Selection, TheEdgeAlongTheInvoluteEndsIsFoundAndSelected) {
  CComPtr<IEdge> edge = extrudedBlockEdge();
  ASSERT_TRUE(edge);
  CComPtr<IVertex> start, end;
  edge->GetStartVertex(&start);
  edge->GetEndVertex(&end);
  double z = 0;
  // The start vertex goes with invEndPoint and the end vertex with invTipPoint. The coordinates
  // are stored in metres as the vertex gives them, and z is read but not kept.
  start->GetPoint(&object->invEndPoint.x, &object->invEndPoint.y, &z);
  end->GetPoint(&object->invTipPoint.x, &object->invTipPoint.y, &z);
  start.Release();
  end.Release();
  EXPECT_TRUE(object->SelectPoint(edge));
  long live = cad::LiveObjectCount();
  EXPECT_TRUE(object->SelectBody(doc, nullptr));
  // SelectBody is given no edge, so it has to find the matching one among the edges of the body by
  // itself.
  EXPECT_EQ(selected(), 1);
  EXPECT_EQ(cad::LiveObjectCount(), live);

  // 2e-6 m off in x at the start vertex is no longer the same edge.
  object->invEndPoint.x += 2e-6;
  EXPECT_FALSE(object->SelectPoint(edge));
  // Drops the edge selected by the successful call, so that the zero below speaks for the failed
  // one.
  doc->ClearSelection2(VARIANT_TRUE);
  EXPECT_FALSE(object->SelectBody(doc, nullptr));
  EXPECT_EQ(selected(), 0);
}

TEST_F(Selection, AnEntityIsSelectedByItsName) {
  CComPtr<IEdge> edge = extrudedBlockEdge();
  CComBSTR name;
  edge->GetName(&name);
  object->SeletEntity(doc, name.str(), swSelEDGES, 3, VARIANT_FALSE);
  EXPECT_EQ(selected(3), 1);
  doc->ClearSelection2(VARIANT_TRUE);
  // An unknown name must leave the selection empty.
  object->SeletEntity(doc, L"NoSuchEdge", swSelEDGES, 0, VARIANT_FALSE);
  EXPECT_EQ(selected(), 0);
}

}  // namespace
}  // namespace cadbuild_test
