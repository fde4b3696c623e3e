// Reference counting, interface lookup and live counts shared by every
// interface object of the stand-in, and the application state they reach.
#pragma once
#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "cad/sldworks.h"
#include "model.h"
#include "win32/process_gui.h"

namespace cad {

struct AppState {
  int version = 0;
  std::recursive_mutex mutex;  // every call into the application holds it
  // Counts the calls into the application: whoever shows a document (its
  // windows) rebuilds the scene when this moved, reading it without the lock.
  std::atomic<std::uint64_t> changes{0};
  bool running = true;
  bool visible = false, userControl = false;
  std::map<LONG, VARIANT_BOOL> toggles;
  std::map<LONG, LONG> integers;
  std::map<LONG, std::wstring> strings;
  std::vector<std::shared_ptr<Document>> documents;
  int partCounter = 0, assemblyCounter = 0;
  // The windows' share (window/document_windows.cpp): the GUI session a
  // snapshot of the documents is on its way to (0: none), the steady-clock
  // time (ns) before which no other is taken, and whether the user's changes
  // to the views wait to be stored in the documents.
  std::atomic<std::uint64_t> windowUpdateSession{0};
  std::atomic<std::int64_t> nextWindowUpdate{0};
  std::atomic<bool> viewChangesWaiting{false};
};
using AppPtr = std::shared_ptr<AppState>;
using DocPtr = std::shared_ptr<Document>;

namespace window {
// Stores what the user did to the views in the documents.
void StoreViewChanges(AppState& app);
// Takes a snapshot of what the documents show and hands it to the GUI
// thread; `now`: whatever else is on its way.
void HandOver(const std::shared_ptr<AppState>& app, std::uint64_t session, bool now = false);
std::int64_t SteadyNanoseconds();

// At the end of every call into the application, its lock held: a visible
// application shows its documents in windows where there is a screen, each
// at most so often (see document_windows.cpp). Without a screen this is all
// it costs.
inline void AfterCall(const std::shared_ptr<AppState>& app) {
  if (app->viewChangesWaiting.load(std::memory_order_acquire)) StoreViewChanges(*app);
  if (!app->visible) return;
  const std::uint64_t session = win32::OnScreenGuiSession();
  if (session == 0 || app->windowUpdateSession.load(std::memory_order_relaxed) == session) return;
  if (SteadyNanoseconds() < app->nextWindowUpdate.load(std::memory_order_relaxed)) return;
  HandOver(app, session);
}

// Runs AfterCall when the call ends with the lock still held.
class CallEnd {
 public:
  CallEnd(const std::shared_ptr<AppState>& app, const std::unique_lock<std::recursive_mutex>& lock)
      : app_(app), lock_(lock) {}
  ~CallEnd() {
    if (lock_.owns_lock()) AfterCall(app_);
  }
  CallEnd(const CallEnd&) = delete;
  CallEnd& operator=(const CallEnd&) = delete;

 private:
  const std::shared_ptr<AppState>& app_;
  const std::unique_lock<std::recursive_mutex>& lock_;
};
}  // namespace window

namespace detail {
void countLive(const char* className, int delta);

template <class First, class... Rest>
class ComObject : public First, public Rest... {
 public:
  ComObject(const char* className, AppPtr app) : className_(className), app_(std::move(app)) {
    countLive(className_, 1);
  }
  virtual ~ComObject() { countLive(className_, -1); }
  ComObject(const ComObject&) = delete;
  ComObject& operator=(const ComObject&) = delete;

  ULONG STDMETHODCALLTYPE AddRef() override { return ++refs_; }
  ULONG STDMETHODCALLTYPE Release() override {
    ULONG n = --refs_;
    if (n == 0) delete this;
    return n;
  }
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
    if (!out) return E_POINTER;
    *out = nullptr;
    void* p = find(iid);
    if (!p) return E_NOINTERFACE;
    AddRef();
    *out = p;
    return S_OK;
  }

 protected:
  virtual void* find(REFIID iid) {
    if (iid == IID_IUnknown) return static_cast<IUnknown*>(static_cast<First*>(this));
    if (iid == First::kInterfaceId) return static_cast<First*>(this);
    void* r = nullptr;
    ((r = r ? r : (iid == Rest::kInterfaceId ? static_cast<void*>(static_cast<Rest*>(this)) : nullptr)), ...);
    return r;
  }
  const char* className_;
  AppPtr app_;

 private:
  std::atomic<ULONG> refs_{1};
};
}  // namespace detail

// Every method starts with this: holds the application's lock and answers
// for a stopped application.
#define CAD_ENTER()                                 \
  std::unique_lock<std::recursive_mutex> lock_(app_->mutex); \
  app_->changes.fetch_add(1, std::memory_order_relaxed);     \
  window::CallEnd callEnd_(app_, lock_);                     \
  if (!app_->running) return RPC_E_DISCONNECTED

#define CAD_OUT(p)             \
  if (!(p)) return E_POINTER; \
  *(p) = {}

inline VARIANT_BOOL vb(bool b) { return b ? VARIANT_TRUE : VARIANT_FALSE; }
inline std::wstring text(BSTR s) { return s ? std::wstring(s, SysStringLen(s)) : std::wstring(); }
// A new BSTR for an out-parameter (E_OUTOFMEMORY when it cannot be made).
HRESULT outText(const std::wstring& s, BSTR* out);
LONG markOf(ISelectData* data);

// Factories: each returns a new object with one reference.
ISldWorks* newSldWorks(AppPtr app);
IModelDoc2* newModelDoc(AppPtr app, DocPtr doc);
IModelDocExtension* newExtension(AppPtr app, DocPtr doc);
IModelView* newView(AppPtr app, DocPtr doc);
ISelectionMgr* newSelectionMgr(AppPtr app, DocPtr doc);
ISelectData* newSelectData(AppPtr app);
ISketchManager* newSketchManager(AppPtr app, DocPtr doc);
ISketch* newSketch(AppPtr app, DocPtr doc, int sketchId);
ISketchSegment* newSegment(AppPtr app, DocPtr doc, int sketchId, int segmentId);
ISketchPoint* newPoint(AppPtr app, DocPtr doc, int sketchId, int pointId);
IFeature* newFeature(AppPtr app, DocPtr doc, int featureId);
IFeatureManager* newFeatureManager(AppPtr app, DocPtr doc);
IComponent2* newComponent(AppPtr app, DocPtr doc, const std::wstring& name);
IBody2* newBody(AppPtr app, DocPtr doc, int bodyId);
IEdge* newEdge(AppPtr app, DocPtr doc, const BodyEdge& edge);

// The document behind an interface pointer of this stand-in, or null.
DocPtr documentOf(IModelDoc2* doc);

}  // namespace cad
