// The application's windows. While an application is visible and the
// process's GUI is on a screen (win32/process_gui.h), each of its open
// documents has a window of its own, titled with the document's title, that
// follows the model as calls change it.
//
// Calls come from any thread (the library's workers build the parts). Each
// call, with the application's lock held, only asks whether an update of the
// windows already waits; if none does it hands one to the GUI thread. The
// update copies what the documents show under the lock (quick: the profiles
// are shared) and triangulates after releasing it; updates follow each other
// at most every kUpdateInterval, so a fast build runs on while its windows
// catch up with it. The GUI thread never waits for the lock: while a call
// holds it, the update (or the storing of what the user did to the view)
// tries again later.
//
// A window the user closes stays closed; its document stays open until the
// application stops. Where the user controls the application (UserControl),
// its open windows keep the process's GUI running after the program's own
// windows are gone, until the user has closed them too: the CAD program
// stands for a program of its own, which would go on running.
#include <QCoreApplication>
#include <QGuiApplication>
#include <QPointer>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <map>
#include <optional>
#include <vector>

#include "cad/standin.h"
#include "com_base.h"
#include "view/scene.h"
#include "window/document_window.h"

namespace cad::window {
namespace {
using Clock = std::chrono::steady_clock;
constexpr auto kUpdateInterval = std::chrono::milliseconds(40);

using AppRef = std::weak_ptr<AppState>;
using DocRef = std::weak_ptr<Document>;

struct Entry {
  AppRef app;
  QPointer<DocumentWindow> window;
  bool closedByUser = false;
  std::uint64_t builtAt = 0;  // the application's call count the scene was built at
  std::shared_ptr<const view::Scene> scene;
  // What the user did to the view, for the document when its lock is free.
  std::optional<view::Camera> cameraToStore;
  std::optional<LONG> frameStateToStore;
};

struct AppWindows {
  std::optional<Clock::time_point> lastUpdate;
  bool userControl = false;
  bool retrying = false;  // an update waits for a timer
};

// GUI thread only.
struct Windows {
  bool joined = false;
  QObject* context = nullptr;  // the session's timers
  std::map<DocRef, Entry, std::owner_less<DocRef>> entries;
  std::map<AppRef, AppWindows, std::owner_less<AppRef>> apps;
};
Windows& windows() {
  static Windows w;
  return w;
}

void endSession() {
  Windows& w = windows();
  std::vector<QPointer<DocumentWindow>> open;
  for (auto& [doc, e] : w.entries) open.push_back(e.window);
  w.entries.clear();
  w.apps.clear();
  for (auto& window : open) delete window.data();
  delete w.context;
  w.context = nullptr;
  w.joined = false;
}

bool keepsGui() {
  Windows& w = windows();
  for (auto& [doc, e] : w.entries) {
    if (!e.window || e.app.expired()) continue;
    auto it = w.apps.find(e.app);
    if (it != w.apps.end() && it->second.userControl) return true;
  }
  return false;
}

bool join() {
  Windows& w = windows();
  if (w.joined) return true;
  w.joined = win32::JoinProcessGui({keepsGui, endSession});
  if (w.joined) w.context = new QObject;
  return w.joined;
}

void update(const AppRef& weak, std::uint64_t session);

// Runs the update later, once, keeping the calls meanwhile from handing
// over another.
void retryLater(const AppRef& weak, std::uint64_t session, std::chrono::milliseconds wait) {
  Windows& w = windows();
  AppWindows& a = w.apps[weak];
  if (a.retrying) return;
  a.retrying = true;
  QTimer::singleShot(wait, w.context, [weak, session] {
    auto it = windows().apps.find(weak);
    if (it != windows().apps.end()) it->second.retrying = false;
    update(weak, session);
  });
}

// The document's part of the user's changes to the view; the caller holds
// the application's lock.
void storeViewChanges(const AppPtr& app) {
  for (auto& [ref, e] : windows().entries) {
    if (e.app.lock() != app) continue;
    DocPtr doc = ref.lock();
    if (doc && e.cameraToStore) doc->camera = *e.cameraToStore;
    if (doc && e.frameStateToStore) doc->frameState = *e.frameStateToStore;
    e.cameraToStore.reset();
    e.frameStateToStore.reset();
  }
}

// What one document's window shows, read under the application's lock.
struct Wanted {
  DocPtr doc;
  std::wstring title;
  LONG frameState = swWindowNormal;
  view::Camera camera;  // the document's: its view calls and the mouse move it
  std::shared_ptr<const view::SceneSource> source;  // null: the scene is as it was
};

struct AppView {
  std::vector<Wanted> wanted;
  std::vector<const Document*> open;  // every open document, shown or not
  bool userControl = false;
  std::uint64_t changes = 0;  // the call count it was read at
};

// The caller holds the application's lock.
AppView readApplication(AppState& app) {
  Windows& w = windows();
  AppView out;
  const std::uint64_t changes = out.changes = app.changes.load();
  out.userControl = app.userControl;
  if (!app.running) return out;
  for (const DocPtr& doc : app.documents) {
    out.open.push_back(doc.get());
    if (!app.visible) continue;
    auto it = w.entries.find(doc);
    if (it != w.entries.end() && it->second.closedByUser) continue;
    Wanted want{doc, doc->title, doc->frameState, doc->camera, nullptr};
    if (it == w.entries.end() || !it->second.scene || it->second.builtAt != changes)
      want.source = view::CollectScene(*doc);
    out.wanted.push_back(std::move(want));
  }
  return out;
}

DocumentWindow* openWindow(const AppRef& app, const DocRef& doc, std::uint64_t session) {
  DocumentWindow::Hooks hooks;
  hooks.closed = [doc] {
    auto it = windows().entries.find(doc);
    if (it == windows().entries.end()) return;
    it->second.closedByUser = true;
    it->second.window = nullptr;
    it->second.scene.reset();
  };
  // What the user does in the window is the document's view from then on.
  auto store = [app, doc, session](const std::function<void(Entry&)>& note) {
    auto it = windows().entries.find(doc);
    AppPtr a = app.lock();
    if (it == windows().entries.end() || !a) return;
    note(it->second);
    std::unique_lock<std::recursive_mutex> lock(a->mutex, std::try_to_lock);
    if (lock.owns_lock()) storeViewChanges(a);
    else retryLater(app, session, kUpdateInterval);
  };
  hooks.cameraMoved = [store](const view::Camera& camera) { store([&](Entry& e) { e.cameraToStore = camera; }); };
  hooks.frameStateChanged = [store](LONG state) { store([&](Entry& e) { e.frameStateToStore = state; }); };
  return new DocumentWindow(std::move(hooks));
}

// Windows of documents that closed, or of an application no longer shown;
// a window the user closed is remembered while its document is open.
void closeWindowsNotShown(const AppPtr& app, const AppView& read) {
  auto among = [](const std::vector<const Document*>& docs, const Document* d) {
    return d && std::find(docs.begin(), docs.end(), d) != docs.end();
  };
  std::vector<const Document*> shown;
  for (const Wanted& want : read.wanted) shown.push_back(want.doc.get());
  Windows& w = windows();
  for (auto it = w.entries.begin(); it != w.entries.end();) {
    const bool ofThisApp = it->second.app.lock() == app || it->second.app.expired();
    DocPtr doc = it->first.lock();
    const bool keep = among(shown, doc.get()) || (it->second.closedByUser && among(read.open, doc.get()));
    if (!ofThisApp || keep) {
      ++it;
      continue;
    }
    delete it->second.window.data();
    it = w.entries.erase(it);
  }
}

// The windows of applications that have gone altogether.
void closeWindowsOfGoneApplications() {
  Windows& w = windows();
  for (auto it = w.entries.begin(); it != w.entries.end();) {
    if (!it->second.app.expired()) {
      ++it;
      continue;
    }
    delete it->second.window.data();
    it = w.entries.erase(it);
  }
  std::erase_if(w.apps, [](const auto& a) { return a.first.expired(); });
}

void update(const AppRef& weak, std::uint64_t session) {
  if (session != win32::OnScreenGuiSession() || !join()) return;
  AppPtr app = weak.lock();
  if (!app) {  // stopped, and no one holds it any more
    closeWindowsOfGoneApplications();
    return;
  }
  Windows& w = windows();
  AppWindows& a = w.apps[weak];
  if (a.retrying) return;  // a timer runs it
  const Clock::time_point now = Clock::now();
  if (a.lastUpdate && now - *a.lastUpdate < kUpdateInterval) {
    retryLater(weak, session, std::chrono::ceil<std::chrono::milliseconds>(kUpdateInterval - (now - *a.lastUpdate)));
    return;
  }
  AppView read;
  {
    std::unique_lock<std::recursive_mutex> lock(app->mutex, std::try_to_lock);
    if (!lock.owns_lock()) {  // a long call: its end is soon enough
      retryLater(weak, session, kUpdateInterval);
      return;
    }
    // From here on a call hands over the next update.
    app->windowUpdateSession.store(0);
    storeViewChanges(app);
    read = readApplication(*app);
  }
  a.lastUpdate = now;
  a.userControl = read.userControl;

  for (Wanted& want : read.wanted) {
    Entry& e = w.entries[want.doc];
    e.app = app;
    if (!e.window) e.window = openWindow(weak, want.doc, session);
    DocumentWindow* window = e.window;
    window->setWindowTitle(QString::fromStdWString(want.title));
    if (want.source) {
      e.scene = view::BuildScene(*want.source, e.scene.get());
      e.builtAt = read.changes;
      window->ShowScene(e.scene);
    }
    window->UseCamera(want.camera);
    window->ApplyFrameState(want.frameState);
  }
  closeWindowsNotShown(app, read);
}
}  // namespace

void PostUpdate(const AppPtr& app, std::uint64_t session) {
  // One waiting update per application and session is enough.
  if (app->windowUpdateSession.exchange(session) == session) return;
  AppRef weak = app;
  if (!win32::PostToProcessGui([weak, session] { update(weak, session); })) app->windowUpdateSession.store(0);
}

}  // namespace cad::window

namespace cad {
std::vector<std::wstring> DocumentWindowTitlesForTest() {
  std::vector<std::wstring> titles;
  for (auto& [doc, e] : window::windows().entries)
    if (e.window && e.window->isVisible()) titles.push_back(e.window->windowTitle().toStdWString());
  return titles;
}
}  // namespace cad
