/*
 * Implements per-thread message queues that hold posted messages, a quit flag and timers. A shared
 * registry maps each window handle to its procedure and to the queue of the thread that registered
 * it. Posting adds to that queue, GetMessageW or PeekMessageW takes from the calling thread's
 * queue, and DispatchMessageW calls the procedure; SendMessageW calls it directly. The registry
 * and each queue have their own mutex, and window procedures and wake hooks run with none of them
 * held.
 */
#include "win32/messages.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "win32/clock.h"
#include "window_attributes.h"

namespace {
using TimePoint = win32::ClockDuration;  // a reading of the stand-in's clock

// The window and id together identify a timer. due is an absolute clock reading, while elapse is
// the period in milliseconds.
struct Timer {
  HWND hwnd;
  UINT_PTR id;
  UINT elapse;
  TIMERPROC proc;
  TimePoint due;
};

// One per thread that owns windows or pumps messages. Shared with the
// windows of that thread, so posting stays safe after the thread has ended.
struct ThreadQueue {
  // Guards the other fields except owner, which is set at construction and then read without the
  // lock.
  std::mutex mutex;
  std::condition_variable ready;
  std::deque<MSG> posted;
  std::vector<Timer> timers;
  bool quitPending = false;
  int quitCode = 0;
  // Tells a thread that blocks outside GetMessageW about new work. It runs on whichever thread
  // caused the wake.
  std::function<void()> wakeHook;
  std::thread::id owner = std::this_thread::get_id();
};

struct Target {
  // Shared, so a copied Target keeps the procedure alive while it runs, even if the window is
  // unregistered from inside it.
  std::shared_ptr<win32::MessageProc> proc;
  std::shared_ptr<ThreadQueue> queue;
  bool destroying = false;
};

std::mutex registryMutex;
std::map<HWND, Target>& registry() {
  static std::map<HWND, Target> r;
  return r;
}
// Handles count up in steps of 0x10 (0x10000, 0x10010, 0x10020) and are not given back, so a stale
// handle finds no window rather than a newer one.
std::uintptr_t nextHandle = 0x10000;
UINT_PTR nextThreadTimerId = 0x7F00;
// As on Windows, a queue holds at most this many posted messages, so a
// thread that posts without end cannot exhaust the memory of one that has
// stopped reading.
constexpr size_t kPostedMessageLimit = 10000;

void wakeAllQueues();

// Every queue that exists, so a jump of the clock can make each look at its
// timers again. Never destroyed: threads may post while statics go at exit.
struct QueueList {
  std::mutex mutex;
  std::vector<std::weak_ptr<ThreadQueue>> queues;
  QueueList() { win32::AddClockListener(wakeAllQueues); }
};
QueueList& allQueues() {
  static QueueList* list = new QueueList;
  return *list;
}

std::shared_ptr<ThreadQueue> newQueue() {
  auto q = std::make_shared<ThreadQueue>();
  QueueList& list = allQueues();
  std::lock_guard<std::mutex> lock(list.mutex);
  // Entries of ended queues are dropped at each addition, so short-lived threads do not make the
  // list grow without end.
  std::erase_if(list.queues, [](const std::weak_ptr<ThreadQueue>& w) { return w.expired(); });
  list.queues.push_back(q);
  return q;
}

std::shared_ptr<ThreadQueue>& currentQueue() {
  // Made on a thread's first use, which is how owner comes to name the thread that reads the
  // queue.
  thread_local std::shared_ptr<ThreadQueue> q = newQueue();
  return q;
}

TimePoint clockNow() { return win32::ClockNow(); }

DWORD nowMs() {
  // Cut to 32 bits, so the time stamp wraps around after about 49.7 days of clock time.
  return static_cast<DWORD>(std::chrono::duration_cast<std::chrono::milliseconds>(clockNow()).count());
}

// Copies the entry out, so the caller can use the procedure and the queue after registryMutex is
// released.
bool lookup(HWND hwnd, Target& out) {
  std::lock_guard<std::mutex> lock(registryMutex);
  auto it = registry().find(hwnd);
  if (it == registry().end()) return false;
  out = it->second;
  return true;
}

// Expects the queue's lock held and returns with it released. The hook is copied while locked and
// called last, so it may itself post to the queue or read from it.
void wake(ThreadQueue& q, std::unique_lock<std::mutex>& lock) {
  std::function<void()> hook = q.wakeHook;
  lock.unlock();
  q.ready.notify_all();
  if (hook) hook();
}

void wakeAllQueues() {
  // Strong references are collected first and the list lock is dropped before waking, because a
  // hook may create a queue and that takes the same lock.
  std::vector<std::shared_ptr<ThreadQueue>> live;
  {
    QueueList& list = allQueues();
    std::lock_guard<std::mutex> lock(list.mutex);
    for (auto& w : list.queues)
      if (auto q = w.lock()) live.push_back(std::move(q));
  }
  for (auto& q : live) {
    // Taking the mutex before notifying ensures that a thread between checking its timers and
    // starting to wait does not miss the wake.
    std::unique_lock<std::mutex> lock(q->mutex);
    wake(*q, lock);
  }
}

bool matches(const MSG& m, HWND hwnd, UINT lo, UINT hi) {
  // A null hwnd accepts messages of every window as well as those without one; a range of 0 to 0
  // accepts every message number.
  if (hwnd && m.hwnd != hwnd) return false;
  if (lo == 0 && hi == 0) return true;
  return m.message >= lo && m.message <= hi;
}

// Takes the next message under the queue's lock; false when there is none.
bool take(ThreadQueue& q, MSG* msg, HWND hwnd, UINT lo, UINT hi, bool remove) {
  // Posted messages that match come first, then quit, then the earliest due timer.
  for (auto it = q.posted.begin(); it != q.posted.end(); ++it) {
    if (!matches(*it, hwnd, lo, hi)) continue;
    *msg = *it;
    if (remove) q.posted.erase(it);
    return true;
  }
  // Quit ignores the message range but is given only to reads without a window filter, so a loop
  // filtered to one window leaves it pending.
  if (q.quitPending && !hwnd) {
    *msg = MSG{nullptr, WM_QUIT, static_cast<WPARAM>(q.quitCode), 0, nowMs(), {0, 0}};
    if (remove) q.quitPending = false;
    return true;
  }
  if (lo != 0 || hi != 0) {
    if (WM_TIMER < lo || WM_TIMER > hi) return false;
  }
  auto now = clockNow();
  Timer* earliest = nullptr;
  for (Timer& t : q.timers) {
    if (hwnd && t.hwnd != hwnd) continue;
    if (t.due <= now && (!earliest || t.due < earliest->due)) earliest = &t;
  }
  if (!earliest) return false;
  *msg = MSG{earliest->hwnd, WM_TIMER, earliest->id, reinterpret_cast<LPARAM>(earliest->proc), nowMs(), {0, 0}};
  // The next due time counts from now, not from the old due time, so a late timer does not fire
  // repeatedly to catch up. A 100 ms timer due at 1000 but read at 1350 is next due at 1450.
  if (remove) earliest->due = now + std::chrono::milliseconds(earliest->elapse);
  return true;
}

void dropWindow(ThreadQueue& q, HWND hwnd) {
  std::lock_guard<std::mutex> lock(q.mutex);
  q.posted.erase(std::remove_if(q.posted.begin(), q.posted.end(), [&](const MSG& m) { return m.hwnd == hwnd; }),
                 q.posted.end());
  q.timers.erase(std::remove_if(q.timers.begin(), q.timers.end(), [&](const Timer& t) { return t.hwnd == hwnd; }),
                 q.timers.end());
}
}  // namespace

namespace win32 {
HWND RegisterMessageTarget(MessageProc proc) {
  std::lock_guard<std::mutex> lock(registryMutex);
  HWND h = reinterpret_cast<HWND>(nextHandle);
  nextHandle += 0x10;
  // Binds the window to the calling thread's queue, which SendMessageW, SetTimer and DestroyWindow
  // later check against their caller.
  registry()[h] = Target{std::make_shared<MessageProc>(std::move(proc)), currentQueue()};
  return h;
}

BOOL UnregisterMessageTarget(HWND hwnd) {
  std::shared_ptr<ThreadQueue> q;
  {
    std::lock_guard<std::mutex> lock(registryMutex);
    auto it = registry().find(hwnd);
    if (it == registry().end()) return FALSE;
    q = it->second.queue;
    registry().erase(it);
  }
  // The window has left the registry by now, so new lookups fail before its remaining messages and
  // timers are cleared.
  dropWindow(*q, hwnd);
  win32::detail::ForgetWindowAttributes(hwnd);
  return TRUE;
}

void SetMessageWakeHook(std::function<void()> hook) {
  ThreadQueue& q = *currentQueue();
  std::lock_guard<std::mutex> lock(q.mutex);
  q.wakeHook = std::move(hook);
}

long MillisecondsUntilNextTimer() {
  ThreadQueue& q = *currentQueue();
  std::lock_guard<std::mutex> lock(q.mutex);
  // The answer is -1 without timers and 0 when one is already due; 2.3 ms left gives 3.
  if (q.timers.empty()) return -1;
  auto due = std::min_element(q.timers.begin(), q.timers.end(),
                              [](const Timer& a, const Timer& b) { return a.due < b.due; })->due;
  auto left = due - clockNow();
  if (left <= TimePoint::zero()) return 0;
  // Rounded up, so that a wait of this length finds the timer due.
  return static_cast<long>(std::chrono::ceil<std::chrono::milliseconds>(left).count());
}
}  // namespace win32

BOOL PostMessageW(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  std::shared_ptr<ThreadQueue> q;
  if (hwnd) {
    Target t;
    if (!lookup(hwnd, t)) return FALSE;
    q = t.queue;
  } else {
    q = currentQueue();
  }
  std::unique_lock<std::mutex> lock(q->mutex);
  if (q->posted.size() >= kPostedMessageLimit) return FALSE;
  q->posted.push_back(MSG{hwnd, message, wParam, lParam, nowMs(), {0, 0}});
  wake(*q, lock);
  return TRUE;
}

LRESULT SendMessageW(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  Target t;
  // An unknown window and one of another thread both give 0 without a call, so the result alone
  // does not show whether the message was handled.
  if (!lookup(hwnd, t) || t.queue->owner != std::this_thread::get_id()) return 0;
  return (*t.proc)(hwnd, message, wParam, lParam);
}

BOOL GetMessageW(LPMSG msg, HWND hwnd, UINT filterMin, UINT filterMax) {
  // The error answer -1 is nonzero, so a loop that tests only for zero would take it for a
  // message.
  if (!msg) return -1;
  ThreadQueue& q = *currentQueue();
  std::unique_lock<std::mutex> lock(q.mutex);
  // A wake may be spurious or concern a message outside the filter, so each one leads back to take
  // before anything is returned.
  for (;;) {
    if (take(q, msg, hwnd, filterMin, filterMax, true)) return msg->message == WM_QUIT ? FALSE : TRUE;
    if (q.timers.empty()) {
      q.ready.wait(lock);
    } else {
      auto due = std::min_element(q.timers.begin(), q.timers.end(),
                                  [](const Timer& a, const Timer& b) { return a.due < b.due; })->due;
      auto left = due - clockNow();
      // Under a test clock, real time says nothing about when a timer falls due, so the wait has
      // no timeout.
      if (win32::TestClockInUse()) q.ready.wait(lock);  // the clock's listener wakes it
      else if (left > TimePoint::zero()) q.ready.wait_for(lock, left);
    }
  }
}

BOOL PeekMessageW(LPMSG msg, HWND hwnd, UINT filterMin, UINT filterMax, UINT removeMsg) {
  if (!msg) return FALSE;
  ThreadQueue& q = *currentQueue();
  std::lock_guard<std::mutex> lock(q.mutex);
  // Without PM_REMOVE a message stays queued, quit stays pending and a timer stays due, so the
  // same read can return it again.
  return take(q, msg, hwnd, filterMin, filterMax, (removeMsg & PM_REMOVE) != 0) ? TRUE : FALSE;
}

BOOL TranslateMessage(const MSG*) { return FALSE; }

LRESULT DispatchMessageW(const MSG* msg) {
  if (!msg) return 0;
  // A timer callback travels in lParam and bypasses the window procedure, so it also works for
  // timers without a window.
  if (msg->message == WM_TIMER && msg->lParam) {
    reinterpret_cast<TIMERPROC>(msg->lParam)(msg->hwnd, WM_TIMER, msg->wParam, msg->time);
    return 0;
  }
  if (!msg->hwnd) return 0;
  Target t;
  // The window may have been destroyed after the message was taken; the message is then dropped.
  if (!lookup(msg->hwnd, t)) return 0;
  return (*t.proc)(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

void PostQuitMessage(int exitCode) {
  ThreadQueue& q = *currentQueue();
  std::unique_lock<std::mutex> lock(q.mutex);
  // Kept as a flag, not as a queued message, so repeated calls before a read give one WM_QUIT with
  // the last exit code.
  q.quitPending = true;
  q.quitCode = exitCode;
  wake(q, lock);
}

UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapse, TIMERPROC proc) {
  std::shared_ptr<ThreadQueue> q = currentQueue();
  if (hwnd) {
    Target t;
    if (!lookup(hwnd, t) || t.queue != q) return 0;
  }
  if (elapse < 10) elapse = 10;  // the shortest period Windows gives, too
  std::unique_lock<std::mutex> lock(q->mutex);
  // Without a window the caller's id is ignored and a new one is drawn from the counter, starting
  // with 0x7F01.
  if (!hwnd) id = ++nextThreadTimerId;
  auto due = clockNow() + std::chrono::milliseconds(elapse);
  auto it = std::find_if(q->timers.begin(), q->timers.end(),
                         [&](const Timer& t) { return t.hwnd == hwnd && t.id == id; });
  // Setting an existing timer again replaces its period and callback and restarts its wait.
  if (it != q->timers.end()) {
    *it = Timer{hwnd, id, elapse, proc, due};
  } else {
    q->timers.push_back(Timer{hwnd, id, elapse, proc, due});
  }
  wake(*q, lock);
  // Zero means failure, so a window timer with id 0 reports 1, though it is still stored and
  // killed under id 0.
  return hwnd ? (id ? id : 1) : id;
}

BOOL KillTimer(HWND hwnd, UINT_PTR id) {
  ThreadQueue& q = *currentQueue();
  std::lock_guard<std::mutex> lock(q.mutex);
  auto it = std::find_if(q.timers.begin(), q.timers.end(),
                         [&](const Timer& t) { return t.hwnd == hwnd && t.id == id; });
  if (it == q.timers.end()) return FALSE;
  // Timer messages are made only when read, so removing the timer also cancels a firing that is
  // due but not yet taken.
  q.timers.erase(it);
  return TRUE;
}

BOOL IsWindow(HWND hwnd) {
  Target t;
  return hwnd && lookup(hwnd, t) ? TRUE : FALSE;
}

BOOL DestroyWindow(HWND hwnd) {
  Target t;
  {
    std::lock_guard<std::mutex> lock(registryMutex);
    auto it = registry().find(hwnd);
    // A second destroy from inside the destroy messages is refused.
    if (it == registry().end() || it->second.destroying || it->second.queue->owner != std::this_thread::get_id())
      return FALSE;
    // The window stays registered during both destroy messages, so its procedure can still look it
    // up and send to it.
    it->second.destroying = true;
    t = it->second;
  }
  (*t.proc)(hwnd, WM_DESTROY, 0, 0);
  (*t.proc)(hwnd, WM_NCDESTROY, 0, 0);
  win32::UnregisterMessageTarget(hwnd);
  return TRUE;
}

LRESULT DefWindowProcW(HWND hwnd, UINT message, WPARAM, LPARAM) {
  if (message == WM_CLOSE) DestroyWindow(hwnd);
  return 0;
}
