/*
 * Tests timers, first on the real clock and then on a test clock that moves only when told to. A
 * timer that falls due shows up as WM_TIMER when its thread asks for messages, and dispatching
 * hands it to the window or to the timer's callback. TestClockScope switches the clock for the
 * whole process, so timers, Sleep and GetTickCount follow it while the scope lasts. Tests with a
 * second thread must wait until that thread is ready before they advance the clock.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "win32/clock.h"
#include "win32/messages.h"
#include "win32/threads.h"

namespace {
// The callback is a plain function and can capture nothing, so its results go to a global that the
// test clears first.
std::vector<UINT_PTR> callbackIds;
void recordTimer(HWND, UINT message, UINT_PTR id, DWORD) {
  if (message == WM_TIMER) callbackIds.push_back(id);
}

struct TimerWindow {
  TimerWindow() {
    hwnd = win32::RegisterMessageTarget([this](HWND, UINT m, WPARAM w, LPARAM) -> LRESULT {
      // The wParam of WM_TIMER is the timer's id.
      if (m == WM_TIMER) ticks.push_back(w);
      return 0;
    });
  }
  ~TimerWindow() { win32::UnregisterMessageTarget(hwnd); }
  HWND hwnd;
  std::vector<WPARAM> ticks;
};
}  // namespace

TEST(Timers, AWindowTimerRepeatsAsWmTimerUntilKilled) {
  TimerWindow window;
  EXPECT_NE(SetTimer(window.hwnd, 2, 10, nullptr), 0u);
  // A set timer gives zero or more; -1 means that no timer is left.
  EXPECT_GE(win32::MillisecondsUntilNextTimer(), 0);
  MSG msg;
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(GetMessageW(&msg, nullptr, 0, 0));
    EXPECT_EQ(msg.message, WM_TIMER);
    DispatchMessageW(&msg);
  }
  EXPECT_EQ(window.ticks, (std::vector<WPARAM>{2, 2, 2}));
  EXPECT_TRUE(KillTimer(window.hwnd, 2));
  EXPECT_FALSE(KillTimer(window.hwnd, 2));
  EXPECT_EQ(win32::MillisecondsUntilNextTimer(), -1);
  EXPECT_FALSE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
}

TEST(Timers, PostedMessagesComeBeforeADueTimer) {
  TimerWindow window;
  SetTimer(window.hwnd, 1, 10, nullptr);
  MSG msg;
  ASSERT_TRUE(GetMessageW(&msg, nullptr, 0, 0));  // the first tick
  PostMessageW(window.hwnd, WM_USER, 0, 0);
  ASSERT_TRUE(GetMessageW(&msg, nullptr, 0, 0));
  EXPECT_EQ(msg.message, WM_USER);
  KillTimer(window.hwnd, 1);
}

TEST(Timers, TimersOfADestroyedWindowStop) {
  auto window = std::make_unique<TimerWindow>();
  SetTimer(window->hwnd, 3, 10, nullptr);
  // The timer is not killed by hand here, so removing the window must take it along.
  window.reset();
  EXPECT_EQ(win32::MillisecondsUntilNextTimer(), -1);
}

TEST(Timers, ATimerCannotBeSetOnAnUnknownWindow) {
  EXPECT_EQ(SetTimer(reinterpret_cast<HWND>(0x99), 1, 10, nullptr), 0u);
}

TEST(Timers, AThreadTimerWithACallbackGetsAFreshId) {
  callbackIds.clear();
  // Without a window the id passed in is not used; the returned one identifies the timer, also for
  // KillTimer.
  UINT_PTR id = SetTimer(nullptr, 0, 10, recordTimer);
  ASSERT_NE(id, 0u);
  MSG msg;
  ASSERT_TRUE(GetMessageW(&msg, nullptr, 0, 0));
  EXPECT_EQ(msg.message, WM_TIMER);
  // There is no window to receive the message, so dispatching calls recordTimer.
  DispatchMessageW(&msg);
  EXPECT_EQ(callbackIds, (std::vector<UINT_PTR>{id}));
  EXPECT_TRUE(KillTimer(nullptr, id));
}

// On the test clock a timer is due exactly when the clock has moved by its
// period, and never before, however long the test takes between steps.
TEST(TestClock, ATimerIsDueExactlyWhenTheClockHasMovedByItsPeriod) {
  win32::TestClockScope clock;
  TimerWindow window;
  ASSERT_NE(SetTimer(window.hwnd, 2, 40, nullptr), 0u);
  MSG msg;
  win32::AdvanceTestClock(39);
  EXPECT_FALSE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(win32::MillisecondsUntilNextTimer(), 1);
  win32::AdvanceTestClock(1);
  ASSERT_TRUE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.message, WM_TIMER);
  EXPECT_EQ(msg.wParam, 2u);
  EXPECT_FALSE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) << "one tick per period";
  // After the tick a whole new period of 40 lies ahead.
  EXPECT_EQ(win32::MillisecondsUntilNextTimer(), 40);
  // A late look finds one tick, not one per missed period.
  win32::AdvanceTestClock(400);
  // The 400 ms cover ten periods of 40.
  EXPECT_TRUE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_FALSE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
  KillTimer(window.hwnd, 2);
}

TEST(TestClock, AThreadWaitingForItsTimerWakesWhenTheClockMoves) {
  win32::TestClockScope clock;
  std::atomic<int> ticks{0};
  std::atomic<bool> armed{false};
  std::thread waiter([&] {
    // The window is created on the waiting thread because its timer messages go to the thread that
    // registered it.
    TimerWindow window;
    SetTimer(window.hwnd, 5, 100, nullptr);
    // Set only once the timer exists; if the clock moved before that, the move would not count
    // toward the period and the waiter would wait on.
    armed = true;
    MSG msg;
    while (ticks < 2 && GetMessageW(&msg, nullptr, 0, 0))
      if (msg.message == WM_TIMER) ++ticks;
  });
  while (!armed) std::this_thread::yield();
  win32::AdvanceTestClock(100);
  while (ticks < 1) std::this_thread::yield();
  EXPECT_EQ(ticks, 1);
  // The first tick has been taken by now. Two moves in a row could merge into one tick, and the
  // waiter would never get its second.
  win32::AdvanceTestClock(100);
  waiter.join();
  EXPECT_EQ(ticks, 2);
}

TEST(TestClock, TickCountAndSleepFollowTheTestClock) {
  win32::TestClockScope clock;
  const DWORD t0 = GetTickCount();
  win32::AdvanceTestClock(1234);
  // Unsigned subtraction stays correct even when the tick count wraps.
  EXPECT_EQ(GetTickCount() - t0, 1234u);

  std::atomic<bool> woke{false};
  std::thread sleeper([&] {
    Sleep(500);
    woke = true;
  });
  while (win32::ThreadsWaitingForClock() == 0) std::this_thread::yield();
  // The sleeper is already waiting at this point; otherwise its 500 ms would start from a later
  // reading and the two moves would not wake it.
  win32::AdvanceTestClock(499);
  EXPECT_FALSE(woke) << "the clock has not reached the sleep's end";
  EXPECT_EQ(win32::ThreadsWaitingForClock(), 1);
  win32::AdvanceTestClock(1);
  sleeper.join();
  EXPECT_TRUE(woke);
  // 1234 + 499 + 1 = 1734, so the 500 ms of sleep add nothing of their own.
  EXPECT_EQ(GetTickCount() - t0, 1734u) << "sleeping does not move the test clock";
}

TEST(TestClock, LeavingItContinuesFromItsReading) {
  DWORD before;
  {
    win32::TestClockScope clock;
    before = GetTickCount();
    win32::AdvanceTestClock(60000);
  }
  // The 60000 ms added inside the scope remain after it ends.
  EXPECT_GE(GetTickCount() - before, 60000u) << "the real clock does not run back";
  win32::AdvanceTestClock(5);  // without the test clock, nothing
  EXPECT_FALSE(win32::TestClockInUse());
}
