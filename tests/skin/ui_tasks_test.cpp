// Tasks that programs hosted in the process hand to the UI thread run in its
// event loop, in between the window messages the pump serves.
#include <gtest/gtest.h>

#include <thread>

#include "skin_test_support.h"
#include "win32/messages.h"
#include "win32/process_gui.h"

TEST(UiTasks, EveryTaskRunsWhileAWorkerPostsMessages) {
  constexpr int kRounds = 200;
  int dispatched = 0, ran = 0;
  HWND target = win32::RegisterMessageTarget([&](HWND, UINT, WPARAM, LPARAM) -> LRESULT {
    ++dispatched;
    return 0;
  });
  std::thread worker([&] {
    for (int i = 0; i < kRounds; ++i) {
      win32::PostToProcessGui([&] { ++ran; });
      PostMessageW(target, WM_USER + 7, 0, 0);  // wakes the pump while the task waits
    }
  });
  worker.join();
  for (int i = 0; i < 100 && (ran < kRounds || dispatched < kRounds); ++i) skintest::ProcessEvents();
  EXPECT_EQ(ran, kRounds);
  EXPECT_EQ(dispatched, kRounds);
  win32::UnregisterMessageTarget(target);
}
