#include "message_pump.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <thread>

#include "win32/clock.h"
#include "win32/messages.h"

namespace DuiLib::detail {
namespace {
const QEvent::Type kWakeEvent = static_cast<QEvent::Type>(QEvent::User + 0x3D1);

class Pump;

// Shared with the wake hook, which worker threads call.
struct HookState {
  std::mutex mutex;
  Pump* pump = nullptr;
  // Tasks handed to the UI thread run on an object of their own: the pump
  // takes any event that arrives while a wake is pending for its wake.
  QObject* tasks = nullptr;
  std::atomic<bool> pending{false};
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
    if (!state.tasks) return false;
    return QMetaObject::invokeMethod(state.tasks, std::move(task), Qt::QueuedConnection);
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
  hookState->tasks = new QObject;
  std::shared_ptr<HookState> state = hookState;
  win32::SetMessageWakeHook([state] { Pump::Wake(*state); });
  Pump::Wake(*state);  // messages that were posted before
}

void StopMessagePump() {
  if (!hookState) return;
  win32::SetMessageWakeHook({});
  Pump* pump;
  QObject* tasks;
  {
    std::lock_guard<std::mutex> lock(hookState->mutex);
    pump = hookState->pump;
    hookState->pump = nullptr;
    tasks = hookState->tasks;
    hookState->tasks = nullptr;
  }
  delete pump;
  delete tasks;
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
