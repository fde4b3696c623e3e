// One click of the build button: the form is validated and loaded once more,
// and the three stages run only on a pair that loaded. A failed field check
// or load has already put its reason in the tip panel, and the records still
// hold the last good pair, which the form shows again when the tip closes.
#include "FrameWnd.h"

void CFrameWnd::OnBuildRequest() {
  Test_b = false;
  const bool loaded = ValidateAndLoadParameters(m_nLastChangeCode);
  ShowComputedValues();
  if (!loaded) return;
  m_pVLLeft->SetEnabled(false);
  m_swCOM.gearParameter = m_swCOM.gear1Parameter;
  StartBuildStage(kStageKindGear);
}
