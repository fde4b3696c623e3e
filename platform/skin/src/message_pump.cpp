#include "message_pump.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

#include "win32/clock.h"
#include "win32/messages.h"

namespace DuiLib::detail {
namespace {
const QEvent::Type kWakeEvent = static_cast<QEvent::Type>(QEvent::User + 0x3D1);
const QEvent::Type kTaskEvent = static_cast<QEvent::Type>(QEvent::User + 0x3D2);

class Pump;
class TaskRunner;

// Shared with the wake hook, which worker threads call.
struct HookState {
  std::mutex mutex;
  Pump* pump = nullptr;
  std::atomic<bool> pending{false};
  // Tasks handed to the UI thread wait here, under their own lock, and run
  // on an object of their own (the pump takes any event that arrives while
  // a wake is pending for its wake). Like the wake, the event that tells
  // the runner carries nothing: the tasks are handed over under our lock.
  TaskRunner* runner = nullptr;
  std::mutex taskMutex;
  std::deque<std::function<void()>> tasks;
  std::atomic<bool> tasksPending{false};
};

class TaskRunner : public QObject {
 public:
  explicit TaskRunner(HookState& state) : m_state(state) {}
  bool event(QEvent*) override {
    m_state.tasksPending.store(false);
    std::deque<std::function<void()>> tasks;
    {
      std::lock_guard<std::mutex> lock(m_state.taskMutex);
      tasks.swap(m_state.tasks);
    }
    for (auto& task : tasks) task();
    return true;
  }

 private:
  HookState& m_state;
};

bool quitSeen = false;
WPARAM quitCode = 0;

class Pump : public QObject {
 public:
  explicit Pump(std::shared_ptr<HookState> state) : m_state(std::move(state)) {
    m_timer.setSingleShot(true);
    QObject::connect(&m_timer, &QTimer::timeout, this, [this] { Drain(); });
  }

  // The wake event is told by the flag its sender set, not by reading the
  // event: the event was made on another thread and handed over under Qt's
  // own lock, which the thread sanitizer cannot see; the flag orders it.
  bool event(QEvent* e) override {
    if (!m_state->pending.exchange(false)) return QObject::event(e);
    Drain();
    return true;
  }

  void Drain() {
    MSG msg;
    for (int n = 0; PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE);) {
      if (msg.message == WM_QUIT) {
        quitSeen = true;
        quitCode = msg.wParam;
        break;
      }
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
      if (++n >= 256) {  // let Qt paint between long runs of messages
        Wake(*m_state);
        break;
      }
    }
    long ms = win32::MillisecondsUntilNextTimer();
    // A test clock moves only when the test says; its move wakes the pump.
    if (ms < 0 || (ms > 0 && win32::TestClockInUse())) m_timer.stop();
    else m_timer.start(static_cast<int>(ms));
  }

  static bool Post(HookState& state, std::function<void()> task) {
    std::lock_guard<std::mutex> lock(state.mutex);
    if (!state.runner) return false;
    {
      std::lock_guard<std::mutex> tasksLock(state.taskMutex);
      state.tasks.push_back(std::move(task));
    }
    if (!state.tasksPending.exchange(true)) QCoreApplication::postEvent(state.runner, new QEvent(kTaskEvent));
    return true;
  }

  static void Wake(HookState& state) {
    std::lock_guard<std::mutex> lock(state.mutex);
    if (state.pump && !state.pending.exchange(true)) QCoreApplication::postEvent(state.pump, new QEvent(kWakeEvent));
  }

 private:
  std::shared_ptr<HookState> m_state;
  QTimer m_timer;
};

std::shared_ptr<HookState> hookState;
}  // namespace

void StartMessagePump() {
  if (hookState) return;
  hookState = std::make_shared<HookState>();
  hookState->pump = new Pump(hookState);
  hookState->runner = new TaskRunner(*hookState);
  std::shared_ptr<HookState> state = hookState;
  win32::SetMessageWakeHook([state] { Pump::Wake(*state); });
  Pump::Wake(*state);  // messages that were posted before
}

void StopMessagePump() {
  if (!hookState) return;
  win32::SetMessageWakeHook({});
  Pump* pump;
  TaskRunner* runner;
  {
    std::lock_guard<std::mutex> lock(hookState->mutex);
    pump = hookState->pump;
    hookState->pump = nullptr;
    runner = hookState->runner;
    hookState->runner = nullptr;
  }
  delete pump;
  delete runner;
  {
    // Tasks that never ran go here, on this thread.
    std::lock_guard<std::mutex> lock(hookState->taskMutex);
    hookState->tasks.clear();
  }
  hookState.reset();
}

bool RunModalLoop(const std::function<bool()>& done) {
  for (;;) {
    if (quitSeen) {
      quitSeen = false;
      PostQuitMessage(static_cast<int>(quitCode));
      return true;
    }
    if (done()) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
  }
}

void ServeUntil(const std::function<bool()>& done) {
  if (!QCoreApplication::instance()) {  // no window system: nothing to serve
    while (!done()) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return;
  }
  const bool quitBefore = quitSeen;
  QTimer look;
  look.start(10);
  while (!done()) QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
  if (quitSeen && !quitBefore) {
    quitSeen = false;
    PostQuitMessage(static_cast<int>(quitCode));
  }
}

void WakeModalLoop() {
  if (hookState) Pump::Wake(*hookState);
}

std::function<bool(std::function<void()>)> UiTaskPoster() {
  if (!hookState) return {};
  std::shared_ptr<HookState> state = hookState;
  return [state](std::function<void()> task) { return Pump::Post(*state, std::move(task)); };
}
}  // namespace DuiLib::detail
