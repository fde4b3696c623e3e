// Sketch manager, sketches, their segments and points.
#include <cmath>

#include "com_base.h"

namespace cad {
namespace {

// Exposes the document's sketching to COM clients: a manager draws into the active sketch, and
// separate objects stand for a sketch, its segments and its points. The manager checks the
// geometry, fills a SketchSegment, has the document store it and wraps the resulting id. The other
// objects hold the shared document and ids, not pointers, and look the data up again on use, so
// after a deletion they answer E_FAIL or a false selection result. Refused geometry is reported as
// S_OK with no object made, so callers must test the pointer.
class SketchManagerObject : public detail::ComObject<ISketchManager> {
 public:
  SketchManagerObject(AppPtr app, DocPtr doc) : ComObject("SketchManager", std::move(app)), doc_(std::move(doc)) {}

  HRESULT InsertSketch(VARIANT_BOOL) override {
    CAD_ENTER();
    if (doc_->type != swDocPART) return S_FALSE;
    return doc_->insertSketch() ? S_OK : S_FALSE;
  }
  HRESULT CreateCircleByRadius(double xc, double yc, double zc, double radius, ISketchSegment** out) override {
    CAD_OUT(out);
    CAD_ENTER();
    // Written as a negated test so that NaN is refused along with zero and negative radii.
    if (!(radius > 0)) return S_OK;
    SketchSegment s;
    s.kind = SketchSegment::Circle;
    s.centre = {xc, yc, zc};
    s.radius = radius;
    s.start = s.end = {xc + radius, yc, zc};
    return make(s, out);
  }
  HRESULT CreatePoint(double x, double y, double z, ISketchPoint** out) override {
    CAD_OUT(out);
    CAD_ENTER();
    if (SketchPoint* p = doc_->addPoint({x, y, z})) *out = newPoint(app_, doc_, doc_->activeSketch, p->id);
    return S_OK;
  }
  HRESULT CreateLine(double x1, double y1, double z1, double x2, double y2, double z2, ISketchSegment** out) override {
    return line(x1, y1, z1, x2, y2, z2, false, out);
  }
  HRESULT CreateCenterLine(double x1, double y1, double z1, double x2, double y2, double z2,
                           ISketchSegment** out) override {
    return line(x1, y1, z1, x2, y2, z2, true, out);
  }
  HRESULT Create3PointArc(double xs, double ys, double zs, double xe, double ye, double ze, double xm, double ym,
                          double zm, ISketchSegment** out) override {
    CAD_OUT(out);
    CAD_ENTER();
    // The circle through the three points; refused when they lie on a line.
    double ax = xs, ay = ys, bx = xe, by = ye, cx = xm, cy = ym;
    // Four times the signed area of the triangle start, end, middle, in x and y only. It is zero
    // when the points are collinear or two coincide, and the centre formulas below divide by it.
    double d = 2 * (ax * (by - cy) + bx * (cy - ay) + cx * (ay - by));
    double scale = std::max({std::abs(bx - ax), std::abs(by - ay), std::abs(cx - ax), std::abs(cy - ay)});
    // d grows with the square of the size, so the limit does too and the test does not depend on
    // the drawing's scale. Three identical points need the zero check: both sides of the
    // comparison would be 0 and the strict test would let them through.
    if (scale == 0 || std::abs(d) < 1e-12 * scale * scale) return S_OK;
    double a2 = ax * ax + ay * ay, b2 = bx * bx + by * by, c2 = cx * cx + cy * cy;
    // Circumcentre from the squared distances to the origin. Start (0, 0), end (2, 0) and middle
    // (1, 1) give d = 4, b2 = 4 and c2 = 2, hence centre (1, 0) and radius 1.
    double ux = (a2 * (by - cy) + b2 * (cy - ay) + c2 * (ay - by)) / d;
    double uy = (a2 * (cx - bx) + b2 * (ax - cx) + c2 * (bx - ax)) / d;
    SketchSegment s;
    s.kind = SketchSegment::Arc;
    // The arc is solved in x and y alone; z is only averaged, and start and end keep their own z.
    s.centre = {ux, uy, (zs + ze + zm) / 3};
    s.start = {xs, ys, zs};
    s.end = {xe, ye, ze};
    s.radius = std::hypot(xs - ux, ys - uy);
    // Counter-clockwise when the middle point lies left of start -> end.
    double side = (bx - ax) * (cy - ay) - (by - ay) * (cx - ax);
    // A positive side means the middle point lies left of start to end and gives -1: from (0, 0)
    // through (1, 1) to (2, 0) side is 2 and the arc runs clockwise. With the middle at (1, -1)
    // side is -2, which gives 1, counter-clockwise.
    s.direction = side < 0 ? 1 : -1;
    return make(s, out);
  }
  HRESULT CreateArc(double xc, double yc, double zc, double xs, double ys, double zs, double xe, double ye, double ze,
                    SHORT direction, ISketchSegment** out) override {
    CAD_OUT(out);
    CAD_ENTER();
    double r1 = std::hypot(xs - xc, ys - yc), r2 = std::hypot(xe - xc, ye - yc);
    // Start and end must be equally far from the centre in x and y. The tolerance is about 1e-9 up
    // to radius 1 and grows with larger radii, to about 1e-8 at radius 10.
    if (!(r1 > 0) || std::abs(r1 - r2) > 1e-9 * std::max(1.0, r1) + 1e-12) return S_OK;
    SketchSegment s;
    s.kind = SketchSegment::Arc;
    s.centre = {xc, yc, zc};
    s.start = {xs, ys, zs};
    s.end = {xe, ye, ze};
    s.radius = r1;
    // Zero counts as positive, so the stored direction is either 1 or -1.
    s.direction = direction >= 0 ? 1 : -1;
    return make(s, out);
  }
  HRESULT SketchUseEdge2(VARIANT_BOOL, VARIANT_BOOL* ok) override {
    CAD_ENTER();
    bool r = doc_->useEdges();
    if (ok) *ok = vb(r);
    return S_OK;
  }
  HRESULT get_ActiveSketch(ISketch** out) override {
    CAD_OUT(out);
    CAD_ENTER();
    if (doc_->activeSketch) *out = newSketch(app_, doc_, doc_->activeSketch);
    return S_OK;
  }

 private:
  HRESULT line(double x1, double y1, double z1, double x2, double y2, double z2, bool construction,
               ISketchSegment** out) {
    CAD_OUT(out);
    CAD_ENTER();
    SketchSegment s;
    s.kind = SketchSegment::Line;
    s.start = {x1, y1, z1};
    s.end = {x2, y2, z2};
    s.construction = construction;
    if (construction) s.style = swLineCENTER;
    // Exact comparison over all three coordinates: coinciding ends are refused, while a very short
    // line is still made.
    if (geo::norm(s.end - s.start) == 0) return S_OK;
    return make(s, out);
  }
  // Relies on addSegment placing the segment in the active sketch, because the handle is built
  // from that sketch's id and the new segment's id.
  HRESULT make(const SketchSegment& s, ISketchSegment** out) {
    if (SketchSegment* made = doc_->addSegment(s)) *out = newSegment(app_, doc_, doc_->activeSketch, made->id);
    return S_OK;
  }
  DocPtr doc_;
};

// Walks a list of segment ids copied when the enumerator was made. Segments added later do not
// appear, and one deleted meanwhile is still handed out, as an object whose getters return E_FAIL.
class EnumSegmentsObject : public detail::ComObject<IEnumSketchSegments> {
 public:
  EnumSegmentsObject(AppPtr app, DocPtr doc, int sketchId, std::vector<int> ids, size_t at)
      : ComObject("EnumSketchSegments", std::move(app)), doc_(std::move(doc)), sketch_(sketchId), ids_(std::move(ids)),
        at_(at) {}
  HRESULT Next(ULONG count, ISketchSegment** segments, ULONG* fetched) override {
    if (!segments) return E_POINTER;
    CAD_ENTER();
    ULONG n = 0;
    while (n < count && at_ < ids_.size()) segments[n++] = newSegment(app_, doc_, sketch_, ids_[at_++]);
    if (fetched) *fetched = n;
    // With 3 ids left, a request for 5 fills 3 slots, sets fetched to 3 and returns S_FALSE; the
    // remaining slots are not written.
    return n == count ? S_OK : S_FALSE;
  }
  HRESULT Skip(ULONG count) override {
    CAD_ENTER();
    at_ = std::min(ids_.size(), at_ + count);
    return at_ < ids_.size() ? S_OK : S_FALSE;
  }
  // Goes back to the start of the same id list; the sketch is not read again.
  HRESULT Reset() override {
    at_ = 0;
    return S_OK;
  }
  HRESULT Clone(IEnumSketchSegments** copy) override {
    CAD_OUT(copy);
    CAD_ENTER();
    *copy = new EnumSegmentsObject(app_, doc_, sketch_, ids_, at_);
    return S_OK;
  }

 private:
  DocPtr doc_;
  int sketch_;
  std::vector<int> ids_;
  size_t at_;
};

class SketchObject : public detail::ComObject<ISketch> {
 public:
  SketchObject(AppPtr app, DocPtr doc, int id) : ComObject("Sketch", std::move(app)), doc_(std::move(doc)), id_(id) {}
  HRESULT EnumSketchSegments(IEnumSketchSegments** out) override {
    CAD_OUT(out);
    CAD_ENTER();
    Feature* f = doc_->feature(id_);
    if (!f || !f->sketch) return E_FAIL;
    std::vector<int> ids;
    for (const auto& s : f->sketch->segments) ids.push_back(s.id);
    *out = new EnumSegmentsObject(app_, doc_, id_, std::move(ids), 0);
    return S_OK;
  }
  HRESULT GetSketchSegmentCount(LONG* count) override {
    CAD_OUT(count);
    CAD_ENTER();
    Feature* f = doc_->feature(id_);
    if (!f || !f->sketch) return E_FAIL;
    *count = static_cast<LONG>(f->sketch->segments.size());
    return S_OK;
  }

 private:
  DocPtr doc_;
  int id_;
};

class SegmentObject : public detail::ComObject<ISketchSegment> {
 public:
  SegmentObject(AppPtr app, DocPtr doc, int sketch, int id)
      : ComObject("SketchSegment", std::move(app)), doc_(std::move(doc)), sketch_(sketch), id_(id) {}
  // Circles and arcs both report swSketchARC, so callers cannot tell them apart by this value.
  HRESULT GetType(LONG* type) override {
    CAD_OUT(type);
    CAD_ENTER();
    SketchSegment* s = segment();
    if (!s) return E_FAIL;
    *type = s->kind == SketchSegment::Line ? swSketchLINE : s->kind == SketchSegment::Spline ? swSketchSPLINE : swSketchARC;
    return S_OK;
  }
  HRESULT Select4(VARIANT_BOOL append, ISelectData* data, VARIANT_BOOL* ok) override {
    return select(append, markOf(data), ok);
  }
  HRESULT Select(VARIANT_BOOL append, VARIANT_BOOL* ok) override { return select(append, 0, ok); }
  HRESULT get_Style(LONG* style) override {
    CAD_OUT(style);
    CAD_ENTER();
    SketchSegment* s = segment();
    if (!s) return E_FAIL;
    *style = s->style;
    return S_OK;
  }
  HRESULT put_Style(LONG style) override {
    CAD_ENTER();
    SketchSegment* s = segment();
    if (!s) return E_FAIL;
    // Both limits are accepted. Only the style changes afterwards; the construction flag set at
    // creation is left alone.
    if (style < swLineCONTINUOUS || style > swLineCENTER) return E_INVALIDARG;
    s->style = style;
    return S_OK;
  }
  HRESULT get_ConstructionGeometry(VARIANT_BOOL* c) override {
    CAD_OUT(c);
    CAD_ENTER();
    SketchSegment* s = segment();
    if (!s) return E_FAIL;
    *c = vb(s->construction);
    return S_OK;
  }
  HRESULT GetName(BSTR* name) override {
    CAD_OUT(name);
    CAD_ENTER();
    SketchSegment* s = segment();
    if (!s) return E_FAIL;
    return outText(s->name, name);
  }

 private:
  // Looks the segment up afresh, since the feature and segment lists can move their elements when
  // changed. Use the pointer at once and do not store it.
  SketchSegment* segment() {
    Feature* f = doc_->feature(sketch_);
    return f && f->sketch ? f->sketch->segment(id_) : nullptr;
  }
  HRESULT select(VARIANT_BOOL append, LONG mark, VARIANT_BOOL* ok) {
    CAD_ENTER();
    // A vanished segment leaves the current selection untouched, even when append is false, and is
    // reported through ok with S_OK.
    bool exists = segment() != nullptr;
    if (exists) {
      SelItem item;
      item.kind = SelItem::SegmentItem;
      item.feature = sketch_;
      item.entity = id_;
      item.mark = mark;
      item.entityName = segment()->name;
      doc_->addSelection(item, append != VARIANT_FALSE);
    }
    if (ok) *ok = vb(exists);
    return S_OK;
  }
  DocPtr doc_;
  int sketch_, id_;
};

class PointObject : public detail::ComObject<ISketchPoint> {
 public:
  PointObject(AppPtr app, DocPtr doc, int sketch, int id)
      : ComObject("SketchPoint", std::move(app)), doc_(std::move(doc)), sketch_(sketch), id_(id) {}
  HRESULT Select4(VARIANT_BOOL append, ISelectData* data, VARIANT_BOOL* ok) override {
    return select(append, markOf(data), ok);
  }
  HRESULT Select(VARIANT_BOOL append, VARIANT_BOOL* ok) override { return select(append, 0, ok); }
  HRESULT GetCoords(double* x, double* y, double* z) override {
    if (!x || !y || !z) return E_POINTER;
    CAD_ENTER();
    SketchPoint* p = point();
    if (!p) return E_FAIL;
    *x = p->p.x;
    *y = p->p.y;
    *z = p->p.z;
    return S_OK;
  }
  HRESULT GetName(BSTR* name) override {
    CAD_OUT(name);
    CAD_ENTER();
    SketchPoint* p = point();
    if (!p) return E_FAIL;
    return outText(p->name, name);
  }

 private:
  // Null once the sketch or the point is gone, for example when deleting a segment took its points
  // with it.
  SketchPoint* point() {
    Feature* f = doc_->feature(sketch_);
    return f && f->sketch ? f->sketch->point(id_) : nullptr;
  }
  HRESULT select(VARIANT_BOOL append, LONG mark, VARIANT_BOOL* ok) {
    CAD_ENTER();
    bool exists = point() != nullptr;
    if (exists) {
      SelItem item;
      item.kind = SelItem::PointItem;
      item.feature = sketch_;
      item.entity = id_;
      item.mark = mark;
      item.entityName = point()->name;
      doc_->addSelection(item, append != VARIANT_FALSE);
    }
    if (ok) *ok = vb(exists);
    return S_OK;
  }
  DocPtr doc_;
  int sketch_, id_;
};
}  // namespace

ISketchManager* newSketchManager(AppPtr app, DocPtr doc) {
  return new SketchManagerObject(std::move(app), std::move(doc));
}
ISketch* newSketch(AppPtr app, DocPtr doc, int id) { return new SketchObject(std::move(app), std::move(doc), id); }
ISketchSegment* newSegment(AppPtr app, DocPtr doc, int sketch, int id) {
  return new SegmentObject(std::move(app), std::move(doc), sketch, id);
}
ISketchPoint* newPoint(AppPtr app, DocPtr doc, int sketch, int id) {
  return new PointObject(std::move(app), std::move(doc), sketch, id);
}

}  // namespace cad
