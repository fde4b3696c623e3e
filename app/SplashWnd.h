// The first window: a borderless, topmost tool window that animates the
// generating process of one of 13 sample gears and closes itself once the
// animation has been shown.
#pragma once
#include "SkinWindow.h"
#include "swCOMFun0.h"

class CDrawCurveUI;

class CSplashWnd : public CSkinWindow {
 public:
  static constexpr UINT_PTR kTimerId = 2;
  static constexpr int kSampleCount = 13;
  // m, z, x, pressure angle, helix angle, ha*, c*, face width.
  static const double kSampleGears[kSampleCount][8];

  CSplashWnd();
  ~CSplashWnd() override;

  LPCTSTR GetWindowClassName() const override;
  DuiLib::CDuiString GetSkinFile() override;
  void InitWindow() override;
  void Notify(DuiLib::TNotifyUI& msg) override;
  LRESULT HandleCustomMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled) override;
  virtual LRESULT OnTimer(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled);

  // Picks the sample gear and the pen colour by the tick count and hands the
  // gear with its start angles to the animation.
  void StartAnimation(DWORD tick);

  CDrawCurveUI* DrawCurve() const { return m_pDrawCurve; }
  int FrameCounter() const { return m_nFrameCounter; }

 protected:
  CDrawCurveUI* m_pDrawCurve;
  int m_nFrameCounter;
  int m_nTimerInterval;
  DuiLib::CDuiString m_sSkinFile;
  OVLib::swCOMFun0 m_swCOM;
};
