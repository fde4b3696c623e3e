// The main window: the parameter form of the gear pair. Every finished edit
// re-validates the form and reloads the pair into the library, the derived
// values are written back into the form, and the build button runs the
// three build stages (gear 1, gear 2, assembly) that the library's workers
// report back by message.
#pragma once
#include "GEditUI.h"
#include "SkinWindow.h"
#include "swCOMFun0.h"

// Posted by the window to itself to show a pending validation message.
constexpr UINT WM_SHOW_TIP = WM_USER + 4;

// Kinds of the library's build stages.
constexpr int kStageKindGear = 1;
constexpr int kStageKindAssembly = 3;

class CFrameWnd : public CSkinWindow {
 public:
  CFrameWnd();
  ~CFrameWnd() override;

  LPCTSTR GetWindowClassName() const override;
  DuiLib::CDuiString GetSkinFile() override;
  void InitWindow() override;
  void Notify(DuiLib::TNotifyUI& msg) override;

  // Reads and checks the form, then loads the pair into the library; true
  // when a pair was loaded and passed the library's checks.
  bool ValidateAndLoadParameters(int code);
  // The library's view of the pair back into the form; idle while a tip is
  // pending. ShowAllValues also rewrites the inputs taken as typed.
  void ShowComputedValues();
  void ShowAllValues();
  void ShowTip();
  // One line of the test-data file into the form, logged.
  void RunTestDataStep();

  OVLib::swCOMFun0& Library() { return m_swCOM; }
  const DuiLib::CDuiString& TipText() const { return m_sTipText; }
  bool LoadAllowed() const { return m_bLoadAllowed; }
  int LastChangeCode() const { return m_nLastChangeCode; }

 protected:
  LRESULT HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam) override;
  LRESULT HandleCustomMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled) override;
  // Escape closes an open tip panel as its 确定 does.
  LRESULT OnKeyDown(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled) override;
  // Starts one build stage of the library on the working record; it returns
  // at once and the stage's end arrives as WM_BUILD_STAGE.
  virtual void StartBuildStage(int kind);

  // A failed stage ends the build and tells the user why in the tip panel.
  void OnBuildStage(WPARAM outcome, LPARAM stage);
  // A loaded pair that will not run as assembled is told in the tip panel;
  // the form stays live and the build is not held back.
  void ShowPairWarning();
  void RunTestStep();
  void BuildTestPart();
  void ContinueTestSteps();
  // A pending tip: a parameter limit (the default) shows under "参数受限：",
  // a failed build stage says all of it in its own line.
  void StoreTip(const wchar_t* text, bool parameterLimit = true);
  int ChangeCodeOf(DuiLib::CControlUI* sender) const;
  friend struct FrameWndFields;
  friend struct FrameWndChecks;
  friend struct FrameWndDisplay;

  // The open tip panel keeps the keyboard: its 确定 takes the focus, Tab
  // goes round the panel, and the focus goes back when it closes.
  void GiveTipTheFocus();
  void GiveFocusBackAfterTip();
  DuiLib::CControlUI* TipConfirmButton();
  // The panel grows by the lines that a long message wraps over.
  void FitTipPanelToMessage();
  // The status bar's note of where a finished build saved its files.
  void ShowSavedNote();
  void HideSavedNote();

  // Controls, owned by the toolkit.
  DuiLib::CButtonUI* m_pCloseBtn;
  DuiLib::CButtonUI* m_pMinBtn;
  CGEditUI* m_pTipREdit;
  DuiLib::CVerticalLayoutUI* m_pVLLeft;
  DuiLib::CButtonUI* m_pButtonPart;
  DuiLib::CButtonUI* m_pButtonPart2;
  CGEditUI* m_pGEditUI_m1;
  CGEditUI* m_pGEditUI_m2;
  CGEditUI* m_pGEditUI_z1;
  CGEditUI* m_pGEditUI_z2;
  CGEditUI* m_pGEditUI_x1;
  CGEditUI* m_pGEditUI_x2;
  CGEditUI* m_pGEditUI_alpha1;
  CGEditUI* m_pGEditUI_alpha2;
  CGEditUI* m_pGEditUI_beta;
  CGEditUI* m_pGEditUI_hax1;
  CGEditUI* m_pGEditUI_cx1;
  CGEditUI* m_pGEditUI_hax2;
  CGEditUI* m_pGEditUI_cx2;
  CGEditUI* m_pGEditUI_b1;
  CGEditUI* m_pGEditUI_b2;
  CGEditUI* m_pGEditUI_d1p;
  CGEditUI* m_pGEditUI_d2p;
  CGEditUI* m_pGEditUI_d1;
  CGEditUI* m_pGEditUI_ha1;
  CGEditUI* m_pGEditUI_hf1;
  CGEditUI* m_pGEditUI_h1;
  CGEditUI* m_pGEditUI_da1;
  CGEditUI* m_pGEditUI_df1;
  CGEditUI* m_pGEditUI_db1;
  CGEditUI* m_pGEditUI_aa1;
  CGEditUI* m_pGEditUI_d2;
  CGEditUI* m_pGEditUI_ha2;
  CGEditUI* m_pGEditUI_hf2;
  CGEditUI* m_pGEditUI_h2;
  CGEditUI* m_pGEditUI_da2;
  CGEditUI* m_pGEditUI_df2;
  CGEditUI* m_pGEditUI_db2;
  CGEditUI* m_pGEditUI_aa2;
  CGEditUI* m_pGEditUI_a;
  CGEditUI* m_pGEditUI_ea;
  CGEditUI* m_pGEditUI_er;
  DuiLib::CDuiString m_sSkinFile;
  bool m_bTextChangeGuard;
  int m_nLastChangeCode;
  OVLib::swCOMFun0 m_swCOM;
  bool m_bLoadAllowed;
  DuiLib::CDuiString m_sTipText;
  bool m_bTipIsLimit;
  int m_nTestLineOffset;
  int m_nTestLineLimit;
  DuiLib::CControlUI* m_pFocusBeforeTip = nullptr;
};
