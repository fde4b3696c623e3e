// The document object (IModelDoc2 with its part or assembly interface), its
// extension, view and selection manager.
#include <QImage>
#include <QString>
#include <fstream>

#include "cad/standin.h"
#include "com_base.h"
#include "persistence.h"
#include "view/image_render.h"
#include "view/offscreen_view.h"
#include "view/scene.h"

namespace cad {
namespace {

class ModelDocObject : public detail::ComObject<IModelDoc2, IPartDoc, IAssemblyDoc> {
 public:
  ModelDocObject(AppPtr app, DocPtr doc) : ComObject("ModelDoc", std::move(app)), doc_(std::move(doc)) {}
  // Public because documentOf, DocumentJson and SolidSectionsForTest reach the document through it
  // after their cast.
  DocPtr doc_;
  AppPtr app() const { return app_; }

  // ---- IModelDoc2
  HRESULT get_Extension(IModelDocExtension** out) override {
    CAD_OUT(out);
    CAD_ENTER();
    *out = newExtension(app_, doc_);
    return S_OK;
  }
  HRESULT get_SketchManager(ISketchManager** out) override {
    CAD_OUT(out);
    CAD_ENTER();
    *out = newSketchManager(app_, doc_);
    return S_OK;
  }
  HRESULT get_FeatureManager(IFeatureManager** out) override {
    CAD_OUT(out);
    CAD_ENTER();
    *out = newFeatureManager(app_, doc_);
    return S_OK;
  }
  HRESULT get_SelectionManager(ISelectionMgr** out) override {
    CAD_OUT(out);
    CAD_ENTER();
    *out = newSelectionMgr(app_, doc_);
    return S_OK;
  }
  HRESULT get_ActiveView(IModelView** out) override {
    CAD_OUT(out);
    CAD_ENTER();
    *out = newView(app_, doc_);
    return S_OK;
  }
  HRESULT GetTitle(BSTR* out) override {
    CAD_OUT(out);
    CAD_ENTER();
    return outText(doc_->title, out);
  }
  HRESULT GetPathName(BSTR* out) override {
    CAD_OUT(out);
    CAD_ENTER();
    return outText(doc_->path, out);
  }
  HRESULT GetType(LONG* out) override {
    CAD_OUT(out);
    CAD_ENTER();
    *out = doc_->type;
    return S_OK;
  }
  HRESULT GetFeatureCount(LONG* out) override {
    CAD_OUT(out);
    CAD_ENTER();
    *out = static_cast<LONG>(doc_->features.size());
    return S_OK;
  }
  HRESULT FirstFeature(IFeature** out) override {
    CAD_OUT(out);
    CAD_ENTER();
    if (!doc_->features.empty()) *out = newFeature(app_, doc_, doc_->features.front().id);
    return S_OK;
  }
  HRESULT ClearSelection2(VARIANT_BOOL) override {
    CAD_ENTER();
    doc_->clearSelection();
    return S_OK;
  }
  HRESULT SketchAddConstraints(BSTR relation) override {
    CAD_ENTER();
    return doc_->addRelation(text(relation)) ? S_OK : S_FALSE;
  }
  HRESULT SketchMirror() override {
    CAD_ENTER();
    return doc_->mirror() ? S_OK : S_FALSE;
  }
  HRESULT InsertCurveFileBegin() override {
    CAD_ENTER();
    doc_->beginCurve();
    return S_OK;
  }
  HRESULT InsertCurveFilePoint(double x, double y, double z, VARIANT_BOOL* ok) override {
    CAD_ENTER();
    bool r = doc_->addCurvePoint({x, y, z});
    if (ok) *ok = vb(r);
    return S_OK;
  }
  HRESULT InsertCurveFileEnd(VARIANT_BOOL* ok) override {
    CAD_ENTER();
    bool r = doc_->endCurve();
    if (ok) *ok = vb(r);
    return S_OK;
  }
  HRESULT InsertAxis2(VARIANT_BOOL, VARIANT_BOOL* ok) override {
    CAD_ENTER();
    bool r = doc_->type == swDocPART && doc_->insertAxis();
    if (ok) *ok = vb(r);
    return S_OK;
  }
  HRESULT ShowNamedView2(BSTR name, LONG viewId) override {
    CAD_ENTER();
    std::wstring n = text(name);
    if (viewId < swFrontView || viewId > swDimetricView) {
      Feature* f = doc_->featureByName(n);
      if (!f || f->kind != FeatureKind::Plane) return E_INVALIDARG;
    }
    doc_->viewId = viewId;
    doc_->viewName = n;
    if (!doc_->camera.ShowStandardView(viewId)) {
      // A plane's normal view, upright where the plane allows.
      const Plane& plane = doc_->featureByName(n)->plane;
      if (!doc_->camera.LookFrom(plane.normal, {0, 1, 0})) doc_->camera.LookFrom(plane.normal, {0, 0, -1});
    }
    return S_OK;
  }
  HRESULT InsertObjectFromFile(BSTR path, VARIANT_BOOL link, double x, double y, double z,
                               VARIANT_BOOL* ok) override {
    CAD_ENTER();
    std::wstring p = text(path);
    bool readable = !p.empty() && std::ifstream(utf8(p), std::ios::binary).good();
    if (readable) {
      Feature& f = doc_->addFeature(FeatureKind::Object, L"对象");
      f.objectPath = p;
      f.params = {{"link", link != VARIANT_FALSE}, {"position", {x, y, z}}};
    }
    if (ok) *ok = vb(readable);
    return S_OK;
  }
  HRESULT EditRebuild3(VARIANT_BOOL* ok) override {
    CAD_ENTER();
    if (doc_->type == swDocASSEMBLY) doc_->solve();
    if (ok) *ok = VARIANT_TRUE;
    return S_OK;
  }
  HRESULT SetAddToDB(VARIANT_BOOL on) override {
    CAD_ENTER();
    doc_->addToDB = on != VARIANT_FALSE;
    return S_OK;
  }
  HRESULT ViewZoomToFit() override {
    CAD_ENTER();
    ++doc_->zoomToFitCount;
    doc_->scene = view::BuildScene(*view::CollectScene(*doc_), doc_->scene.get());
    doc_->camera.ZoomToFit(doc_->scene->bounds);
    return S_OK;
  }
  HRESULT SaveBMP(BSTR path, LONG width, LONG height, VARIANT_BOOL* ok) override {
    CAD_ENTER();
    if (ok) *ok = VARIANT_FALSE;
    const std::wstring p = text(path);
    if (p.empty() || width < 1 || height < 1 || width > view::kMaxImageSide || height > view::kMaxImageSide)
      return S_OK;
    std::shared_ptr<const view::SceneSource> source = view::CollectScene(*doc_);
    std::shared_ptr<const view::Scene> previous = doc_->scene;
    view::Camera camera = doc_->camera;
    // Drawing happens on the GUI thread, which may itself wait for this
    // lock: the model is copied, the lock let go.
    lock_.unlock();
    std::shared_ptr<const view::Scene> scene = view::BuildScene(*source, previous.get());
    camera.SetViewport(width, height);
    camera.ModelChanged(scene->bounds);
    QImage image = view::RenderImage(scene, camera, width, height);
    const bool saved = !image.isNull() && image.save(QString::fromStdWString(p), "PNG");
    if (ok) *ok = vb(saved);
    return S_OK;
  }
  HRESULT HideSelectedSketch() override {
    CAD_ENTER();
    for (const SelItem* s : doc_->selectedFeatures(FeatureKind::Sketch)) doc_->feature(s->feature)->hidden = true;
    return S_OK;
  }
  HRESULT HideSelectedRefGeometry() override {
    CAD_ENTER();
    for (FeatureKind k : {FeatureKind::Curve, FeatureKind::Axis, FeatureKind::Plane})
      for (const SelItem* s : doc_->selectedFeatures(k)) doc_->feature(s->feature)->hidden = true;
    return S_OK;
  }
  HRESULT DeleteSelection(VARIANT_BOOL* ok) override {
    CAD_ENTER();
    bool r = doc_->deleteSelection();
    if (ok) *ok = vb(r);
    return S_OK;
  }
  HRESULT EditSuppress(VARIANT_BOOL* ok) override {
    CAD_ENTER();
    bool any = false;
    for (const SelItem& s : doc_->selection)
      if (s.kind == SelItem::FeatureItem)
        if (Feature* f = doc_->feature(s.feature); f && f->kind != FeatureKind::Plane && f->kind != FeatureKind::Origin) {
          f->suppressed = true;
          any = true;
        }
    if (ok) *ok = vb(any);
    return S_OK;
  }

  // ---- IPartDoc
  HRESULT GetEntityByName(BSTR name, LONG entityType, IEntity** entity) override {
    CAD_OUT(entity);
    CAD_ENTER();
    // Names are looked up for edges only; other entity types get null with S_OK, the same answer
    // as an unknown name.
    if (entityType != swSelEDGES) return S_OK;
    std::wstring n = text(name);
    // The first match in body order wins if two edges share a name.
    for (const Body& b : doc_->bodies())
      for (const BodyEdge& e : b.edges)
        if (e.name == n) {
          *entity = newEdge(app_, doc_, e);
          return S_OK;
        }
    return S_OK;
  }
  HRESULT GetBodies2(LONG bodyType, VARIANT_BOOL, VARIANT* bodies) override {
    CAD_OUT(bodies);
    CAD_ENTER();
    VariantInit(bodies);
    // Any body type other than solid yields an empty array, not an error, so callers can loop over
    // the result without a special case.
    std::vector<Body> all = bodyType == swSolidBody ? doc_->bodies() : std::vector<Body>{};
    SAFEARRAY* a = SafeArrayCreateVector(VT_UNKNOWN, 0, static_cast<ULONG>(all.size()));
    if (!a) return E_OUTOFMEMORY;
    for (LONG i = 0; i < static_cast<LONG>(all.size()); ++i) {
      IBody2* b = newBody(app_, doc_, all[i].id);
      SafeArrayPutElement(a, &i, b);
      // The array holds its own reference by now, so the one from newBody has to be given up or
      // the body object would leak.
      b->Release();
    }
    bodies->vt = VT_ARRAY | VT_UNKNOWN;
    bodies->parray = a;
    return S_OK;
  }
  HRESULT ForceRebuild(VARIANT_BOOL* ok) override {
    CAD_ENTER();
    if (ok) *ok = VARIANT_TRUE;
    return S_OK;
  }

  // ---- IAssemblyDoc
  HRESULT AddComponent4(BSTR name, BSTR configuration, double x, double y, double z,
                        IComponent2** component) override {
    CAD_OUT(component);
    CAD_ENTER();
    std::wstring n = text(name);
    // The part must already be open: this searches the open documents by title or full path and
    // loads nothing from disk. The assembly itself is skipped, the first match is used, and no
    // match leaves component null with S_OK.
    for (const auto& d : app_->documents) {
      if (d == doc_ || d->type != swDocPART || (d->title != n && d->path != n)) continue;
      Component* c = doc_->addComponent(d, text(configuration), {x, y, z});
      *component = newComponent(app_, doc_, c->name);
      return S_OK;
    }
    return S_OK;
  }
  HRESULT AddMate3(LONG type, LONG alignment, VARIANT_BOOL flip, double distance, double distanceUpper,
                   double distanceLower, double gearNumerator, double gearDenominator, double angle, double,
                   double, VARIANT_BOOL, LONG* errorStatus, IMate2** mate) override {
    CAD_OUT(mate);
    CAD_ENTER();
    MateData m;
    m.type = type;
    m.alignment = alignment;
    m.flip = flip != VARIANT_FALSE;
    m.distance = distance;
    m.distanceUpper = distanceUpper;
    m.distanceLower = distanceLower;
    m.gearNumerator = gearNumerator;
    m.gearDenominator = gearDenominator;
    m.angle = angle;
    // Starts as no error so that errorStatus receives a defined value even if addMate does not
    // write one.
    LONG error = swAddMateError_NoError;
    Feature* f = doc_->addMate(m, &error);
    if (errorStatus) *errorStatus = error;
    if (f) {
      IFeature* feature = newFeature(app_, doc_, f->id);
      // The feature object starts with one reference and QueryInterface adds one for mate, so the
      // Release below leaves the caller as sole owner. The lookup takes the application lock again
      // on this thread, which works only because that mutex is recursive.
      feature->QueryInterface(IID_PPV_ARGS(mate));
      feature->Release();
    }
    return S_OK;
  }
  HRESULT UnfixComponent() override {
    CAD_ENTER();
    doc_->unfixSelected();
    return S_OK;
  }
  HRESULT GetComponentCount(LONG* count) override {
    CAD_OUT(count);
    CAD_ENTER();
    *count = static_cast<LONG>(doc_->components.size());
    return S_OK;
  }

 protected:
  void* find(REFIID iid) override {
    // One class implements both interfaces, so the document's type decides which is offered:
    // asking an assembly for IPartDoc ends in E_NOINTERFACE.
    if (iid == IPartDoc::kInterfaceId && doc_->type != swDocPART) return nullptr;
    if (iid == IAssemblyDoc::kInterfaceId && doc_->type != swDocASSEMBLY) return nullptr;
    return ComObject::find(iid);
  }
};

class ExtensionObject : public detail::ComObject<IModelDocExtension> {
 public:
  ExtensionObject(AppPtr app, DocPtr doc) : ComObject("ModelDocExtension", std::move(app)), doc_(std::move(doc)) {}
  HRESULT SelectByID2(BSTR name, BSTR type, double, double, double, VARIANT_BOOL append, LONG mark, IUnknown*, LONG,
                      VARIANT_BOOL* ok) override {
    CAD_ENTER();
    // Selection goes by name and type alone; the pick coordinates are ignored.
    bool r = doc_->select(text(name), text(type), append != VARIANT_FALSE, mark);
    if (ok) *ok = vb(r);
    return S_OK;
  }
  HRESULT SaveAs(BSTR path, LONG, LONG, IUnknown*, LONG* errors, LONG* warnings, VARIANT_BOOL* ok) override {
    CAD_ENTER();
    std::wstring p = text(path);
    // Two open documents never hold one file.
    const std::string file = fileIdentity(p);
    LONG e = 0;
    // This check runs before saveFile, so a refused save writes nothing. The document itself is
    // excluded, which lets it be saved again over its own file.
    for (const auto& d : app_->documents)
      if (d != doc_ && !p.empty() && d->file == file) e = swFileLockError;
    if (e == 0) e = saveFile(*doc_, p);
    // Path, file identity and title change only after a successful write, so a failed save leaves
    // the document under its former name.
    if (e == 0) {
      doc_->path = p;
      doc_->file = file;
      // The title is the part after the last slash without its last extension: "/a/wheel.v2.prt"
      // gives "wheel.v2". A name whose only dot comes first, such as ".prt", is kept whole.
      std::wstring file = p.substr(p.find_last_of(L'/') == std::wstring::npos ? 0 : p.find_last_of(L'/') + 1);
      size_t dot = file.find_last_of(L'.');
      doc_->title = dot == std::wstring::npos || dot == 0 ? file : file.substr(0, dot);
    }
    if (errors) *errors = e;
    if (warnings) *warnings = 0;
    if (ok) *ok = vb(e == 0);
    return S_OK;
  }

 private:
  DocPtr doc_;
};

class ViewObject : public detail::ComObject<IModelView> {
 public:
  ViewObject(AppPtr app, DocPtr doc) : ComObject("ModelView", std::move(app)), doc_(std::move(doc)) {}
  HRESULT get_FrameState(LONG* state) override {
    CAD_OUT(state);
    CAD_ENTER();
    *state = doc_->frameState;
    return S_OK;
  }
  HRESULT put_FrameState(LONG state) override {
    CAD_ENTER();
    // Checked before storing, so frameState is not changed by a value outside the range from
    // swWindowNormal to swWindowMinimized.
    if (state < swWindowNormal || state > swWindowMinimized) return E_INVALIDARG;
    doc_->frameState = state;
    return S_OK;
  }

 private:
  DocPtr doc_;
};

// Carries the mark for a later selection call. The mark belongs to this object and not to the
// document, so its accessors take no application lock and still answer after the application has
// stopped.
class SelectDataObject : public detail::ComObject<ISelectData> {
 public:
  explicit SelectDataObject(AppPtr app) : ComObject("SelectData", std::move(app)) {}
  HRESULT get_Mark(LONG* mark) override {
    CAD_OUT(mark);
    *mark = mark_;
    return S_OK;
  }
  HRESULT put_Mark(LONG mark) override {
    mark_ = mark;
    return S_OK;
  }

 private:
  LONG mark_ = 0;
};

class SelectionMgrObject : public detail::ComObject<ISelectionMgr> {
 public:
  SelectionMgrObject(AppPtr app, DocPtr doc) : ComObject("SelectionMgr", std::move(app)), doc_(std::move(doc)) {}
  HRESULT CreateSelectData(ISelectData** data) override {
    CAD_OUT(data);
    CAD_ENTER();
    *data = newSelectData(app_);
    return S_OK;
  }
  HRESULT GetSelectedObjectCount2(LONG mark, LONG* count) override {
    CAD_OUT(count);
    CAD_ENTER();
    LONG n = 0;
    // A negative mark counts every item: with marks 1, 1 and 4 selected, asking for 1 gives 2 and
    // asking for -1 gives 3.
    for (const auto& s : doc_->selection)
      if (mark < 0 || s.mark == mark) ++n;
    *count = n;
    return S_OK;
  }

 private:
  DocPtr doc_;
};
}  // namespace

IModelDoc2* newModelDoc(AppPtr app, DocPtr doc) { return new ModelDocObject(std::move(app), std::move(doc)); }
IModelDocExtension* newExtension(AppPtr app, DocPtr doc) { return new ExtensionObject(std::move(app), std::move(doc)); }
IModelView* newView(AppPtr app, DocPtr doc) { return new ViewObject(std::move(app), std::move(doc)); }
ISelectionMgr* newSelectionMgr(AppPtr app, DocPtr doc) {
  return new SelectionMgrObject(std::move(app), std::move(doc));
}
ISelectData* newSelectData(AppPtr app) { return new SelectDataObject(std::move(app)); }

DocPtr documentOf(IModelDoc2* doc) {
  // The cast yields null both for a null pointer and for an IModelDoc2 implemented by another
  // class.
  auto* o = dynamic_cast<ModelDocObject*>(doc);
  return o ? o->doc_ : nullptr;
}

std::string DocumentJson(IModelDoc2* document) {
  auto* o = dynamic_cast<ModelDocObject*>(document);
  if (!o) return {};
  // This copy is declared before the lock, so the mutex outlives the guard that holds it. The
  // running flag is not consulted, which lets a document be read after the application has
  // stopped.
  AppPtr app = o->app();
  std::lock_guard<std::recursive_mutex> lock(app->mutex);
  return o->doc_->toJson().dump(1);
}

OverlapCounts OverlapCountsForTest() {
  const geo::OverlapTally t = geo::overlapTally();
  return {t.formed, t.reused};
}

std::size_t BuildSceneForBenchmark(IModelDoc2* document) {
  auto* o = dynamic_cast<ModelDocObject*>(document);
  if (!o) return 0;
  return view::BuildScene(o->app()->mutex, *o->doc_)->triangleCount();
}

struct OffscreenFramesForBenchmark::Parts {
  std::shared_ptr<const view::Scene> scene;
  view::Camera camera;
  std::unique_ptr<view::OffscreenView> view;
  int width = 0, height = 0;
};

OffscreenFramesForBenchmark::OffscreenFramesForBenchmark(IModelDoc2* document, int width, int height)
    : parts_(std::make_unique<Parts>()) {
  auto* o = dynamic_cast<ModelDocObject*>(document);
  if (!o) return;
  {
    std::lock_guard<std::recursive_mutex> lock(o->app()->mutex);
    parts_->camera = o->doc_->camera;
  }
  parts_->scene = view::BuildScene(o->app()->mutex, *o->doc_);
  parts_->width = width;
  parts_->height = height;
  parts_->camera.SetViewport(width, height);
  parts_->camera.ModelChanged(parts_->scene->bounds);
  parts_->view = std::make_unique<view::OffscreenView>();
}
OffscreenFramesForBenchmark::~OffscreenFramesForBenchmark() = default;
bool OffscreenFramesForBenchmark::ready() const { return parts_->view && parts_->view->ready(); }
bool OffscreenFramesForBenchmark::drawFrame(double orbitPixels) {
  if (!ready()) return false;
  if (orbitPixels != 0) parts_->camera.Orbit(orbitPixels, 0);
  return parts_->view->draw(*parts_->scene, parts_->camera, parts_->width, parts_->height);
}

SceneForTest SceneOfDocumentForTest(IModelDoc2* document) {
  SceneForTest out;
  auto* o = dynamic_cast<ModelDocObject*>(document);
  if (!o) return out;
  AppPtr app = o->app();
  std::shared_ptr<const view::Scene> scene = view::BuildScene(app->mutex, *o->doc_);
  for (const view::Solid& s : scene->solids) {
    const std::vector<float>& p = s.mesh->positions;
    for (const view::Transform& t : s.placements)
      for (size_t i = 0; i + 8 < p.size(); i += 9) {
        std::array<double, 9> tri;
        for (int k = 0; k < 3; ++k) {
          Vec3 v = t.apply({p[i + 3 * k], p[i + 3 * k + 1], p[i + 3 * k + 2]});
          tri[3 * k] = v.x;
          tri[3 * k + 1] = v.y;
          tri[3 * k + 2] = v.z;
        }
        out.triangles.push_back(tri);
        out.colours.push_back({s.colour.r, s.colour.g, s.colour.b});
      }
  }
  out.meshes = scene->solids.size();
  for (const view::Lines& l : scene->lines)
    for (const auto& strip : l.strips) {
      out.lines.emplace_back();
      for (Vec3 v : strip) out.lines.back().push_back({v.x, v.y, v.z});
    }
  out.min = {scene->bounds.min.x, scene->bounds.min.y, scene->bounds.min.z};
  out.max = {scene->bounds.max.x, scene->bounds.max.y, scene->bounds.max.z};
  return out;
}

std::vector<SolidSection> SolidSectionsForTest(IModelDoc2* document, double z) {
  std::vector<SolidSection> out;
  auto* o = dynamic_cast<ModelDocObject*>(document);
  if (!o) return out;
  AppPtr app = o->app();
  std::lock_guard<std::recursive_mutex> lock(app->mutex);
  for (const Feature& f : o->doc_->features) {
    // Features without a body of their own and suppressed ones add no sections.
    if (f.body <= 0 || f.suppressed) continue;
    for (const Piece& p : f.pieces) {
      // Each piece gets its own entry with its z range, even when sectionAt returns no points for
      // this height.
      SolidSection s{f.name, p.z0, p.z1, {}};
      for (geo::Vec2 v : p.sectionAt(z)) s.outline.push_back({v.x, v.y});
      out.push_back(std::move(s));
    }
  }
  return out;
}

}  // namespace cad
