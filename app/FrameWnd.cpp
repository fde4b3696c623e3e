#include "FrameWnd.h"

#include <cstdio>
#include <cwchar>
#include <string>

#include "BuildStageFailure.h"
#include "win32/strings.h"


using DuiLib::CControlUI;
using DuiLib::CDuiString;
using DuiLib::TNotifyUI;

// The form's fields. Input fields carry their number mode, their range
// tooltip and the change code that a finished edit passes to the library,
// in the order InitWindow sets them up.
struct FrameWndFields {
  struct InputField {
    LPCTSTR name;
    CGEditUI* CFrameWnd::*field;
    int mode;
    LPCTSTR tooltip;
    int changeCode;
  };
  static const InputField kInputs[16];
  struct ResultField {
    LPCTSTR name;
    CGEditUI* CFrameWnd::*field;
  };
  static const ResultField kResults[20];
};

// The centre distance must stay at index 15, the last entry, because InitWindow picks it by that
// index and ends its first loop there.
const FrameWndFields::InputField FrameWndFields::kInputs[16] = {
    {L"GEditUI_m1", &CFrameWnd::m_pGEditUI_m1, NUMBER_NONNEGATIVE_DECIMAL, L" (0,50] ", OVLib::CHANGE_MODULE},
    {L"GEditUI_m2", &CFrameWnd::m_pGEditUI_m2, NUMBER_NONNEGATIVE_DECIMAL, L" (0,50] ", OVLib::CHANGE_MODULE},
    {L"GEditUI_z1", &CFrameWnd::m_pGEditUI_z1, NUMBER_POSITIVE_INT, L" [3,300] ", OVLib::CHANGE_OTHER},
    {L"GEditUI_x1", &CFrameWnd::m_pGEditUI_x1, NUMBER_SIGNED_DECIMAL, L" [-5,5] ", OVLib::CHANGE_OTHER},
    {L"GEditUI_z2", &CFrameWnd::m_pGEditUI_z2, NUMBER_POSITIVE_INT, L" [3,300] ", OVLib::CHANGE_OTHER},
    {L"GEditUI_x2", &CFrameWnd::m_pGEditUI_x2, NUMBER_SIGNED_DECIMAL, L" [-5,5] ", OVLib::CHANGE_X2},
    {L"GEditUI_alpha1", &CFrameWnd::m_pGEditUI_alpha1, NUMBER_NONNEGATIVE_DECIMAL, L" [5,45] ", OVLib::CHANGE_OTHER},
    {L"GEditUI_alpha2", &CFrameWnd::m_pGEditUI_alpha2, NUMBER_NONNEGATIVE_DECIMAL, L" [5,45] ", OVLib::CHANGE_OTHER},
    {L"GEditUI_beta", &CFrameWnd::m_pGEditUI_beta, NUMBER_NONNEGATIVE_DECIMAL, L" [0,45] ", OVLib::CHANGE_OTHER},
    {L"GEditUI_hax1", &CFrameWnd::m_pGEditUI_hax1, NUMBER_POSITIVE_DECIMAL, L" [0.1,10] ", OVLib::CHANGE_OTHER},
    {L"GEditUI_hax2", &CFrameWnd::m_pGEditUI_hax2, NUMBER_POSITIVE_DECIMAL, L" [0.1,10] ", OVLib::CHANGE_HAX2},
    {L"GEditUI_cx1", &CFrameWnd::m_pGEditUI_cx1, NUMBER_POSITIVE_DECIMAL, L" [0.1,1] ", OVLib::CHANGE_OTHER},
    {L"GEditUI_cx2", &CFrameWnd::m_pGEditUI_cx2, NUMBER_POSITIVE_DECIMAL, L" [0.1,1] ", OVLib::CHANGE_CX2},
    {L"GEditUI_b1", &CFrameWnd::m_pGEditUI_b1, NUMBER_POSITIVE_DECIMAL, L" [0.1,1000] ", OVLib::CHANGE_OTHER},
    {L"GEditUI_b2", &CFrameWnd::m_pGEditUI_b2, NUMBER_POSITIVE_DECIMAL, L" [0.1,1000] ", OVLib::CHANGE_OTHER},
    // Found after the result fields.
    {L"GEditUI_a", &CFrameWnd::m_pGEditUI_a, NUMBER_POSITIVE_DECIMAL, L" (0,∞) ", OVLib::CHANGE_CENTRE_DISTANCE},
};

const FrameWndFields::ResultField FrameWndFields::kResults[20] = {
    {L"GEditUI_d1p", &CFrameWnd::m_pGEditUI_d1p}, {L"GEditUI_d2p", &CFrameWnd::m_pGEditUI_d2p},
    {L"GEditUI_d1", &CFrameWnd::m_pGEditUI_d1},   {L"GEditUI_ha1", &CFrameWnd::m_pGEditUI_ha1},
    {L"GEditUI_hf1", &CFrameWnd::m_pGEditUI_hf1}, {L"GEditUI_h1", &CFrameWnd::m_pGEditUI_h1},
    {L"GEditUI_da1", &CFrameWnd::m_pGEditUI_da1}, {L"GEditUI_df1", &CFrameWnd::m_pGEditUI_df1},
    {L"GEditUI_db1", &CFrameWnd::m_pGEditUI_db1}, {L"GEditUI_aa1", &CFrameWnd::m_pGEditUI_aa1},
    {L"GEditUI_d2", &CFrameWnd::m_pGEditUI_d2},   {L"GEditUI_ha2", &CFrameWnd::m_pGEditUI_ha2},
    {L"GEditUI_hf2", &CFrameWnd::m_pGEditUI_hf2}, {L"GEditUI_h2", &CFrameWnd::m_pGEditUI_h2},
    {L"GEditUI_da2", &CFrameWnd::m_pGEditUI_da2}, {L"GEditUI_df2", &CFrameWnd::m_pGEditUI_df2},
    {L"GEditUI_db2", &CFrameWnd::m_pGEditUI_db2}, {L"GEditUI_aa2", &CFrameWnd::m_pGEditUI_aa2},
    {L"GEditUI_ea", &CFrameWnd::m_pGEditUI_ea},   {L"GEditUI_er", &CFrameWnd::m_pGEditUI_er},
};

CFrameWnd::CFrameWnd()
    : m_sSkinFile(L"UISkin.xml"),
      m_bTextChangeGuard(false),
      m_nLastChangeCode(0),
      m_bLoadAllowed(true),
      m_bTipIsLimit(true),
      m_nTestLineOffset(0),
      m_nTestLineLimit(0) {}

CFrameWnd::~CFrameWnd() {
  // A build stage's worker uses m_swCOM until it has posted its message, so
  // the object outlives it. The window goes at once (its stage messages
  // with it, so no further stage starts); meanwhile the UI thread goes on
  // serving the worker's message boxes and the paints.
  if (IsWindow(m_hWnd)) DestroyWindow(m_hWnd);
  // The wait has to be in the destructor's body, because m_swCOM is a member and is destroyed as
  // soon as the body ends.
  DuiLib::CPaintManagerUI::MessageLoopUntil([] { return win32::RunningThreadCount() == 0; });
}

LPCTSTR CFrameWnd::GetWindowClassName() const { return L"Orvask"; }

CDuiString CFrameWnd::GetSkinFile() { return m_sSkinFile; }

void CFrameWnd::InitWindow() {
  LONG style = GetWindowLongW(m_hWnd, GWL_STYLE);
  // Clearing these bits takes away the system's sizing border and the maximise box.
  SetWindowLongW(m_hWnd, GWL_STYLE, style & ~static_cast<LONG>(WS_THICKFRAME | WS_MAXIMIZEBOX));
  CenterWindow();
  // Must be set before a stage starts: a library built without stage workers posts WM_BUILD_STAGE
  // to this handle.
  oldhwnd = m_hWnd;

  m_bTextChangeGuard = false;
  auto find = [this](LPCTSTR name) { return m_PaintManager.FindControl(name); };
  m_pCloseBtn = static_cast<DuiLib::CButtonUI*>(find(L"close"));
  m_pMinBtn = static_cast<DuiLib::CButtonUI*>(find(L"minimize"));
  m_pVLLeft = static_cast<DuiLib::CVerticalLayoutUI*>(find(L"VL_Left"));
  m_pButtonPart = static_cast<DuiLib::CButtonUI*>(find(L"Button_Part"));
  m_pButtonPart2 = static_cast<DuiLib::CButtonUI*>(find(L"Button_Part2"));

  const FrameWndFields::InputField* centreDistance = &FrameWndFields::kInputs[15];
  for (const FrameWndFields::InputField& in : FrameWndFields::kInputs) {
    if (&in == centreDistance) break;
    // The result is cast and used without a test, so the skin must hold each name as a control of
    // class CGEditUI.
    CGEditUI* edit = static_cast<CGEditUI*>(find(in.name));
    this->*in.field = edit;
    edit->SetNumberType(in.mode);
    edit->SetToolTip(in.tooltip);
  }
  for (const auto& out : FrameWndFields::kResults) this->*out.field = static_cast<CGEditUI*>(find(out.name));
  m_pGEditUI_a = static_cast<CGEditUI*>(find(centreDistance->name));
  m_pGEditUI_a->SetNumberType(centreDistance->mode);
  m_pGEditUI_a->SetToolTip(centreDistance->tooltip);
  m_pTipREdit = static_cast<CGEditUI*>(find(L"TipREdit"));

  // Raised only now that all the fields are found, since handling an edit reads them. The first
  // load below then fills the results from the skin's starting values.
  m_bTextChangeGuard = true;
  ValidateAndLoadParameters(OVLib::CHANGE_OTHER);
  ShowComputedValues();

  Test_b = false;
  m_pButtonPart2->SetEnabled(false);
  m_pButtonPart2->SetVisible(false);
}

// Finds the sender by comparing it with each input's pointer. The field x2 gives CHANGE_X2, while
// x1, or a sender that is not in the table, gives CHANGE_OTHER.
int CFrameWnd::ChangeCodeOf(CControlUI* sender) const {
  for (const FrameWndFields::InputField& in : FrameWndFields::kInputs)
    if (this->*in.field == sender) return in.changeCode;
  return OVLib::CHANGE_OTHER;
}

void CFrameWnd::Notify(TNotifyUI& msg) {
  if (msg.sType == DUI_MSGTYPE_CLICK) {
    // The note of the build before goes; this build's is yet to come.
    if (msg.pSender == m_pButtonPart) HideSavedNote();
    if (msg.pSender == m_pCloseBtn) {
      PostQuitMessage(0);
      return;
    }
    if (msg.pSender == m_pMinBtn) {
      SendMessage(WM_SYSCOMMAND, SC_MINIMIZE, 0);
      return;
    }
    if (msg.pSender == m_pButtonPart) {
      Test_b = false;
      const bool loaded = ValidateAndLoadParameters(m_nLastChangeCode);
      ShowComputedValues();
      // A failed check or load has told why in the tip; nothing is built
      // from the records it left (the last good load) or from the form.
      if (!loaded) return;
      m_pVLLeft->SetEnabled(false);
      m_swCOM.gearParameter = m_swCOM.gear1Parameter;
      StartBuildStage(kStageKindGear);
      return;
    }
    if (msg.pSender == m_pButtonPart2) {
      RunTestStep();
      return;
    }
    if (msg.pSender && msg.pSender->GetName() == L"tipclose") {
      CControlUI* tip = m_PaintManager.FindControl(L"tipxml");
      tip->SetVisible(false);
      tip->SetEnabled(false);
      m_bLoadAllowed = true;
      ShowAllValues();
      GiveFocusBackAfterTip();
      return;
    }
  } else if (msg.sType == DUI_MSGTYPE_TEXTCHANGED && m_bTextChangeGuard) {
    m_bTextChangeGuard = false;
    m_nLastChangeCode = ChangeCodeOf(msg.pSender);
    ValidateAndLoadParameters(m_nLastChangeCode);
    ShowComputedValues();
    m_bTextChangeGuard = true;
  }
  WindowImplBase::Notify(msg);
}

LRESULT CFrameWnd::HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam) {
  return WindowImplBase::HandleMessage(uMsg, wParam, lParam);
}

LRESULT CFrameWnd::HandleCustomMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled) {
  // Stays false for other messages, so that they go on to the normal handling.
  bHandled = FALSE;
  if (uMsg == WM_BUILD_STAGE) {
    OnBuildStage(wParam, lParam);
    bHandled = TRUE;
  } else if (uMsg == WM_SHOW_TIP) {
    ShowTip();
    bHandled = TRUE;
  }
  return 0;
}

void CFrameWnd::OnBuildStage(WPARAM outcome, LPARAM stage) {
  switch (stage) {
    case BUILD_STAGE_GEAR1_DONE:
      if (Test_b) {
        ContinueTestSteps();
      } else {
        m_swCOM.gearParameter = m_swCOM.gear2Parameter;
        StartBuildStage(kStageKindGear);
      }
      break;
    case BUILD_STAGE_GEAR2_DONE:
      StartBuildStage(kStageKindAssembly);
      break;
    case BUILD_STAGE_END:
      if (outcome == BUILD_STAGE_OK) ShowSavedNote();
      m_pVLLeft->SetEnabled(true);
      if (outcome != BUILD_STAGE_OK) {
        const std::wstring text = BuildStageFailureText(outcome);
        // Also where a script or a terminal that started the program sees it.
        std::fprintf(stderr, "gearapp: %s\n", win32::Utf8FromWide(text).c_str());
        std::fflush(stderr);
        StoreTip(text.c_str(), false);
      }
      break;
    default:
      break;
  }
}

void CFrameWnd::StoreTip(const wchar_t* text, bool parameterLimit) {
  m_sTipText = text;
  m_bTipIsLimit = parameterLimit;
  PostMessageW(m_hWnd, WM_SHOW_TIP, 0, 0);
  m_bLoadAllowed = false;
}
