// A part document that refuses chosen curves: it passes every call on to
// the real document, except that the curves whose numbers (1 for the first
// curve begun through it) are listed never reach the document and end as
// refused.
#pragma once
#include <set>

#include "cad/sldworks.h"

namespace cadbuild_test {

class RefusingDocument final : public IModelDoc2 {
 public:
  // A new document held by the returned pointer alone.
  static CComPtr<IModelDoc2> Wrap(IModelDoc2* inner, std::set<int> refused, RefusingDocument** self = nullptr) {
    // A new object starts with a count of 1 for its creator. The CComPtr makes it 2 and the
    // Release below brings it back to 1, held by the returned pointer.
    auto* d = new RefusingDocument(inner, std::move(refused));
    // Handed out without a reference: the caller may use it only while a counted pointer keeps the
    // object alive.
    if (self) *self = d;
    CComPtr<IModelDoc2> p(d);
    d->Release();
    return p;
  }

  int curvesBegun() const { return begun_; }
  int addToDbCalls() const { return addToDb_; }

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
    // These two interfaces must lead back to the wrapper, or a caller that queries for them would
    // slip past the refusals. Other interfaces come from the real document.
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IModelDoc2::kInterfaceId)) {
      AddRef();
      *object = static_cast<IModelDoc2*>(this);
      return S_OK;
    }
    return inner_->QueryInterface(iid, object);
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++count_; }
  ULONG STDMETHODCALLTYPE Release() override {
    // The result is kept in a local because count_ is gone once the object has deleted itself. The
    // count is not atomic, so the wrapper belongs to one thread.
    ULONG n = --count_;
    if (n == 0) delete this;
    return n;
  }

  HRESULT get_Extension(IModelDocExtension** e) override { return inner_->get_Extension(e); }
  HRESULT get_SketchManager(ISketchManager** m) override { return inner_->get_SketchManager(m); }
  HRESULT get_FeatureManager(IFeatureManager** m) override { return inner_->get_FeatureManager(m); }
  HRESULT get_SelectionManager(ISelectionMgr** m) override { return inner_->get_SelectionManager(m); }
  HRESULT get_ActiveView(IModelView** v) override { return inner_->get_ActiveView(v); }
  HRESULT GetTitle(BSTR* t) override { return inner_->GetTitle(t); }
  HRESULT GetPathName(BSTR* p) override { return inner_->GetPathName(p); }
  HRESULT GetType(LONG* t) override { return inner_->GetType(t); }
  HRESULT GetFeatureCount(LONG* c) override { return inner_->GetFeatureCount(c); }
  HRESULT FirstFeature(IFeature** f) override { return inner_->FirstFeature(f); }
  HRESULT ClearSelection2(VARIANT_BOOL all) override { return inner_->ClearSelection2(all); }
  HRESULT SketchAddConstraints(BSTR r) override { return inner_->SketchAddConstraints(r); }
  HRESULT SketchMirror() override { return inner_->SketchMirror(); }
  HRESULT InsertCurveFileBegin() override {
    refusing_ = refused_.count(++begun_) > 0;
    return refusing_ ? S_OK : inner_->InsertCurveFileBegin();
  }
  HRESULT InsertCurveFilePoint(double x, double y, double z, VARIANT_BOOL* ok) override {
    if (!refusing_) return inner_->InsertCurveFilePoint(x, y, z, ok);
    if (ok) *ok = VARIANT_FALSE;
    return S_OK;
  }
  HRESULT InsertCurveFileEnd(VARIANT_BOOL* ok) override {
    if (!refusing_) return inner_->InsertCurveFileEnd(ok);
    refusing_ = false;
    if (ok) *ok = VARIANT_FALSE;
    return S_OK;
  }
  HRESULT InsertAxis2(VARIANT_BOOL a, VARIANT_BOOL* ok) override { return inner_->InsertAxis2(a, ok); }
  HRESULT ShowNamedView2(BSTR n, LONG id) override { return inner_->ShowNamedView2(n, id); }
  HRESULT InsertObjectFromFile(BSTR p, VARIANT_BOOL l, double x, double y, double z, VARIANT_BOOL* ok) override {
    return inner_->InsertObjectFromFile(p, l, x, y, z, ok);
  }
  HRESULT EditRebuild3(VARIANT_BOOL* ok) override { return inner_->EditRebuild3(ok); }
  HRESULT SetAddToDB(VARIANT_BOOL on) override {
    ++addToDb_;
    return inner_->SetAddToDB(on);
  }
  HRESULT ViewZoomToFit() override { return inner_->ViewZoomToFit(); }
  HRESULT HideSelectedSketch() override { return inner_->HideSelectedSketch(); }
  HRESULT HideSelectedRefGeometry() override { return inner_->HideSelectedRefGeometry(); }
  HRESULT DeleteSelection(VARIANT_BOOL* ok) override { return inner_->DeleteSelection(ok); }
  HRESULT EditSuppress(VARIANT_BOOL* ok) override { return inner_->EditSuppress(ok); }
  HRESULT SaveBMP(BSTR p, LONG w, LONG h, VARIANT_BOOL* ok) override { return inner_->SaveBMP(p, w, h, ok); }

 private:
  // Private, like the destructor, so that objects are made by Wrap and destroyed by the last
  // Release, never on the stack.
  RefusingDocument(IModelDoc2* inner, std::set<int> refused) : inner_(inner), refused_(std::move(refused)) {}
  ~RefusingDocument() = default;

  // Holds a reference, so the real document outlives the wrapper.
  CComPtr<IModelDoc2> inner_;
  std::set<int> refused_;
  ULONG count_ = 1;
  int begun_ = 0;
  int addToDb_ = 0;
  bool refusing_ = false;
};

}  // namespace cadbuild_test
