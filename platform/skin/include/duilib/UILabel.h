// Text controls and the push button.
#pragma once
#include "duilib/UIControl.h"

namespace DuiLib {

// Keeps the appearance of a control's text (colours, font id, DT_ style and padding) in protected
// fields that the static text and the push button inherit. The button adds state bits, extra
// colours and one image per state. It overrides event handling as well as text and image painting,
// so that its look can follow the mouse and the enabled state.
class CLabelUI : public CControlUI {
 public:
  CLabelUI() = default;
  LPCTSTR GetClass() const override;
  LPVOID GetInterface(LPCTSTR pstrName) override;

  void SetTextStyle(UINT uStyle);
  UINT GetTextStyle() const;
  void SetTextColor(DWORD dwTextColor);
  DWORD GetTextColor() const;
  void SetDisabledTextColor(DWORD dwTextColor);
  DWORD GetDisabledTextColor() const;
  void SetFont(int index);
  int GetFont() const;
  RECT GetTextPadding() const;
  void SetTextPadding(RECT rc);

  void SetAttribute(LPCTSTR pstrName, LPCTSTR pstrValue) override;
  void PaintText(HDC hDC) override;

 protected:
  DWORD m_dwTextColor = 0;
  DWORD m_dwDisabledTextColor = 0;
  // -1 selects the manager's default font, as does an id its font table does not know.
  int m_iFont = -1;
  // DT_LEFT and DT_TOP are 0, so with no alignment flag set the text is left-aligned.
  UINT m_uTextStyle = DT_VCENTER | DT_SINGLELINE;
  RECT m_rcTextPadding{0, 0, 0, 0};
};

class CTextUI : public CLabelUI {
 public:
  CTextUI();
  LPCTSTR GetClass() const override;
  LPVOID GetInterface(LPCTSTR pstrName) override;
};

// Sends "click" when the left button goes down and up over it, and with the
// keyboard focus on Return (as it goes down) or Space (as it comes up). The
// focused button shows a dotted focus mark.
class CButtonUI : public CLabelUI {
 public:
  CButtonUI();
  LPCTSTR GetClass() const override;
  LPVOID GetInterface(LPCTSTR pstrName) override;
  UINT GetControlFlags() const override;
  bool Activate() override;
  void SetEnabled(bool bEnable = true) override;
  void DoEvent(TEventUI& event) override;
  void SetAttribute(LPCTSTR pstrName, LPCTSTR pstrValue) override;
  void PaintText(HDC hDC) override;
  void PaintStatusImage(HDC hDC) override;
  void PaintBorder(HDC hDC) override;

  void SetNormalImage(LPCTSTR pStrImage);
  void SetHotImage(LPCTSTR pStrImage);
  void SetPushedImage(LPCTSTR pStrImage);
  void SetDisabledImage(LPCTSTR pStrImage);

 protected:
  enum : UINT { STATE_HOT = 1, STATE_PUSHED = 2, STATE_CAPTURED = 4, STATE_KEY_PUSHED = 8 };
  UINT m_uButtonState = 0;
  DWORD m_dwHotTextColor = 0;
  DWORD m_dwPushedTextColor = 0;
  DWORD m_dwHotBkColor = 0;
  CDuiString m_sNormalImage;
  CDuiString m_sHotImage;
  CDuiString m_sPushedImage;
  CDuiString m_sDisabledImage;
};

}  // namespace DuiLib
