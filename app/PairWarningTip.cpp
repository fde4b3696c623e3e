// A pair that loads but will not run as assembled (a pointed tip,
// interference, no tip clearance, a contact ratio below 1, undercut) is told
// in one line of the tip panel. Unlike a validation message it does not hold
// back the next load or the build: the values are valid, only unwise.
#include "FrameWnd.h"
#include "ParameterChecks.h"

void CFrameWnd::ShowPairWarning() {
  const wchar_t* warning = paramcheck::PairWarningMessage(m_swCOM.PairWarnings());
  if (!warning) return;
  m_sTipText = warning;
  PostMessageW(m_hWnd, WM_SHOW_TIP, 0, 0);
}
