/*
 * Gives skinned windows their shared behaviour: it builds the control tree from a skin file, drops
 * the system frame and routes window messages. Each message goes first to its On... handler, then
 * to HandleCustomMessage, the paint manager and finally CWindowWnd, stopping at the first that
 * claims it. WM_CREATE has to come first, because it initialises the paint manager that hit
 * testing and later messages use. Most handlers here only decline, leaving derived windows a place
 * to step in.
 */
#include <string>

#include "duilib/UIDlgBuilder.h"
#include "duilib/WinImplBase.h"
#include "win32/messagebox.h"
#include "win32/process.h"
#include "win32/resources.h"

namespace DuiLib {

namespace {
// Cuts the executable's path before its last slash, so "/opt/app/main" gives "/opt/app"; OnCreate
// adds the separator itself. A path without a slash gives an empty string.
std::wstring programFolder() {
  wchar_t path[MAX_PATH * 4] = {};
  DWORD n = GetModuleFileNameW(nullptr, path, static_cast<DWORD>(sizeof path / sizeof path[0]));
  std::wstring p(path, n);
  size_t slash = p.find_last_of(L'/');
  return slash == std::wstring::npos ? std::wstring() : p.substr(0, slash);
}

bool isOneOf(LPCTSTR cls, std::initializer_list<LPCTSTR> names) {
  CDuiString c(cls);
  for (LPCTSTR n : names)
    if (c.CompareNoCase(n) == 0) return true;
  return false;
}
}  // namespace

// Only clicks are passed on; an override that wants other notifications must still call this one,
// or OnClick stops firing.
void WindowImplBase::Notify(TNotifyUI& msg) {
  if (msg.sType == DUI_MSGTYPE_CLICK) OnClick(msg);
}

void WindowImplBase::OnClick(TNotifyUI&) {}

CControlUI* WindowImplBase::CreateControl(LPCTSTR) { return nullptr; }

// OnCreate registers this object as a pre-message filter. The bool is left untouched, so the
// caller's initial value stands.
LRESULT WindowImplBase::MessageHandler(UINT, WPARAM, LPARAM, bool&) { return 0; }

// With UILIB_FILE, OnCreate skips the resource lookup and never asks for GetResourceID.
UILIB_RESOURCETYPE WindowImplBase::GetResourceType() const { return UILIB_FILE; }
LPCTSTR WindowImplBase::GetResourceID() const { return L""; }

LRESULT WindowImplBase::HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam) {
  LRESULT lRes = 0;
  // Starts as TRUE, so a handler that does not write it claims the message; to pass a message on
  // it must set FALSE.
  BOOL bHandled = TRUE;
  switch (uMsg) {
    case WM_CREATE: lRes = OnCreate(uMsg, wParam, lParam, bHandled); break;
    case WM_CLOSE: lRes = OnClose(uMsg, wParam, lParam, bHandled); break;
    case WM_DESTROY: lRes = OnDestroy(uMsg, wParam, lParam, bHandled); break;
    case WM_NCACTIVATE: lRes = OnNcActivate(uMsg, wParam, lParam, bHandled); break;
    case WM_NCCALCSIZE: lRes = OnNcCalcSize(uMsg, wParam, lParam, bHandled); break;
    case WM_NCPAINT: lRes = OnNcPaint(uMsg, wParam, lParam, bHandled); break;
    case WM_NCHITTEST: lRes = OnNcHitTest(uMsg, wParam, lParam, bHandled); break;
    case WM_GETMINMAXINFO: lRes = OnGetMinMaxInfo(uMsg, wParam, lParam, bHandled); break;
    case WM_MOUSEWHEEL: lRes = OnMouseWheel(uMsg, wParam, lParam, bHandled); break;
    case WM_SIZE: lRes = OnSize(uMsg, wParam, lParam, bHandled); break;
    case WM_CHAR: lRes = OnChar(uMsg, wParam, lParam, bHandled); break;
    case WM_SYSCOMMAND: lRes = OnSysCommand(uMsg, wParam, lParam, bHandled); break;
    case WM_KEYDOWN: lRes = OnKeyDown(uMsg, wParam, lParam, bHandled); break;
    case WM_KILLFOCUS: lRes = OnKillFocus(uMsg, wParam, lParam, bHandled); break;
    case WM_SETFOCUS: lRes = OnSetFocus(uMsg, wParam, lParam, bHandled); break;
    case WM_LBUTTONUP: lRes = OnLButtonUp(uMsg, wParam, lParam, bHandled); break;
    case WM_LBUTTONDOWN: lRes = OnLButtonDown(uMsg, wParam, lParam, bHandled); break;
    case WM_MOUSEMOVE: lRes = OnMouseMove(uMsg, wParam, lParam, bHandled); break;
    case WM_MOUSEHOVER: lRes = OnMouseHover(uMsg, wParam, lParam, bHandled); break;
    default: bHandled = FALSE; break;
  }
  if (bHandled) return lRes;
  // Also sees messages whose own handler declined. WM_SIZE, for instance, is refused by OnSize and
  // by the default here, and so reaches the paint manager.
  lRes = HandleCustomMessage(uMsg, wParam, lParam, bHandled);
  if (bHandled) return lRes;
  if (m_PaintManager.MessageHandler(uMsg, wParam, lParam, lRes)) return lRes;
  return CWindowWnd::HandleMessage(uMsg, wParam, lParam);
}

LRESULT WindowImplBase::HandleCustomMessage(UINT, WPARAM, LPARAM, BOOL& bHandled) {
  bHandled = FALSE;
  return 0;
}

// Undoes the two registrations made in OnCreate; an override should call it so the paint manager
// does not keep pointers to this object.
void WindowImplBase::OnFinalMessage(HWND) {
  m_PaintManager.RemovePreMessageFilter(this);
  m_PaintManager.RemoveNotifier(this);
}

LRESULT WindowImplBase::OnCreate(UINT, WPARAM, LPARAM, BOOL& bHandled) {
  LONG style = GetWindowLongW(m_hWnd, GWL_STYLE);
  // WS_CAPTION combines the border and dialog-frame bits, so both are cleared.
  style &= ~static_cast<LONG>(WS_CAPTION);
  SetWindowLongW(m_hWnd, GWL_STYLE, style | static_cast<LONG>(WS_CLIPSIBLINGS | WS_CLIPCHILDREN));

  m_PaintManager.Init(m_hWnd);
  m_PaintManager.AddPreMessageFilter(this);

  CDuiString folder = GetSkinFolder();
  // The resource path and zip are static, shared by all windows, so each window sets them again
  // before its skin is built.
  CPaintManagerUI::SetResourcePath((programFolder() + L"/" + folder.str()).c_str());
  if (GetResourceType() == UILIB_ZIPRESOURCE) {
    HRSRC res = FindResourceW(CPaintManagerUI::GetResourceInstance(), GetResourceID(), L"ZIPRES");
    if (res) {
      HGLOBAL data = LoadResource(CPaintManagerUI::GetResourceInstance(), res);
      CPaintManagerUI::SetResourceZip(LockResource(data), SizeofResource(CPaintManagerUI::GetResourceInstance(), res));
    } else {
      CPaintManagerUI::SetResourceZip(nullptr, 0);
    }
  } else {
    // Clears a zip that an earlier window may have set.
    CPaintManagerUI::SetResourceZip(nullptr, 0);
  }

  CDuiString skin = GetSkinFile();
  CDialogBuilder builder;
  CControlUI* root = builder.Create(skin, nullptr, this, &m_PaintManager);
  // Without a root there is nothing to show: the user gets an ownerless message box and the whole
  // process ends, so the code below can rely on root.
  if (!root) {
    std::wstring text = L"无法加载界面皮肤文件：" + skin.str();
    MessageBoxW(nullptr, text.c_str(), L"界面错误", MB_OK | MB_ICONERROR);
    ExitProcess(1);
  }
  m_PaintManager.AttachDialog(root);
  m_PaintManager.AddNotifier(this);

  SIZE size = m_PaintManager.GetInitSize();
  // A zero width or height keeps the current size. SWP_NOMOVE makes the 0, 0 position ignored.
  if (size.cx > 0 && size.cy > 0)
    SetWindowPos(m_hWnd, nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);

  // Runs last, so an override finds the controls attached and the initial size applied.
  InitWindow();
  bHandled = TRUE;
  return 0;
}

LRESULT WindowImplBase::OnClose(UINT, WPARAM, LPARAM, BOOL& bHandled) {
  bHandled = FALSE;
  return 0;
}

LRESULT WindowImplBase::OnDestroy(UINT, WPARAM, LPARAM, BOOL& bHandled) {
  bHandled = FALSE;
  return 0;
}

LRESULT WindowImplBase::OnNcActivate(UINT, WPARAM, LPARAM, BOOL& bHandled) {
  // Claiming the message keeps default handling from drawing a title bar; TRUE lets the activation
  // change proceed.
  bHandled = TRUE;
  return TRUE;
}

LRESULT WindowImplBase::OnNcCalcSize(UINT, WPARAM, LPARAM, BOOL& bHandled) {
  // Returning 0 with the proposed rectangle unchanged makes the whole window client area, leaving
  // no frame.
  bHandled = TRUE;
  return 0;
}

LRESULT WindowImplBase::OnNcPaint(UINT, WPARAM, LPARAM, BOOL& bHandled) {
  bHandled = TRUE;
  return 0;
}

LRESULT WindowImplBase::OnNcHitTest(UINT, WPARAM, LPARAM lParam, BOOL& bHandled) {
  bHandled = TRUE;
  POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
  ScreenToClient(m_hWnd, &pt);
  RECT rc;
  GetClientRect(m_hWnd, &rc);
  // A maximised window has no resize borders. Corners are tested before plain edges: with a
  // 4-pixel box in an 800x600 window, (2, 3) is HTTOPLEFT and (400, 3) is HTTOP.
  if (!IsZoomed(m_hWnd)) {
    RECT box = m_PaintManager.GetSizeBox();
    if (pt.y < rc.top + box.top) {
      if (pt.x < rc.left + box.left) return HTTOPLEFT;
      if (pt.x > rc.right - box.right) return HTTOPRIGHT;
      return HTTOP;
    }
    if (pt.y > rc.bottom - box.bottom) {
      if (pt.x < rc.left + box.left) return HTBOTTOMLEFT;
      if (pt.x > rc.right - box.right) return HTBOTTOMRIGHT;
      return HTBOTTOM;
    }
    if (pt.x < rc.left + box.left) return HTLEFT;
    if (pt.x > rc.right - box.right) return HTRIGHT;
  }
  // Left and right are insets from the client edges, but top and bottom are y positions: {0, 0,
  // 100, 32} in an 800-wide window covers x 0 to 699 and y 0 to 31.
  RECT caption = m_PaintManager.GetCaptionRect();
  if (pt.x >= rc.left + caption.left && pt.x < rc.right - caption.right && pt.y >= caption.top &&
      pt.y < caption.bottom) {
    CControlUI* c = m_PaintManager.FindControl(pt);
    // These controls need their own clicks, so they stay client area instead of dragging the
    // window. The class name must match in full, ignoring case; a control reporting another name
    // drags.
    if (c && !isOneOf(c->GetClass(), {L"ButtonUI", L"OptionUI", L"SliderUI", L"EditUI", L"RichEditUI"}))
      return HTCAPTION;
  }
  return HTCLIENT;
}

LRESULT WindowImplBase::OnGetMinMaxInfo(UINT, WPARAM, LPARAM, BOOL& bHandled) {
  bHandled = FALSE;
  return 0;
}

LRESULT WindowImplBase::OnMouseWheel(UINT, WPARAM, LPARAM, BOOL& bHandled) {
  bHandled = FALSE;
  return 0;
}

LRESULT WindowImplBase::OnMouseHover(UINT, WPARAM, LPARAM, BOOL& bHandled) {
  bHandled = FALSE;
  return 0;
}

LRESULT WindowImplBase::OnSize(UINT, WPARAM, LPARAM, BOOL& bHandled) {
  bHandled = FALSE;
  return 0;
}

LRESULT WindowImplBase::OnChar(UINT, WPARAM, LPARAM, BOOL& bHandled) {
  bHandled = FALSE;
  return 0;
}

LRESULT WindowImplBase::OnSysCommand(UINT, WPARAM wParam, LPARAM, BOOL& bHandled) {
  bHandled = TRUE;
  // The system uses the low four bits itself, so they are masked off: 0xF012 becomes SC_MOVE,
  // which falls to the default and is passed on.
  switch (wParam & 0xFFF0u) {
    case SC_MINIMIZE: ::ShowWindow(m_hWnd, SW_MINIMIZE); break;
    case SC_MAXIMIZE: ::ShowWindow(m_hWnd, SW_MAXIMIZE); break;
    case SC_RESTORE: ::ShowWindow(m_hWnd, SW_RESTORE); break;
    // Posted, not sent, so WM_CLOSE arrives after this handler has returned and still passes
    // through OnClose.
    case SC_CLOSE: PostMessageW(m_hWnd, WM_CLOSE, 0, 0); break;
    default: bHandled = FALSE; break;
  }
  return 0;
}

// An override that leaves bHandled TRUE keeps the key from HandleCustomMessage and the paint
// manager.
LRESULT WindowImplBase::OnKeyDown(UINT, WPARAM, LPARAM, BOOL& bHandled) {
  bHandled = FALSE;
  return 0;
}

LRESULT WindowImplBase::OnKillFocus(UINT, WPARAM, LPARAM, BOOL& bHandled) {
  bHandled = FALSE;
  return 0;
}

LRESULT WindowImplBase::OnSetFocus(UINT, WPARAM, LPARAM, BOOL& bHandled) {
  bHandled = FALSE;
  return 0;
}

LRESULT WindowImplBase::OnLButtonDown(UINT, WPARAM, LPARAM, BOOL& bHandled) {
  bHandled = FALSE;
  return 0;
}

LRESULT WindowImplBase::OnLButtonUp(UINT, WPARAM, LPARAM, BOOL& bHandled) {
  bHandled = FALSE;
  return 0;
}

// Declining lets the paint manager see mouse movement; an override that only observes should set
// FALSE too.
LRESULT WindowImplBase::OnMouseMove(UINT, WPARAM, LPARAM, BOOL& bHandled) {
  bHandled = FALSE;
  return 0;
}

}  // namespace DuiLib
