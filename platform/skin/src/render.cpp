#include <QFontMetrics>
#include <QPainterPath>

#include "attribute_parsing.h"
#include "duilib/UIManager.h"
#include "duilib/UIRender.h"
#include "qt_bridge.h"

namespace DuiLib {
using namespace detail;

namespace {
QPainter* painterOf(HDC hDC) { return hDC ? hDC->painter : nullptr; }

QRect intersect(const RECT& a, const RECT& b) { return ToQRect(a).intersected(ToQRect(b)); }
}  // namespace

// Restores what is still saved. A painter undoes its latest save first, so clips on one context
// must end in the reverse order of their making.
CRenderClip::~CRenderClip() {
  if (QPainter* p = painterOf(m_hDC)) {
    for (; m_nSaved > 0; --m_nSaved) p->restore();
  }
}

void CRenderClip::GenerateClip(HDC hDC, RECT rcItem, CRenderClip& clip) {
  QPainter* p = painterOf(hDC);
  if (!p) return;
  p->save();
  // The destructor finds the painter through this handle, so the context must outlive the clip.
  clip.m_hDC = hDC;
  ++clip.m_nSaved;
  // Intersecting means that a nested clip can only narrow the area, not reach outside its
  // parent's.
  p->setClipRect(ToQRect(rcItem), Qt::IntersectClip);
}

void CRenderClip::GenerateRoundClip(HDC hDC, RECT rcPaint, RECT rcItem, int width, int height, CRenderClip& clip) {
  QPainter* p = painterOf(hDC);
  if (!p) return;
  p->save();
  clip.m_hDC = hDC;
  ++clip.m_nSaved;
  QPainterPath path;
  // The width and height are full corner diameters while Qt wants radii: a width of 10 gives a
  // radius of 5.
  path.addRoundedRect(QRectF(intersect(rcPaint, rcItem)), width / 2.0, height / 2.0);
  p->setClipPath(path, Qt::IntersectClip);
}

void CRenderClip::UseOldClipBegin(HDC hDC, CRenderClip& clip) {
  if (QPainter* p = painterOf(hDC); p && clip.m_nSaved > 0) {
    p->restore();
    // Counted down with the restore, so that the destructor does not undo the same save again.
    --clip.m_nSaved;
  }
}

void CRenderClip::UseOldClipEnd(HDC, CRenderClip&) {}

void CRenderEngine::DrawColor(HDC hDC, const RECT& rc, DWORD argb) {
  QPainter* p = painterOf(hDC);
  // The top byte is the alpha, so 0x00FF0000 draws nothing, while 0xFFFF0000 is opaque red.
  if (!p || (argb >> 24) == 0) return;
  p->fillRect(ToQRect(rc), ToQColor(argb));
}

void CRenderEngine::DrawRect(HDC hDC, const RECT& rc, int size, DWORD argb) {
  QPainter* p = painterOf(hDC);
  if (!p || size <= 0 || (argb >> 24) == 0) return;
  QColor c = ToQColor(argb);
  QRect r = ToQRect(rc);
  // Inside the rectangle, as GDI frames it.
  p->fillRect(QRect(r.left(), r.top(), r.width(), size), c);
  // QRect::bottom() is the last row inside, hence the + 1: for top 0, height 40 and size 2 the
  // strip starts at 39 - 2 + 1 = 38 and covers rows 38 and 39.
  p->fillRect(QRect(r.left(), r.bottom() - size + 1, r.width(), size), c);
  // The sides leave out the corners already painted by the top and bottom strips; painting them
  // twice would show with a translucent colour.
  p->fillRect(QRect(r.left(), r.top() + size, size, r.height() - 2 * size), c);
  p->fillRect(QRect(r.right() - size + 1, r.top() + size, size, r.height() - 2 * size), c);
}

void CRenderEngine::DrawRoundRect(HDC hDC, const RECT& rc, int size, int width, int height, DWORD argb) {
  QPainter* p = painterOf(hDC);
  if (!p || size <= 0 || (argb >> 24) == 0) return;
  p->save();
  p->setRenderHint(QPainter::Antialiasing);
  p->setPen(QPen(ToQColor(argb), size));
  p->setBrush(Qt::NoBrush);
  // A pen is centred on its path, so the path moves in by half the width to keep the outline
  // inside rc: with size 2, edges at 0 and 100 become 1 and 99.
  QRectF r = QRectF(ToQRect(rc)).adjusted(size / 2.0, size / 2.0, -size / 2.0, -size / 2.0);
  p->drawRoundedRect(r, width / 2.0, height / 2.0);
  p->restore();
}

void CRenderEngine::DrawLine(HDC hDC, const RECT& rc, int size, DWORD argb) {
  QPainter* p = painterOf(hDC);
  if (!p) return;
  p->save();
  p->setPen(QPen(ToQColor(argb), size));
  // Runs from the top left to the bottom right corner, so equal top and bottom give a horizontal
  // line.
  p->drawLine(rc.left, rc.top, rc.right, rc.bottom);
  p->restore();
}

void CRenderEngine::DrawFocusRect(HDC hDC, const RECT& rc) {
  QPainter* p = painterOf(hDC);
  if (!p) return;
  QRect r = ToQRect(rc).adjusted(2, 2, -3, -3);
  if (r.width() <= 0 || r.height() <= 0) return;
  p->save();
  // Inverts what lies under it, as the window system's focus rectangle does.
  p->setCompositionMode(QPainter::CompositionMode_Difference);
  p->setPen(QPen(Qt::white, 1, Qt::DotLine));
  p->setBrush(Qt::NoBrush);
  p->drawRect(r);
  p->restore();
}

int detail::QtTextFlags(UINT style) {
  int a = 0;
  if (style & DT_CENTER) a |= Qt::AlignHCenter;
  else if (style & DT_RIGHT) a |= Qt::AlignRight;
  else a |= Qt::AlignLeft;
  if (style & DT_VCENTER) a |= Qt::AlignVCenter;
  else if (style & DT_BOTTOM) a |= Qt::AlignBottom;
  else a |= Qt::AlignTop;
  if (style & DT_WORDBREAK) a |= Qt::TextWordWrap;
  return a;
}

void CRenderEngine::DrawText(HDC hDC, CPaintManagerUI* pManager, RECT& rc, LPCTSTR pstrText, DWORD argb, int iFont,
                             UINT uStyle) {
  QPainter* p = painterOf(hDC);
  if (!p || !pstrText || !*pstrText) return;
  QFont font = FontOf(pManager, iFont);
  QString text = ToQString(pstrText);
  QRect r = ToQRect(rc);
  if (uStyle & DT_END_ELLIPSIS) text = QFontMetrics(font).elidedText(text, Qt::ElideRight, r.width());
  p->save();
  p->setFont(font);
  p->setPen(ToQColor(argb));
  p->drawText(r, QtTextFlags(uStyle), text);
  p->restore();
}

// Measures the text as a single line, ignoring context and style. Empty text has no width but
// still the height of the font.
SIZE CRenderEngine::GetTextSize(HDC, CPaintManagerUI* pManager, LPCTSTR pstrText, int iFont, UINT) {
  QFontMetrics fm(FontOf(pManager, iFont));
  QString text = ToQString(pstrText);
  return SIZE{fm.horizontalAdvance(text), fm.height()};
}

// Reads the file, source, dest and fade settings from the string and draws that part of the image,
// scaled to its target. Without a source the whole image is used, without a dest the whole item.
// False means there was nothing to draw with or no such image.
bool CRenderEngine::DrawImageString(HDC hDC, CPaintManagerUI*, const RECT& rcItem, const RECT& rcPaint,
                                    LPCTSTR pStrImage) {
  QPainter* p = painterOf(hDC);
  if (!p || !pStrImage || !*pStrImage) return false;
  std::wstring file;
  RECT source{0, 0, 0, 0}, dest = RECT{0, 0, 0, 0};
  bool hasSource = false, hasDest = false;
  int fade = 255;
  for (auto& [key, value] : ParseImageString(pStrImage)) {
    if (key == L"file") file = value;
    else if (key == L"source") { source = ParseRect(value.c_str()); hasSource = true; }
    else if (key == L"dest") { dest = ParseRect(value.c_str()); hasDest = true; }
    else if (key == L"fade") fade = ParseInt(value.c_str());
  }
  const QImage* image = SkinImage(file.c_str());
  if (!image) return false;
  QRect src = hasSource ? ToQRect(source) : image->rect();
  QRect target = ToQRect(rcItem);
  // The dest rectangle is relative to the item: a left of 5 in an item at 20 lands at 25.
  if (hasDest) target = ToQRect(dest).translated(rcItem.left, rcItem.top);
  p->save();
  p->setClipRect(ToQRect(rcPaint), Qt::IntersectClip);
  // Fade runs from 0, invisible, to 255, opaque; 128 is about half.
  p->setOpacity(fade / 255.0);
  p->setRenderHint(QPainter::SmoothPixmapTransform);
  p->drawImage(target, *image, src);
  p->restore();
  return true;
}

}  // namespace DuiLib

// ---- Device contexts and bitmaps

HDC CreateCompatibleDC(HDC) {
  HDC dc = new HDC__;
  // Marks the context as one that SelectObject and DeleteDC may work on; they refuse others.
  dc->memory = true;
  return dc;
}

HBITMAP CreateCompatibleBitmap(HDC, int cx, int cy) {
  if (cx <= 0 || cy <= 0) return nullptr;
  HBITMAP bmp = new HBITMAP__;
  bmp->image = QImage(cx, cy, QImage::Format_ARGB32_Premultiplied);
  bmp->image.fill(Qt::transparent);
  return bmp;
}

// Swaps the bitmap of a memory context and returns the previous one, which the caller still has to
// delete. The object must be a bitmap, or null to take the current one out.
HGDIOBJ SelectObject(HDC hdc, HGDIOBJ object) {
  if (!hdc || !hdc->memory) return nullptr;
  HBITMAP previous = hdc->bitmap;
  if (previous && previous->painter) {
    // The painter has to end before its bitmap is released, and clearing the pointer is what lets
    // DeleteObject accept the bitmap.
    previous->painter->end();
    delete previous->painter;
    previous->painter = nullptr;
  }
  hdc->bitmap = static_cast<HBITMAP>(object);
  hdc->painter = nullptr;
  if (hdc->bitmap) {
    hdc->bitmap->painter = new QPainter(&hdc->bitmap->image);
    hdc->painter = hdc->bitmap->painter;
  }
  return previous;
}

BOOL DeleteObject(HGDIOBJ object) {
  HBITMAP bmp = static_cast<HBITMAP>(object);
  if (!bmp || bmp->painter) return FALSE;  // still selected
  delete bmp;
  return TRUE;
}

BOOL DeleteDC(HDC hdc) {
  if (!hdc || !hdc->memory) return FALSE;
  // Ends the painter and releases the bitmap without deleting it.
  SelectObject(hdc, nullptr);
  delete hdc;
  return TRUE;
}

BOOL GdiFlush() { return TRUE; }

BOOL AlphaBlend(HDC dest, int xDest, int yDest, int wDest, int hDest, HDC src, int xSrc, int ySrc, int wSrc,
                int hSrc, BLENDFUNCTION blend) {
  if (!dest || !dest->painter || !src || !src->bitmap || wDest <= 0 || hDest <= 0 || wSrc <= 0 || hSrc <= 0)
    return FALSE;
  if (blend.BlendOp != AC_SRC_OVER) return FALSE;
  QPainter* from = src->bitmap->painter;
  if (from) from->end();  // finish what was drawn before reading the pixels
  // A separate copy, so the source's painter can start again before anything is drawn.
  QImage image = src->bitmap->image.copy(xSrc, ySrc, wSrc, hSrc);
  if (from) from->begin(&src->bitmap->image);
  // Without the alpha flag the source counts as opaque, so its alpha channel is dropped.
  if (!(blend.AlphaFormat & AC_SRC_ALPHA)) image = image.convertToFormat(QImage::Format_RGB32);
  QPainter* p = dest->painter;
  p->save();
  p->setCompositionMode(QPainter::CompositionMode_SourceOver);
  // The constant alpha applies on top of any alpha in the pixels: 255 leaves them as they are, 128
  // about halves them.
  p->setOpacity(blend.SourceConstantAlpha / 255.0);
  p->setRenderHint(QPainter::SmoothPixmapTransform);
  p->drawImage(QRect(xDest, yDest, wDest, hDest), image);
  p->restore();
  return TRUE;
}
