// Window styles, placement and visibility. The platform keeps each window's
// rectangle (screen coordinates; the windows here have no non-client frame,
// so the client area is the whole window) and styles; changes that the
// window must carry out reach its procedure as WM_STYLECHANGED,
// WM_WINDOWPOSCHANGED and WM_SHOWWINDOW, sent on the calling thread.
#pragma once
#include "win32/types.h"
#include "win32/windef.h"

struct HMENU__;
using HMENU = HMENU__*;

#define WS_OVERLAPPED 0x00000000u
#define WS_MAXIMIZEBOX 0x00010000u
#define WS_MINIMIZEBOX 0x00020000u
#define WS_THICKFRAME 0x00040000u
#define WS_SYSMENU 0x00080000u
#define WS_DLGFRAME 0x00400000u
#define WS_BORDER 0x00800000u
#define WS_CAPTION 0x00C00000u
#define WS_MAXIMIZE 0x01000000u
#define WS_CLIPCHILDREN 0x02000000u
#define WS_CLIPSIBLINGS 0x04000000u
#define WS_DISABLED 0x08000000u
#define WS_VISIBLE 0x10000000u
#define WS_MINIMIZE 0x20000000u
#define WS_CHILD 0x40000000u
#define WS_POPUP 0x80000000u
#define WS_OVERLAPPEDWINDOW 0x00CF0000u

#define WS_EX_TOPMOST 0x00000008u
#define WS_EX_TOOLWINDOW 0x00000080u
#define WS_EX_WINDOWEDGE 0x00000100u
#define WS_EX_LAYERED 0x00080000u

#define CW_USEDEFAULT (static_cast<int>(0x80000000u))

#define GWL_STYLE (-16)
#define GWL_EXSTYLE (-20)

#define SWP_NOSIZE 0x0001u
#define SWP_NOMOVE 0x0002u
#define SWP_NOZORDER 0x0004u
#define SWP_NOACTIVATE 0x0010u
#define SWP_FRAMECHANGED 0x0020u
#define SWP_SHOWWINDOW 0x0040u
#define SWP_HIDEWINDOW 0x0080u

#define HWND_TOP (reinterpret_cast<HWND>(0))
#define HWND_BOTTOM (reinterpret_cast<HWND>(1))
#define HWND_TOPMOST (reinterpret_cast<HWND>(-1))
#define HWND_NOTOPMOST (reinterpret_cast<HWND>(-2))

#define SW_HIDE 0
#define SW_SHOWNORMAL 1
#define SW_NORMAL 1
#define SW_SHOWMINIMIZED 2
#define SW_SHOWMAXIMIZED 3
#define SW_MAXIMIZE 3
#define SW_SHOWNOACTIVATE 4
#define SW_SHOW 5
#define SW_MINIMIZE 6
#define SW_RESTORE 9

struct WINDOWPOS {
  HWND hwnd;
  HWND hwndInsertAfter;
  int x;
  int y;
  int cx;
  int cy;
  UINT flags;
};

struct STYLESTRUCT {
  DWORD styleOld;
  DWORD styleNew;
};

namespace win32 {
// The window reports where it is (after the user moved or resized it); no
// message results.
WIN32_API BOOL SetWindowRectForTarget(HWND hwnd, const RECT& screenRect);
// The styles a window is created with; no message results.
WIN32_API BOOL SetWindowStylesForTarget(HWND hwnd, DWORD style, DWORD exStyle);
}  // namespace win32

WIN32_API BOOL GetWindowRect(HWND hwnd, LPRECT rect);
WIN32_API BOOL GetClientRect(HWND hwnd, LPRECT rect);
WIN32_API BOOL ScreenToClient(HWND hwnd, LPPOINT point);
WIN32_API BOOL ClientToScreen(HWND hwnd, LPPOINT point);
WIN32_API LONG GetWindowLongW(HWND hwnd, int index);
// Returns the previous value; 0 for an unknown window or index.
WIN32_API LONG SetWindowLongW(HWND hwnd, int index, LONG value);
WIN32_API BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags);
WIN32_API BOOL MoveWindow(HWND hwnd, int x, int y, int cx, int cy, BOOL repaint);
// Returns whether the window was visible before.
WIN32_API BOOL ShowWindow(HWND hwnd, int command);
WIN32_API BOOL IsWindowVisible(HWND hwnd);
WIN32_API BOOL IsZoomed(HWND hwnd);
WIN32_API BOOL IsIconic(HWND hwnd);
