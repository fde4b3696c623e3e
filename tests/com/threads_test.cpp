/*
 * Tests thread creation, waiting on handles and the scaled sleep clock. The workers block at a
 * gate that the test opens, so "still running" can be checked without relying on timing. The
 * running-thread count is compared with absolute numbers, so each test must let its workers finish
 * before it ends.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "win32/clock.h"

#include "win32/handleapi.h"
#include "win32/threads.h"

namespace {
// Shared between a test and its workers. The mutex guards open, while ran is atomic and can be
// read without the lock.
struct Gate {
  std::mutex m;
  std::condition_variable cv;
  bool open = false;
  std::atomic<int> ran{0};
};

DWORD waitAtGate(LPVOID p) {
  auto* g = static_cast<Gate*>(p);
  std::unique_lock<std::mutex> lock(g->m);
  // Waiting with a condition covers spurious wake-ups as well as a worker that arrives after the
  // gate has been opened.
  g->cv.wait(lock, [&] { return g->open; });
  ++g->ran;
  return 0;
}

TEST(Threads, WorkersAreCountedUntilTheyReturn) {
  Gate gate;
  int handlesBefore = win32::OpenHandleCount();
  for (int i = 0; i < 3; ++i) {
    DWORD id = 0;
    HANDLE h = CreateThread(nullptr, 0, waitAtGate, &gate, 0, &id);
    ASSERT_NE(h, nullptr);
    EXPECT_NE(id, 0u);
    EXPECT_TRUE(CloseHandle(h));  // detached: closing does not stop it
  }
  EXPECT_EQ(win32::OpenHandleCount(), handlesBefore);
  EXPECT_EQ(win32::RunningThreadCount(), 3);
  // A timeout of 0 only polls; the three workers are still held at the gate.
  EXPECT_FALSE(win32::WaitForRunningThreads(0));
  {
    std::lock_guard<std::mutex> lock(gate.m);
    // Changed under the lock so that a worker cannot check the flag, miss the change and then
    // sleep through the notification.
    gate.open = true;
  }
  gate.cv.notify_all();
  // Must come before the end of the test, because the workers use the gate on this stack frame.
  EXPECT_TRUE(win32::WaitForRunningThreads(INFINITE));
  EXPECT_EQ(gate.ran.load(), 3);
  EXPECT_EQ(win32::RunningThreadCount(), 0);
}

TEST(Threads, HandleWaitsForItsThread) {
  Gate gate;
  HANDLE h = CreateThread(nullptr, 0, waitAtGate, &gate, 0, nullptr);
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(WaitForSingleObject(h, 0), WAIT_TIMEOUT);
  {
    std::lock_guard<std::mutex> lock(gate.m);
    gate.open = true;
  }
  gate.cv.notify_all();
  EXPECT_EQ(WaitForSingleObject(h, INFINITE), WAIT_OBJECT_0);
  EXPECT_TRUE(CloseHandle(h));
  EXPECT_FALSE(CloseHandle(h));
  EXPECT_EQ(WaitForSingleObject(h, 0), WAIT_FAILED);
}

TEST(Threads, RefusesWhatItCannotStart) {
  Gate gate;
  EXPECT_EQ(CreateThread(nullptr, 0, nullptr, nullptr, 0, nullptr), nullptr);
  // Suspended creation is refused outright, so no thread ever touches the gate.
  EXPECT_EQ(CreateThread(nullptr, 0, waitAtGate, &gate, CREATE_SUSPENDED, nullptr), nullptr);
  EXPECT_EQ(win32::RunningThreadCount(), 0);
}

TEST(Time, SleepScaleAndTickCount) {
  win32::TestClockScope clock;
  double old = win32::SetSleepScaleForTest(0);
  EXPECT_EQ(old, 1.0);
  DWORD t0 = GetTickCount();
  Sleep(60000);  // scaled to nothing: returns although the clock stands still
  EXPECT_EQ(GetTickCount(), t0);
  // The setter returns the previous scale, which here is the 0 set above.
  EXPECT_EQ(win32::SetSleepScaleForTest(-3), 0.0);  // negative counts as 0

  // Half scale: a 600 ms sleep ends when the clock has moved 300 ms.
  win32::SetSleepScaleForTest(0.5);
  std::atomic<bool> woke{false};
  std::thread sleeper([&] {
    Sleep(600);
    woke = true;
  });
  while (win32::ThreadsWaitingForClock() == 0) std::this_thread::yield();
  // 600 ms at half scale needs 300 ms of clock time, so 299 leaves the sleeper one short.
  win32::AdvanceTestClock(299);
  EXPECT_FALSE(woke);
  win32::AdvanceTestClock(1);
  sleeper.join();
  EXPECT_TRUE(woke);
  // Puts back the scale of 1 that this test expects to find at its start.
  win32::SetSleepScaleForTest(1);
}
}  // namespace
