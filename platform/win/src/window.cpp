/*
 * Keeps a screen rectangle, a style and an extended style per window in one mutex-guarded map and
 * answers the Windows geometry and style calls from it. Functions work on copies: read fetches
 * one, the function changes it and write stores it. SetWindowLongW, SetWindowPos and ShowWindow
 * then send the window a message with the lock already released, so its handler can call back into
 * these functions and finds the new values. The ForTarget setters store without sending anything.
 */
#include "win32/window.h"

#include <map>
#include <mutex>

#include "win32/messages.h"
#include "window_attributes.h"

namespace {
struct Attributes {
  RECT rect{0, 0, 0, 0};
  DWORD style = 0;
  DWORD exStyle = 0;
};

std::mutex attributesMutex;
std::map<HWND, Attributes>& attributes() {
  static std::map<HWND, Attributes> a;
  return a;
}

// A copy of the window's attributes; false for a window that does not exist.
bool read(HWND hwnd, Attributes& out) {
  // Checked first because the lookup below inserts an entry for a handle it does not know. A
  // window that exists but has no entry yet thus starts with an empty rectangle and zero styles.
  if (!IsWindow(hwnd)) return false;
  std::lock_guard<std::mutex> lock(attributesMutex);
  out = attributes()[hwnd];
  return true;
}

void write(HWND hwnd, const Attributes& a) {
  std::lock_guard<std::mutex> lock(attributesMutex);
  attributes()[hwnd] = a;
}
}  // namespace

namespace win32::detail {
// Without this, a later window that got the same handle value would inherit the old rectangle and
// styles.
void ForgetWindowAttributes(HWND hwnd) {
  std::lock_guard<std::mutex> lock(attributesMutex);
  attributes().erase(hwnd);
}
}  // namespace win32::detail

namespace win32 {
BOOL SetWindowRectForTarget(HWND hwnd, const RECT& screenRect) {
  Attributes a;
  if (!read(hwnd, a)) return FALSE;
  a.rect = screenRect;
  write(hwnd, a);
  return TRUE;
}

BOOL SetWindowStylesForTarget(HWND hwnd, DWORD style, DWORD exStyle) {
  Attributes a;
  if (!read(hwnd, a)) return FALSE;
  a.style = style;
  a.exStyle = exStyle;
  write(hwnd, a);
  return TRUE;
}
}  // namespace win32

BOOL GetWindowRect(HWND hwnd, LPRECT rect) {
  Attributes a;
  if (!rect || !read(hwnd, a)) return FALSE;
  *rect = a.rect;
  return TRUE;
}

// The client area is the whole window rectangle moved to the origin, with no borders taken off:
// {100, 50, 500, 350} gives {0, 0, 400, 300}.
BOOL GetClientRect(HWND hwnd, LPRECT rect) {
  Attributes a;
  if (!rect || !read(hwnd, a)) return FALSE;
  *rect = RECT{0, 0, a.rect.right - a.rect.left, a.rect.bottom - a.rect.top};
  return TRUE;
}

BOOL ScreenToClient(HWND hwnd, LPPOINT point) {
  Attributes a;
  if (!point || !read(hwnd, a)) return FALSE;
  // With the window's corner at (100, 50), the screen point (120, 80) becomes (20, 30).
  point->x -= a.rect.left;
  point->y -= a.rect.top;
  return TRUE;
}

BOOL ClientToScreen(HWND hwnd, LPPOINT point) {
  Attributes a;
  if (!point || !read(hwnd, a)) return FALSE;
  point->x += a.rect.left;
  point->y += a.rect.top;
  return TRUE;
}

// A missing window also gives 0, which makes IsWindowVisible, IsZoomed and IsIconic answer FALSE
// for it.
LONG GetWindowLongW(HWND hwnd, int index) {
  Attributes a;
  if (!read(hwnd, a)) return 0;
  if (index == GWL_STYLE) return static_cast<LONG>(a.style);
  if (index == GWL_EXSTYLE) return static_cast<LONG>(a.exStyle);
  return 0;
}

LONG SetWindowLongW(HWND hwnd, int index, LONG value) {
  Attributes a;
  if (!read(hwnd, a) || (index != GWL_STYLE && index != GWL_EXSTYLE)) return 0;
  DWORD& field = index == GWL_STYLE ? a.style : a.exStyle;
  // Captures the old value before field, a reference into the local copy, is overwritten.
  STYLESTRUCT change{field, static_cast<DWORD>(value)};
  field = static_cast<DWORD>(value);
  write(hwnd, a);
  SendMessageW(hwnd, WM_STYLECHANGED, static_cast<WPARAM>(static_cast<LONG_PTR>(index)),
               reinterpret_cast<LPARAM>(&change));
  return static_cast<LONG>(change.styleOld);
}

BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags) {
  Attributes a;
  if (!read(hwnd, a)) return FALSE;
  if (!(flags & SWP_NOMOVE)) {
    // A move keeps the size: {10, 10, 110, 60} moved to (30, 40) becomes {30, 40, 130, 90}.
    LONG w = a.rect.right - a.rect.left, h = a.rect.bottom - a.rect.top;
    a.rect = RECT{x, y, x + w, y + h};
  }
  if (!(flags & SWP_NOSIZE)) {
    // Runs after the move, so the size is measured from the new corner; negative sizes become 0.
    a.rect.right = a.rect.left + (cx > 0 ? cx : 0);
    a.rect.bottom = a.rect.top + (cy > 0 ? cy : 0);
  }
  if (!(flags & SWP_NOZORDER)) {
    // Of the stacking order only the topmost bit is kept; other values of insertAfter change no
    // attribute.
    if (insertAfter == HWND_TOPMOST) a.exStyle |= WS_EX_TOPMOST;
    if (insertAfter == HWND_NOTOPMOST) a.exStyle &= ~WS_EX_TOPMOST;
  }
  if (flags & SWP_SHOWWINDOW) a.style |= WS_VISIBLE;
  // Applied after the show flag, so hiding wins when both are given.
  if (flags & SWP_HIDEWINDOW) a.style &= ~WS_VISIBLE;
  write(hwnd, a);
  // Reports the resulting rectangle rather than the arguments, so the values hold even with
  // SWP_NOMOVE or SWP_NOSIZE.
  WINDOWPOS pos{hwnd, insertAfter, static_cast<int>(a.rect.left), static_cast<int>(a.rect.top),
                static_cast<int>(a.rect.right - a.rect.left), static_cast<int>(a.rect.bottom - a.rect.top), flags};
  SendMessageW(hwnd, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&pos));
  return TRUE;
}

BOOL MoveWindow(HWND hwnd, int x, int y, int cx, int cy, BOOL) {
  return SetWindowPos(hwnd, nullptr, x, y, cx, cy, SWP_NOZORDER | SWP_NOACTIVATE);
}

BOOL ShowWindow(HWND hwnd, int command) {
  Attributes a;
  if (!read(hwnd, a)) return FALSE;
  BOOL wasVisible = (a.style & WS_VISIBLE) ? TRUE : FALSE;
  // Cleared for every command, so a plain show also restores a minimised or maximised window.
  a.style &= ~(WS_MINIMIZE | WS_MAXIMIZE);
  if (command == SW_HIDE) {
    a.style &= ~WS_VISIBLE;
  } else {
    a.style |= WS_VISIBLE;
    if (command == SW_MINIMIZE || command == SW_SHOWMINIMIZED) a.style |= WS_MINIMIZE;
    if (command == SW_MAXIMIZE) a.style |= WS_MAXIMIZE;
  }
  write(hwnd, a);
  // lParam carries the command, so the window can minimise or maximise itself.
  SendMessageW(hwnd, WM_SHOWWINDOW, command == SW_HIDE ? FALSE : TRUE, command);
  // The result tells whether the window was visible before, not whether the call succeeded.
  return wasVisible;
}

BOOL IsWindowVisible(HWND hwnd) { return (GetWindowLongW(hwnd, GWL_STYLE) & WS_VISIBLE) ? TRUE : FALSE; }
BOOL IsZoomed(HWND hwnd) { return (GetWindowLongW(hwnd, GWL_STYLE) & WS_MAXIMIZE) ? TRUE : FALSE; }
BOOL IsIconic(HWND hwnd) { return (GetWindowLongW(hwnd, GWL_STYLE) & WS_MINIMIZE) ? TRUE : FALSE; }
