#include <gtest/gtest.h>

#include <vector>

#include "win32/messages.h"

namespace {
std::vector<UINT_PTR> callbackIds;
void recordTimer(HWND, UINT message, UINT_PTR id, DWORD) {
  if (message == WM_TIMER) callbackIds.push_back(id);
}

struct TimerWindow {
  TimerWindow() {
    hwnd = win32::RegisterMessageTarget([this](HWND, UINT m, WPARAM w, LPARAM) -> LRESULT {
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
  window.reset();
  EXPECT_EQ(win32::MillisecondsUntilNextTimer(), -1);
}

TEST(Timers, ATimerCannotBeSetOnAnUnknownWindow) {
  EXPECT_EQ(SetTimer(reinterpret_cast<HWND>(0x99), 1, 10, nullptr), 0u);
}

TEST(Timers, AThreadTimerWithACallbackGetsAFreshId) {
  callbackIds.clear();
  UINT_PTR id = SetTimer(nullptr, 0, 10, recordTimer);
  ASSERT_NE(id, 0u);
  MSG msg;
  ASSERT_TRUE(GetMessageW(&msg, nullptr, 0, 0));
  EXPECT_EQ(msg.message, WM_TIMER);
  DispatchMessageW(&msg);
  EXPECT_EQ(callbackIds, (std::vector<UINT_PTR>{id}));
  EXPECT_TRUE(KillTimer(nullptr, id));
}
