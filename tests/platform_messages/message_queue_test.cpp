/*
 * Tests the message queue that each thread has: posting, waiting, dispatching, quitting and
 * destroying windows. A RecordingWindow registers a handler on the thread that creates it,
 * messages posted from any thread wait in that thread's queue, and DispatchMessageW hands them to
 * the handler, which notes them down. The tests run on one thread and so share its queue, which
 * means that a test must not leave messages behind for the next.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "win32/messages.h"

namespace {
struct Received {
  HWND hwnd;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
  std::thread::id thread;
};

// A window that records what it is handed, on which thread.
class RecordingWindow {
 public:
  RecordingWindow() {
    // The handler keeps a pointer to this object, so the object must stay at its address until the
    // destructor unregisters it. The value 42 lets tests recognise a result that came from the
    // handler.
    hwnd = win32::RegisterMessageTarget([this](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
      received.push_back({h, m, w, l, std::this_thread::get_id()});
      return 42;
    });
  }
  ~RecordingWindow() { win32::UnregisterMessageTarget(hwnd); }
  HWND hwnd;
  std::vector<Received> received;
};

// Takes messages out without dispatching them, so no handler runs; a waiting quit is removed as
// well.
void drainQueue() {
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
  }
}
}  // namespace

TEST(MessageQueue, MessagesPostedFromWorkersReachTheOwningThreadInOrder) {
  RecordingWindow window;
  std::thread worker([&] {
    EXPECT_TRUE(PostMessageW(window.hwnd, WM_USER + 3, 1, 1));
    EXPECT_TRUE(PostMessageW(window.hwnd, WM_USER + 3, 1, 2));
  });
  // Joining first means both posts are finished, so an empty record proves that they were only
  // queued.
  worker.join();
  EXPECT_TRUE(window.received.empty()) << "posting must not call the window";

  MSG msg;
  for (LPARAM stage : {1, 2}) {
    ASSERT_TRUE(GetMessageW(&msg, nullptr, 0, 0));
    EXPECT_EQ(msg.hwnd, window.hwnd);
    EXPECT_EQ(msg.lParam, stage);
    EXPECT_EQ(DispatchMessageW(&msg), 42);
  }
  ASSERT_EQ(window.received.size(), 2u);
  // WM_USER is 0x400, so WM_USER + 3 is 0x403.
  EXPECT_EQ(window.received[0].message, 0x403u);
  EXPECT_EQ(window.received[0].thread, std::this_thread::get_id());
  EXPECT_EQ(window.received[1].lParam, 2);
}

TEST(MessageQueue, GetMessageWaitsForAPostFromAnotherThread) {
  RecordingWindow window;
  std::thread worker([&] { PostMessageW(window.hwnd, WM_USER + 4, 0, 0); });
  MSG msg;
  // The post may come before or during this wait; the message has to arrive in both cases.
  ASSERT_TRUE(GetMessageW(&msg, nullptr, 0, 0));
  EXPECT_EQ(msg.message, WM_USER + 4);
  worker.join();
}

TEST(MessageQueue, PostingToAHandleThatIsGoneFails) {
  HWND stale;
  {
    RecordingWindow window;
    stale = window.hwnd;
    EXPECT_TRUE(IsWindow(stale));
  }
  EXPECT_FALSE(IsWindow(stale));
  EXPECT_FALSE(PostMessageW(stale, WM_USER, 0, 0));
  EXPECT_FALSE(PostMessageW(reinterpret_cast<HWND>(0x1234), WM_USER, 0, 0));
  EXPECT_FALSE(IsWindow(nullptr));
}

// DestroyWindow calls the handler directly with its two messages and discards the queued WM_USER.
// The recording object itself lives on to the end of the test, so the pointer into it stays valid.
TEST(MessageQueue, MessagesQueuedForAWindowThatIsDestroyedAreDropped) {
  auto window = std::make_unique<RecordingWindow>();
  PostMessageW(window->hwnd, WM_USER, 0, 0);
  std::vector<Received>* received = &window->received;
  EXPECT_TRUE(DestroyWindow(window->hwnd));
  ASSERT_EQ(received->size(), 2u);
  EXPECT_EQ((*received)[0].message, WM_DESTROY);
  EXPECT_EQ((*received)[1].message, WM_NCDESTROY);
  MSG msg;
  EXPECT_FALSE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_FALSE(DestroyWindow(window->hwnd));
}

TEST(MessageQueue, DefaultHandlingOfCloseDestroysTheWindow) {
  bool destroyed = false;
  HWND hwnd = win32::RegisterMessageTarget([&](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
    if (m == WM_DESTROY) destroyed = true;
    // The default handling of WM_CLOSE destroys the window, so this handler is entered again with
    // WM_DESTROY while the dispatch is still running.
    return DefWindowProcW(h, m, w, l);
  });
  PostMessageW(hwnd, WM_CLOSE, 0, 0);
  MSG msg;
  ASSERT_TRUE(GetMessageW(&msg, nullptr, 0, 0));
  DispatchMessageW(&msg);
  EXPECT_TRUE(destroyed);
  EXPECT_FALSE(IsWindow(hwnd));
}

TEST(MessageQueue, ADestroyFromInsideTheDestroyMessageIsRefused) {
  int destroys = 0;
  HWND hwnd = win32::RegisterMessageTarget([&](HWND h, UINT m, WPARAM, LPARAM) -> LRESULT {
    if (m == WM_DESTROY) {
      ++destroys;
      // The nested call must fail instead of sending a second WM_DESTROY, which would recurse
      // without end.
      EXPECT_FALSE(DestroyWindow(h));
    }
    return 0;
  });
  EXPECT_TRUE(DestroyWindow(hwnd));
  EXPECT_EQ(destroys, 1);
}

TEST(MessageQueue, OnlyTheOwningThreadMaySendOrDestroy) {
  RecordingWindow window;
  std::thread worker([&] {
    // A send from the wrong thread gives 0 and not the handler's 42, because the window is not
    // called.
    EXPECT_EQ(SendMessageW(window.hwnd, WM_USER, 0, 0), 0);
    EXPECT_FALSE(DestroyWindow(window.hwnd));
  });
  worker.join();
  EXPECT_TRUE(window.received.empty());
  EXPECT_EQ(SendMessageW(window.hwnd, WM_USER, 7, 0), 42);
  ASSERT_EQ(window.received.size(), 1u);
  EXPECT_EQ(window.received[0].wParam, 7u);
}

TEST(MessageQueue, QuitComesAfterPostedMessagesAndCarriesTheExitCode) {
  RecordingWindow window;
  // The quit is requested first yet delivered last; GetMessageW reports it by returning false, and
  // that takes it off the queue.
  PostQuitMessage(5);
  PostMessageW(window.hwnd, WM_USER, 0, 0);
  MSG msg;
  EXPECT_TRUE(GetMessageW(&msg, nullptr, 0, 0));
  EXPECT_EQ(msg.message, WM_USER);
  EXPECT_FALSE(GetMessageW(&msg, nullptr, 0, 0));
  EXPECT_EQ(msg.message, WM_QUIT);
  EXPECT_EQ(msg.wParam, 5u);
  EXPECT_FALSE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
}

TEST(MessageQueue, PeekWithoutRemovalLeavesTheMessageAndFiltersApply) {
  RecordingWindow a, b;
  PostMessageW(a.hwnd, WM_USER + 1, 0, 0);
  PostMessageW(b.hwnd, WM_USER + 2, 0, 0);
  MSG msg;
  // The window filter skips the earlier message for a, and the message stays queued for the next
  // call.
  ASSERT_TRUE(PeekMessageW(&msg, b.hwnd, 0, 0, PM_NOREMOVE));
  EXPECT_EQ(msg.message, WM_USER + 2);
  ASSERT_TRUE(PeekMessageW(&msg, nullptr, WM_USER + 2, WM_USER + 2, PM_REMOVE));
  EXPECT_EQ(msg.hwnd, b.hwnd);
  ASSERT_TRUE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.hwnd, a.hwnd);
  EXPECT_FALSE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
}

TEST(MessageQueue, TheWakeHookRunsForEveryPostToTheThread) {
  // Atomic because the hook runs on the posting thread, here both the worker and this one.
  std::atomic<int> wakes{0};
  win32::SetMessageWakeHook([&] { ++wakes; });
  RecordingWindow window;
  std::thread worker([&] {
    PostMessageW(window.hwnd, WM_USER, 0, 0);
    PostMessageW(window.hwnd, WM_USER, 0, 0);
  });
  worker.join();
  PostQuitMessage(0);
  // Two posts and the quit make three.
  EXPECT_EQ(wakes.load(), 3);
  // The hook refers to the local counter, so it must be removed before the test returns. Draining
  // then takes out the quit, which would otherwise end a later test's wait.
  win32::SetMessageWakeHook({});
  drainQueue();
}

TEST(MessageQueue, AFullQueueRefusesFurtherPosts) {
  RecordingWindow window;
  int accepted = 0;
  while (accepted < 20000 && PostMessageW(window.hwnd, WM_USER, 0, 0)) ++accepted;
  // The loop's bound of 20000 only ends the test should the queue have no limit.
  EXPECT_EQ(accepted, 10000);
  MSG msg;
  ASSERT_TRUE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_TRUE(PostMessageW(window.hwnd, WM_USER, 0, 0)) << "room again after one is taken";
  drainQueue();
}
