#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

#include "skin_test_support.h"

using namespace DuiLib;
using skintest::TestWindow;

TEST(WindowLoop, MessagesPostedByAWorkerReachTheWindowOnTheUiThread) {
  TestWindow window;
  HWND hwnd = window.CreateMain();
  ASSERT_NE(hwnd, nullptr);
  std::thread worker;
  // Closing on stage 3 only means stages 1 and 2 must be handled while the loop still runs. The 5
  // given to Close comes back as the result of ShowModal.
  window.onCustom = [&](TestWindow& w, UINT msg, WPARAM, LPARAM lParam) {
    if (msg == WM_USER + 3 && lParam == 3) w.Close(5);
  };
  // PostMessageW queues the message and returns without waiting for the handler, so the worker may
  // finish before ShowModal has even started.
  worker = std::thread([hwnd] {
    for (LPARAM stage : {1, 2, 3}) EXPECT_TRUE(PostMessageW(hwnd, WM_USER + 3, 1, stage));
  });
  EXPECT_EQ(window.ShowModal(), 5u);
  worker.join();
  ASSERT_EQ(window.custom.size(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(window.custom[i].message, 0x403u);
    EXPECT_EQ(window.custom[i].lParam, static_cast<LPARAM>(i + 1));
    EXPECT_EQ(window.custom[i].thread, std::this_thread::get_id());
  }
  EXPECT_FALSE(IsWindow(hwnd));
  EXPECT_TRUE(window.finalMessage);
  // The handle died with the window, so a late post must report failure.
  EXPECT_FALSE(PostMessageW(hwnd, WM_USER + 3, 1, 1));
}

TEST(WindowLoop, TimerTicksArriveAsWmTimerUntilKilled) {
  TestWindow window;
  HWND hwnd = window.CreateMain();
  int ticks = 0;
  // Each tick kills the timer and sets it again, which makes every timer a single shot. Ticks 1 to
  // 3 re-arm it; tick 4 closes the window instead, so exactly four are counted.
  window.onCustom = [&](TestWindow& w, UINT msg, WPARAM id, LPARAM) {
    if (msg != WM_TIMER || id != 2) return;
    KillTimer(w.GetHWND(), 2);
    if (++ticks == 4) w.Close(1);
    else SetTimer(w.GetHWND(), 2, 10, nullptr);
  };
  ASSERT_NE(SetTimer(hwnd, 2, 10, nullptr), 0u);
  EXPECT_EQ(window.ShowModal(), 1u);
  EXPECT_EQ(ticks, 4);
}

TEST(WindowLoop, AQuitEndsTheModalLoopAndStaysQueuedForOuterLoops) {
  TestWindow window;
  HWND hwnd = window.CreateMain();
  window.onCustom = [](TestWindow&, UINT msg, WPARAM, LPARAM) {
    if (msg == WM_USER + 9) PostQuitMessage(0);
  };
  PostMessageW(hwnd, WM_USER + 9, 0, 0);
  window.ShowModal();
  EXPECT_TRUE(IsWindow(hwnd)) << "a quit ends the loop, not the window";
  MSG msg;
  // The loop has to leave WM_QUIT in the queue for any loop around it. PM_REMOVE takes it out
  // here, so that it can't end a later loop on this thread.
  EXPECT_TRUE(PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
  DestroyWindow(hwnd);
}

TEST(WindowLoop, NestedModalLoopsAllEndOnOneQuit) {
  TestWindow outer, inner;
  HWND outerHwnd = outer.CreateMain();
  inner.CreateMain();
  bool innerReturned = false;
  // The inner loop runs inside the outer window's handler, so the outer ShowModal can't go on
  // until the inner one returns. A single quit ends the inner loop, stays queued and then ends the
  // outer one.
  outer.onCustom = [&](TestWindow&, UINT msg, WPARAM, LPARAM) {
    if (msg != WM_USER + 1) return;
    // Posted first because the next call blocks; the message waits in the queue until the inner
    // loop fetches it.
    PostMessageW(inner.GetHWND(), WM_USER + 2, 0, 0);
    inner.ShowModal();
    innerReturned = true;
  };
  inner.onCustom = [](TestWindow&, UINT msg, WPARAM, LPARAM) {
    if (msg == WM_USER + 2) PostQuitMessage(3);
  };
  PostMessageW(outerHwnd, WM_USER + 1, 0, 0);
  outer.ShowModal();
  EXPECT_TRUE(innerReturned);
  MSG msg;
  ASSERT_TRUE(PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
  // The exit code given to PostQuitMessage must survive being passed on by both loops.
  EXPECT_EQ(msg.wParam, 3u);
  DestroyWindow(inner.GetHWND());
  DestroyWindow(outerHwnd);
}

TEST(WindowLoop, ASystemCloseDestroysTheWindowAndEndsTheLoop) {
  TestWindow window;
  HWND hwnd = window.CreateMain();
  PostMessageW(hwnd, WM_SYSCOMMAND, SC_CLOSE, 0);
  window.ShowModal();
  EXPECT_FALSE(IsWindow(hwnd));
}

TEST(WindowLoop, WindowInitIsSentOnceAfterTheFirstLayout) {
  TestWindow window;
  HWND hwnd = window.CreateMain();
  window.onCustom = [](TestWindow& w, UINT msg, WPARAM, LPARAM) {
    if (msg == WM_USER) w.Close();
  };
  // Two layouts in a row: the second must not send the notification again. The WM_USER posted
  // afterwards only serves to end the loop.
  window.Manager().UpdateLayout();
  window.Manager().UpdateLayout();
  PostMessageW(hwnd, WM_USER, 0, 0);
  window.ShowModal();
  int inits = 0;
  for (auto& n : window.notifications)
    if (n.sType == DUI_MSGTYPE_WINDOWINIT) {
      ++inits;
      EXPECT_EQ(n.pSender, window.Manager().GetRoot());
    }
  EXPECT_EQ(inits, 1);
}

TEST(WindowLoop, TheToolkitShowsAMessageBoxAsARealModalBox) {
  CPaintManagerUI::SetInstance(nullptr);  // its own presenter again
  QString shownText;
  // Looks for the box every 5 ms until one is active, rescheduling itself by name. That is why it
  // is a std::function captured by reference, and it must live until MessageBoxW has returned.
  std::function<void()> answer = [&] {
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
      shownText = box->text();
      box->button(QMessageBox::No)->click();
    } else {
      QTimer::singleShot(5, answer);
    }
  };
  // Queued before the call, since MessageBoxW blocks and only its own event loop can run the
  // timer.
  QTimer::singleShot(0, answer);
  EXPECT_EQ(MessageBoxW(nullptr, L"继续吗？", L"提问", MB_YESNO), IDNO);
  EXPECT_EQ(shownText, QStringLiteral("继续吗？"));
  skintest::UseRecordingMessageBoxes();
}

namespace {
// A thread that asks for a box and waits for its answer. It ends on every
// path of the test: until it has its answer, its destructor keeps the GUI
// thread handling events and closes any box that comes up. A thread that
// gets none even so is left to the process's end; it owns all it touches.
class AskingThread {
 public:
  explicit AskingThread(UINT type) {
    worker_ = std::thread([answer = answer_, done = done_, type] {
      *answer = MessageBoxW(nullptr, L"模板不存在！", nullptr, type);
      *done = true;
    });
  }
  AskingThread(const AskingThread&) = delete;
  AskingThread& operator=(const AskingThread&) = delete;
  ~AskingThread() {
    if (!worker_.joinable()) return;
    // The deadline only keeps a lost box from hanging the suite.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!*done_ && std::chrono::steady_clock::now() < deadline) {
      QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
      if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) box->reject();
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    if (*done_)
      worker_.join();
    else
      worker_.detach();
  }
  // After the box was answered: waits for the thread to take the answer.
  void join() { worker_.join(); }
  int answer() const { return answer_->load(); }

 private:
  std::shared_ptr<std::atomic<int>> answer_ = std::make_shared<std::atomic<int>>(0);
  std::shared_ptr<std::atomic<bool>> done_ = std::make_shared<std::atomic<bool>>(false);
  std::thread worker_;
};
}  // namespace

TEST(WindowLoop, AMessageBoxAskedForOnAnotherThreadIsShownByTheGuiThreadAndAnswersThatThread) {
  CPaintManagerUI::SetInstance(nullptr);  // its own presenter again
  struct Row {
    UINT type;
    QMessageBox::StandardButton pressed;
    int answer;
  } rows[] = {{MB_OK, QMessageBox::Ok, IDOK},
              {MB_YESNO, QMessageBox::No, IDNO},
              {MB_YESNO, QMessageBox::Yes, IDYES},
              {MB_OKCANCEL, QMessageBox::Cancel, IDCANCEL}};
  for (const Row& r : rows) {
    AskingThread worker(r.type);
    // The deadline only keeps a lost box from hanging the suite.
    QMessageBox* box = nullptr;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!box && std::chrono::steady_clock::now() < deadline) {
      QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
      box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (!box) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_NE(box, nullptr) << "no box was shown";
    EXPECT_EQ(box->thread(), QApplication::instance()->thread());
    EXPECT_EQ(box->text(), QStringLiteral("模板不存在！"));
    EXPECT_EQ(worker.answer(), 0) << "the asking thread waits";
    box->button(r.pressed)->click();
    worker.join();
    EXPECT_EQ(worker.answer(), r.answer) << r.type;
    skintest::ProcessEvents();  // the closed box goes away
  }
  skintest::UseRecordingMessageBoxes();
}
