// Containers and the two box layouts.
#pragma once
#include <vector>

#include "duilib/UIControl.h"

namespace DuiLib {

// Every child fills the container's inner rectangle (minus its padding), so
// later children lie over earlier ones.
class CContainerUI : public CControlUI {
 public:
  CContainerUI() = default;
  ~CContainerUI() override;

  LPCTSTR GetClass() const override;
  LPVOID GetInterface(LPCTSTR pstrName) override;

  CControlUI* GetItemAt(int iIndex) const;
  int GetItemIndex(CControlUI* pControl) const;
  int GetCount() const;
  // The container owns what it holds.
  bool Add(CControlUI* pControl);
  bool AddAt(CControlUI* pControl, int iIndex);
  bool Remove(CControlUI* pControl);
  void RemoveAll();

  RECT GetInset() const;
  void SetInset(RECT rcInset);
  int GetChildPadding() const;
  void SetChildPadding(int iPadding);

  void SetManager(CPaintManagerUI* pManager, CControlUI* pParent, bool bInit = true) override;
  CControlUI* FindControl(FINDCONTROLPROC Proc, LPVOID pData, UINT uFlags) override;
  void SetPos(RECT rc, bool bNeedInvalidate = true) override;
  void DoPaint(HDC hDC, const RECT& rcPaint) override;
  void SetAttribute(LPCTSTR pstrName, LPCTSTR pstrValue) override;

 protected:
  RECT InnerRect(RECT rc) const;

  std::vector<CControlUI*> m_items;
  RECT m_rcInset{0, 0, 0, 0};
  int m_iChildPadding = 0;
};

// Children top to bottom: fixed heights first, the rest shared equally
// among children without one; a child without a fixed width spans the row.
class CVerticalLayoutUI : public CContainerUI {
 public:
  LPCTSTR GetClass() const override;
  LPVOID GetInterface(LPCTSTR pstrName) override;
  void SetPos(RECT rc, bool bNeedInvalidate = true) override;
};

// Children left to right, by the same rules across.
class CHorizontalLayoutUI : public CContainerUI {
 public:
  LPCTSTR GetClass() const override;
  LPVOID GetInterface(LPCTSTR pstrName) override;
  void SetPos(RECT rc, bool bNeedInvalidate = true) override;
};

}  // namespace DuiLib
