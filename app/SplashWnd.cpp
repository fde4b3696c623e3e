/*
 * Plays one sample gear's animation, driven by a timer, and then closes the window. InitWindow
 * finds the drawing control, has StartAnimation give it a gear, and arms the timer. Each tick
 * reaches OnTimer through HandleCustomMessage, asks for one frame and arms the next tick. The
 * control pointer and the counters are set only in InitWindow, so nothing may use them earlier.
 */
#include "SplashWnd.h"

#include "DrawCurveUI.h"

// StartAnimation reads the first three values of a row and passes the remaining ones as constants
// of its own.
const double CSplashWnd::kSampleGears[kSampleCount][8] = {
    {1, 3, 0.5, 20, 0, 1, 0.25, 30},  {1, 4, 0.5, 20, 0, 1, 0.25, 30},  {1, 5, 0.5, 20, 0, 1, 0.25, 30},
    {1, 6, 0.5, 20, 0, 1, 0.25, 30},  {1, 7, 0.5, 20, 0, 1, 0.25, 30},  {1, 11, 0.5, 20, 0, 1, 0.25, 30},
    {1, 4, 1.0, 20, 0, 1, 0.25, 30},  {1, 8, 1.0, 20, 0, 1, 0.25, 30},  {1, 10, 1.0, 20, 0, 1, 0.25, 30},
    {1, 12, 1.0, 20, 0, 1, 0.25, 30}, {2, 3, 0.7, 20, 0, 1, 0.25, 30},  {2, 3, 1.0, 20, 0, 1, 0.25, 30},
    {2, 5, 0.7, 20, 0, 1, 0.25, 30}};

CSplashWnd::CSplashWnd() : m_sSkinFile(L"orvaskSplash.xml") {}

CSplashWnd::~CSplashWnd() = default;

LPCTSTR CSplashWnd::GetWindowClassName() const { return L"SplashWnd"; }

DuiLib::CDuiString CSplashWnd::GetSkinFile() { return m_sSkinFile; }

void CSplashWnd::InitWindow() {
  CenterWindow();
  m_nTimerInterval = 40;
  m_nFrameCounter = 0;
  // The cast is unchecked: the skin's control of this name must also be of the class "DrawCurve",
  // which CreateControl turns into a CDrawCurveUI.
  m_pDrawCurve = static_cast<CDrawCurveUI*>(m_PaintManager.FindControl(L"DrawCurve"));
  // Comes before the timer, so the control has its gear when the first frame is asked for.
  StartAnimation(GetTickCount());
  SetTimer(m_hWnd, kTimerId, 40, nullptr);
}

void CSplashWnd::StartAnimation(DWORD tick) {
  // The unsigned remainder is always below the palette size, so the index stays in range.
  m_pDrawCurve->SetColourIndex(static_cast<int>(tick % static_cast<DWORD>(m_pDrawCurve->GetPaletteSize())));
  // Tick 1000 leaves 12 when divided by 13 and picks the last row.
  const double* g = kSampleGears[tick % kSampleCount];
  m_swCOM.loadGear1Parameter(g[0], g[1], g[2], 20, 1, 0.25, 30, 0, 4e-5);
  m_swCOM.loadGear12Parameter(false);
  m_swCOM.gearParameter = m_swCOM.gear1Parameter;
  m_swCOM.TransitSignSelect();
  OVLib::POINTDF p{0, 0, 0}, q{0, 0, 0};
  const double involuteAtTip = m_swCOM.IDaCrossPoint(p);
  const double filletAtTip = m_swCOM.TDaCrossPoint(q, true);
  m_pDrawCurve->Simulation().SetGearParameter(g[0], g[1], g[2], 20, 1, 0.25, involuteAtTip, filletAtTip);
}

void CSplashWnd::Notify(DuiLib::TNotifyUI& msg) {
  // The two flags make Windows ignore the zero position and size, so the window only becomes
  // topmost.
  if (msg.sType == DUI_MSGTYPE_WINDOWINIT) SetWindowPos(m_hWnd, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  WindowImplBase::Notify(msg);
}

LRESULT CSplashWnd::HandleCustomMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled) {
  if (uMsg == WM_TIMER) return OnTimer(uMsg, wParam, lParam, bHandled);
  bHandled = FALSE;
  return 0;
}

// The counter starts at 0 and is raised after the test. With 100 frames the window closes on the
// tick that finds 121, about 0.8 seconds after the last frame.
LRESULT CSplashWnd::OnTimer(UINT, WPARAM wParam, LPARAM, BOOL& bHandled) {
  bHandled = TRUE;
  if (wParam != kTimerId) return 0;
  KillTimer(m_hWnd, kTimerId);
  m_pDrawCurve->SetFrameIndex(m_nFrameCounter);
  m_pDrawCurve->Invalidate();
  // The timer is re-armed only after the frame was asked for, so a slow
  // paint stretches the period instead of piling up ticks.
  if (m_nFrameCounter > m_pDrawCurve->GetFramesNum() + 20)
    Close(1);
  else
    SetTimer(m_hWnd, kTimerId, static_cast<UINT>(m_nTimerInterval), nullptr);
  // Still valid after Close, which only posts WM_CLOSE and leaves the object alive.
  m_nFrameCounter += 1;
  return 0;
}
