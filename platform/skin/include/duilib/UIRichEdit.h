// The single-line text field: caret, selection, typing, deletion, cursor
// keys, clipboard, input-method text (it arrives as WM_CHAR), read-only mode.
// Keyboard messages reach the field through its message filter while it has
// the focus; derived fields may filter them in an override of MessageHandler.
// Return moves on to the next field as Tab does. A text set by SetText shows
// from its start until the user moves the caret or types; a text that does
// not fit shows whole in the tooltip. A multiline field wraps its text over
// lines for reading; caret and selection are drawn on single-line fields.
#pragma once
#include "duilib/UIControl.h"

namespace DuiLib {

class CRichEditUI : public CControlUI, public IMessageFilterUI {
 public:
  CRichEditUI();
  ~CRichEditUI() override;

  LPCTSTR GetClass() const override;
  LPVOID GetInterface(LPCTSTR pstrName) override;
  UINT GetControlFlags() const override;

  // Replaces the whole text and puts the caret at its end (at its start in
  // a read-only field); the text shows from its start. No notification.
  void SetText(LPCTSTR pstrText) override;
  CDuiString GetText() const override;
  int GetTextLength() const;
  bool IsReadOnly() const;
  void SetReadOnly(bool bReadOnly = true);
  int GetLimitText() const;
  void SetLimitText(int iChars);
  void SetTextColor(DWORD dwTextColor);
  DWORD GetTextColor() const;
  void SetFont(int index);
  int GetFont() const;
  UINT GetTextStyle() const;
  void SetTextStyle(UINT uStyle);
  // Space between the border and the text.
  RECT GetTextPadding() const;
  bool IsMultiLine() const;
  void SetMultiLine(bool bMultiLine = true);
  // Whether the field shows its whole text: on one line within its width,
  // or wrapped within its height in a multiline field.
  bool IsTextWhollyShown() const;
  // The field's own tooltip; where the text is not wholly shown, the whole
  // text comes first.
  CDuiString GetToolTip() const override;
  // A multiline field: its width, and the height that shows its whole text
  // wrapped at that width. Otherwise the fixed size.
  SIZE EstimateSize(SIZE szAvailable) override;

  // Character positions; start == end is the caret. -1 as end means the end
  // of the text.
  void GetSel(long& nStartChar, long& nEndChar) const;
  int SetSel(long nStartChar, long nEndChar);
  void SetSelAll();
  void SetSelNone();
  CDuiString GetSelText() const;
  // Replaces the selection (typing, deleting, pasting all come here).
  void ReplaceSel(LPCTSTR lpszNewText, bool bCanUndo = false);
  bool Copy();
  bool Cut();
  // The clipboard's text in place of the selection; a derived field may
  // refuse it.
  virtual bool Paste();

  void DoInit() override;
  void DoEvent(TEventUI& event) override;
  void SetAttribute(LPCTSTR pstrName, LPCTSTR pstrValue) override;
  void DoPaint(HDC hDC, const RECT& rcPaint) override;
  void PaintText(HDC hDC) override;
  void PaintBorder(HDC hDC) override;

  // Characters (WM_CHAR, printable ones) and editing keys (WM_KEYDOWN)
  // while the field has the focus.
  LRESULT MessageHandler(UINT uMsg, WPARAM wParam, LPARAM lParam, bool& bHandled) override;

 protected:
  // The toolkit's test that a keyboard message belongs to this field: it is
  // visible, enabled and has the focus.
  bool IsMessageForThis(UINT uMsg) const;
  RECT TextRect() const;
  long CharIndexAt(POINT pt) const;
  void MoveCaret(long position, bool extend);

  std::wstring m_text;
  long m_nCaret = 0;
  long m_nAnchor = 0;
  bool m_bReadOnly = false;
  bool m_bMultiLine = false;
  // False from SetText until the user moves the caret: the text then shows
  // from its start wherever the caret is.
  bool m_bCaretInView = false;
  bool m_bSelecting = false;
  int m_iLimitText = 0;
  int m_iFont = -1;
  DWORD m_dwTextColor = 0xFF000000;
  DWORD m_dwDisabledTextColor = 0xFFA7A6AA;
  UINT m_uTextStyle = DT_LEFT | DT_VCENTER | DT_SINGLELINE;
  RECT m_rcTextPadding{2, 0, 2, 0};
  bool m_bFilterRegistered = false;
};

}  // namespace DuiLib
