/*
 * Provides one process-wide clock that runs in real time or stands still until a test advances it.
 * One mutex guards the mode, the readings and the listener table. A change of mode or an advance
 * updates the state under the lock, then wakes the waiting threads and calls the listeners after
 * the lock is released. Waiters recheck the mode after waking, so a wait may begin on one clock
 * and end on the other.
 */
#include "win32/clock.h"

#include <condition_variable>
#include <map>
#include <mutex>
#include <vector>

namespace {
using Steady = std::chrono::steady_clock;

struct ClockState {
  std::mutex mutex;
  std::condition_variable moved;
  bool manual = false;
  win32::ClockDuration manualNow{};
  // Added to the system clock's reading, so that leaving the test clock
  // continues from its reading instead of jumping back.
  win32::ClockDuration offset{};
  std::map<int, std::function<void()>> listeners;
  int nextListener = 1;
  int waiting = 0;
};

// Never destroyed: worker threads may still read the clock while static
// destructors run at exit.
ClockState& state() {
  static ClockState* s = new ClockState;
  return *s;
}

win32::ClockDuration realNow() {
  return std::chrono::duration_cast<win32::ClockDuration>(Steady::now().time_since_epoch());
}

// Must be called without the mutex. The listeners run from a copy, outside the lock, so they may
// read the clock or add and remove listeners without deadlock.
void notifyListeners() {
  std::vector<std::function<void()>> copy;
  {
    std::lock_guard<std::mutex> lock(state().mutex);
    for (auto& [id, f] : state().listeners) copy.push_back(f);
  }
  for (auto& f : copy) f();
}
}  // namespace

namespace win32 {
ClockDuration ClockNow() {
  ClockState& s = state();
  std::lock_guard<std::mutex> lock(s.mutex);
  return s.manual ? s.manualNow : realNow() + s.offset;
}

bool TestClockInUse() {
  std::lock_guard<std::mutex> lock(state().mutex);
  return state().manual;
}

void UseTestClock() {
  {
    std::lock_guard<std::mutex> lock(state().mutex);
    if (state().manual) return;
    state().manualNow = realNow() + state().offset;
    state().manual = true;
  }
  state().moved.notify_all();
  notifyListeners();
}

void UseRealClock() {
  {
    std::lock_guard<std::mutex> lock(state().mutex);
    if (!state().manual) return;
    state().manual = false;
    // Example: test clock started at 10 s and advanced by 5 s while 2 s really passed: 15 - 12
    // gives an offset of 3 s.
    state().offset = state().manualNow - realNow();
  }
  state().moved.notify_all();
  notifyListeners();
}

void AdvanceTestClock(DWORD milliseconds) {
  {
    std::lock_guard<std::mutex> lock(state().mutex);
    if (!state().manual) return;
    state().manualNow += std::chrono::milliseconds(milliseconds);
  }
  state().moved.notify_all();
  notifyListeners();
}

int AddClockListener(std::function<void()> listener) {
  std::lock_guard<std::mutex> lock(state().mutex);
  int id = state().nextListener++;
  state().listeners[id] = std::move(listener);
  return id;
}

void RemoveClockListener(int id) {
  std::lock_guard<std::mutex> lock(state().mutex);
  state().listeners.erase(id);
}

int ThreadsWaitingForClock() {
  std::lock_guard<std::mutex> lock(state().mutex);
  return state().waiting;
}

void WaitForClock(ClockDuration until) {
  ClockState& s = state();
  std::unique_lock<std::mutex> lock(s.mutex);
  ++s.waiting;
  // Declared after the lock, so it is destroyed first and the count drops while the mutex is still
  // held.
  struct Leave {
    int& n;
    ~Leave() { --n; }
  } leave{s.waiting};
  for (;;) {
    if (s.manual) {
      if (s.manualNow >= until) return;
      s.moved.wait(lock);
    } else {
      if (realNow() + s.offset >= until) return;
      // The offset is taken off again to get a steady-clock deadline: until 2000 ms with offset
      // 500 ms wakes at 1500 ms.
      s.moved.wait_until(lock, Steady::time_point(std::chrono::duration_cast<Steady::duration>(until - s.offset)));
    }
  }
}
}  // namespace win32
