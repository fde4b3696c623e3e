// Components of an assembly; bodies, edges and vertices of a part.
#include "com_base.h"

namespace cad {
namespace {

// Puts reference-counted objects in front of an assembly's components and a part's bodies, edges
// and end vertices. Components and bodies hold only a key, a name or an id, and look the rest up
// in the document when asked, so one that has gone answers E_FAIL there. Edges and vertices
// instead carry copies taken when they were made and keep answering from those. Bodies hand out
// edges, and edges hand out vertices.
class ComponentObject : public detail::ComObject<IComponent2> {
 public:
  ComponentObject(AppPtr app, DocPtr doc, std::wstring name)
      : ComObject("Component", std::move(app)), doc_(std::move(doc)), name_(std::move(name)) {}
  HRESULT get_Name2(BSTR* name) override {
    CAD_OUT(name);
    CAD_ENTER();
    return outText(name_, name);
  }
  HRESULT IsFixed(VARIANT_BOOL* fixed) override {
    CAD_OUT(fixed);
    CAD_ENTER();
    Component* c = doc_->componentByName(name_);
    if (!c) return E_FAIL;
    *fixed = vb(c->fixed);
    return S_OK;
  }
  HRESULT GetTransform(double* v) override {
    if (!v) return E_POINTER;
    CAD_ENTER();
    Component* c = doc_->componentByName(name_);
    if (!c) return E_FAIL;
    // The caller supplies room for twelve doubles: entries 0 to 8 take R in its stored order, 9 to
    // 11 the x, y and z of t.
    for (int i = 0; i < 9; ++i) v[i] = c->R[i];
    v[9] = c->t.x;
    v[10] = c->t.y;
    v[11] = c->t.z;
    return S_OK;
  }

 private:
  DocPtr doc_;
  std::wstring name_;
};

class VertexObject : public detail::ComObject<IVertex> {
 public:
  VertexObject(AppPtr app, Vec3 p) : ComObject("Vertex", std::move(app)), p_(p) {}
  HRESULT GetPoint(double* x, double* y, double* z) override {
    if (!x || !y || !z) return E_POINTER;
    CAD_ENTER();
    *x = p_.x;
    *y = p_.y;
    *z = p_.z;
    return S_OK;
  }

 private:
  Vec3 p_;
};

class EdgeObject : public detail::ComObject<IEdge> {
 public:
  EdgeObject(AppPtr app, DocPtr doc, BodyEdge e) : ComObject("Edge", std::move(app)), doc_(std::move(doc)), e_(std::move(e)) {}
  HRESULT Select4(VARIANT_BOOL append, ISelectData* data, VARIANT_BOOL* ok) override {
    CAD_ENTER();
    SelItem item;
    item.kind = SelItem::EdgeItem;
    // The selection records the edge by name and end points, so it does not depend on this object
    // staying alive.
    item.entityName = e_.name;
    item.edgeStart = e_.start;
    item.edgeEnd = e_.end;
    item.mark = markOf(data);
    doc_->addSelection(item, append != VARIANT_FALSE);
    if (ok) *ok = VARIANT_TRUE;
    return S_OK;
  }
  HRESULT GetStartVertex(IVertex** v) override {
    CAD_OUT(v);
    CAD_ENTER();
    *v = new VertexObject(app_, e_.start);
    return S_OK;
  }
  HRESULT GetEndVertex(IVertex** v) override {
    CAD_OUT(v);
    CAD_ENTER();
    *v = new VertexObject(app_, e_.end);
    return S_OK;
  }
  HRESULT GetName(BSTR* name) override {
    CAD_OUT(name);
    CAD_ENTER();
    return outText(e_.name, name);
  }

 protected:
  void* find(REFIID iid) override {
    // IEntity is a base of IEdge and not one of the template's listed interfaces, so the inherited
    // lookup would not find it.
    if (iid == IEntity::kInterfaceId) return static_cast<IEntity*>(static_cast<IEdge*>(this));
    return ComObject::find(iid);
  }

 private:
  DocPtr doc_;
  BodyEdge e_;
};

class BodyObject : public detail::ComObject<IBody2> {
 public:
  BodyObject(AppPtr app, DocPtr doc, int id) : ComObject("Body", std::move(app)), doc_(std::move(doc)), id_(id) {}
  HRESULT GetEdges(VARIANT* edges) override {
    CAD_OUT(edges);
    CAD_ENTER();
    VariantInit(edges);
    const Body* b = nullptr;
    // b points into this local vector, which therefore has to outlive the loop that builds the
    // edge objects.
    std::vector<Body> all = doc_->bodies();
    for (const Body& x : all)
      if (x.id == id_) b = &x;
    if (!b) return E_FAIL;
    SAFEARRAY* a = SafeArrayCreateVector(VT_UNKNOWN, 0, static_cast<ULONG>(b->edges.size()));
    if (!a) return E_OUTOFMEMORY;
    for (LONG i = 0; i < static_cast<LONG>(b->edges.size()); ++i) {
      IEdge* e = newEdge(app_, doc_, b->edges[i]);
      // SafeArrayPutElement takes its own reference on the element, so releasing ours leaves the
      // array as the owner.
      SafeArrayPutElement(a, &i, e);
      e->Release();
    }
    // The type is set last, so a failure above leaves the caller a VT_EMPTY variant; a body
    // without edges gives an array of length zero.
    edges->vt = VT_ARRAY | VT_UNKNOWN;
    edges->parray = a;
    return S_OK;
  }
  HRESULT GetVolume(double* volume) override {
    CAD_OUT(volume);
    CAD_ENTER();
    for (const Body& b : doc_->bodies())
      if (b.id == id_) {
        *volume = b.volume;
        return S_OK;
      }
    return E_FAIL;
  }
  HRESULT GetName(BSTR* name) override {
    CAD_OUT(name);
    CAD_ENTER();
    return outText(L"实体" + std::to_wstring(id_), name);
  }

 private:
  DocPtr doc_;
  int id_;
};
}  // namespace

IComponent2* newComponent(AppPtr app, DocPtr doc, const std::wstring& name) {
  return new ComponentObject(std::move(app), std::move(doc), name);
}
IBody2* newBody(AppPtr app, DocPtr doc, int id) { return new BodyObject(std::move(app), std::move(doc), id); }
IEdge* newEdge(AppPtr app, DocPtr doc, const BodyEdge& e) { return new EdgeObject(std::move(app), std::move(doc), e); }

}  // namespace cad
