/*
 * Paints the animation off screen and blends it into the control: DoPaint clips, PaintCurve owns
 * the bitmap and DrawCurveFrames fills it. The frames arrive through the static list
 * pointDataCurve, which DrawCurve2 must refill before the cursor is rewound and NextNode hands out
 * ten nodes for each frame. The list and its cursor are shared by all simulation objects, so one
 * drawing has to finish before another starts.
 */
#include "DrawCurveUI.h"

#include <algorithm>
#include <cwchar>

using OVLib::OVL_simulatedcurve;
using OVLib::POINTDFBLOCK;

const ARGB CDrawCurveUI::kPalette[kPaletteSize] = {
    0xFF569CD6, 0xFFFF628C, 0xFFFF599C, 0xFFA52383, 0xFFE87E51, 0xFF0080C0, 0xFFF15B6C, 0xFF2F80A6, 0xFF2585A6,
    0xFF145B7D, 0xFFF1523A, 0xFF8A0060, 0xFF70186F, 0xFF821A7D, 0xFF733C80, 0xFFB31E72, 0xFFB50079, 0xFF943D92,
    0xFF7D4F9E, 0xFFFF3399, 0xFFDE3163, 0xFFFE4C40, 0xFFFD5B78, 0xFF9966CC, 0xFFD97E96, 0xFFF17C67, 0xFFC7006A,
    0xFF009EA3, 0xFF4FABC2, 0xFF0090B0, 0xFF0088C7, 0xFF0077B8, 0xFF8A2BE2, 0xFF6495ED, 0xFF00BFFF, 0xFF4D8AA8,
    0xFF2883B0, 0xFF0079BA, 0xFF58ABAD, 0xFF6483B0, 0xFF005A78, 0xFF004E78, 0xFF005687, 0xFF00466B, 0xFF06B9D1,
    0xFF2A8FBD, 0xFF2A5CAA, 0xFF228FBD, 0xFF426AB3, 0xFF495A80};

namespace {
using AlphaBlendProc = BOOL (*)(HDC, int, int, int, int, HDC, int, int, int, int, BLENDFUNCTION);

// msimg32 is loaded by the toolkit when it sets up a window; its blend is
// looked up once.
AlphaBlendProc AlphaBlendEntry() {
  static AlphaBlendProc proc =
      reinterpret_cast<AlphaBlendProc>(GetProcAddress(GetModuleHandleW(L"msimg32.dll"), "AlphaBlend"));
  return proc;
}

// Takes the list's next node; null when the list ends early.
POINTDFBLOCK* NextNode() {
  auto& list = OVL_simulatedcurve::pointDataCurve;
  POINTDFBLOCK* node = list.cur;
  if (node) list.cur = node->next;
  return node;
}
}  // namespace

CDrawCurveUI::CDrawCurveUI() : m_nFrameIndex(0), m_bRefresh(true), m_nPaletteSize(kPaletteSize) {}

CDrawCurveUI::~CDrawCurveUI() = default;

LPCTSTR CDrawCurveUI::GetClass() const { return L"DrawCurveUI"; }

LPVOID CDrawCurveUI::GetInterface(LPCTSTR pstrName) {
  if (pstrName && std::wcscmp(pstrName, L"DrawCurve") == 0) return this;
  return CControlUI::GetInterface(pstrName);
}

void CDrawCurveUI::DoPaint(HDC hDC, const RECT& rcPaint) {
  RECT r{std::max(rcPaint.left, m_rcItem.left), std::max(rcPaint.top, m_rcItem.top),
         std::min(rcPaint.right, m_rcItem.right), std::min(rcPaint.bottom, m_rcItem.bottom)};
  // An empty intersection means that nothing of the control needs repainting.
  if (r.left >= r.right || r.top >= r.bottom) return;
  m_rcPaint = r;
  if (m_cxyBorderRound.cx > 0 || m_cxyBorderRound.cy > 0) {
    // The clip lasts as long as this object, so the curve must be painted inside this block.
    DuiLib::CRenderClip roundClip;
    DuiLib::CRenderClip::GenerateRoundClip(hDC, m_rcPaint, m_rcItem, m_cxyBorderRound.cx, m_cxyBorderRound.cy,
                                           roundClip);
    PaintCurve(hDC);
  } else {
    PaintCurve(hDC);
  }
}

void CDrawCurveUI::PaintCurve(HDC hDC) {
  const int w = m_rcItem.right - m_rcItem.left;
  const int h = m_rcItem.bottom - m_rcItem.top;
  // Twice the target size of w - 10 by h - 10. A control of 200 x 100 gets a bitmap of 380 x 180,
  // shrunk to 190 x 90. A control 10 pixels wide or less gives no bitmap and paints nothing.
  const int bw = 2 * w - 20, bh = 2 * h - 20;
  if (bw <= 0 || bh <= 0) return;
  HDC memory = CreateCompatibleDC(hDC);
  HBITMAP bitmap = CreateCompatibleBitmap(hDC, bw, bh);
  HGDIOBJ previous = SelectObject(memory, bitmap);
  DrawCurveFrames(memory, 0, 0, bw, bh);
  if (AlphaBlendProc blend = AlphaBlendEntry()) {
    BLENDFUNCTION bf{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    blend(hDC, m_rcItem.left + 5, m_rcItem.top + 5, w - 10, h - 10, memory, 0, 0, bw, bh, bf);
  }
  GdiFlush();
  // The bitmap must be out of the device context before it can be deleted.
  SelectObject(memory, previous);
  DeleteObject(bitmap);
  DeleteDC(memory);
}

// From 0 to 180 the integer half of 170 is 85, which gives 90.5. From 0 to 181 the half of 171 is
// also 85, so the centre stays at 90.5.
double CDrawCurveUI::FrameCentre(int lo, int hi) { return ((hi - lo - 10) / 2) + lo + 5.5; }

int CDrawCurveUI::DrawCurveFrames(HDC hDC, int left, int top, int right, int bottom) {
  // The frame count is read from the simulation once and kept for later paints.
  if (m_bRefresh) {
    m_nFramesNum = m_sim.getFramesNum();
    m_bRefresh = false;
  }
  m_sim.DrawCurve2(RECT{left + 5, top + 5, right - 5, bottom - 5});

  GpGraphics* graphics = nullptr;
  GdipCreateFromHDC(hDC, &graphics);
  GdipSetSmoothingMode(graphics, SmoothingModeHighQuality);
  GpPen* pen = nullptr;
  GdipCreatePen1(kPalette[m_nColourIndex], 3.0f, UnitWorld, &pen);
  GdipSetPenDashStyle(pen, DashStyleSolid);
  GdipSetPenColor(pen, kPalette[m_nColourIndex]);

  const double cx = FrameCentre(left, right);
  const double cy = FrameCentre(top, bottom);
  // The nodes hold coordinates relative to the frame's centre, so each point is shifted by cx and
  // cy.
  auto X = [cx](const POINTDFBLOCK* n) { return static_cast<REAL>(n->pt.x + cx); };
  auto Y = [cy](const POINTDFBLOCK* n) { return static_cast<REAL>(n->pt.y + cy); };

  OVL_simulatedcurve::pointDataCurve.cur = OVL_simulatedcurve::pointDataCurve.head;
  int drawn = 0;
  bool listEnded = false;
  for (int side = 0; side < 2 && !listEnded; ++side) {
    // Each side supplies half of the frames. The index is inclusive: index 0 draws one frame and
    // index 3 up to four, going on into the second side when the first has fewer.
    for (int j = 0; j < m_sim.framesNum / 2 && drawn <= m_nFrameIndex; ++j) {
      POINTDFBLOCK* n[10];
      for (auto& node : n) {
        node = NextNode();
        // A frame with fewer than ten nodes is dropped whole, and both loops end.
        if (!node) listEnded = true;
      }
      if (listEnded) break;
      GdipDrawLine(graphics, pen, X(n[0]), Y(n[0]), X(n[1]), Y(n[1]));
      GdipDrawLine(graphics, pen, X(n[2]), Y(n[2]), X(n[3]), Y(n[3]));
      GdipDrawLine(graphics, pen, X(n[6]), Y(n[6]), X(n[7]), Y(n[7]));
      // Nodes 4 and 5 are the centres of two arcs that share the radius in node 8. Node 9 holds
      // the first start angle in x, the sweep in y and the second start angle in z.
      const double r = n[8]->pt.z;
      const auto side2 = static_cast<REAL>(2 * r);
      GdipDrawArc(graphics, pen, static_cast<REAL>(X(n[4]) - r), static_cast<REAL>(Y(n[4]) - r), side2, side2,
                  static_cast<REAL>(n[9]->pt.x), static_cast<REAL>(n[9]->pt.y));
      // The second arc turns the opposite way, hence the negated sweep.
      GdipDrawArc(graphics, pen, static_cast<REAL>(X(n[5]) - r), static_cast<REAL>(Y(n[5]) - r), side2, side2,
                  static_cast<REAL>(n[9]->pt.z), static_cast<REAL>(-n[9]->pt.y));
      ++drawn;
    }
  }
  GdipDeletePen(pen);
  GdipDeleteGraphics(graphics);
  return drawn;
}
