#include <QFontMetrics>
#include <algorithm>
#include <cwchar>

#include "attribute_parsing.h"
#include "duilib/UIManager.h"
#include "duilib/UIRichEdit.h"
#include "qt_bridge.h"

namespace DuiLib {
using namespace detail;

namespace {
// The three tests run independently, so with several words in the value the last test wins: "left
// right" gives right. Style bits other than alignment stay, and a value with none of the words
// changes nothing.
UINT alignStyle(UINT style, const std::wstring& value) {
  if (value.find(L"left") != std::wstring::npos) style = (style & ~(DT_CENTER | DT_RIGHT)) | DT_LEFT;
  if (value.find(L"center") != std::wstring::npos) style = (style & ~(DT_LEFT | DT_RIGHT)) | DT_CENTER;
  if (value.find(L"right") != std::wstring::npos) style = (style & ~(DT_LEFT | DT_CENTER)) | DT_RIGHT;
  return style;
}

// What one line takes across: its advance, or its ink where a slanted last
// glyph reaches further.
int lineWidth(const QFontMetrics& fm, const QString& text) {
  return std::max(fm.horizontalAdvance(text), fm.boundingRect(text).right() + 1);
}

// Where the text starts on screen: aligned when it fits; otherwise at its
// start, or scrolled so that the caret stays inside while the user edits.
int textOriginX(const QFontMetrics& fm, const QString& text, int caret, bool caretInView, const QRect& box,
                UINT style) {
  int width = lineWidth(fm, text);
  if (width <= box.width()) {
    if (style & DT_CENTER) return box.left() + (box.width() - width) / 2;
    if (style & DT_RIGHT) return box.right() + 1 - width;
    return box.left();
  }
  if (!caretInView) return box.left();
  int caretX = fm.horizontalAdvance(text.left(caret));
  int scroll = std::clamp(caretX - box.width() + 2, 0, width - box.width() + 2);
  return box.left() - scroll;
}

// The size of the text wrapped at width.
QSize wrappedSize(const QFontMetrics& fm, const QString& text, int width) {
  if (text.isEmpty()) return QSize(0, fm.height());
  const QRect room(0, 0, std::max(1, width), 1 << 20);
  return fm.boundingRect(room, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, text).size();
}
}  // namespace

CRichEditUI::CRichEditUI() = default;

CRichEditUI::~CRichEditUI() {
  // The manager was given a raw pointer to this control, so it must be taken back before the
  // control is gone.
  if (m_pManager && m_bFilterRegistered) m_pManager->RemoveMessageFilter(this);
}

LPCTSTR CRichEditUI::GetClass() const { return L"RichEditUI"; }
LPVOID CRichEditUI::GetInterface(LPCTSTR pstrName) {
  // The result is a CRichEditUI pointer passed as LPVOID, so callers have to cast it back to that
  // very type.
  if (pstrName && std::wcscmp(pstrName, L"RichEdit") == 0) return this;
  return CControlUI::GetInterface(pstrName);
}
UINT CRichEditUI::GetControlFlags() const { return IsEnabled() ? UIFLAG_TABSTOP : 0; }

void CRichEditUI::SetText(LPCTSTR pstrText) {
  m_text = pstrText ? pstrText : L"";
  // A text to be read starts at its start; one to be edited goes on at its
  // end. Either shows from its start.
  m_nCaret = m_nAnchor = m_bReadOnly ? 0 : static_cast<long>(m_text.size());
  m_bCaretInView = false;
  Invalidate();
}
CDuiString CRichEditUI::GetText() const { return CDuiString(m_text); }
int CRichEditUI::GetTextLength() const { return static_cast<int>(m_text.size()); }
bool CRichEditUI::IsReadOnly() const { return m_bReadOnly; }
void CRichEditUI::SetReadOnly(bool bReadOnly) {
  m_bReadOnly = bReadOnly;
  Invalidate();
}
int CRichEditUI::GetLimitText() const { return m_iLimitText; }
void CRichEditUI::SetLimitText(int iChars) { m_iLimitText = std::max(0, iChars); }
void CRichEditUI::SetTextColor(DWORD dwTextColor) {
  m_dwTextColor = dwTextColor;
  Invalidate();
}
DWORD CRichEditUI::GetTextColor() const { return m_dwTextColor; }
void CRichEditUI::SetFont(int index) {
  m_iFont = index;
  Invalidate();
}
int CRichEditUI::GetFont() const { return m_iFont; }
UINT CRichEditUI::GetTextStyle() const { return m_uTextStyle; }
void CRichEditUI::SetTextStyle(UINT uStyle) {
  m_uTextStyle = uStyle;
  Invalidate();
}

RECT CRichEditUI::GetTextPadding() const { return m_rcTextPadding; }
bool CRichEditUI::IsMultiLine() const { return m_bMultiLine; }
void CRichEditUI::SetMultiLine(bool bMultiLine) {
  m_bMultiLine = bMultiLine;
  Invalidate();
}

bool CRichEditUI::IsTextWhollyShown() const {
  if (m_text.empty()) return true;
  QFontMetrics fm(FontOf(m_pManager, m_iFont));
  QString text = QString::fromStdWString(m_text);
  QRect box = ToQRect(TextRect());
  if (!m_bMultiLine) return lineWidth(fm, text) <= box.width();
  QSize size = wrappedSize(fm, text, box.width());
  return size.width() <= box.width() && size.height() <= box.height();
}

CDuiString CRichEditUI::GetToolTip() const {
  CDuiString own = CControlUI::GetToolTip();
  if (IsTextWhollyShown() || own == m_text.c_str()) return own;
  return CDuiString(m_text + own.str());
}

SIZE CRichEditUI::EstimateSize(SIZE szAvailable) {
  if (!m_bMultiLine) return CControlUI::EstimateSize(szAvailable);
  int width = m_cXY.cx > 0 ? m_cXY.cx : szAvailable.cx;
  int inner = width - m_rcTextPadding.left - m_rcTextPadding.right - 2 * m_nBorderSize;
  QSize text = wrappedSize(QFontMetrics(FontOf(m_pManager, m_iFont)), QString::fromStdWString(m_text), inner);
  return SIZE{width, text.height() + m_rcTextPadding.top + m_rcTextPadding.bottom + 2 * m_nBorderSize};
}

// The caret may stand before the anchor after selecting backwards; callers get the two in
// ascending order either way.
void CRichEditUI::GetSel(long& nStartChar, long& nEndChar) const {
  nStartChar = std::min(m_nAnchor, m_nCaret);
  nEndChar = std::max(m_nAnchor, m_nCaret);
}

int CRichEditUI::SetSel(long nStartChar, long nEndChar) {
  long n = static_cast<long>(m_text.size());
  if (nEndChar < 0 || nEndChar > n) nEndChar = n;
  nStartChar = std::clamp(nStartChar, 0L, n);
  m_nAnchor = nStartChar;
  m_nCaret = nEndChar;
  m_bCaretInView = true;
  Invalidate();
  return static_cast<int>(nEndChar);
}

void CRichEditUI::SetSelAll() { SetSel(0, -1); }
void CRichEditUI::SetSelNone() { SetSel(m_nCaret, m_nCaret); }

CDuiString CRichEditUI::GetSelText() const {
  long s, e;
  GetSel(s, e);
  // The substr call relies on both ends lying within the text, since a start beyond it would
  // throw.
  return CDuiString(m_text.substr(static_cast<size_t>(s), static_cast<size_t>(e - s)));
}

void CRichEditUI::ReplaceSel(LPCTSTR lpszNewText, bool) {
  long s, e;
  GetSel(s, e);
  std::wstring insert(lpszNewText ? lpszNewText : L"");
  // Single line: a pasted text ends at its first line break.
  insert = insert.substr(0, insert.find_first_of(L"\r\n"));
  if (m_iLimitText > 0) {
    long room = m_iLimitText - (static_cast<long>(m_text.size()) - (e - s));
    if (room < static_cast<long>(insert.size())) insert.resize(static_cast<size_t>(std::max(0L, room)));
  }
  m_text.replace(static_cast<size_t>(s), static_cast<size_t>(e - s), insert);
  m_nCaret = m_nAnchor = s + static_cast<long>(insert.size());
  m_bCaretInView = true;
  Invalidate();
}

bool CRichEditUI::Copy() {
  long s, e;
  GetSel(s, e);
  // Without a selection the clipboard keeps what it holds.
  if (s == e) return false;
  CPaintManagerUI::SetClipboardText(GetSelText());
  return true;
}

bool CRichEditUI::Cut() {
  // The read-only test comes first, so a refused cut does not touch the clipboard either.
  if (m_bReadOnly || !Copy()) return false;
  ReplaceSel(L"");
  return true;
}

bool CRichEditUI::Paste() {
  if (m_bReadOnly) return false;
  CDuiString text = CPaintManagerUI::GetClipboardText();
  // An empty clipboard must not reach ReplaceSel, which would delete the selection.
  if (text.IsEmpty()) return false;
  ReplaceSel(text);
  return true;
}

void CRichEditUI::DoInit() {
  // The flag keeps a repeated call from adding the filter twice and tells the destructor whether
  // there is one to remove.
  if (m_pManager && !m_bFilterRegistered) {
    m_pManager->AddMessageFilter(this);
    m_bFilterRegistered = true;
  }
}

bool CRichEditUI::IsMessageForThis(UINT uMsg) const {
  if (uMsg != WM_CHAR && uMsg != WM_KEYDOWN) return false;
  // The filter also sees messages meant for other controls, so only the visible, enabled control
  // with the focus may take them.
  return m_pManager && m_pManager->GetFocus() == this && IsVisible() && IsEnabled();
}

void CRichEditUI::MoveCaret(long position, bool extend) {
  m_nCaret = std::clamp(position, 0L, static_cast<long>(m_text.size()));
  if (!extend) m_nAnchor = m_nCaret;
  m_bCaretInView = true;
  Invalidate();
}

LRESULT CRichEditUI::MessageHandler(UINT uMsg, WPARAM wParam, LPARAM, bool& bHandled) {
  if (!IsMessageForThis(uMsg)) return 0;
  if (uMsg == WM_CHAR) {
    wchar_t ch = static_cast<wchar_t>(wParam);
    if (ch < 0x20 || ch == 0x7F) return 0;  // control characters come as keys
    bHandled = true;
    if (m_bReadOnly) return 0;
    wchar_t text[2] = {ch, 0};
    ReplaceSel(text);
    return 0;
  }
  bool shift = m_pManager->IsKeyDown(VK_SHIFT);
  bool control = m_pManager->IsKeyDown(VK_CONTROL);
  long s, e;
  GetSel(s, e);
  switch (static_cast<int>(wParam)) {
    case VK_RETURN:
      // One line only: Return finishes the field and moves on, as Tab does.
      m_pManager->SetNextTabControl(!shift);
      break;
    case VK_LEFT:
      MoveCaret(!shift && s != e ? s : m_nCaret - 1, shift);
      break;
    case VK_RIGHT:
      MoveCaret(!shift && s != e ? e : m_nCaret + 1, shift);
      break;
    case VK_HOME:
      MoveCaret(0, shift);
      break;
    case VK_END:
      MoveCaret(static_cast<long>(m_text.size()), shift);
      break;
    case VK_BACK:
    case VK_DELETE:
      if (m_bReadOnly) break;
      if (s == e) {
        if (wParam == VK_BACK && s > 0) SetSel(s - 1, s);
        else if (wParam == VK_DELETE && e < static_cast<long>(m_text.size())) SetSel(s, e + 1);
        else break;
      }
      ReplaceSel(L"");
      break;
    case 'A':
      if (!control) return 0;
      SetSelAll();
      break;
    case 'C':
      if (!control) return 0;
      Copy();
      break;
    case 'X':
      if (!control) return 0;
      Cut();
      break;
    case 'V':
      if (!control) return 0;
      Paste();
      break;
    case VK_INSERT:
      if (shift) Paste();
      else if (control) Copy();
      else return 0;
      break;
    default:
      return 0;
  }
  bHandled = true;
  return 0;
}

RECT CRichEditUI::TextRect() const {
  RECT rc = m_rcItem;
  rc.left += m_rcTextPadding.left + m_nBorderSize;
  rc.right -= m_rcTextPadding.right + m_nBorderSize;
  rc.top += m_rcTextPadding.top + m_nBorderSize;
  rc.bottom -= m_rcTextPadding.bottom + m_nBorderSize;
  return rc;
}

long CRichEditUI::CharIndexAt(POINT pt) const {
  QFontMetrics fm(FontOf(m_pManager, m_iFont));
  QString text = QString::fromStdWString(m_text);
  QRect box = ToQRect(TextRect());
  int x = pt.x - textOriginX(fm, text, static_cast<int>(m_nCaret), m_bCaretInView, box, m_uTextStyle);
  long best = 0;
  for (long i = 1; i <= static_cast<long>(m_text.size()); ++i) {
    int left = fm.horizontalAdvance(text.left(static_cast<int>(i - 1)));
    int right = fm.horizontalAdvance(text.left(static_cast<int>(i)));
    if (x >= (left + right) / 2) best = i;
  }
  return best;
}

void CRichEditUI::DoEvent(TEventUI& event) {
  switch (event.Type) {
    case UIEVENT_BUTTONDOWN:
      if (IsEnabled()) {
        MoveCaret(CharIndexAt(event.ptMouse), (event.wKeyState & MK_SHIFT) != 0);
        m_bSelecting = true;
      }
      return;
    case UIEVENT_MOUSEMOVE:
      // The anchor was set by the button press, so dragging moves only the caret.
      if (m_bSelecting) MoveCaret(CharIndexAt(event.ptMouse), true);
      return;
    case UIEVENT_BUTTONUP:
      m_bSelecting = false;
      return;
    case UIEVENT_DBLCLICK:
      SetSelAll();
      return;
    case UIEVENT_KILLFOCUS:
      m_bSelecting = false;
      // The selection collapses to the caret when the focus leaves.
      m_nAnchor = m_nCaret;
      CControlUI::DoEvent(event);
      return;
    case UIEVENT_CHAR:
    case UIEVENT_KEYDOWN:
      return;  // typing arrives through MessageHandler
    default:
      CControlUI::DoEvent(event);
  }
}

void CRichEditUI::SetAttribute(LPCTSTR pstrName, LPCTSTR pstrValue) {
  std::wstring name(pstrName ? pstrName : L"");
  if (name == L"readonly") SetReadOnly(ParseBool(pstrValue));
  else if (name == L"multiline") SetMultiLine(ParseBool(pstrValue));
  else if (name == L"textcolor") SetTextColor(ParseColor(pstrValue));
  else if (name == L"disabledtextcolor") m_dwDisabledTextColor = ParseColor(pstrValue);
  else if (name == L"font") SetFont(ParseInt(pstrValue));
  else if (name == L"align") SetTextStyle(alignStyle(m_uTextStyle, pstrValue ? pstrValue : L""));
  else if (name == L"textpadding" || name == L"inset") m_rcTextPadding = ParseRect(pstrValue);
  else if (name == L"maxchar") SetLimitText(ParseInt(pstrValue));
  // Always plain text here: these keep their defaults.
  else if (name == L"rich" || name == L"wantreturn" || name == L"wanttab" ||
           name == L"wantctrlreturn" || name == L"autovscroll" || name == L"autohscroll") {
  } else CControlUI::SetAttribute(pstrName, pstrValue);
}

void CRichEditUI::DoPaint(HDC hDC, const RECT& rcPaint) { CControlUI::DoPaint(hDC, rcPaint); }

void CRichEditUI::PaintText(HDC hDC) {
  QPainter* p = hDC ? hDC->painter : nullptr;
  if (!p) return;
  QFont font = FontOf(m_pManager, m_iFont);
  QFontMetrics fm(font);
  QString text = QString::fromStdWString(m_text);
  QRect box = ToQRect(TextRect());
  if (m_bMultiLine) {
    p->save();
    p->setClipRect(box.intersected(ToQRect(m_rcPaint)), Qt::IntersectClip);
    p->setFont(font);
    p->setPen(ToQColor(IsEnabled() ? m_dwTextColor : m_dwDisabledTextColor));
    p->drawText(box, QtTextFlags(m_uTextStyle | DT_WORDBREAK), text);
    p->restore();
    return;
  }
  int x0 = textOriginX(fm, text, static_cast<int>(m_nCaret), m_bCaretInView, box, m_uTextStyle);
  int baseline = box.top() + (box.height() - fm.height()) / 2 + fm.ascent();
  p->save();
  p->setClipRect(box.intersected(ToQRect(m_rcPaint)), Qt::IntersectClip);
  p->setFont(font);
  long s, e;
  GetSel(s, e);
  if (m_bFocused && s != e) {
    int sx = x0 + fm.horizontalAdvance(text.left(static_cast<int>(s)));
    int ex = x0 + fm.horizontalAdvance(text.left(static_cast<int>(e)));
    p->fillRect(QRect(sx, baseline - fm.ascent(), ex - sx, fm.height()), QColor(0x33, 0x99, 0xFF, 160));
  }
  p->setPen(ToQColor(IsEnabled() ? m_dwTextColor : m_dwDisabledTextColor));
  // Centred as the labels beside the field centre their text.
  p->drawText(QRect(x0, box.top(), fm.horizontalAdvance(text) + fm.maxWidth(), box.height()),
              Qt::AlignLeft | Qt::AlignVCenter, text);
  if (m_bFocused && !m_bReadOnly) {
    int cx = x0 + fm.horizontalAdvance(text.left(static_cast<int>(m_nCaret)));
    p->fillRect(QRect(cx, baseline - fm.ascent(), 1, fm.height()), ToQColor(m_dwTextColor));
  }
  p->restore();
}

void CRichEditUI::PaintBorder(HDC hDC) {
  DWORD color = (m_bFocused && m_dwFocusBorderColor) ? m_dwFocusBorderColor : m_dwBorderColor;
  int size = m_nBorderSize > 0 ? m_nBorderSize : (color ? 1 : 0);
  if (color && size > 0) {
    if (m_cxyBorderRound.cx > 0 || m_cxyBorderRound.cy > 0)
      CRenderEngine::DrawRoundRect(hDC, m_rcItem, size, m_cxyBorderRound.cx, m_cxyBorderRound.cy, color);
    else
      CRenderEngine::DrawRect(hDC, m_rcItem, size, color);
  }
  // Without a border colour of its own for the focus, the field is marked
  // as a button is.
  if (m_bFocused && !m_dwFocusBorderColor) CRenderEngine::DrawFocusRect(hDC, m_rcItem);
}

}  // namespace DuiLib
