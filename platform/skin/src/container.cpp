/*
 * Holds child controls in a list, owns them, and passes manager changes, searches, layout and
 * painting down the tree. The list order serves two purposes: later children are painted over
 * earlier ones, and the box layouts place children in that order. The plain container gives each
 * visible child the same inner area, while the vertical and horizontal layouts divide it along one
 * axis through a shared template. Changes to the children, inset or child padding ask for a new
 * layout through NeedUpdate.
 */
#include <algorithm>
#include <cwchar>

#include "attribute_parsing.h"
#include "duilib/UIContainer.h"
#include "duilib/UIManager.h"

namespace DuiLib {
using namespace detail;

CContainerUI::~CContainerUI() { RemoveAll(); }

LPCTSTR CContainerUI::GetClass() const { return L"ContainerUI"; }

// Each class answers to its own name and passes others to its base, so a vertical layout is also
// found as "Container". The result is untyped; the caller must cast it to the class that the name
// stands for.
LPVOID CContainerUI::GetInterface(LPCTSTR pstrName) {
  if (pstrName && std::wcscmp(pstrName, L"Container") == 0) return this;
  return CControlUI::GetInterface(pstrName);
}

CControlUI* CContainerUI::GetItemAt(int iIndex) const {
  if (iIndex < 0 || iIndex >= GetCount()) return nullptr;
  return m_items[static_cast<size_t>(iIndex)];
}

int CContainerUI::GetItemIndex(CControlUI* pControl) const {
  auto it = std::find(m_items.begin(), m_items.end(), pControl);
  return it == m_items.end() ? -1 : static_cast<int>(it - m_items.begin());
}

int CContainerUI::GetCount() const { return static_cast<int>(m_items.size()); }

bool CContainerUI::Add(CControlUI* pControl) { return AddAt(pControl, GetCount()); }

// On success the container owns the control and deletes it later; on false the caller still owns
// it. An index equal to GetCount() appends.
bool CContainerUI::AddAt(CControlUI* pControl, int iIndex) {
  if (!pControl || iIndex < 0 || iIndex > GetCount()) return false;
  if (m_pManager) pControl->SetManager(m_pManager, this, true);
  else pControl->SetManager(nullptr, this, false);
  m_items.insert(m_items.begin() + iIndex, pControl);
  NeedUpdate();
  return true;
}

bool CContainerUI::Remove(CControlUI* pControl) {
  auto it = std::find(m_items.begin(), m_items.end(), pControl);
  if (it == m_items.end()) return false;
  // Taken out of the list before the delete, so the list never holds a dead pointer. After true,
  // the caller's pointer is invalid.
  m_items.erase(it);
  delete pControl;
  NeedUpdate();
  return true;
}

void CContainerUI::RemoveAll() {
  std::vector<CControlUI*> items;
  // Empties the member list before any child is deleted, so code run by a child's destructor finds
  // no deleted siblings in it.
  items.swap(m_items);
  for (CControlUI* c : items) delete c;
}

RECT CContainerUI::GetInset() const { return m_rcInset; }
void CContainerUI::SetInset(RECT rcInset) {
  m_rcInset = rcInset;
  NeedUpdate();
}
int CContainerUI::GetChildPadding() const { return m_iChildPadding; }
void CContainerUI::SetChildPadding(int iPadding) {
  m_iChildPadding = iPadding;
  NeedUpdate();
}

void CContainerUI::SetManager(CPaintManagerUI* pManager, CControlUI* pParent, bool bInit) {
  // Children get this container as their parent; pParent is for the container itself.
  for (CControlUI* c : m_items) c->SetManager(pManager, this, bInit);
  CControlUI::SetManager(pManager, pParent, bInit);
}

// Searches depth first. A hidden or disabled container hides its whole subtree when the matching
// flag is set. The container itself is tested before its children with UIFIND_ME_FIRST, otherwise
// after them.
CControlUI* CContainerUI::FindControl(FINDCONTROLPROC Proc, LPVOID pData, UINT uFlags) {
  if ((uFlags & UIFIND_VISIBLE) && !m_bVisible) return nullptr;
  if ((uFlags & UIFIND_ENABLED) && !m_bEnabled) return nullptr;
  if (uFlags & UIFIND_HITTEST) {
    // With UIFIND_HITTEST, pData must point to a POINT. Right and bottom edges are exclusive, so
    // adjoining controls do not both claim a point.
    const POINT* pt = static_cast<const POINT*>(pData);
    if (pt->x < m_rcItem.left || pt->x >= m_rcItem.right || pt->y < m_rcItem.top || pt->y >= m_rcItem.bottom)
      return nullptr;
  }
  if (uFlags & UIFIND_ME_FIRST) {
    if (CControlUI* me = CControlUI::FindControl(Proc, pData, uFlags)) return me;
  }
  if (uFlags & UIFIND_TOP_FIRST) {
    // Walks backwards because the last child is painted on top and should be hit first.
    for (auto it = m_items.rbegin(); it != m_items.rend(); ++it)
      if (CControlUI* c = (*it)->FindControl(Proc, pData, uFlags)) return c;
  } else {
    for (CControlUI* item : m_items)
      if (CControlUI* c = item->FindControl(Proc, pData, uFlags)) return c;
  }
  if (uFlags & UIFIND_ME_FIRST) return nullptr;
  return CControlUI::FindControl(Proc, pData, uFlags);
}

RECT CContainerUI::InnerRect(RECT rc) const {
  rc.left += m_rcInset.left;
  rc.top += m_rcInset.top;
  rc.right -= m_rcInset.right;
  rc.bottom -= m_rcInset.bottom;
  return rc;
}

void CContainerUI::SetPos(RECT rc, bool bNeedInvalidate) {
  CControlUI::SetPos(rc, bNeedInvalidate);
  // Measured from m_rcItem, not rc, so the base call has to come first.
  RECT inner = InnerRect(m_rcItem);
  for (CControlUI* c : m_items) {
    if (!c->IsVisible()) continue;
    RECT pad = c->GetPadding();
    RECT r{inner.left + pad.left, inner.top + pad.top, inner.right - pad.right, inner.bottom - pad.bottom};
    // A fixed size overrides the stretch to the inner edge: with inner.left 0, left padding 10 and
    // fixed width 30 the child spans 10 to 40.
    if (c->GetFixedWidth() > 0) r.right = r.left + c->GetFixedWidth();
    if (c->GetFixedHeight() > 0) r.bottom = r.top + c->GetFixedHeight();
    c->SetPos(r, false);
  }
}

void CContainerUI::DoPaint(HDC hDC, const RECT& rcPaint) {
  RECT r{std::max(rcPaint.left, m_rcItem.left), std::max(rcPaint.top, m_rcItem.top),
         std::min(rcPaint.right, m_rcItem.right), std::min(rcPaint.bottom, m_rcItem.bottom)};
  // Nothing of the container lies in the paint area, so its children are skipped too.
  if (r.left >= r.right || r.top >= r.bottom) return;
  CRenderClip clip;
  CRenderClip::GenerateClip(hDC, r, clip);
  // The container paints itself first so that the children appear on top of it. They receive the
  // reduced rectangle r, which narrows further at each nested container.
  CControlUI::DoPaint(hDC, rcPaint);
  for (CControlUI* c : m_items) {
    if (c->IsVisible()) c->DoPaint(hDC, r);
  }
}

void CContainerUI::SetAttribute(LPCTSTR pstrName, LPCTSTR pstrValue) {
  std::wstring name(pstrName ? pstrName : L"");
  if (name == L"inset") SetInset(ParseRect(pstrValue));
  else if (name == L"childpadding") SetChildPadding(ParseInt(pstrValue));
  else CControlUI::SetAttribute(pstrName, pstrValue);
}

// ---- Box layouts

namespace {
// Places the visible children along one axis. Horizontal: main = x.
template <bool Horizontal>
void layOut(const std::vector<CControlUI*>& items, RECT inner, int childPadding) {
  std::vector<CControlUI*> shown;
  for (CControlUI* c : items)
    if (c->IsVisible()) shown.push_back(c);
  // Also protects the gap count below: size() - 1 is unsigned and would wrap for an empty list.
  if (shown.empty()) return;
  auto mainFixed = [](CControlUI* c) { return Horizontal ? c->GetFixedWidth() : c->GetFixedHeight(); };
  auto mainPadding = [](CControlUI* c) {
    RECT p = c->GetPadding();
    return Horizontal ? p.left + p.right : p.top + p.bottom;
  };
  long available = Horizontal ? inner.right - inner.left : inner.bottom - inner.top;
  long used = childPadding * static_cast<long>(shown.size() - 1);
  int flexible = 0;
  for (CControlUI* c : shown) {
    used += mainPadding(c);
    if (mainFixed(c) > 0) used += mainFixed(c);
    else ++flexible;
  }
  // Flexible children share what fixed sizes, paddings and gaps leave. For a length of 101, gaps
  // of 5, one child fixed at 20 and two flexible ones, used is 30 and 71 / 2 gives a share of 35
  // with remainder 1. If nothing is left, the share is 0 and fixed children may run past the inner
  // edge.
  long share = flexible > 0 ? std::max(0L, (available - used) / flexible) : 0;
  long remainder = flexible > 0 ? std::max(0L, (available - used) - share * flexible) : 0;
  long pos = Horizontal ? inner.left : inner.top;
  for (CControlUI* c : shown) {
    RECT pad = c->GetPadding();
    long size = mainFixed(c);
    if (size <= 0) {
      size = share;
      // The counter now runs down, which is why share and remainder are computed beforehand. In
      // the example the children span 0 to 20, 25 to 60 and 65 to 101.
      if (--flexible == 0) size += remainder;  // the last flexible one takes the rounding rest
    }
    RECT r;
    if (Horizontal) {
      r.left = pos + pad.left;
      r.right = r.left + size;
      r.top = inner.top + pad.top;
      // Across the axis, a fixed size wins; otherwise the child fills the inner area less its
      // padding.
      r.bottom = c->GetFixedHeight() > 0 ? r.top + c->GetFixedHeight() : inner.bottom - pad.bottom;
      pos = r.right + pad.right + childPadding;
    } else {
      r.top = pos + pad.top;
      r.bottom = r.top + size;
      r.left = inner.left + pad.left;
      r.right = c->GetFixedWidth() > 0 ? r.left + c->GetFixedWidth() : inner.right - pad.right;
      pos = r.bottom + pad.bottom + childPadding;
    }
    c->SetPos(r, false);
  }
}
}  // namespace

LPCTSTR CVerticalLayoutUI::GetClass() const { return L"VerticalLayoutUI"; }
LPVOID CVerticalLayoutUI::GetInterface(LPCTSTR pstrName) {
  if (pstrName && std::wcscmp(pstrName, L"VerticalLayout") == 0) return this;
  return CContainerUI::GetInterface(pstrName);
}
void CVerticalLayoutUI::SetPos(RECT rc, bool bNeedInvalidate) {
  // Calls CControlUI directly, since CContainerUI::SetPos would first place the children on top of
  // each other.
  CControlUI::SetPos(rc, bNeedInvalidate);
  layOut<false>(m_items, InnerRect(m_rcItem), m_iChildPadding);
}

LPCTSTR CHorizontalLayoutUI::GetClass() const { return L"HorizontalLayoutUI"; }
LPVOID CHorizontalLayoutUI::GetInterface(LPCTSTR pstrName) {
  if (pstrName && std::wcscmp(pstrName, L"HorizontalLayout") == 0) return this;
  return CContainerUI::GetInterface(pstrName);
}
void CHorizontalLayoutUI::SetPos(RECT rc, bool bNeedInvalidate) {
  CControlUI::SetPos(rc, bNeedInvalidate);
  layOut<true>(m_items, InnerRect(m_rcItem), m_iChildPadding);
}

}  // namespace DuiLib
