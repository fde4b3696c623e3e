#include <QToolTip>
#include <algorithm>
#include <functional>

#include "duilib/UIContainer.h"
#include "duilib/UIManager.h"
#include "host_registry.h"
#include "qt_bridge.h"

namespace DuiLib {
using namespace detail;

namespace {
// Asynchronous notifications wait in the manager; this message fetches them.
constexpr UINT kAsyncNotifyMessage = 0xC0DE;

CControlUI* findByName(CControlUI* c, LPVOID data) {
  return c->GetName() == static_cast<LPCTSTR>(data) ? c : nullptr;
}
CControlUI* findAny(CControlUI* c, LPVOID) { return c; }

// Walks depth first, parent before children, so the order of the output is the tab order. A hidden
// or disabled container ends the walk there, which keeps its whole subtree out even if the
// children are enabled.
void collectTabStops(CControlUI* c, std::vector<CControlUI*>& out) {
  if (!c->IsVisible() || !c->IsEnabled()) return;
  if (c->GetControlFlags() & UIFLAG_TABSTOP) out.push_back(c);
  if (auto* box = static_cast<CContainerUI*>(c->GetInterface(L"Container")))
    for (int i = 0; i < box->GetCount(); ++i) collectTabStops(box->GetItemAt(i), out);
}
}  // namespace

CPaintManagerUI::CPaintManagerUI() = default;

CPaintManagerUI::~CPaintManagerUI() {
  CControlUI* root = m_pRoot;
  // Cleared before the delete, so that a control calling back while the tree comes down finds no
  // root to lay out or search.
  m_pRoot = nullptr;
  delete root;
}

void CPaintManagerUI::Init(HWND hWnd) { m_hWndPaint = hWnd; }
HWND CPaintManagerUI::GetPaintWindow() const { return m_hWndPaint; }

bool CPaintManagerUI::AttachDialog(CControlUI* pControl) {
  if (!pControl) return false;
  SetFocus(nullptr);
  m_pEventHover = m_pEventClick = nullptr;
  m_pTabLayer = nullptr;
  delete m_pRoot;
  m_pRoot = pControl;
  m_bFirstLayout = true;
  m_bLayoutNeeded = true;
  pControl->SetManager(this, nullptr, true);
  Invalidate();
  return true;
}

CControlUI* CPaintManagerUI::GetRoot() const { return m_pRoot; }

// Lays the tree out only when it was asked for or the client rectangle differs from the last one
// used. With no window or an empty client area it returns with the flags untouched, so the work
// waits until there is room.
void CPaintManagerUI::UpdateLayout() {
  if (!m_pRoot || !m_hWndPaint) return;
  RECT rc;
  if (!GetClientRect(m_hWndPaint, &rc) || rc.right <= rc.left || rc.bottom <= rc.top) return;
  bool resized = rc.left != m_rcLaidOut.left || rc.top != m_rcLaidOut.top || rc.right != m_rcLaidOut.right ||
                 rc.bottom != m_rcLaidOut.bottom;
  if (m_bLayoutNeeded || resized) {
    // Cleared before SetPos, so an Invalidate made during the layout asks for another pass and is
    // not lost.
    m_bLayoutNeeded = false;
    m_rcLaidOut = rc;
    m_pRoot->SetPos(rc, false);
  }
  if (m_bFirstLayout) {
    // Cleared before the notification, because a handler may hit-test and so come back into
    // UpdateLayout, which would announce the window again.
    m_bFirstLayout = false;
    SendNotify(m_pRoot, DUI_MSGTYPE_WINDOWINIT);
  }
}

SIZE CPaintManagerUI::GetInitSize() const { return m_szInitWindowSize; }
void CPaintManagerUI::SetInitSize(int cx, int cy) { m_szInitWindowSize = SIZE{cx, cy}; }
SIZE CPaintManagerUI::GetMinInfo() const { return m_szMinWindow; }
void CPaintManagerUI::SetMinInfo(int cx, int cy) {
  // The size is kept even when there is no host widget yet to apply it to.
  m_szMinWindow = SIZE{cx, cy};
  if (QWidget* w = HostWidgetOf(m_hWndPaint)) w->setMinimumSize(cx, cy);
}
RECT& CPaintManagerUI::GetSizeBox() { return m_rcSizeBox; }
void CPaintManagerUI::SetSizeBox(RECT& rcSizeBox) { m_rcSizeBox = rcSizeBox; }
RECT& CPaintManagerUI::GetCaptionRect() { return m_rcCaption; }
void CPaintManagerUI::SetCaptionRect(RECT& rcCaption) { m_rcCaption = rcCaption; }
SIZE CPaintManagerUI::GetRoundCorner() const { return m_szRoundCorner; }
void CPaintManagerUI::SetRoundCorner(int cx, int cy) { m_szRoundCorner = SIZE{cx, cy}; }
bool CPaintManagerUI::IsBackgroundTransparent() const { return m_bBackgroundTransparent; }
void CPaintManagerUI::SetBackgroundTransparent(bool bTrans) {
  m_bBackgroundTransparent = bTrans;
  if (QWidget* w = HostWidgetOf(m_hWndPaint)) w->setAttribute(Qt::WA_TranslucentBackground, bTrans);
}

void CPaintManagerUI::AddFont(int id, LPCTSTR pStrFontName, int nSize, bool bBold, bool bUnderline, bool bItalic,
                              bool bDefault) {
  // A size of zero or less becomes 12.
  TFontInfo f{CDuiString(pStrFontName), nSize > 0 ? nSize : 12, bBold, bUnderline, bItalic};
  m_fonts[id] = f;
  // The default is a copy, so replacing the font under this id later leaves the default as it was.
  if (bDefault) m_defaultFont = f;
}

bool CPaintManagerUI::HasFont(int id) const { return m_fonts.count(id) != 0; }

// An unknown id gives the default font. The reference points into the manager's own data, so a
// later AddFont can change what it shows.
const TFontInfo& CPaintManagerUI::GetFontInfo(int id) const {
  auto it = m_fonts.find(id);
  return it == m_fonts.end() ? m_defaultFont : it->second;
}

CControlUI* CPaintManagerUI::FindControl(POINT pt) const {
  if (!m_pRoot) return nullptr;
  // Positions must be current before the hit test. The cast is needed because layout changes the
  // manager, and it means that even this const lookup can send the window-init notification.
  const_cast<CPaintManagerUI*>(this)->UpdateLayout();
  return m_pRoot->FindControl(findAny, &pt, UIFIND_VISIBLE | UIFIND_HITTEST | UIFIND_TOP_FIRST);
}

CControlUI* CPaintManagerUI::FindControl(LPCTSTR pstrName) const {
  if (!m_pRoot || !pstrName) return nullptr;
  // The callback takes an untyped pointer, hence the cast; findByName only reads the name.
  return m_pRoot->FindControl(findByName, const_cast<LPTSTR>(pstrName), UIFIND_ALL);
}

CControlUI* CPaintManagerUI::FindSubControlByName(CControlUI* pParent, LPCTSTR pstrName) const {
  // A null parent means a search of the whole tree.
  if (!pParent) pParent = m_pRoot;
  if (!pParent || !pstrName) return nullptr;
  return pParent->FindControl(findByName, const_cast<LPTSTR>(pstrName), UIFIND_ALL);
}

CControlUI* CPaintManagerUI::GetFocus() const { return m_pFocus; }

// Moves focus in two steps: the old control is told of its loss, then the new one is accepted only
// if it belongs to this manager and is visible and enabled. If B is disabled, moving from A to B
// therefore ends with no focus at all.
void CPaintManagerUI::SetFocus(CControlUI* pControl) {
  if (pControl == m_pFocus) return;
  if (m_pFocus) {
    CControlUI* old = m_pFocus;
    // Cleared first, so that a handler asking for the focus sees none, and a nested
    // SetFocus(nullptr) returns at once.
    m_pFocus = nullptr;
    SendEvent(old, UIEVENT_KILLFOCUS, POINT{0, 0}, 0, 0);
    SendNotify(old, DUI_MSGTYPE_KILLFOCUS);
  }
  // Tested after the loss handlers have run, since they may hide or disable the new control.
  if (pControl && pControl->GetManager() == this && pControl->IsVisible() && pControl->IsEnabled()) {
    m_pFocus = pControl;
    SendEvent(pControl, UIEVENT_SETFOCUS, POINT{0, 0}, 0, 0);
    SendNotify(pControl, DUI_MSGTYPE_SETFOCUS);
  }
}

bool CPaintManagerUI::SetNextTabControl(bool bForward) {
  if (!m_pRoot) return false;
  std::vector<CControlUI*> stops;
  collectTabStops(m_pTabLayer && m_pTabLayer->IsVisible() ? m_pTabLayer : m_pRoot, stops);
  if (stops.empty()) return false;
  auto it = std::find(stops.begin(), stops.end(), m_pFocus);
  size_t n = stops.size(), i;
  if (it == stops.end()) i = bForward ? 0 : n - 1;
  else i = (static_cast<size_t>(it - stops.begin()) + (bForward ? 1 : n - 1)) % n;
  SetFocus(stops[i]);
  return true;
}

void CPaintManagerUI::SetTabLayer(CControlUI* pLayer) { m_pTabLayer = pLayer; }

void CPaintManagerUI::ReapObjects(CControlUI* pControl) {
  if (m_pFocus == pControl) m_pFocus = nullptr;
  if (m_pTabLayer == pControl) m_pTabLayer = nullptr;
  if (m_pEventHover == pControl) m_pEventHover = nullptr;
  if (m_pEventClick == pControl) m_pEventClick = nullptr;
  m_asyncNotify.erase(std::remove_if(m_asyncNotify.begin(), m_asyncNotify.end(),
                                     [&](const TNotifyUI& n) { return n.pSender == pControl; }),
                      m_asyncNotify.end());
}

// Refuses null and duplicates, so a notifier hears each message once.
bool CPaintManagerUI::AddNotifier(INotifyUI* pNotifier) {
  if (!pNotifier || std::find(m_aNotifiers.begin(), m_aNotifiers.end(), pNotifier) != m_aNotifiers.end())
    return false;
  m_aNotifiers.push_back(pNotifier);
  return true;
}

bool CPaintManagerUI::RemoveNotifier(INotifyUI* pNotifier) {
  auto it = std::find(m_aNotifiers.begin(), m_aNotifiers.end(), pNotifier);
  if (it == m_aNotifiers.end()) return false;
  m_aNotifiers.erase(it);
  return true;
}

void CPaintManagerUI::SendNotify(TNotifyUI& Msg, bool bAsync) {
  Msg.ptMouse = POINT{0, 0};
  if (bAsync) {
    // The message is stored by value and the posted window message only says that something waits;
    // MessageHandler delivers it later.
    m_asyncNotify.push_back(Msg);
    PostMessageW(m_hWndPaint, kAsyncNotifyMessage, 0, 0);
    return;
  }
  // A notifier may remove itself (or others) while it handles the message.
  std::vector<INotifyUI*> notifiers = m_aNotifiers;
  for (INotifyUI* n : notifiers) {
    // The copy keeps the loop valid while the live list tells who is still registered. A notifier
    // added by a handler first hears the next message.
    if (std::find(m_aNotifiers.begin(), m_aNotifiers.end(), n) != m_aNotifiers.end()) n->Notify(Msg);
  }
}

void CPaintManagerUI::SendNotify(CControlUI* pControl, LPCTSTR pstrMessage, WPARAM wParam, LPARAM lParam,
                                 bool bAsync) {
  TNotifyUI msg;
  msg.pSender = pControl;
  msg.sType = pstrMessage;
  msg.wParam = wParam;
  msg.lParam = lParam;
  SendNotify(msg, bAsync);
}

bool CPaintManagerUI::AddMessageFilter(IMessageFilterUI* pFilter) {
  if (!pFilter || std::find(m_aMessageFilters.begin(), m_aMessageFilters.end(), pFilter) != m_aMessageFilters.end())
    return false;
  m_aMessageFilters.push_back(pFilter);
  return true;
}

bool CPaintManagerUI::RemoveMessageFilter(IMessageFilterUI* pFilter) {
  auto it = std::find(m_aMessageFilters.begin(), m_aMessageFilters.end(), pFilter);
  if (it == m_aMessageFilters.end()) return false;
  m_aMessageFilters.erase(it);
  return true;
}

bool CPaintManagerUI::AddPreMessageFilter(IMessageFilterUI* pFilter) {
  if (!pFilter || std::find(m_aPreMessageFilters.begin(), m_aPreMessageFilters.end(), pFilter) !=
                      m_aPreMessageFilters.end())
    return false;
  m_aPreMessageFilters.push_back(pFilter);
  return true;
}

bool CPaintManagerUI::RemovePreMessageFilter(IMessageFilterUI* pFilter) {
  auto it = std::find(m_aPreMessageFilters.begin(), m_aPreMessageFilters.end(), pFilter);
  if (it == m_aPreMessageFilters.end()) return false;
  m_aPreMessageFilters.erase(it);
  return true;
}

// Asks the filters in the order they were added. The first that sets handled ends the search and
// supplies the result; if none does, lRes stays as it was.
bool CPaintManagerUI::PreMessageHandler(UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT& lRes) {
  std::vector<IMessageFilterUI*> filters = m_aPreMessageFilters;
  for (IMessageFilterUI* f : filters) {
    bool handled = false;
    LRESULT r = f->MessageHandler(uMsg, wParam, lParam, handled);
    if (handled) {
      lRes = r;
      return true;
    }
  }
  return false;
}

// Built from the key messages MessageHandler has seen, not from the system's keyboard state.
WORD CPaintManagerUI::KeyState() const {
  return static_cast<WORD>((m_bShiftDown ? MK_SHIFT : 0) | (m_bControlDown ? MK_CONTROL : 0));
}

bool CPaintManagerUI::IsKeyDown(int vk) const {
  if (vk == VK_SHIFT) return m_bShiftDown;
  if (vk == VK_CONTROL) return m_bControlDown;
  return false;
}

// The control's handler runs before this returns and may call back into the manager, which is why
// callers update focus, hover and press before they send.
void CPaintManagerUI::SendEvent(CControlUI* pControl, int type, POINT pt, WPARAM wParam, LPARAM lParam, TCHAR ch) {
  if (!pControl) return;
  TEventUI event;
  event.Type = type;
  event.pSender = pControl;
  event.ptMouse = pt;
  event.chKey = ch;
  event.wKeyState = KeyState();
  event.wParam = wParam;
  event.lParam = lParam;
  pControl->Event(event);
}

// Returns true when the message is dealt with; false leaves it to the caller.
bool CPaintManagerUI::MessageHandler(UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT& lRes) {
  if (!m_hWndPaint) return false;
  if (uMsg == WM_KEYDOWN || uMsg == WM_KEYUP) {
    // Recorded ahead of the filters, so a filter that swallows the key cannot leave the modifier
    // state stale.
    if (wParam == VK_SHIFT) m_bShiftDown = uMsg == WM_KEYDOWN;
    if (wParam == VK_CONTROL) m_bControlDown = uMsg == WM_KEYDOWN;
  }
  {
    std::vector<IMessageFilterUI*> filters = m_aMessageFilters;
    for (IMessageFilterUI* f : filters) {
      // Skips a filter that an earlier one removed during this same message.
      if (std::find(m_aMessageFilters.begin(), m_aMessageFilters.end(), f) == m_aMessageFilters.end()) continue;
      bool handled = false;
      LRESULT r = f->MessageHandler(uMsg, wParam, lParam, handled);
      if (handled) {
        lRes = r;
        return true;
      }
    }
  }
  POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
  switch (uMsg) {
    case kAsyncNotifyMessage:
      // Empties the queue, including entries added by the handlers themselves, so a later wake-up
      // may find nothing to do. Each entry is taken off before delivery, which keeps a nested call
      // from delivering it twice.
      while (!m_asyncNotify.empty()) {
        TNotifyUI msg = m_asyncNotify.front();
        m_asyncNotify.pop_front();
        SendNotify(msg, false);
      }
      return true;
    case WM_PAINT:
      if (HDC dc = reinterpret_cast<HDC>(wParam)) Paint(dc);
      lRes = 0;
      return true;
    case WM_SIZE:
      m_bLayoutNeeded = true;
      Invalidate();
      return false;
    case WM_CLOSE:
      // Every field sees its focus loss before the window goes.
      m_pEventClick = nullptr;
      if (m_pEventHover) {
        CControlUI* hover = m_pEventHover;
        m_pEventHover = nullptr;
        SendEvent(hover, UIEVENT_MOUSELEAVE, pt, 0, 0);
      }
      SetFocus(nullptr);
      return false;
    case WM_MOUSEMOVE: {
      CControlUI* hover = FindControl(pt);
      if (hover != m_pEventHover) {
        CControlUI* old = m_pEventHover;
        // Stored before the events go out. Moving from A to B sends leave to A, then enter and
        // move to B.
        m_pEventHover = hover;
        if (old) SendEvent(old, UIEVENT_MOUSELEAVE, pt, wParam, lParam);
        if (hover) SendEvent(hover, UIEVENT_MOUSEENTER, pt, wParam, lParam);
      }
      // While a button is held, moves go to the pressed control wherever the pointer is; enter and
      // leave still follow the pointer.
      if (m_pEventClick) SendEvent(m_pEventClick, UIEVENT_MOUSEMOVE, pt, wParam, lParam);
      else if (hover) SendEvent(hover, UIEVENT_MOUSEMOVE, pt, wParam, lParam);
      return true;
    }
    case WM_MOUSELEAVE:
      if (m_pEventHover) {
        CControlUI* hover = m_pEventHover;
        m_pEventHover = nullptr;
        SendEvent(hover, UIEVENT_MOUSELEAVE, pt, 0, 0);
      }
      return true;
    case WM_MOUSEHOVER: {
      CControlUI* c = FindControl(pt);
      QWidget* w = HostWidgetOf(m_hWndPaint);
      if (c && w && !c->GetToolTip().IsEmpty())
        QToolTip::showText(w->mapToGlobal(QPoint(pt.x, pt.y)), ToQString(c->GetToolTip()), w);
      else
        QToolTip::hideText();
      return true;
    }
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
      CControlUI* c = FindControl(pt);
      if (!c) return false;
      // Set before the focus change, so that ReapObjects can clear it if a focus handler removes
      // the control.
      m_pEventClick = c;
      c->SetFocus();
      if (c == m_pEventClick)  // the focus change may have removed it
        SendEvent(c, uMsg == WM_LBUTTONDOWN ? UIEVENT_BUTTONDOWN : UIEVENT_DBLCLICK, pt, wParam, lParam);
      return true;
    }
    case WM_LBUTTONUP: {
      // The release goes to the control that took the press, even if the pointer has left it. A
      // release with no press is left unhandled.
      CControlUI* c = m_pEventClick;
      if (!c) return false;
      m_pEventClick = nullptr;
      SendEvent(c, UIEVENT_BUTTONUP, pt, wParam, lParam);
      return true;
    }
    case WM_KEYDOWN:
      if (wParam == VK_TAB) {
        // Tab is used up here even when there is no stop to move to, so the focused control gets
        // no key-down event for it.
        SetNextTabControl(!m_bShiftDown);
        return true;
      }
      if (!m_pFocus) return false;
      SendEvent(m_pFocus, UIEVENT_KEYDOWN, pt, wParam, lParam, static_cast<TCHAR>(wParam));
      return true;
    case WM_KEYUP:
      if (!m_pFocus) return false;
      SendEvent(m_pFocus, UIEVENT_KEYUP, pt, wParam, lParam, static_cast<TCHAR>(wParam));
      return true;
    case WM_CHAR:
      if (!m_pFocus) return false;
      SendEvent(m_pFocus, UIEVENT_CHAR, pt, wParam, lParam, static_cast<TCHAR>(wParam));
      return true;
    default:
      return false;
  }
}

void CPaintManagerUI::Invalidate() {
  // A full repaint also asks for a new layout; the overload with a rectangle only repaints.
  m_bLayoutNeeded = true;
  if (m_hWndPaint) InvalidateRect(m_hWndPaint, nullptr, FALSE);
}

void CPaintManagerUI::Invalidate(RECT& rcItem) {
  if (m_hWndPaint) InvalidateRect(m_hWndPaint, &rcItem, FALSE);
}

void CPaintManagerUI::Paint(HDC hDC) {
  if (!hDC || !hDC->painter) return;
  UpdateLayout();
  RECT rc;
  if (!GetClientRect(m_hWndPaint, &rc)) return;
  QPainter* p = hDC->painter;
  p->save();
  if (m_bBackgroundTransparent) {
    // Source mode replaces the old pixels with transparent ones; blending transparent over them
    // would change nothing.
    p->setCompositionMode(QPainter::CompositionMode_Source);
    p->fillRect(ToQRect(rc), Qt::transparent);
    p->setCompositionMode(QPainter::CompositionMode_SourceOver);
  } else {
    p->fillRect(ToQRect(rc), Qt::black);
  }
  p->restore();
  if (m_pRoot) m_pRoot->DoPaint(hDC, rc);
}

// Paints the tree into an image the size of the client area. False means no usable area, no file
// name or a failed write.
bool CPaintManagerUI::SaveSnapshot(LPCTSTR pstrPngFile) {
  RECT rc;
  if (!pstrPngFile || !GetClientRect(m_hWndPaint, &rc) || rc.right <= 0 || rc.bottom <= 0) return false;
  QImage image(rc.right, rc.bottom, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  {
    // The inner scope ends the painter before the image is saved.
    QPainter painter(&image);
    HDC__ dc;
    dc.painter = &painter;
    Paint(&dc);
  }
  return image.save(ToQString(pstrPngFile), "PNG");
}

}  // namespace DuiLib
