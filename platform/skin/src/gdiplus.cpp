/*
 * Provides a small part of the GDI+ flat interface, and GetPixel, on top of the QPainter behind an
 * HDC. Graphics and pen objects only hold settings; drawWith applies them to the painter for a
 * single drawing call and then undoes them. Objects come from the create functions and must go
 * back to the matching delete function. Errors are reported through the status value.
 */
#include <QPainterPath>

#include "gdi/gdiplus_flat.h"
#include "qt_bridge.h"

// Refers to the HDC without owning it, so the HDC must outlive this object.
struct GpGraphics {
  HDC dc = nullptr;
  bool antialias = false;
};

struct GpPen {
  QColor color;
  qreal width = 1.0;
  Qt::PenStyle style = Qt::SolidLine;
};

namespace {
QPainter* painterOf(GpGraphics* g) { return g && g->dc ? g->dc->painter : nullptr; }

// Draws with the graphics' settings, leaving the painter as it was.
template <class Draw>
GpStatus drawWith(GpGraphics* graphics, GpPen* pen, Draw draw) {
  QPainter* p = painterOf(graphics);
  if (!p || !pen) return InvalidParameter;
  // The painter belongs to the HDC and serves other drawing too, so pen, brush and render hint
  // must not leak out of this call.
  p->save();
  p->setRenderHint(QPainter::Antialiasing, graphics->antialias);
  // Flat caps and mitre joins are the GDI+ defaults for a pen; Qt's own are square and bevel.
  QPen qpen(pen->color, pen->width, pen->style, Qt::FlatCap, Qt::MiterJoin);
  p->setPen(qpen);
  p->setBrush(Qt::NoBrush);
  draw(*p);
  p->restore();
  return Ok;
}
}  // namespace

GpStatus GdipCreateFromHDC(HDC hdc, GpGraphics** graphics) {
  // Past this check the out pointer is cleared first, so a later failure leaves null and no stale
  // value.
  if (!graphics) return InvalidParameter;
  *graphics = nullptr;
  if (!hdc || !hdc->painter) return InvalidParameter;
  *graphics = new GpGraphics{hdc, false};
  return Ok;
}

GpStatus GdipDeleteGraphics(GpGraphics* graphics) {
  if (!graphics) return InvalidParameter;
  delete graphics;
  return Ok;
}

GpStatus GdipSetSmoothingMode(GpGraphics* graphics, SmoothingMode mode) {
  if (!graphics || mode == SmoothingModeInvalid) return InvalidParameter;
  graphics->antialias = mode == SmoothingModeHighQuality || mode == SmoothingModeAntiAlias;
  return Ok;
}

GpStatus GdipCreatePen1(ARGB color, REAL width, GpUnit unit, GpPen** pen) {
  if (!pen) return InvalidParameter;
  *pen = nullptr;
  // In these two units the width can be used as it is; others would need scaling.
  if (unit != UnitWorld && unit != UnitPixel) return NotImplemented;
  *pen = new GpPen{DuiLib::detail::ToQColor(color), width, Qt::SolidLine};
  return Ok;
}

GpStatus GdipDeletePen(GpPen* pen) {
  if (!pen) return InvalidParameter;
  delete pen;
  return Ok;
}

GpStatus GdipSetPenDashStyle(GpPen* pen, GpDashStyle style) {
  if (!pen) return InvalidParameter;
  switch (style) {
    case DashStyleSolid: pen->style = Qt::SolidLine; break;
    case DashStyleDash: pen->style = Qt::DashLine; break;
    case DashStyleDot: pen->style = Qt::DotLine; break;
    case DashStyleDashDot: pen->style = Qt::DashDotLine; break;
    case DashStyleDashDotDot: pen->style = Qt::DashDotDotLine; break;
    // An unsupported style leaves the pen as it was.
    default: return InvalidParameter;
  }
  return Ok;
}

GpStatus GdipSetPenColor(GpPen* pen, ARGB color) {
  if (!pen) return InvalidParameter;
  pen->color = DuiLib::detail::ToQColor(color);
  return Ok;
}

GpStatus GdipDrawLine(GpGraphics* graphics, GpPen* pen, REAL x1, REAL y1, REAL x2, REAL y2) {
  return drawWith(graphics, pen, [&](QPainter& p) { p.drawLine(QPointF(x1, y1), QPointF(x2, y2)); });
}

GpStatus GdipDrawArc(GpGraphics* graphics, GpPen* pen, REAL x, REAL y, REAL width, REAL height, REAL startAngle,
                     REAL sweepAngle) {
  if (width <= 0 || height <= 0) return InvalidParameter;
  return drawWith(graphics, pen, [&](QPainter& p) {
    // Qt counts angles the other way round.
    QRectF box(x, y, width, height);
    QPainterPath path;
    // Opens the path at the start of the arc, or a line from the origin would be drawn to it.
    // Start 0 and sweep 90 become 0 and -90: from three o'clock clockwise down to six.
    path.arcMoveTo(box, -startAngle);
    path.arcTo(box, -startAngle, -sweepAngle);
    p.drawPath(path);
  });
}

COLORREF GetPixel(HDC hdc, int x, int y) {
  if (!hdc || !hdc->bitmap) return CLR_INVALID;
  QImage& image = hdc->bitmap->image;
  // Valid positions end one before the size: an image 100 wide accepts x from 0 to 99.
  if (x < 0 || y < 0 || x >= image.width() || y >= image.height()) return CLR_INVALID;
  QPainter* p = hdc->bitmap->painter;
  if (p) p->end();  // finish what was drawn before reading
  QColor c = image.pixelColor(x, y);
  // Reopened on the same image so that drawing can go on.
  if (p) p->begin(&image);
  return RGB(c.red(), c.green(), c.blue());
}
