// The base of every windowless control.
#pragma once
#include "duilib/UIDefine.h"
#include "duilib/UIRender.h"

namespace DuiLib {

class CControlUI {
 public:
  CControlUI();
  virtual ~CControlUI();
  CControlUI(const CControlUI&) = delete;
  CControlUI& operator=(const CControlUI&) = delete;

  virtual CDuiString GetName() const;
  virtual void SetName(LPCTSTR pstrName);
  virtual LPCTSTR GetClass() const;
  // The control when pstrName names one of its kinds ("Control" here).
  virtual LPVOID GetInterface(LPCTSTR pstrName);
  virtual UINT GetControlFlags() const;
  // Clicks and the like; false when the control is hidden or disabled.
  virtual bool Activate();

  virtual CPaintManagerUI* GetManager() const;
  virtual void SetManager(CPaintManagerUI* pManager, CControlUI* pParent, bool bInit = true);
  virtual CControlUI* GetParent() const;

  virtual CDuiString GetText() const;
  virtual void SetText(LPCTSTR pstrText);

  DWORD GetBkColor() const;
  void SetBkColor(DWORD dwBackColor);
  LPCTSTR GetBkImage();
  void SetBkImage(LPCTSTR pStrImage);
  DWORD GetBorderColor() const;
  void SetBorderColor(DWORD dwBorderColor);
  DWORD GetFocusBorderColor() const;
  void SetFocusBorderColor(DWORD dwBorderColor);
  int GetBorderSize() const;
  void SetBorderSize(int nSize);
  SIZE GetBorderRound() const;
  void SetBorderRound(SIZE cxyRound);

  virtual const RECT& GetPos() const;
  virtual void SetPos(RECT rc, bool bNeedInvalidate = true);
  virtual int GetWidth() const;
  virtual int GetHeight() const;
  virtual int GetX() const;
  virtual int GetY() const;
  // Outer margins inside the parent layout.
  virtual RECT GetPadding() const;
  virtual void SetPadding(RECT rcPadding);
  // 0 lets the layout decide.
  virtual int GetFixedWidth() const;
  virtual void SetFixedWidth(int cx);
  virtual int GetFixedHeight() const;
  virtual void SetFixedHeight(int cy);
  virtual SIZE EstimateSize(SIZE szAvailable);

  virtual CDuiString GetToolTip() const;
  virtual void SetToolTip(LPCTSTR pstrText);

  // Visible and enabled look at the parents too: a hidden or disabled
  // container hides or disables everything in it.
  virtual bool IsVisible() const;
  virtual void SetVisible(bool bVisible = true);
  virtual bool IsEnabled() const;
  virtual void SetEnabled(bool bEnable = true);
  virtual bool IsMouseEnabled() const;
  virtual void SetMouseEnabled(bool bEnable = true);
  virtual bool IsFocused() const;
  virtual void SetFocus();
  virtual bool IsUpdateNeeded() const;
  virtual void NeedUpdate();
  virtual void NeedParentUpdate();
  void Invalidate();

  virtual CControlUI* FindControl(FINDCONTROLPROC Proc, LPVOID pData, UINT uFlags);

  void Init();
  virtual void DoInit();

  // Event goes to DoEvent; DoEvent forwards what a control does not use to
  // its parent.
  void Event(TEventUI& event);
  virtual void DoEvent(TEventUI& event);

  virtual void SetAttribute(LPCTSTR pstrName, LPCTSTR pstrValue);

  virtual void DoPaint(HDC hDC, const RECT& rcPaint);
  virtual void PaintBkColor(HDC hDC);
  virtual void PaintBkImage(HDC hDC);
  virtual void PaintStatusImage(HDC hDC);
  virtual void PaintText(HDC hDC);
  virtual void PaintBorder(HDC hDC);

  // Set while the control handles a focus change, for controls that draw
  // focus.
  void SetFocusedFlag(bool bFocused) { m_bFocused = bFocused; }

 protected:
  bool DrawImage(HDC hDC, LPCTSTR pStrImage);

  CPaintManagerUI* m_pManager = nullptr;
  CControlUI* m_pParent = nullptr;
  CDuiString m_sName;
  CDuiString m_sText;
  CDuiString m_sToolTip;
  CDuiString m_sBkImage;
  bool m_bUpdateNeeded = true;
  bool m_bVisible = true;
  bool m_bEnabled = true;
  bool m_bMouseEnabled = true;
  bool m_bFocused = false;
  RECT m_rcItem{0, 0, 0, 0};
  RECT m_rcPadding{0, 0, 0, 0};
  RECT m_rcPaint{0, 0, 0, 0};
  SIZE m_cXY{0, 0};
  SIZE m_cxyBorderRound{0, 0};
  DWORD m_dwBackColor = 0;
  DWORD m_dwBorderColor = 0;
  DWORD m_dwFocusBorderColor = 0;
  int m_nBorderSize = 0;
};

}  // namespace DuiLib
