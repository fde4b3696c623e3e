// The form's single road into the library: every field is read and checked
// in a fixed order, and the pair is loaded only when all checks pass and no
// earlier message is still waiting in the tip panel.
#include <cmath>

#include "FrameWnd.h"
#include "OVLibText.h"
#include "ParameterChecks.h"
#include "StringToNumber.h"

// The form's numbers as read. m2Typed is kept apart from the m2 given to the library, which is
// worked out from m1 and the two pressure angles.
struct FormValues {
  double m1, m2Typed, z1, z2, x1, x2, alpha1, alpha2, hax1, hax2, cx1, cx2, beta, b1, b2, a;
};

struct FrameWndChecks {
  using TextCheck = bool (*)(const std::wstring&);
  // One row ties a form field to the number it fills, the test of its text and the message for a
  // failure. A row without a check needs no message, since the message is read only after a failed
  // check.
  struct Step {
    CGEditUI* CFrameWnd::*field;
    double FormValues::*value;
    TextCheck check;  // null: read only
    const wchar_t* message;
  };
  static const Step kSteps[16];
};

// The order of the rows decides which message appears when several fields are wrong, because the
// first failure ends the run. The row count must match the array size: a missing row would be
// filled with null member pointers, which the loop would then follow.
const FrameWndChecks::Step FrameWndChecks::kSteps[16] = {
    {&CFrameWnd::m_pGEditUI_m1, &FormValues::m1, paramcheck::IsModuleText, paramcheck::kModuleMessage},
    {&CFrameWnd::m_pGEditUI_m2, &FormValues::m2Typed, paramcheck::IsModuleText, paramcheck::kModuleMessage},
    {&CFrameWnd::m_pGEditUI_z1, &FormValues::z1, paramcheck::IsTeethText, paramcheck::kTeethMessage},
    {&CFrameWnd::m_pGEditUI_z2, &FormValues::z2, paramcheck::IsTeethText, paramcheck::kTeethMessage},
    {&CFrameWnd::m_pGEditUI_x1, &FormValues::x1, paramcheck::IsShiftText, paramcheck::kShiftMessage},
    {&CFrameWnd::m_pGEditUI_x2, &FormValues::x2, paramcheck::IsShiftText, paramcheck::kShiftMessage},
    {&CFrameWnd::m_pGEditUI_alpha1, &FormValues::alpha1, paramcheck::IsPressureAngleText,
     paramcheck::kPressureAngleMessage},
    {&CFrameWnd::m_pGEditUI_alpha2, &FormValues::alpha2, paramcheck::IsPressureAngleText,
     paramcheck::kPressureAngleMessage},
    {&CFrameWnd::m_pGEditUI_hax1, &FormValues::hax1, paramcheck::IsAddendumText, paramcheck::kAddendumMessage},
    {&CFrameWnd::m_pGEditUI_hax2, &FormValues::hax2, paramcheck::IsAddendumText, paramcheck::kAddendumMessage},
    {&CFrameWnd::m_pGEditUI_cx1, &FormValues::cx1, paramcheck::IsClearanceText, paramcheck::kClearanceMessage},
    {&CFrameWnd::m_pGEditUI_cx2, &FormValues::cx2, paramcheck::IsClearanceText, paramcheck::kClearanceMessage},
    {&CFrameWnd::m_pGEditUI_beta, &FormValues::beta, paramcheck::IsHelixAngleText, paramcheck::kHelixAngleMessage},
    {&CFrameWnd::m_pGEditUI_b1, &FormValues::b1, paramcheck::IsFaceWidthText, paramcheck::kFaceWidthMessage},
    {&CFrameWnd::m_pGEditUI_b2, &FormValues::b2, paramcheck::IsFaceWidthText, paramcheck::kFaceWidthMessage},
    {&CFrameWnd::m_pGEditUI_a, &FormValues::a, nullptr, nullptr},
};

bool CFrameWnd::ValidateAndLoadParameters(int code) {
  const bool testMode = Test_b;
  FormValues v{};
  for (const FrameWndChecks::Step& step : FrameWndChecks::kSteps) {
    const std::wstring text = (this->*step.field)->GetText().str();
    v.*step.value = StringToNumber<double>(text);
    if (step.check && !testMode && !step.check(text)) {
      StoreTip(step.message);
      return false;
    }
  }

  // Equal base pitch for both gears; the typed m2 only has to be a module.
  const double m2 = v.m1 * std::cos(v.alpha1 * PAI / 180) / std::cos(v.alpha2 * PAI / 180);
  wchar_t m2Text[64] = {};
  OVLib::to_tstring(m2, m2Text);
  if (!testMode && !paramcheck::IsModuleText(m2Text)) {
    StoreTip(paramcheck::kModuleMessage);
    return false;
  }

  if (!m_bLoadAllowed) return false;
  const int r = m_swCOM.loadGearParameter(code, v.m1, v.z1, v.x1, v.alpha1, v.hax1, v.cx1, v.b1, m2, v.z2, v.x2,
                                          v.alpha2, v.hax2, v.cx2, v.b2, v.a, v.beta, 4e-5);
  if (testMode) return r == 0;
  if (const wchar_t* message = paramcheck::CheckCodeMessage(r)) StoreTip(message);
  if (r != 0) return false;
  ShowPairWarning();
  return true;
}
