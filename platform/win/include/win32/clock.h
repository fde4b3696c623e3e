// The one clock of the Windows stand-in. Timers, the message pump's wait for
// the next timer, GetTickCount, Sleep and the process clock all read it.
//
// It follows the monotonic system clock unless a test switches it to a test
// clock, which stands still until the test advances it: then a timer fires
// exactly when the test says and never on its own, and Sleep waits until the
// test has moved the clock past its end.
#pragma once
#include <chrono>
#include <cstdint>
#include <functional>
#include "win32/types.h"

namespace win32 {
using ClockDuration = std::chrono::nanoseconds;

// Time since an arbitrary fixed origin.
WIN32_API ClockDuration ClockNow();
WIN32_API bool TestClockInUse();

// From now on time stands still (at the real clock's reading) until
// AdvanceTestClock moves it. Calling it again keeps the test clock's reading.
WIN32_API void UseTestClock();
// Back to the real clock; anything waiting on the clock looks again.
WIN32_API void UseRealClock();
// Moves the test clock on and wakes every thread that waits on it. Without
// the test clock it does nothing.
WIN32_API void AdvanceTestClock(DWORD milliseconds);

// Called, from the thread that moves or switches the clock, each time the
// clock jumps; the message queues use it to look at their timers again.
// Returns an id for RemoveClockListener.
WIN32_API int AddClockListener(std::function<void()> listener);
WIN32_API void RemoveClockListener(int id);

// Blocks the calling thread until the clock reads `until` or later.
WIN32_API void WaitForClock(ClockDuration until);
// Threads blocked in WaitForClock (and so in Sleep) right now; a test that
// advances the clock for a sleeper first waits until it sleeps.
WIN32_API int ThreadsWaitingForClock();

// A test's use of the test clock for the length of a scope.
class TestClockScope {
 public:
  TestClockScope() { UseTestClock(); }
  ~TestClockScope() { UseRealClock(); }
  TestClockScope(const TestClockScope&) = delete;
  TestClockScope& operator=(const TestClockScope&) = delete;
};
}  // namespace win32
