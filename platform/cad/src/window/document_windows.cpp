// The application's windows. While an application is visible and the
// process's GUI is on a screen (win32/process_gui.h), each of its open
// documents has a window of its own, titled with the document's title, that
// follows the model as calls change it.
//
// Calls come from any thread (the library's workers build the parts). At
// the end of a call, with the application's lock held, the calling thread
// takes a snapshot of what the documents show (quick: the profiles are
// shared with the model) and hands it to the GUI thread, which triangulates
// and draws it without the lock. Only one snapshot is on its way at a time
// and the next is taken kUpdateInterval after the GUI received the last, so
// a fast build runs on while its windows catch up with it; when calls stop
// before that, the GUI takes the last snapshot itself, if the lock is free
// (it never waits for it). What the user does to a view (turning, the
// window's size and state) waits for the document in a mailbox that the
// next call's end, or the GUI when the lock is free, empties.
//
// A window the user closes stays closed; its document stays open until the
// application stops. Where the user controls the application (UserControl),
// its open windows keep the process's GUI running after the program's own
// windows are gone, until the user has closed them too: the CAD program
// stands for a program of its own, which would go on running.
#include <QCoreApplication>
#include <QPointer>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <thread>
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

// What one document shows, taken under the application's lock.
struct DocumentSnapshot {
  DocRef doc;
  const Document* id = nullptr;
  std::wstring title;
  LONG frameState = swWindowNormal;
  view::Camera camera;
  std::shared_ptr<const view::SceneSource> source;  // null while the application is hidden
};

struct Snapshot {
  std::uint64_t changes = 0;  // the application's call count it was taken at
  bool running = false, visible = false, userControl = false;
  std::vector<DocumentSnapshot> documents;  // every open one
};

// The caller holds the application's lock.
std::shared_ptr<const Snapshot> takeSnapshot(AppState& app) {
  auto s = std::make_shared<Snapshot>();
  s->changes = app.changes.load();
  s->running = app.running;
  s->visible = app.visible;
  s->userControl = app.userControl;
  if (!app.running) return s;
  for (const DocPtr& doc : app.documents)
    s->documents.push_back({doc, doc.get(), doc->title, doc->frameState, doc->camera,
                            app.visible ? view::CollectScene(*doc) : nullptr});
  return s;
}

// The user's changes to the views, for the documents (any thread, under
// its own lock).
struct ViewChange {
  const AppState* app = nullptr;
  std::optional<view::Camera> camera;
  std::optional<LONG> frameState;
};
struct Mailbox {
  std::mutex mutex;
  std::map<DocRef, ViewChange, std::owner_less<DocRef>> changes;
};
Mailbox& mailbox() {
  static Mailbox* m = new Mailbox;  // worker threads may still call at exit
  return *m;
}
bool viewChangeWaits(const DocRef& doc) {
  std::lock_guard<std::mutex> lock(mailbox().mutex);
  return mailbox().changes.count(doc) != 0;
}

struct Entry {
  AppRef app;
  QPointer<DocumentWindow> window;
  bool closedByUser = false;
  std::uint64_t builtAt = 0;  // the call count of the snapshot its scene was built from
  std::shared_ptr<const view::Scene> scene;
  std::optional<view::Camera> documentCamera;  // as the last snapshot had it
  // Scenes are built on a thread of their own, one at a time per window; the
  // newest source that came meanwhile waits.
  bool building = false;
  std::shared_ptr<const view::SceneSource> waiting;
  std::uint64_t waitingChanges = 0;
};

struct AppWindows {
  AppWindows() = default;
  AppWindows(const AppWindows&) = delete;
  AppWindows& operator=(const AppWindows&) = delete;
  // Its timer may be the one whose signal is running.
  ~AppWindows() {
    if (check) check->deleteLater();
  }
  std::uint64_t shownChanges = 0;  // of the last snapshot shown
  bool userControl = false;
  QTimer* check = nullptr;  // looks for calls since then
};

// GUI thread only.
struct Windows {
  bool joined = false;
  std::map<DocRef, Entry, std::owner_less<DocRef>> entries;
  std::map<AppRef, AppWindows, std::owner_less<AppRef>> apps;
};
Windows& windows() {
  static Windows w;
  return w;
}

// One thread of its own triangulates the windows' scenes, the jobs handed
// over under its lock.
class SceneBuilder {
 public:
  void Add(std::function<void()> job) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      jobs_.push_back(std::move(job));
      if (!thread_.joinable()) thread_ = std::thread([this] { run(); });
    }
    wake_.notify_one();
  }
  // Lets the job at work finish and drops the others.
  void Stop() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      stopping_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = false;
    jobs_.clear();
  }

 private:
  void run() {
    for (;;) {
      std::function<void()> job;
      {
        std::unique_lock<std::mutex> lock(mutex_);
        wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
        if (stopping_) return;
        job = std::move(jobs_.front());
        jobs_.pop_front();
      }
      job();
    }
  }
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::function<void()>> jobs_;
  bool stopping_ = false;
  std::thread thread_;
};
SceneBuilder& sceneBuilder() {
  static SceneBuilder* b = new SceneBuilder;  // a process that never ends its GUI leaves it waiting
  return *b;
}

void endSession() {
  sceneBuilder().Stop();
  Windows& w = windows();
  std::vector<QPointer<DocumentWindow>> open;
  for (auto& [doc, e] : w.entries) open.push_back(e.window);
  w.entries.clear();
  w.apps.clear();
  for (auto& window : open) delete window.data();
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
  return w.joined;
}

void closeEntry(std::map<DocRef, Entry, std::owner_less<DocRef>>::iterator& it) {
  delete it->second.window.data();
  it = windows().entries.erase(it);
}

// The windows of applications that have gone altogether.
void closeWindowsOfGoneApplications() {
  Windows& w = windows();
  for (auto it = w.entries.begin(); it != w.entries.end();) {
    if (it->second.app.expired()) closeEntry(it);
    else ++it;
  }
  std::erase_if(w.apps, [](const auto& a) { return a.first.expired(); });
}

void show(const AppPtr& app, const Snapshot& snap, std::uint64_t session);

// kUpdateInterval after the last snapshot shown, when the calls' ends may
// hand over the next themselves: if calls came before that and none is on
// its way, the GUI takes one itself.
void check(const AppRef& weak, std::uint64_t session);

void checkLater(const AppRef& weak, std::uint64_t session) {
  AppWindows& a = windows().apps[weak];
  if (!a.check) {
    a.check = new QTimer;
    a.check->setSingleShot(true);
    a.check->setInterval(kUpdateInterval);
    QObject::connect(a.check, &QTimer::timeout, a.check, [weak, session] { check(weak, session); });
  }
  a.check->start();
}

void check(const AppRef& weak, std::uint64_t session) {
  AppPtr app = weak.lock();
  if (!app) {
    closeWindowsOfGoneApplications();
    return;
  }
  if (app->changes.load() == windows().apps[weak].shownChanges) return;  // nothing new
  if (app->windowUpdateSession.load() == session) return;  // its arrival looks again
  std::unique_lock<std::recursive_mutex> lock(app->mutex, std::try_to_lock);
  if (!lock.owns_lock()) {  // a long call; its end may hand one over
    checkLater(weak, session);
    return;
  }
  StoreViewChanges(*app);
  std::shared_ptr<const Snapshot> snap = takeSnapshot(*app);
  lock.unlock();
  show(app, *snap, session);
}

// Puts what the user did to a view in the mailbox, and in the document at
// once when the lock is free.
void noteViewChange(const AppRef& weak, const DocRef& doc, const std::function<void(ViewChange&)>& note) {
  AppPtr app = weak.lock();
  if (!app) return;
  {
    std::lock_guard<std::mutex> lock(mailbox().mutex);
    ViewChange& change = mailbox().changes[doc];
    change.app = app.get();
    note(change);
  }
  app->viewChangesWaiting.store(true, std::memory_order_release);
  std::unique_lock<std::recursive_mutex> lock(app->mutex, std::try_to_lock);
  if (lock.owns_lock()) StoreViewChanges(*app);
}

DocumentWindow* openWindow(const AppRef& app, const DocRef& doc) {
  DocumentWindow::Hooks hooks;
  hooks.closed = [doc] {
    auto it = windows().entries.find(doc);
    if (it == windows().entries.end()) return;
    it->second.closedByUser = true;
    it->second.window = nullptr;
    it->second.scene.reset();
  };
  hooks.cameraMoved = [app, doc](const view::Camera& camera) {
    noteViewChange(app, doc, [&](ViewChange& c) { c.camera = camera; });
  };
  hooks.frameStateChanged = [app, doc](LONG state) {
    noteViewChange(app, doc, [&](ViewChange& c) { c.frameState = state; });
  };
  return new DocumentWindow(std::move(hooks));
}

// Triangulates off the GUI thread (a large gear takes a while; the GUI goes
// on serving the program's windows and the build's stage messages), then
// shows the scene in the window.
void buildScene(const DocRef& doc, std::uint64_t session, std::shared_ptr<const view::SceneSource> source,
                std::uint64_t changes) {
  Entry& e = windows().entries[doc];
  e.building = true;
  std::shared_ptr<const view::Scene> previous = e.scene;
  sceneBuilder().Add([doc, session, source, changes, previous] {
    std::shared_ptr<const view::Scene> scene = view::BuildScene(*source, previous.get());
    win32::PostToProcessGui([doc, session, changes, scene] {
      if (session != win32::OnScreenGuiSession()) return;
      auto it = windows().entries.find(doc);
      if (it == windows().entries.end()) return;
      Entry& e = it->second;
      e.building = false;
      e.scene = scene;
      e.builtAt = changes;
      if (e.window) e.window->ShowScene(scene);
      if (e.waiting && e.window) buildScene(doc, session, std::move(e.waiting), e.waitingChanges);
      e.waiting.reset();
    });
  });
}

void showDocument(const AppPtr& app, const DocumentSnapshot& d, std::uint64_t changes, std::uint64_t session) {
  Windows& w = windows();
  Entry& e = w.entries[d.doc];
  e.app = app;
  if (e.closedByUser) return;
  if (!e.window) e.window = openWindow(app, d.doc);
  DocumentWindow* window = e.window;
  window->setWindowTitle(QString::fromStdWString(d.title));
  if (d.source && e.builtAt != changes) {
    if (!e.building) {
      buildScene(d.doc, session, d.source, changes);
    } else {
      e.waiting = d.source;
      e.waitingChanges = changes;
    }
  }
  // The document's camera as its view calls left it; a camera the user has
  // moved since is the window's until the document has it too.
  const bool cameraMoved = !e.documentCamera || !SameView(*e.documentCamera, d.camera);
  e.documentCamera = d.camera;
  if (cameraMoved && !viewChangeWaits(d.doc)) window->UseCamera(d.camera);
  window->ApplyFrameState(d.frameState);
}

void show(const AppPtr& app, const Snapshot& snap, std::uint64_t session) {
  Windows& w = windows();
  AppRef weak = app;
  AppWindows& a = w.apps[weak];
  if (snap.changes < a.shownChanges) return;  // an older one that came late
  a.shownChanges = snap.changes;
  a.userControl = snap.userControl;
  std::vector<const Document*> open, shown;
  for (const DocumentSnapshot& d : snap.documents) {
    open.push_back(d.id);
    if (!snap.visible) continue;
    showDocument(app, d, snap.changes, session);
    if (w.entries[d.doc].window) shown.push_back(d.id);
  }
  // Windows of documents that closed, or of an application no longer shown;
  // a window the user closed is remembered while its document is open.
  auto among = [](const std::vector<const Document*>& docs, const Document* d) {
    return d && std::find(docs.begin(), docs.end(), d) != docs.end();
  };
  for (auto it = w.entries.begin(); it != w.entries.end();) {
    const bool ofThisApp = it->second.app.lock() == app;
    DocPtr doc = it->first.lock();
    const bool keep = among(shown, doc.get()) || (it->second.closedByUser && among(open, doc.get()));
    if (ofThisApp && !keep) closeEntry(it);
    else ++it;
  }
  checkLater(weak, session);
}

void arrive(const AppRef& weak, std::uint64_t session, const std::shared_ptr<const Snapshot>& snap) {
  AppPtr app = weak.lock();
  if (app) {
    // The next one may be taken from now on, a while after this one.
    app->nextWindowUpdate.store(SteadyNanoseconds() + std::chrono::nanoseconds(kUpdateInterval).count());
    app->windowUpdateSession.store(0);
  }
  if (session != win32::OnScreenGuiSession() || !join()) return;
  if (!app) {
    closeWindowsOfGoneApplications();
    return;
  }
  show(app, *snap, session);
}
}  // namespace

std::int64_t SteadyNanoseconds() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch()).count();
}

void StoreViewChanges(AppState& app) {
  std::lock_guard<std::mutex> lock(mailbox().mutex);
  app.viewChangesWaiting.store(false, std::memory_order_relaxed);
  auto& changes = mailbox().changes;
  for (auto it = changes.begin(); it != changes.end();) {
    if (it->second.app != &app) {
      ++it;
      continue;
    }
    if (DocPtr doc = it->first.lock()) {
      if (it->second.camera) doc->camera = *it->second.camera;
      if (it->second.frameState) doc->frameState = *it->second.frameState;
    }
    it = changes.erase(it);
  }
}

void HandOver(const AppPtr& app, std::uint64_t session, bool now) {
  if (app->windowUpdateSession.exchange(session) == session && !now) return;
  std::shared_ptr<const Snapshot> snap = takeSnapshot(*app);
  AppRef weak = app;
  if (!win32::PostToProcessGui([weak, session, snap] { arrive(weak, session, snap); }))
    app->windowUpdateSession.store(0);
}

}  // namespace cad::window

namespace cad {
std::vector<std::wstring> DocumentWindowTitlesForTest() {
  std::vector<std::wstring> titles;
  for (auto& [doc, e] : window::windows().entries)
    if (e.window && e.window->isVisible()) titles.push_back(e.window->windowTitle().toStdWString());
  return titles;
}

bool DocumentWindowScenesBuildingForTest() {
  for (auto& [doc, e] : window::windows().entries)
    if (e.building || (e.window && e.window->scenePending())) return true;
  return false;
}
}  // namespace cad
