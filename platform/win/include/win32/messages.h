// Window messages, message queues and timers.
//
// A window (or a test) registers a message procedure and gets an HWND bound
// to the calling thread. Messages posted to it from any thread wait in that
// thread's queue until the thread takes them with GetMessageW/PeekMessageW
// and hands them to DispatchMessageW. A UI toolkit that runs its own event
// loop installs a wake hook to learn that its queue has work.
#pragma once
#include <functional>
#include "win32/types.h"
#include "win32/windef.h"

#define WM_NULL 0x0000u
#define WM_CREATE 0x0001u
#define WM_DESTROY 0x0002u
#define WM_MOVE 0x0003u
#define WM_SIZE 0x0005u
#define WM_ACTIVATE 0x0006u
#define WM_SETFOCUS 0x0007u
#define WM_KILLFOCUS 0x0008u
#define WM_ENABLE 0x000Au
#define WM_PAINT 0x000Fu
#define WM_CLOSE 0x0010u
#define WM_QUIT 0x0012u
#define WM_ERASEBKGND 0x0014u
#define WM_SHOWWINDOW 0x0018u
#define WM_GETMINMAXINFO 0x0024u
#define WM_WINDOWPOSCHANGING 0x0046u
#define WM_WINDOWPOSCHANGED 0x0047u
#define WM_STYLECHANGED 0x007Du
#define WM_NCCREATE 0x0081u
#define WM_NCDESTROY 0x0082u
#define WM_NCCALCSIZE 0x0083u
#define WM_NCHITTEST 0x0084u
#define WM_NCPAINT 0x0085u
#define WM_NCACTIVATE 0x0086u
#define WM_KEYDOWN 0x0100u
#define WM_KEYUP 0x0101u
#define WM_CHAR 0x0102u
#define WM_SYSCOMMAND 0x0112u
#define WM_TIMER 0x0113u
#define WM_MOUSEMOVE 0x0200u
#define WM_LBUTTONDOWN 0x0201u
#define WM_LBUTTONUP 0x0202u
#define WM_LBUTTONDBLCLK 0x0203u
#define WM_RBUTTONDOWN 0x0204u
#define WM_RBUTTONUP 0x0205u
#define WM_MOUSEWHEEL 0x020Au
#define WM_MOUSEHOVER 0x02A1u
#define WM_MOUSELEAVE 0x02A3u
#define WM_DPICHANGED 0x02E0u
#define WM_USER 0x0400u

// WM_SYSCOMMAND commands.
#define SC_SIZE 0xF000u
#define SC_MOVE 0xF010u
#define SC_MINIMIZE 0xF020u
#define SC_MAXIMIZE 0xF030u
#define SC_CLOSE 0xF060u
#define SC_RESTORE 0xF120u

// WM_NCHITTEST results.
#define HTERROR (-2)
#define HTTRANSPARENT (-1)
#define HTNOWHERE 0
#define HTCLIENT 1
#define HTCAPTION 2
#define HTSYSMENU 3
#define HTMINBUTTON 8
#define HTMAXBUTTON 9
#define HTLEFT 10
#define HTRIGHT 11
#define HTTOP 12
#define HTTOPLEFT 13
#define HTTOPRIGHT 14
#define HTBOTTOM 15
#define HTBOTTOMLEFT 16
#define HTBOTTOMRIGHT 17
#define HTCLOSE 20

// PeekMessageW removal flags.
#define PM_NOREMOVE 0x0000u
#define PM_REMOVE 0x0001u

struct MSG {
  HWND hwnd;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
  DWORD time;
  POINT pt;
};
using LPMSG = MSG*;

using TIMERPROC = void (*)(HWND, UINT, UINT_PTR, DWORD);

namespace win32 {
using MessageProc = std::function<LRESULT(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)>;

// A new window handle owned by the calling thread; handles are never reused.
WIN32_API HWND RegisterMessageTarget(MessageProc proc);
// Forgets the handle without the destroy messages (DestroyWindow sends them).
// Its timers stop and its queued messages are dropped. FALSE for an unknown handle.
WIN32_API BOOL UnregisterMessageTarget(HWND hwnd);

// Called, from whichever thread posts, each time a message is queued for the
// calling thread or one of its timers is set, and when the clock jumps. The hook must only schedule a
// wake-up; it must not take messages itself. An empty hook removes it.
WIN32_API void SetMessageWakeHook(std::function<void()> hook);
// Milliseconds until the calling thread's next timer is due (0 when one is
// due now), or -1 when the thread has no timer.
WIN32_API long MillisecondsUntilNextTimer();
}  // namespace win32

// Queues the message for the window's thread. A null handle posts to the
// calling thread itself. FALSE for a handle that does not (or no longer)
// exist, and when the thread's queue already holds 10000 posted messages.
WIN32_API BOOL PostMessageW(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// Calls the window's procedure at once. Only windows of the calling thread
// can be sent to; anything else returns 0.
WIN32_API LRESULT SendMessageW(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// Waits for a message of the calling thread. Returns 0 for WM_QUIT, -1 for a
// null MSG pointer, otherwise nonzero. Posted messages come first, then the
// quit request, then due timers. hwnd and the range filter posted messages
// (0, 0 for all).
WIN32_API BOOL GetMessageW(LPMSG msg, HWND hwnd, UINT filterMin, UINT filterMax);
WIN32_API BOOL PeekMessageW(LPMSG msg, HWND hwnd, UINT filterMin, UINT filterMax, UINT removeMsg);
WIN32_API BOOL TranslateMessage(const MSG* msg);
// Hands the message to its window's procedure (or its timer's callback);
// messages of windows that are gone are dropped and give 0.
WIN32_API LRESULT DispatchMessageW(const MSG* msg);
WIN32_API void PostQuitMessage(int exitCode);

// A window timer repeats every elapse ms until killed; when due it appears
// once as WM_TIMER (wParam the id). With a null window a fresh id is returned.
// Only windows of the calling thread can have timers. 0 on failure.
WIN32_API UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapse, TIMERPROC proc);
WIN32_API BOOL KillTimer(HWND hwnd, UINT_PTR id);

WIN32_API BOOL IsWindow(HWND hwnd);
// Sends WM_DESTROY and WM_NCDESTROY, then forgets the handle. Only the
// window's own thread may destroy it.
WIN32_API BOOL DestroyWindow(HWND hwnd);
// Default handling: WM_CLOSE destroys the window; everything else gives 0.
WIN32_API LRESULT DefWindowProcW(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
