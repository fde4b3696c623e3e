// A message wider than the tip panel's field wraps over lines; the field,
// its row and the panel grow by what the lines take, so that the whole
// message reads without its tooltip.
#include <algorithm>

#include "FrameWnd.h"

namespace {
// The skin's field and panel heights, for a message of one line.
constexpr int kTipFieldHeight = 24;
constexpr int kTipBoxHeight = 146;
}  // namespace

void CFrameWnd::FitTipPanelToMessage() {
  DuiLib::CControlUI* box = m_PaintManager.FindControl(L"tipbox");
  DuiLib::CControlUI* row = m_pTipREdit->GetParent();
  if (!box || !box->GetParent() || !row) return;
  const int height = std::max<int>(kTipFieldHeight, m_pTipREdit->EstimateSize(SIZE{0, 0}).cy);
  m_pTipREdit->SetFixedHeight(height);
  row->SetFixedHeight(height);
  box->GetParent()->SetFixedHeight(kTipBoxHeight + height - kTipFieldHeight);
}
