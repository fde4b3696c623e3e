/*
 * Implements the base control of the skin toolkit: stored geometry, look, text and flags, plus
 * default event handling and painting that derived controls build on. Setters that change the look
 * ask for a repaint of the control's own rectangle, while those that change its size or presence
 * mark it and its parent for a new layout. Both ways end in the paint manager, so a control
 * without one just records the new state. Markup reaches the same members as strings through
 * SetAttribute. DoPaint draws in fixed layers and shares the clipped rectangle m_rcPaint with the
 * steps it calls.
 */
#include <cwchar>

#include "attribute_parsing.h"
#include "duilib/UIControl.h"
#include "duilib/UIManager.h"

namespace DuiLib {
using namespace detail;

CControlUI::CControlUI() = default;

CControlUI::~CControlUI() {
  // The derived parts are already destroyed here, so a virtual call made on this pointer reaches
  // the CControlUI version.
  if (m_pManager) m_pManager->ReapObjects(this);
}

CDuiString CControlUI::GetName() const { return m_sName; }
void CControlUI::SetName(LPCTSTR pstrName) { m_sName = pstrName; }
LPCTSTR CControlUI::GetClass() const { return L"ControlUI"; }

LPVOID CControlUI::GetInterface(LPCTSTR pstrName) {
  if (pstrName && std::wcscmp(pstrName, L"Control") == 0) return this;
  return nullptr;
}

UINT CControlUI::GetControlFlags() const { return 0; }

bool CControlUI::Activate() { return IsVisible() && IsEnabled(); }

CPaintManagerUI* CControlUI::GetManager() const { return m_pManager; }

// Both pointers are stored before Init runs, so initialisation can already use the manager and the
// parent. Init is skipped when bInit is false or the manager is null.
void CControlUI::SetManager(CPaintManagerUI* pManager, CControlUI* pParent, bool bInit) {
  m_pManager = pManager;
  m_pParent = pParent;
  if (bInit && m_pManager) Init();
}

CControlUI* CControlUI::GetParent() const { return m_pParent; }

CDuiString CControlUI::GetText() const { return m_sText; }

void CControlUI::SetText(LPCTSTR pstrText) {
  // Setting the same text again costs no repaint.
  if (m_sText == pstrText) return;
  m_sText = pstrText;
  Invalidate();
}

DWORD CControlUI::GetBkColor() const { return m_dwBackColor; }
void CControlUI::SetBkColor(DWORD dwBackColor) {
  m_dwBackColor = dwBackColor;
  Invalidate();
}
LPCTSTR CControlUI::GetBkImage() { return m_sBkImage; }
void CControlUI::SetBkImage(LPCTSTR pStrImage) {
  m_sBkImage = pStrImage;
  Invalidate();
}
DWORD CControlUI::GetBorderColor() const { return m_dwBorderColor; }
void CControlUI::SetBorderColor(DWORD dwBorderColor) {
  m_dwBorderColor = dwBorderColor;
  Invalidate();
}
DWORD CControlUI::GetFocusBorderColor() const { return m_dwFocusBorderColor; }
void CControlUI::SetFocusBorderColor(DWORD dwBorderColor) {
  m_dwFocusBorderColor = dwBorderColor;
  Invalidate();
}
int CControlUI::GetBorderSize() const { return m_nBorderSize; }
void CControlUI::SetBorderSize(int nSize) {
  m_nBorderSize = nSize;
  Invalidate();
}
SIZE CControlUI::GetBorderRound() const { return m_cxyBorderRound; }
void CControlUI::SetBorderRound(SIZE cxyRound) {
  m_cxyBorderRound = cxyRound;
  Invalidate();
}

const RECT& CControlUI::GetPos() const { return m_rcItem; }

// Reversed edges collapse to an empty rectangle at the left or top edge: left 50 with right 30
// becomes right 50, so GetWidth gives 0 and not -20. Being placed also settles a pending layout
// request, hence the cleared flag.
void CControlUI::SetPos(RECT rc, bool bNeedInvalidate) {
  if (rc.right < rc.left) rc.right = rc.left;
  if (rc.bottom < rc.top) rc.bottom = rc.top;
  m_rcItem = rc;
  m_bUpdateNeeded = false;
  if (bNeedInvalidate) Invalidate();
}

int CControlUI::GetWidth() const { return m_rcItem.right - m_rcItem.left; }
int CControlUI::GetHeight() const { return m_rcItem.bottom - m_rcItem.top; }
int CControlUI::GetX() const { return m_rcItem.left; }
int CControlUI::GetY() const { return m_rcItem.top; }
RECT CControlUI::GetPadding() const { return m_rcPadding; }
void CControlUI::SetPadding(RECT rcPadding) {
  m_rcPadding = rcPadding;
  NeedParentUpdate();
}
int CControlUI::GetFixedWidth() const { return m_cXY.cx; }
void CControlUI::SetFixedWidth(int cx) {
  // A negative width is ignored and the old one stays; 0 is accepted.
  if (cx < 0) return;
  m_cXY.cx = cx;
  NeedParentUpdate();
}
int CControlUI::GetFixedHeight() const { return m_cXY.cy; }
void CControlUI::SetFixedHeight(int cy) {
  if (cy < 0) return;
  m_cXY.cy = cy;
  NeedParentUpdate();
}
// The base control ignores the space on offer and answers with its fixed size.
SIZE CControlUI::EstimateSize(SIZE) { return m_cXY; }

CDuiString CControlUI::GetToolTip() const { return m_sToolTip; }
void CControlUI::SetToolTip(LPCTSTR pstrText) { m_sToolTip = pstrText; }

// A control counts as visible only if its own flag and those of all its ancestors are set, so
// hiding a panel hides its content without touching the children's flags. IsEnabled works the same
// way.
bool CControlUI::IsVisible() const {
  for (const CControlUI* c = this; c; c = c->m_pParent)
    if (!c->m_bVisible) return false;
  return true;
}

// A control that disappears or is disabled takes the focus with it.
static void dropFocusInside(CPaintManagerUI* manager, CControlUI* control) {
  if (!manager) return;
  // Climbs from the focused control to the root, so the focus is also dropped when it sits in a
  // descendant of the control, such as a field in a panel being hidden.
  for (CControlUI* c = manager->GetFocus(); c; c = c->GetParent())
    if (c == control) {
      manager->SetFocus(nullptr);
      return;
    }
}

void CControlUI::SetVisible(bool bVisible) {
  // Compares the control's own flag and not IsVisible(), so the flag can still be changed under a
  // hidden parent.
  if (m_bVisible == bVisible) return;
  m_bVisible = bVisible;
  if (!bVisible) dropFocusInside(m_pManager, this);
  // Appearing or vanishing can move the siblings, so the parent has to lay out again; SetEnabled
  // changes only the look and gets by with a repaint.
  NeedParentUpdate();
}

bool CControlUI::IsEnabled() const {
  for (const CControlUI* c = this; c; c = c->m_pParent)
    if (!c->m_bEnabled) return false;
  return true;
}

void CControlUI::SetEnabled(bool bEnable) {
  if (m_bEnabled == bEnable) return;
  m_bEnabled = bEnable;
  if (!bEnable) dropFocusInside(m_pManager, this);
  Invalidate();
}

bool CControlUI::IsMouseEnabled() const { return m_bMouseEnabled; }
void CControlUI::SetMouseEnabled(bool bEnable) { m_bMouseEnabled = bEnable; }
bool CControlUI::IsFocused() const { return m_bFocused; }

void CControlUI::SetFocus() {
  if (m_pManager) m_pManager->SetFocus(this);
}

bool CControlUI::IsUpdateNeeded() const { return m_bUpdateNeeded; }

void CControlUI::NeedUpdate() {
  m_bUpdateNeeded = true;
  if (m_pManager) m_pManager->Invalidate();
}

// Flags the control and its direct parent, not higher ancestors, then invalidates through the
// manager without a rectangle, since the new positions are not known yet.
void CControlUI::NeedParentUpdate() {
  if (m_pParent) m_pParent->m_bUpdateNeeded = true;
  m_bUpdateNeeded = true;
  if (m_pManager) m_pManager->Invalidate();
}

void CControlUI::Invalidate() {
  if (m_pManager) m_pManager->Invalidate(m_rcItem);
}

// Tests this control's own flags, not those of its ancestors. With UIFIND_HITTEST, pData must
// point to a POINT, as it is read before Proc sees it. Right and bottom edges lie outside: a
// control from 10 to 20 is hit at 10 through 19, so neighbours sharing an edge never both match.
CControlUI* CControlUI::FindControl(FINDCONTROLPROC Proc, LPVOID pData, UINT uFlags) {
  if ((uFlags & UIFIND_VISIBLE) && !m_bVisible) return nullptr;
  if ((uFlags & UIFIND_ENABLED) && !m_bEnabled) return nullptr;
  if (uFlags & UIFIND_HITTEST) {
    if (!m_bMouseEnabled) return nullptr;
    const POINT* pt = static_cast<const POINT*>(pData);
    if (pt->x < m_rcItem.left || pt->x >= m_rcItem.right || pt->y < m_rcItem.top || pt->y >= m_rcItem.bottom)
      return nullptr;
  }
  return Proc(this, pData);
}

void CControlUI::Init() { DoInit(); }
void CControlUI::DoInit() {}

void CControlUI::Event(TEventUI& event) { DoEvent(event); }

// Focus events end here because they concern this control alone; passed on, they would mark the
// ancestors as focused too. Everything else climbs from parent to parent until one handles it or
// the root is reached.
void CControlUI::DoEvent(TEventUI& event) {
  if (event.Type == UIEVENT_SETFOCUS) {
    m_bFocused = true;
    Invalidate();
    return;
  }
  if (event.Type == UIEVENT_KILLFOCUS) {
    m_bFocused = false;
    Invalidate();
    return;
  }
  if (m_pParent) m_pParent->DoEvent(event);
}

// A null name is treated as empty, and a name that matches no branch is ignored.
void CControlUI::SetAttribute(LPCTSTR pstrName, LPCTSTR pstrValue) {
  std::wstring name(pstrName ? pstrName : L"");
  if (name == L"pos") {
    RECT rc = ParseRect(pstrValue);
    // Only the extent is kept: a rectangle from 10,20 to 110,50 gives a fixed size of 100 by 30,
    // and the position itself is dropped.
    m_cXY = SIZE{rc.right - rc.left, rc.bottom - rc.top};
  } else if (name == L"padding") SetPadding(ParseRect(pstrValue));
  else if (name == L"bkcolor" || name == L"bkcolor1") SetBkColor(ParseColor(pstrValue));
  else if (name == L"bordercolor") SetBorderColor(ParseColor(pstrValue));
  else if (name == L"focusbordercolor") SetFocusBorderColor(ParseColor(pstrValue));
  else if (name == L"bordersize") SetBorderSize(ParseInt(pstrValue));
  else if (name == L"borderround") SetBorderRound(ParseSize(pstrValue));
  else if (name == L"bkimage") SetBkImage(pstrValue);
  else if (name == L"width") SetFixedWidth(ParseInt(pstrValue));
  else if (name == L"height") SetFixedHeight(ParseInt(pstrValue));
  else if (name == L"name") SetName(pstrValue);
  else if (name == L"text") SetText(pstrValue);
  else if (name == L"tooltip") SetToolTip(pstrValue);
  else if (name == L"enabled") SetEnabled(ParseBool(pstrValue));
  else if (name == L"mouse") SetMouseEnabled(ParseBool(pstrValue));
  else if (name == L"visible") SetVisible(ParseBool(pstrValue));
}

void CControlUI::DoPaint(HDC hDC, const RECT& rcPaint) {
  // Intersects the area to repaint with the control: 0 to 100 against 80 to 150 leaves 80 to 100.
  // If nothing is left, no layer is drawn.
  RECT r{std::max(rcPaint.left, m_rcItem.left), std::max(rcPaint.top, m_rcItem.top),
         std::min(rcPaint.right, m_rcItem.right), std::min(rcPaint.bottom, m_rcItem.bottom)};
  if (r.left >= r.right || r.top >= r.bottom) return;
  // Must be set before the layers, as the background and image steps read it.
  m_rcPaint = r;
  // Declared outside the if so that it lives until the last layer has been drawn.
  CRenderClip roundClip;
  if (m_cxyBorderRound.cx > 0 || m_cxyBorderRound.cy > 0)
    CRenderClip::GenerateRoundClip(hDC, m_rcPaint, m_rcItem, m_cxyBorderRound.cx, m_cxyBorderRound.cy, roundClip);
  // Each layer covers the ones before it, so the order is part of the look: the border ends up on
  // top of images and text.
  PaintBkColor(hDC);
  PaintBkImage(hDC);
  PaintStatusImage(hDC);
  PaintText(hDC);
  PaintBorder(hDC);
}

void CControlUI::PaintBkColor(HDC hDC) {
  // Colour 0 means that none was set, so nothing is filled.
  if (m_dwBackColor) CRenderEngine::DrawColor(hDC, m_rcPaint, m_dwBackColor);
}

void CControlUI::PaintBkImage(HDC hDC) {
  if (!m_sBkImage.IsEmpty()) DrawImage(hDC, m_sBkImage);
}

// Empty steps for derived controls: CButtonUI fills in the first, CLabelUI the second.
void CControlUI::PaintStatusImage(HDC) {}
void CControlUI::PaintText(HDC) {}

void CControlUI::PaintBorder(HDC hDC) {
  // The focus colour applies only if one was set; otherwise a focused control keeps its normal
  // border. The border follows m_rcItem and not m_rcPaint, or a partial repaint would frame just
  // the repainted piece.
  DWORD color = (m_bFocused && m_dwFocusBorderColor) ? m_dwFocusBorderColor : m_dwBorderColor;
  if (m_nBorderSize <= 0 || !color) return;
  if (m_cxyBorderRound.cx > 0 || m_cxyBorderRound.cy > 0)
    CRenderEngine::DrawRoundRect(hDC, m_rcItem, m_nBorderSize, m_cxyBorderRound.cx, m_cxyBorderRound.cy, color);
  else
    CRenderEngine::DrawRect(hDC, m_rcItem, m_nBorderSize, color);
}

bool CControlUI::DrawImage(HDC hDC, LPCTSTR pStrImage) {
  return CRenderEngine::DrawImageString(hDC, m_pManager, m_rcItem, m_rcPaint, pStrImage);
}

}  // namespace DuiLib
