// The splash's animation control: on every paint the library recomputes the
// rack-cutter frames of the generating process into pointDataCurve, and the
// frames up to the current frame index are drawn in one pen colour, at
// twice the control's size, then shrunk with per-pixel alpha into the
// control so that only the outlines show over the transparent splash.
#pragma once
#include "OVL_simulatedcurve.h"
#include "duilib/UIlib.h"
#include "gdi/gdiplus_flat.h"

class CDrawCurveUI : public DuiLib::CControlUI {
 public:
  static constexpr int kPaletteSize = 50;
  static const ARGB kPalette[kPaletteSize];

  CDrawCurveUI();
  ~CDrawCurveUI() override;

  LPCTSTR GetClass() const override;
  LPVOID GetInterface(LPCTSTR pstrName) override;
  void DoPaint(HDC hDC, const RECT& rcPaint) override;

  void PaintCurve(HDC hDC);
  // Returns how many frames were drawn.
  int DrawCurveFrames(HDC hDC, int left, int top, int right, int bottom);
  // Screen coordinate of a frame's centre between lo and hi: the halving
  // truncates like the frames' own pixel grid, the half pixel centres the pen.
  static double FrameCentre(int lo, int hi);

  OVLib::OVL_simulatedcurve& Simulation() { return m_sim; }
  void SetFrameIndex(int index) { m_nFrameIndex = index; }
  int GetFrameIndex() const { return m_nFrameIndex; }
  void SetColourIndex(int index) { m_nColourIndex = index; }
  int GetColourIndex() const { return m_nColourIndex; }
  int GetPaletteSize() const { return m_nPaletteSize; }
  // 0 until the first paint has read it from the simulation.
  int GetFramesNum() const { return m_nFramesNum; }

 protected:
  OVLib::OVL_simulatedcurve m_sim;
  int m_nFrameIndex;
  int m_nFramesNum;
  bool m_bRefresh;
  int m_nColourIndex;
  int m_nPaletteSize;
};
