/*
 * Provides Windows-style threads, waits, sleeps and tick counts on top of std::thread and the
 * win32 clock. CreateThread counts the worker, runs it detached and returns a handle whose object
 * shares a ThreadState with it; WaitForSingleObject waits on that state. The separate count of
 * running workers lets WaitForRunningThreads wait for workers whose handles are already closed.
 * Test hooks scale sleeps and make thread creation fail.
 */
#include "win32/threads.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>

#include "kernel_objects.h"
#include "win32/clock.h"

namespace {
// The count of running workers. Never destroyed: a worker may finish while
// the main thread, done waiting, already runs the static destructors.
struct RunningWorkers {
  std::mutex mutex;
  std::condition_variable changed;
  int count = 0;
};
RunningWorkers& workers() {
  static RunningWorkers* w = new RunningWorkers;
  return *w;
}
std::atomic<DWORD> nextThreadId{1};
std::atomic<double> sleepScale{1.0};
// Zero means that no id has been assigned yet; real ids start at 1.
thread_local DWORD currentThreadId = 0;
std::atomic<int> creationFailuresLeft{0};

// Takes one planned failure, if one is left. A failed exchange reloads left, so the loop ends
// either with the old positive count, when this call took one, or at zero.
bool failCreationForTest() {
  int left = creationFailuresLeft.load();
  while (left > 0 && !creationFailuresLeft.compare_exchange_weak(left, left - 1)) {
  }
  return left > 0;
}

// Shared between the thread and its handle, so either may go first.
struct ThreadState {
  std::mutex mutex;
  std::condition_variable done;
  bool finished = false;
};

class ThreadObject : public win32::detail::KernelObject {
 public:
  explicit ThreadObject(std::shared_ptr<ThreadState> s) : state(std::move(s)) {}
  std::shared_ptr<ThreadState> state;
};
}  // namespace

HANDLE CreateThread(LPSECURITY_ATTRIBUTES, SIZE_T, LPTHREAD_START_ROUTINE start, LPVOID parameter, DWORD flags,
                    LPDWORD threadId) {
  // The planned failure is tested last, so a call refused for its arguments does not use one up.
  if (!start || (flags & CREATE_SUSPENDED) || failCreationForTest()) return nullptr;
  auto state = std::make_shared<ThreadState>();
  DWORD id = nextThreadId.fetch_add(1);
  {
    // Counted before the thread exists; otherwise a quick worker could lower the count first, or a
    // waiter could see zero while the worker is still about to run.
    std::lock_guard<std::mutex> lock(workers().mutex);
    ++workers().count;
  }
  try {
    std::thread([start, parameter, state, id] {
      currentThreadId = id;
      start(parameter);
      {
        std::lock_guard<std::mutex> lock(state->mutex);
        state->finished = true;
        state->done.notify_all();
      }
      // Notified under the lock: once a waiter sees the count drop it may
      // go on to end the process.
      std::lock_guard<std::mutex> lock(workers().mutex);
      --workers().count;
      workers().changed.notify_all();
    }).detach();
  } catch (const std::system_error&) {
    std::lock_guard<std::mutex> lock(workers().mutex);
    --workers().count;
    return nullptr;
  }
  if (threadId) *threadId = id;
  return win32::detail::AddHandle(std::make_unique<ThreadObject>(state));
}

DWORD WaitForSingleObject(HANDLE handle, DWORD milliseconds) {
  std::shared_ptr<ThreadState> state;
  // The state is copied out and waited on outside the callback; the waiter's own reference keeps
  // it alive if the handle's object goes away meanwhile.
  if (!win32::detail::WithHandle<ThreadObject>(handle, [&](ThreadObject& t) { state = t.state; }))
    return WAIT_FAILED;
  std::unique_lock<std::mutex> lock(state->mutex);
  if (milliseconds == INFINITE) {
    state->done.wait(lock, [&] { return state->finished; });
    return WAIT_OBJECT_0;
  }
  return state->done.wait_for(lock, std::chrono::milliseconds(milliseconds), [&] { return state->finished; })
             ? WAIT_OBJECT_0
             : WAIT_TIMEOUT;
}

DWORD GetCurrentThreadId() {
  // A thread not started by CreateThread, such as the main thread, draws its id from the same
  // counter on its first call.
  if (currentThreadId == 0) currentThreadId = nextThreadId.fetch_add(1);
  return currentThreadId;
}

void Sleep(DWORD milliseconds) {
  double ms = static_cast<double>(milliseconds) * sleepScale.load();
  // A scale of 0 makes every sleep return at once.
  if (!(ms > 0)) return;
  auto length = std::chrono::duration_cast<win32::ClockDuration>(std::chrono::duration<double, std::milli>(ms));
  win32::WaitForClock(win32::ClockNow() + length);
}

DWORD GetTickCount() {
  using namespace std::chrono;
  auto ms = duration_cast<milliseconds>(win32::ClockNow()).count();
  // Keeps the low 32 bits, so the count wraps to 0 after about 49.7 days.
  return static_cast<DWORD>(static_cast<unsigned long long>(ms) & 0xFFFFFFFFull);
}

namespace win32 {
int RunningThreadCount() {
  std::lock_guard<std::mutex> lock(workers().mutex);
  return workers().count;
}

bool WaitForRunningThreads(DWORD milliseconds) {
  RunningWorkers& w = workers();
  std::unique_lock<std::mutex> lock(w.mutex);
  if (milliseconds == INFINITE) {
    w.changed.wait(lock, [&] { return w.count == 0; });
    return true;
  }
  return w.changed.wait_for(lock, std::chrono::milliseconds(milliseconds), [&] { return w.count == 0; });
}

double SetSleepScaleForTest(double factor) {
  // Written as a negated comparison so that NaN becomes 0 as well as negative factors. The old
  // factor is returned so that a caller can restore it.
  if (!(factor >= 0)) factor = 0;
  return sleepScale.exchange(factor);
}

void FailThreadCreationsForTest(int count) { creationFailuresLeft = count; }
}  // namespace win32
