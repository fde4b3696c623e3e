// Selecting sketch items and entities with a mark, and finding the solid's
// edge that runs along the drawn involute.
#include <cmath>

#include "cad/sldworks.h"
#include "swCOMFun0.h"
#include "win32/variant.h"

namespace OVLib {

namespace {
// Selects sketch points, sketch segments and named entities under a mark, and searches the solid
// for the edge that belongs to the drawn involute. The mark travels in a select data object made
// here; without a selection manager that object stays null. The edge search goes down from
// SelectBody through each solid body to SelectEdge, and SelectPoint decides by comparing an edge's
// ends with invEndPoint and invTipPoint, so the flank must have been drawn and its points kept
// beforehand.
CComPtr<ISelectData> markedSelectData(IModelDoc2* doc, std::int32_t mark) {
  CComPtr<ISelectionMgr> manager;
  CComPtr<ISelectData> data;
  doc->get_SelectionManager(&manager);
  if (manager) manager->CreateSelectData(&data);
  if (data) data->put_Mark(mark);
  return data;
}

// Calls visit with each interface element of an array variant, in order,
// until it returns true; the variant is cleared afterwards.
template <class T, class Visit>
bool anyElement(VARIANT& array, Visit visit) {
  bool found = false;
  if ((array.vt & VT_ARRAY) && array.parray) {
    // These starting values make the loop run zero times if the bounds cannot be read.
    LONG lower = 0, upper = -1;
    SafeArrayGetLBound(array.parray, 1, &lower);
    SafeArrayGetUBound(array.parray, 1, &upper);
    for (LONG i = lower; i <= upper && !found; ++i) {
      CComPtr<IUnknown> element;
      if (FAILED(SafeArrayGetElement(array.parray, &i, &element.p)) || !element) continue;
      CComQIPtr<T> item(element.p);
      if (item) found = visit(item);
    }
  }
  // Clearing destroys the array together with the references it holds; items handed to visit hold
  // their own.
  VariantClear(&array);
  return found;
}

// In metres, the unit in which vertices report their place, so 0.001 mm.
constexpr double kVertexTolerance = 1e-6;
}  // namespace

void swCOMFun0::SeletSketchPoint(CComPtr<IModelDoc2> doc, CComPtr<ISketchPoint> point, std::int32_t mark,
                                 VARIANT_BOOL append) {
  if (!doc) return;
  CComPtr<ISelectData> data = markedSelectData(doc, mark);
  VARIANT_BOOL ok = VARIANT_FALSE;
  if (point) point->Select4(append, data, &ok);
}

void swCOMFun0::SeletSketchSegment(CComPtr<IModelDoc2> doc, CComPtr<ISketchSegment> segment, std::int32_t mark,
                                   VARIANT_BOOL append) {
  if (!doc) return;
  CComPtr<ISelectData> data = markedSelectData(doc, mark);
  VARIANT_BOOL ok = VARIANT_FALSE;
  if (segment) segment->Select4(append, data, &ok);
}

void swCOMFun0::SeletEntity(CComPtr<IModelDoc2> doc, const std::wstring& name, std::int32_t type, std::int32_t mark,
                            VARIANT_BOOL append) {
  if (!doc) return;
  CComPtr<ISelectData> data = markedSelectData(doc, mark);
  CComQIPtr<IPartDoc> part(doc.p);
  if (!part) return;
  CComBSTR entityName(name);
  CComPtr<IEntity> entity;
  part->GetEntityByName(entityName, type, &entity);
  VARIANT_BOOL ok = VARIANT_FALSE;
  if (entity) entity->Select4(append, data, &ok);
}

// Goes through the visible solid bodies and stops at the first in which SelectEdge succeeds.
bool swCOMFun0::SelectBody(CComPtr<IModelDoc2> doc, CComPtr<IEdge> edge) {
  if (!doc) return false;
  CComQIPtr<IPartDoc> part(doc.p);
  if (!part) return false;
  VARIANT bodies;
  VariantInit(&bodies);
  part->GetBodies2(swSolidBody, VARIANT_TRUE, &bodies);
  return anyElement<IBody2>(bodies, [&](CComPtr<IBody2>& body) { return SelectEdge(body, edge); });
}

bool swCOMFun0::SelectEdge(CComPtr<IBody2> body, CComPtr<IEdge> edge) {
  if (!body) return false;
  VARIANT edges;
  VariantInit(&edges);
  body->GetEdges(&edges);
  bool selected = false;
  // The first matching edge ends the search in this body even if its selection is refused; the
  // refusal is passed on in selected, and SelectBody then tries the next body.
  anyElement<IEdge>(edges, [&](CComPtr<IEdge>& candidate) {
    if (!SelectPoint(candidate)) return false;
    edge = candidate;
    VARIANT_BOOL ok = VARIANT_FALSE;
    edge->Select4(VARIANT_TRUE, nullptr, &ok);
    selected = ok != VARIANT_FALSE;
    return true;
  });
  return selected;
}

// The edge has to start at the flank's end point and finish at its tip point; one running the
// other way does not match. A closed edge, such as a full circle, has no vertices and is passed
// over. The z values are not compared, and the kept points must be in metres, as
// swInv2_CurvesDrawing stores them.
bool swCOMFun0::SelectPoint(CComPtr<IEdge> edge) {
  if (!edge) return false;
  CComPtr<IVertex> start, end;
  edge->GetStartVertex(&start);
  edge->GetEndVertex(&end);
  if (!start || !end) return false;
  double s[3] = {}, e[3] = {};
  start->GetPoint(&s[0], &s[1], &s[2]);
  end->GetPoint(&e[0], &e[1], &e[2]);
  return std::fabs(s[0] - invEndPoint.x) < kVertexTolerance && std::fabs(s[1] - invEndPoint.y) < kVertexTolerance &&
         std::fabs(e[0] - invTipPoint.x) < kVertexTolerance && std::fabs(e[1] - invTipPoint.y) < kVertexTolerance;
}

}  // namespace OVLib
