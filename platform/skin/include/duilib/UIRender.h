// Drawing helpers for controls: colours, rectangles, text, skin images and
// the rounded clip.
#pragma once
#include "duilib/UIDefine.h"
#include "gdi/wingdi.h"

namespace DuiLib {

class CRenderClip {
 public:
  CRenderClip() = default;
  ~CRenderClip();
  CRenderClip(const CRenderClip&) = delete;
  CRenderClip& operator=(const CRenderClip&) = delete;

  // Clips hDC to the paint rectangle intersected with rcItem with corners
  // rounded by width x height; the clip ends when the object goes out of
  // scope (or at UseOldClipEnd).
  static void GenerateClip(HDC hDC, RECT rcItem, CRenderClip& clip);
  static void GenerateRoundClip(HDC hDC, RECT rcPaint, RECT rcItem, int width, int height, CRenderClip& clip);
  static void UseOldClipBegin(HDC hDC, CRenderClip& clip);
  static void UseOldClipEnd(HDC hDC, CRenderClip& clip);

 private:
  HDC m_hDC = nullptr;
  int m_nSaved = 0;
};

class CRenderEngine {
 public:
  static void DrawColor(HDC hDC, const RECT& rc, DWORD argb);
  static void DrawRect(HDC hDC, const RECT& rc, int size, DWORD argb);
  static void DrawRoundRect(HDC hDC, const RECT& rc, int size, int width, int height, DWORD argb);
  static void DrawLine(HDC hDC, const RECT& rc, int size, DWORD argb);
  // The dotted mark of the control that has the keyboard focus, just inside
  // rc, drawn so that it shows on any colour.
  static void DrawFocusRect(HDC hDC, const RECT& rc);
  // uStyle: DT_ flags; the font is an id of the manager's font table.
  static void DrawText(HDC hDC, CPaintManagerUI* pManager, RECT& rc, LPCTSTR pstrText, DWORD argb, int iFont,
                       UINT uStyle);
  static SIZE GetTextSize(HDC hDC, CPaintManagerUI* pManager, LPCTSTR pstrText, int iFont, UINT uStyle);
  // An image description: "name.png" or "file='name.png' source='l,t,r,b'
  // dest='l,t,r,b' fade='255'". Returns false when the image is missing.
  static bool DrawImageString(HDC hDC, CPaintManagerUI* pManager, const RECT& rcItem, const RECT& rcPaint,
                              LPCTSTR pStrImage);
};

}  // namespace DuiLib
