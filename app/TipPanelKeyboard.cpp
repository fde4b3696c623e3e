// The open tip panel holds the keyboard, as a message box would: its 确定
// has the focus, Tab goes round the panel only, Escape closes it, and the
// control that had the focus before gets it back.
#include "FrameWnd.h"

using DuiLib::CControlUI;

namespace {
// Of the two "tipclose" buttons, the one with a text (确定); the other is
// the panel's close cross.
CControlUI* confirmButton(CControlUI* control, LPVOID) {
  return control->GetName() == L"tipclose" && !control->GetText().IsEmpty() ? control : nullptr;
}

bool isInside(const CControlUI* control, const CControlUI* panel) {
  for (const CControlUI* c = control; c; c = c->GetParent())
    if (c == panel) return true;
  return false;
}
}  // namespace

CControlUI* CFrameWnd::TipConfirmButton() {
  CControlUI* tip = m_PaintManager.FindControl(L"tipxml");
  return tip ? tip->FindControl(confirmButton, nullptr, UIFIND_ALL) : nullptr;
}

void CFrameWnd::GiveTipTheFocus() {
  CControlUI* tip = m_PaintManager.FindControl(L"tipxml");
  m_PaintManager.SetTabLayer(tip);
  CControlUI* focus = m_PaintManager.GetFocus();
  // A second message into the open panel keeps the first one's way back.
  if (!isInside(focus, tip)) m_pFocusBeforeTip = focus;
  if (CControlUI* confirm = TipConfirmButton()) confirm->SetFocus();
  else tip->SetFocus();
}

void CFrameWnd::GiveFocusBackAfterTip() {
  CControlUI* back = m_pFocusBeforeTip;
  m_pFocusBeforeTip = nullptr;
  // A control hidden or disabled since (the panel during a build) refuses it.
  if (back) back->SetFocus();
}

LRESULT CFrameWnd::OnKeyDown(UINT, WPARAM wParam, LPARAM, BOOL& bHandled) {
  bHandled = FALSE;
  if (wParam != VK_ESCAPE) return 0;
  CControlUI* tip = m_PaintManager.FindControl(L"tipxml");
  CControlUI* confirm = TipConfirmButton();
  if (!tip || !tip->IsVisible() || !confirm) return 0;
  m_PaintManager.SendNotify(confirm, DUI_MSGTYPE_CLICK);
  bHandled = TRUE;
  return 0;
}
