#include <cwchar>

#include "attribute_parsing.h"
#include "duilib/UILabel.h"
#include "duilib/UIManager.h"

namespace DuiLib {
using namespace detail;

namespace {
// Changes an existing DT_ style by the words found anywhere in the value, so one value can set
// both directions: "right bottom" turns a centred single-line style into DT_RIGHT, DT_BOTTOM and
// DT_SINGLELINE. The rival bits are cleared first because DT_LEFT and DT_TOP are 0, and adding
// them alone would change nothing. With rival words such as "left right", the later test wins.
UINT alignStyle(UINT style, const std::wstring& value) {
  if (value.find(L"left") != std::wstring::npos) style = (style & ~(DT_CENTER | DT_RIGHT)) | DT_LEFT;
  if (value.find(L"center") != std::wstring::npos) style = (style & ~(DT_LEFT | DT_RIGHT)) | DT_CENTER;
  if (value.find(L"right") != std::wstring::npos) style = (style & ~(DT_LEFT | DT_CENTER)) | DT_RIGHT;
  if (value.find(L"top") != std::wstring::npos) style = (style & ~(DT_BOTTOM | DT_VCENTER)) | DT_TOP;
  if (value.find(L"vcenter") != std::wstring::npos) style = (style & ~(DT_TOP | DT_BOTTOM)) | DT_VCENTER;
  if (value.find(L"bottom") != std::wstring::npos) style = (style & ~(DT_TOP | DT_VCENTER)) | DT_BOTTOM;
  return style;
}
}  // namespace

LPCTSTR CLabelUI::GetClass() const { return L"LabelUI"; }
// Each class answers to its own name and passes others down, so a button is also found as "Label"
// and "Control". The result is a void pointer, and the caller must cast it to the type it asked
// for.
LPVOID CLabelUI::GetInterface(LPCTSTR pstrName) {
  if (pstrName && std::wcscmp(pstrName, L"Label") == 0) return this;
  return CControlUI::GetInterface(pstrName);
}

void CLabelUI::SetTextStyle(UINT uStyle) {
  m_uTextStyle = uStyle;
  Invalidate();
}
UINT CLabelUI::GetTextStyle() const { return m_uTextStyle; }
void CLabelUI::SetTextColor(DWORD dwTextColor) {
  m_dwTextColor = dwTextColor;
  Invalidate();
}
DWORD CLabelUI::GetTextColor() const { return m_dwTextColor; }
void CLabelUI::SetDisabledTextColor(DWORD dwTextColor) {
  m_dwDisabledTextColor = dwTextColor;
  Invalidate();
}
DWORD CLabelUI::GetDisabledTextColor() const { return m_dwDisabledTextColor; }
void CLabelUI::SetFont(int index) {
  m_iFont = index;
  Invalidate();
}
int CLabelUI::GetFont() const { return m_iFont; }
RECT CLabelUI::GetTextPadding() const { return m_rcTextPadding; }
void CLabelUI::SetTextPadding(RECT rc) {
  m_rcTextPadding = rc;
  Invalidate();
}

void CLabelUI::SetAttribute(LPCTSTR pstrName, LPCTSTR pstrValue) {
  std::wstring name(pstrName ? pstrName : L"");
  // A null value counts as empty text, which matches no word and leaves the style unchanged.
  if (name == L"align" || name == L"valign") SetTextStyle(alignStyle(m_uTextStyle, pstrValue ? pstrValue : L""));
  else if (name == L"endellipsis") SetTextStyle(ParseBool(pstrValue) ? (m_uTextStyle | DT_END_ELLIPSIS)
                                                                     : (m_uTextStyle & ~DT_END_ELLIPSIS));
  else if (name == L"font") SetFont(ParseInt(pstrValue));
  else if (name == L"textcolor") SetTextColor(ParseColor(pstrValue));
  else if (name == L"disabledtextcolor") SetDisabledTextColor(ParseColor(pstrValue));
  else if (name == L"textpadding") SetTextPadding(ParseRect(pstrValue));
  else if (name == L"multiline") SetTextStyle(ParseBool(pstrValue) ? ((m_uTextStyle & ~DT_SINGLELINE) | DT_WORDBREAK)
                                                                   : (m_uTextStyle | DT_SINGLELINE));
  else CControlUI::SetAttribute(pstrName, pstrValue);
}

void CLabelUI::PaintText(HDC hDC) {
  if (m_sText.IsEmpty()) return;
  // Colour 0 means unset and falls back to opaque black.
  DWORD color = m_dwTextColor ? m_dwTextColor : 0xFF000000;
  // Checked last, so a disabled control shows its disabled colour even if CButtonUI::PaintText has
  // put a hot or pushed colour in place.
  if (!IsEnabled() && m_dwDisabledTextColor) color = m_dwDisabledTextColor;
  RECT rc = m_rcItem;
  // Padding shrinks the text box from each side: 5 left and 5 right turn 0 to 100 into 5 to 95.
  rc.left += m_rcTextPadding.left;
  rc.right -= m_rcTextPadding.right;
  rc.top += m_rcTextPadding.top;
  rc.bottom -= m_rcTextPadding.bottom;
  CRenderEngine::DrawText(hDC, m_pManager, rc, m_sText, color, m_iFont, m_uTextStyle);
}

CTextUI::CTextUI() { m_uTextStyle = DT_LEFT | DT_VCENTER | DT_SINGLELINE; }
LPCTSTR CTextUI::GetClass() const { return L"TextUI"; }
LPVOID CTextUI::GetInterface(LPCTSTR pstrName) {
  if (pstrName && std::wcscmp(pstrName, L"Text") == 0) return this;
  return CLabelUI::GetInterface(pstrName);
}

CButtonUI::CButtonUI() { m_uTextStyle = DT_SINGLELINE | DT_VCENTER | DT_CENTER; }
LPCTSTR CButtonUI::GetClass() const { return L"ButtonUI"; }
LPVOID CButtonUI::GetInterface(LPCTSTR pstrName) {
  if (pstrName && std::wcscmp(pstrName, L"Button") == 0) return this;
  return CLabelUI::GetInterface(pstrName);
}
// IsEnabled looks at the ancestors too, so a button in a disabled panel is no tab stop either.
UINT CButtonUI::GetControlFlags() const { return IsEnabled() ? UIFLAG_TABSTOP : 0; }

// Sends the click only if the button and its ancestors are visible and enabled. The result tells
// whether it could be activated and is true even without a manager to notify.
bool CButtonUI::Activate() {
  if (!CControlUI::Activate()) return false;
  if (m_pManager) m_pManager->SendNotify(this, DUI_MSGTYPE_CLICK);
  return true;
}

void CButtonUI::SetEnabled(bool bEnable) {
  CControlUI::SetEnabled(bEnable);
  // Forgets a press in progress, so the mouse release that follows can't click and the button
  // doesn't look pushed when enabled again.
  if (!bEnable) m_uButtonState = 0;
}

void CButtonUI::DoEvent(TEventUI& event) {
  auto inside = [&] {
    return event.ptMouse.x >= m_rcItem.left && event.ptMouse.x < m_rcItem.right && event.ptMouse.y >= m_rcItem.top &&
           event.ptMouse.y < m_rcItem.bottom;
  };
  switch (event.Type) {
    case UIEVENT_BUTTONDOWN:
    case UIEVENT_DBLCLICK:
      if (IsEnabled()) {
        m_uButtonState |= STATE_PUSHED | STATE_CAPTURED;
        Invalidate();
      }
      return;
    case UIEVENT_MOUSEMOVE:
      if (m_uButtonState & STATE_CAPTURED) {
        if (inside()) m_uButtonState |= STATE_PUSHED;
        else m_uButtonState &= ~STATE_PUSHED;
        Invalidate();
      }
      return;
    case UIEVENT_BUTTONUP:
      if (m_uButtonState & STATE_CAPTURED) {
        bool click = inside() && IsEnabled();
        m_uButtonState &= ~(STATE_PUSHED | STATE_CAPTURED);
        Invalidate();
        if (click) Activate();
      }
      return;
    case UIEVENT_MOUSEENTER:
      if (IsEnabled()) {
        m_uButtonState |= STATE_HOT;
        Invalidate();
      }
      return;
    case UIEVENT_MOUSELEAVE:
      m_uButtonState &= ~STATE_HOT;
      Invalidate();
      return;
    case UIEVENT_KEYDOWN:
      if (event.wParam == VK_RETURN) {
        if (IsEnabled()) Activate();
        return;
      }
      if (event.wParam == VK_SPACE) {
        if (IsEnabled()) {
          m_uButtonState |= STATE_PUSHED | STATE_KEY_PUSHED;
          Invalidate();
        }
        return;
      }
      break;
    case UIEVENT_KEYUP:
      if (event.wParam == VK_SPACE && (m_uButtonState & STATE_KEY_PUSHED)) {
        m_uButtonState &= ~(STATE_PUSHED | STATE_KEY_PUSHED);
        Invalidate();
        if (IsEnabled()) Activate();
        return;
      }
      break;
    case UIEVENT_KILLFOCUS:
      // A Space held while the focus moves on presses nothing.
      if (m_uButtonState & STATE_KEY_PUSHED) m_uButtonState &= ~(STATE_PUSHED | STATE_KEY_PUSHED);
      break;
    default:
      break;
  }
  CLabelUI::DoEvent(event);
}

void CButtonUI::PaintBorder(HDC hDC) {
  CLabelUI::PaintBorder(hDC);
  if (m_bFocused) CRenderEngine::DrawFocusRect(hDC, m_rcItem);
}

void CButtonUI::SetNormalImage(LPCTSTR pStrImage) {
  m_sNormalImage = pStrImage;
  Invalidate();
}
void CButtonUI::SetHotImage(LPCTSTR pStrImage) {
  m_sHotImage = pStrImage;
  Invalidate();
}
void CButtonUI::SetPushedImage(LPCTSTR pStrImage) {
  m_sPushedImage = pStrImage;
  Invalidate();
}
void CButtonUI::SetDisabledImage(LPCTSTR pStrImage) {
  m_sDisabledImage = pStrImage;
  Invalidate();
}

void CButtonUI::SetAttribute(LPCTSTR pstrName, LPCTSTR pstrValue) {
  std::wstring name(pstrName ? pstrName : L"");
  if (name == L"normalimage") SetNormalImage(pstrValue);
  else if (name == L"hotimage") SetHotImage(pstrValue);
  else if (name == L"pushedimage") SetPushedImage(pstrValue);
  else if (name == L"disabledimage") SetDisabledImage(pstrValue);
  else if (name == L"hottextcolor") m_dwHotTextColor = ParseColor(pstrValue);
  else if (name == L"pushedtextcolor") m_dwPushedTextColor = ParseColor(pstrValue);
  else if (name == L"hotbkcolor") m_dwHotBkColor = ParseColor(pstrValue);
  else CLabelUI::SetAttribute(pstrName, pstrValue);
}

// Draws the image of the current state, with disabled before pushed before hot. If that image
// isn't set or DrawImage returns false, the normal image is drawn instead.
void CButtonUI::PaintStatusImage(HDC hDC) {
  if (!IsEnabled()) {
    if (!m_sDisabledImage.IsEmpty() && DrawImage(hDC, m_sDisabledImage)) return;
  } else if (m_uButtonState & STATE_PUSHED) {
    if (!m_sPushedImage.IsEmpty() && DrawImage(hDC, m_sPushedImage)) return;
  } else if (m_uButtonState & STATE_HOT) {
    // Covers the normal background but stays under the image, be it the hot or the normal one.
    if (m_dwHotBkColor) CRenderEngine::DrawColor(hDC, m_rcPaint, m_dwHotBkColor);
    if (!m_sHotImage.IsEmpty() && DrawImage(hDC, m_sHotImage)) return;
  }
  if (!m_sNormalImage.IsEmpty()) DrawImage(hDC, m_sNormalImage);
}

// Swaps the state colour into m_dwTextColor so that the label's painting can be reused, then puts
// the old one back; otherwise GetTextColor and later paints would see the state colour. A pushed
// button without a pushed colour takes the hot one if it is also hot.
void CButtonUI::PaintText(HDC hDC) {
  DWORD saved = m_dwTextColor;
  if ((m_uButtonState & STATE_PUSHED) && m_dwPushedTextColor) m_dwTextColor = m_dwPushedTextColor;
  else if ((m_uButtonState & STATE_HOT) && m_dwHotTextColor) m_dwTextColor = m_dwHotTextColor;
  CLabelUI::PaintText(hDC);
  m_dwTextColor = saved;
}

}  // namespace DuiLib
