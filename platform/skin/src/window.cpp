/*
 * Ties a window object to a message handle and to the Qt widget that shows it. Create registers
 * the handle with Dispatch as its target, builds the widget and then sends WM_CREATE. Dispatch
 * first carries position and show changes over to the widget, then passes the message to
 * HandleMessage, which subclasses can override. WM_NCDESTROY undoes the link and ends with
 * OnFinalMessage, after which the object may be used for nothing more in Dispatch.
 */
#include "duilib/WinImplBase.h"
#include "message_pump.h"
#include "window_host.h"

namespace DuiLib {
using namespace detail;

struct CWindowWnd::Host {
  HostWidget* widget = nullptr;
};

CWindowWnd::CWindowWnd() : m_host(std::make_unique<Host>()) {}

CWindowWnd::~CWindowWnd() {
  // An object deleted before its window: the window goes without messages,
  // which could no longer reach this object.
  if (m_hWnd) win32::UnregisterMessageTarget(m_hWnd);
  if (m_host->widget) m_host->widget->Dispose();
}

HWND CWindowWnd::GetHWND() const { return m_hWnd; }
CWindowWnd::operator HWND() const { return m_hWnd; }
LPCTSTR CWindowWnd::GetWindowTitle() const { return m_sTitle; }

HWND CWindowWnd::Create(HWND, LPCTSTR pstrName, DWORD dwStyle, DWORD dwExStyle, int x, int y, int cx, int cy,
                        HMENU) {
  // One object holds at most one window at a time; a second Create fails until the first window is
  // destroyed.
  if (m_hWnd) return nullptr;
  m_sTitle = pstrName;
  m_hWnd = win32::RegisterMessageTarget(
      [this](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT { return Dispatch(h, m, w, l); });
  Qt::WindowFlags flags = Qt::Window | Qt::FramelessWindowHint;
  if (dwExStyle & WS_EX_TOOLWINDOW) flags |= Qt::Tool;
  if (dwExStyle & WS_EX_TOPMOST) flags |= Qt::WindowStaysOnTopHint;
  m_host->widget = new HostWidget(m_hWnd, flags);
  m_host->widget->setWindowTitle(QString::fromWCharArray(pstrName ? pstrName : L""));
  if (cx == CW_USEDEFAULT || cx <= 0) cx = 640;
  if (cy == CW_USEDEFAULT || cy <= 0) cy = 480;
  if (x == CW_USEDEFAULT) x = 0;
  if (y == CW_USEDEFAULT) y = 0;
  // WS_VISIBLE is held back until WM_CREATE has been answered and the window is really shown.
  win32::SetWindowStylesForTarget(m_hWnd, dwStyle & ~WS_VISIBLE, dwExStyle);
  m_host->widget->setGeometry(x, y, cx, cy);
  m_host->widget->ReportRect();
  // A handler of WM_CREATE can destroy the window, which clears m_hWnd, so the rest works with
  // this copy.
  HWND hwnd = m_hWnd;
  if (SendMessageW(hwnd, WM_CREATE, 0, 0) == -1) {
    DestroyWindow(hwnd);
    return nullptr;
  }
  if ((dwStyle & WS_VISIBLE) && IsWindow(hwnd)) ::ShowWindow(hwnd, SW_SHOWNORMAL);
  return IsWindow(hwnd) ? hwnd : nullptr;
}

LRESULT CWindowWnd::Dispatch(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
  HostWidget* widget = m_host->widget;
  switch (uMsg) {
    case WM_WINDOWPOSCHANGED:
      if (widget) widget->ApplyPosition(*reinterpret_cast<const WINDOWPOS*>(lParam));
      break;
    case WM_SHOWWINDOW:
      if (widget) widget->ApplyShow(static_cast<int>(lParam));
      break;
    case WM_CLOSE:
      // Stored before HandleMessage, which may destroy the window and so end the ShowModal that
      // returns this code.
      m_nCloseCode = static_cast<UINT>(wParam);
      break;
    default:
      break;
  }
  LRESULT result = HandleMessage(uMsg, wParam, lParam);
  if (uMsg == WM_NCDESTROY) {
    m_hWnd = nullptr;
    if (m_host->widget) {
      m_host->widget->Dispose();
      m_host->widget = nullptr;
    }
    // A modal loop waits for the handle to become invalid and has to look again.
    WakeModalLoop();
    // Comes last because an override may delete this object; from here on only the local result is
    // used.
    OnFinalMessage(hWnd);
  }
  return result;
}

LRESULT CWindowWnd::HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam) {
  return DefWindowProcW(m_hWnd, uMsg, wParam, lParam);
}

void CWindowWnd::OnFinalMessage(HWND) {}

UINT CWindowWnd::ShowModal() {
  HWND hwnd = m_hWnd;
  if (!IsWindow(hwnd)) return 0;
  m_nCloseCode = 0;
  ::ShowWindow(hwnd, SW_SHOWNORMAL);
  // The condition holds the handle and not the object. The close code is read from the object
  // afterwards, so it has to outlive the loop.
  RunModalLoop([hwnd] { return !IsWindow(hwnd); });
  return m_nCloseCode;
}

void CWindowWnd::ShowWindow(bool bShow, bool bTakeFocus) {
  if (!IsWindow(m_hWnd)) return;
  ::ShowWindow(m_hWnd, bShow ? (bTakeFocus ? SW_SHOWNORMAL : SW_SHOWNOACTIVATE) : SW_HIDE);
}

void CWindowWnd::Close(UINT nRet) {
  // Posted, so the caller finishes before the window closes. The code travels in wParam.
  if (IsWindow(m_hWnd)) PostMessageW(m_hWnd, WM_CLOSE, nRet, 0);
}

void CWindowWnd::CenterWindow() {
  RECT rc;
  if (!GetWindowRect(m_hWnd, &rc)) return;
  QRect area = AvailableScreenArea();
  int w = rc.right - rc.left, h = rc.bottom - rc.top;
  // A window of 640 by 480 in an area of 1920 by 1040 at the origin goes to 640, 280. One larger
  // than the area would start outside it, so it is moved to the left or top edge below.
  int x = area.left() + (area.width() - w) / 2, y = area.top() + (area.height() - h) / 2;
  if (x < area.left()) x = area.left();
  if (y < area.top()) y = area.top();
  // SWP_NOSIZE makes the two -1 sizes meaningless.
  SetWindowPos(m_hWnd, nullptr, x, y, -1, -1, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

LRESULT CWindowWnd::SendMessage(UINT uMsg, WPARAM wParam, LPARAM lParam) {
  return SendMessageW(m_hWnd, uMsg, wParam, lParam);
}

LRESULT CWindowWnd::PostMessage(UINT uMsg, WPARAM wParam, LPARAM lParam) {
  return PostMessageW(m_hWnd, uMsg, wParam, lParam);
}

}  // namespace DuiLib
