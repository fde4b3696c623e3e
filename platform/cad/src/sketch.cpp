// Sketches: entities, converted curves, mirroring and relations.
#include <algorithm>
#include <cmath>
#include <limits>

#include "model.h"

namespace cad {
namespace {
// Opens and closes sketches, adds points and segments to the open one, and derives new geometry by
// projection, mirroring and relations. activeSketch holds the id of the open sketch, 0 for none,
// and openSketch turns it into the object that the editing methods work on. useEdges and mirror
// take their input from the selection and feed results through addSegment, which numbers them,
// creates their points and changes the selection. addRelation moves points using the helpers here,
// which compute in x and y. Fixed points may be off by at most this distance and still count as
// coincident.
constexpr double kCoincident = 1e-9;

Vec2 xy(Vec3 p) { return {p.x, p.y}; }

// The curve of a segment as points in the sketch plane (circles separately).
std::vector<Vec2> polylineOf(const SketchSegment& s) {
  // Lines and splines return directly from the switch; circles and arcs fill e and are flattened
  // after it. A spline is treated as straight chords between its stored points.
  geo::Element e;
  switch (s.kind) {
    case SketchSegment::Line: return {xy(s.start), xy(s.end)};
    case SketchSegment::Spline: {
      std::vector<Vec2> p;
      for (Vec3 q : s.points) p.push_back(xy(q));
      return p;
    }
    case SketchSegment::Circle:
      e.kind = geo::Element::Circle;
      break;
    case SketchSegment::Arc:
      e.kind = geo::Element::Arc;
      e.start = xy(s.start);
      e.end = xy(s.end);
      e.direction = s.direction;
      break;
  }
  e.centre = xy(s.centre);
  e.radius = s.radius;
  return geo::flatten(e);
}

Vec2 nearestOn(const SketchSegment& s, Vec2 q) {
  if (s.kind == SketchSegment::Circle) {
    Vec2 c = xy(s.centre);
    double d = std::hypot(q.x - c.x, q.y - c.y);
    // At the centre every direction is equally near, so the point at angle 0 is taken, which also
    // avoids dividing by zero. Otherwise q is scaled onto the circle: centre (0,0), radius 2 and q
    // (3,4) give d = 5 and the result (1.2, 1.6).
    if (d == 0) return {c.x + s.radius, c.y};
    return {c.x + (q.x - c.x) * s.radius / d, c.y + (q.y - c.y) * s.radius / d};
  }
  return geo::nearestOnPolyline(polylineOf(s), q);
}

std::vector<Vec2> crossings(const SketchSegment& a, const SketchSegment& b) {
  // Circles are handled by their exact centre and radius; other curves are compared chord by
  // chord.
  if (a.kind == SketchSegment::Circle && b.kind == SketchSegment::Circle)
    return geo::circleCircleCrossings(xy(a.centre), a.radius, xy(b.centre), b.radius);
  if (a.kind == SketchSegment::Circle) return geo::circlePolylineCrossings(xy(a.centre), a.radius, polylineOf(b));
  if (b.kind == SketchSegment::Circle) return geo::circlePolylineCrossings(xy(b.centre), b.radius, polylineOf(a));
  std::vector<Vec2> out, pa = polylineOf(a), pb = polylineOf(b);
  // Writing i + 1 < size keeps the unsigned count from wrapping on an empty polyline.
  for (size_t i = 0; i + 1 < pa.size(); ++i)
    for (size_t j = 0; j + 1 < pb.size(); ++j) {
      Vec2 p = pa[i], r{pa[i + 1].x - p.x, pa[i + 1].y - p.y};
      Vec2 q = pb[j], s{pb[j + 1].x - q.x, pb[j + 1].y - q.y};
      double den = r.x * s.y - r.y * s.x;
      // Parallel chords, including overlapping ones, contribute no crossing.
      if (den == 0) continue;
      // t and u are the positions along the two chords, and both must lie in 0 to 1. For
      // (0,0)-(10,0) and (4,-1)-(4,1), den is 20, t is 8/20 = 0.4 and u is 10/20 = 0.5, so the
      // crossing is (4,0).
      double t = ((q.x - p.x) * s.y - (q.y - p.y) * s.x) / den;
      double u = ((q.x - p.x) * r.y - (q.y - p.y) * r.x) / den;
      if (t >= 0 && t <= 1 && u >= 0 && u <= 1) out.push_back({p.x + r.x * t, p.y + r.y * t});
    }
  return out;
}

Vec3 mirrorPoint(Vec3 p, Vec3 a, Vec3 b) {
  Vec3 d = geo::unit(b - a);
  // The foot of the perpendicular on the line through a and b; the image lies as far beyond it.
  // With the y axis as the line, (3,2,0) has foot (0,2,0) and image (-3,2,0).
  Vec3 foot = a + d * geo::dot(p - a, d);
  return foot * 2 - p;
}
}  // namespace

// A new entity becomes the selection, as after drawing it by hand.
void Document::selectNew(SelItem::Kind kind, int id, const std::wstring& name) {
  SelItem item;
  item.kind = kind;
  // Needs an open sketch, which addPoint and addSegment check before calling.
  item.feature = activeSketch;
  item.entity = id;
  item.entityName = name;
  addSelection(item, false);
}

Sketch* Document::openSketch() {
  Feature* f = activeSketch ? feature(activeSketch) : nullptr;
  return f ? f->sketch.get() : nullptr;
}

bool Document::insertSketch() {
  // Works as a toggle: with a sketch open, the call just closes it and ignores the selection.
  if (activeSketch) {
    activeSketch = 0;
    return true;
  }
  const Feature* plane = nullptr;
  for (const SelItem* s : selectedFeatures(FeatureKind::Plane)) {
    plane = feature(s->feature);
    break;
  }
  // Without a selected plane, the first plane in feature order is used.
  if (!plane)
    for (const auto& f : features)
      if (f.kind == FeatureKind::Plane) {
        plane = &f;
        break;
      }
  if (!plane) return false;
  auto sketch = std::make_shared<Sketch>();
  // Name and geometry are copied before addFeature, because plane points into the list that
  // addFeature extends.
  sketch->planeName = plane->name;
  sketch->plane = plane->plane;
  Feature& f = addFeature(FeatureKind::Sketch, L"草图");
  f.sketch = sketch;
  activeSketch = f.id;
  // The sketch's own origin is its first point.
  SketchPoint origin;
  // Points and segments draw ids from the same counter, so an id is unique within the sketch.
  origin.id = sketch->nextId++;
  origin.name = L"Point" + std::to_wstring(sketch->pointNo++);
  origin.p = sketch->plane.origin;
  origin.fixed = true;
  sketch->points.push_back(origin);
  return true;
}

SketchPoint* Document::addPoint(Vec3 p) {
  Sketch* k = openSketch();
  if (!k) return nullptr;
  SketchPoint pt;
  pt.id = k->nextId++;
  pt.name = L"Point" + std::to_wstring(k->pointNo++);
  pt.p = p;
  pt.standalone = true;
  k->points.push_back(pt);
  selectNew(SelItem::PointItem, pt.id, pt.name);
  return &k->points.back();
}

SketchSegment* Document::addSegment(SketchSegment seg) {
  Sketch* k = openSketch();
  if (!k) return nullptr;
  seg.id = k->nextId++;
  switch (seg.kind) {
    case SketchSegment::Line: seg.name = L"Line" + std::to_wstring(k->lineNo++); break;
    case SketchSegment::Arc:
    // Circles share the arc counter: a circle drawn after Arc1 becomes Arc2.
    case SketchSegment::Circle: seg.name = L"Arc" + std::to_wstring(k->arcNo++); break;
    case SketchSegment::Spline: seg.name = L"Spline" + std::to_wstring(k->splineNo++); break;
  }
  std::vector<Vec3> defining;
  // A circle gets one point, an arc three, a line or spline two. A spline therefore needs start
  // and end filled in as well as its point list, as useEdges does.
  if (seg.kind == SketchSegment::Circle) defining = {seg.centre};
  else if (seg.kind == SketchSegment::Arc) defining = {seg.centre, seg.start, seg.end};
  else defining = {seg.start, seg.end};
  for (Vec3 p : defining) {
    SketchPoint pt;
    pt.id = k->nextId++;
    pt.name = L"Point" + std::to_wstring(k->pointNo++);
    pt.p = p;
    seg.pointIds.push_back(pt.id);
    k->points.push_back(pt);
  }
  selectNew(SelItem::SegmentItem, seg.id, seg.name);
  k->segments.push_back(std::move(seg));
  return &k->segments.back();
}

bool Document::useEdges() {
  Sketch* k = openSketch();
  if (!k) return false;
  bool any = false;
  // A copy, because addSegment selects each new segment while this loop is still running.
  std::vector<SelItem> items = selection;
  for (const SelItem& s : items) {
    if (s.kind != SelItem::FeatureItem) continue;
    Feature* f = feature(s.feature);
    if (!f || f->kind != FeatureKind::Curve || f->curve.size() < 2) continue;
    // Projected onto the sketch plane.
    SketchSegment seg;
    seg.kind = SketchSegment::Spline;
    Vec3 n = geo::unit(k->plane.normal);
    // Removes the part of the offset that runs along the normal: on the plane z = 1, the point
    // (2,3,5) lands at (2,3,1).
    for (Vec3 p : f->curve) seg.points.push_back(p - n * geo::dot(p - k->plane.origin, n));
    seg.start = seg.points.front();
    seg.end = seg.points.back();
    if (addSegment(seg)) any = true;
  }
  return any;
}

bool Document::mirror() {
  Sketch* k = openSketch();
  if (!k) return false;
  // The mirror line: the first selected centre line, else the first selected line.
  const SketchSegment* axis = nullptr;
  // The first pass accepts construction lines only, the second any line. With an ordinary line
  // selected before a centre line, the centre line is still the axis and the ordinary line gets
  // mirrored.
  for (int pass = 0; pass < 2 && !axis; ++pass)
    for (const SelItem& s : selection) {
      if (s.kind != SelItem::SegmentItem || s.feature != activeSketch) continue;
      SketchSegment* g = k->segment(s.entity);
      if (g && g->kind == SketchSegment::Line && (pass == 1 || g->construction)) {
        axis = g;
        break;
      }
    }
  if (!axis) return false;
  Vec3 a = axis->start, b = axis->end;
  // Kept by value, as are a and b, since adding the copies extends the segment list that axis
  // points into.
  int axisId = axis->id;
  std::vector<SketchSegment> copies;
  for (const SelItem& s : selection) {
    if (s.kind != SelItem::SegmentItem || s.feature != activeSketch || s.entity == axisId) continue;
    SketchSegment* g = k->segment(s.entity);
    if (!g) continue;
    SketchSegment m = *g;
    // addSegment appends new point ids, so the original's must go or the copy would refer to both
    // sets.
    m.pointIds.clear();
    m.fixed = false;
    m.start = mirrorPoint(g->start, a, b);
    m.end = mirrorPoint(g->end, a, b);
    m.centre = mirrorPoint(g->centre, a, b);
    for (Vec3& p : m.points) p = mirrorPoint(p, a, b);
    // A reflection reverses the sense of turning, so an arc needs the opposite direction between
    // its mirrored ends.
    m.direction = -g->direction;
    copies.push_back(m);
  }
  if (copies.empty()) return false;
  // Added only after the selection has been read, since each addSegment changes it.
  for (auto& c : copies) addSegment(c);
  k->relations.push_back({L"sgSYMMETRIC", {k->segment(axisId)->name}});
  return true;
}

bool Document::addRelation(const std::wstring& relation) {
  struct Ref {
    Sketch* sketch;
    SketchPoint* point;
    SketchSegment* segment;
    int sketchId;
  };
  std::vector<Ref> refs;
  for (const SelItem& s : selection) {
    if (s.kind != SelItem::PointItem && s.kind != SelItem::SegmentItem) continue;
    Feature* f = feature(s.feature);
    if (!f || !f->sketch) continue;
    Ref r{f->sketch.get(), nullptr, nullptr, f->id};
    if (s.kind == SelItem::PointItem) r.point = f->sketch->point(s.entity);
    else r.segment = f->sketch->segment(s.entity);
    if (r.point || r.segment) refs.push_back(r);
  }
  Sketch* open = openSketch();
  if (refs.empty() || !open) return false;
  auto nameOf = [](const Ref& r) { return r.point ? r.point->name : r.segment->name; };
  Relation rel{relation, {}};
  // Names are stored in selection order, and the relation goes to the open sketch even when an
  // entity belongs to another one.
  for (const Ref& r : refs) rel.items.push_back(nameOf(r));

  if (relation == sgFIXED) {
    for (const Ref& r : refs) (r.point ? r.point->fixed : r.segment->fixed) = true;
    open->relations.push_back(rel);
    return true;
  }
  if (relation != sgCOINCIDENT || refs.size() != 2) return false;
  Ref* pointRef = nullptr;
  Ref* curveRef = nullptr;
  // Two points leave curveRef null, two curves leave pointRef null; the second case is refused
  // below.
  for (Ref& r : refs) (r.point ? pointRef : curveRef) = &r;
  if (!curveRef) {
    // Two points: the free one moves onto the other.
    SketchPoint* a = refs[0].point;
    SketchPoint* b = refs[1].point;
    // The second selected point moves if it can, otherwise the first. With a at (1,0) and a free b
    // at (4,0), b goes to (1,0). Two fixed points are accepted only if they already coincide.
    if (!b->fixed) b->p = a->p;
    else if (!a->fixed) a->p = b->p;
    else if (geo::norm(a->p - b->p) > kCoincident) return false;
    open->relations.push_back(rel);
    return true;
  }
  if (!pointRef) return false;
  SketchPoint& p = *pointRef->point;
  // Edits a copy, so a refused relation leaves the point's own list unchanged. A point can lie on
  // two curves at most.
  std::vector<std::pair<int, int>> curves = p.onCurves;
  curves.push_back({curveRef->sketchId, curveRef->segment->id});
  if (curves.size() > 2) return false;
  auto segmentOf = [&](std::pair<int, int> c) -> SketchSegment* {
    Feature* f = feature(c.first);
    return f && f->sketch ? f->sketch->segment(c.second) : nullptr;
  };
  Vec2 target;
  if (curves.size() == 1) {
    target = nearestOn(*curveRef->segment, xy(p.p));
  } else {
    SketchSegment* first = segmentOf(curves[0]);
    if (!first) return false;
    std::vector<Vec2> xs = crossings(*first, *curveRef->segment);
    if (xs.empty()) return false;
    double best = std::numeric_limits<double>::max();
    // Of several crossings the one nearest the point's present position wins: from (3,1), the
    // crossing (5,0) is preferred to (-5,0).
    for (Vec2 x : xs) {
      double d = std::hypot(x.x - p.p.x, x.y - p.p.y);
      if (d < best) {
        best = d;
        target = x;
      }
    }
  }
  if (p.fixed) {
    // A fixed point is never moved; the relation holds only if the point is already at the target.
    if (std::hypot(target.x - p.p.x, target.y - p.p.y) > kCoincident) return false;
  } else {
    // Only x and y change; z keeps its value.
    p.p.x = target.x;
    p.p.y = target.y;
  }
  p.onCurves = curves;
  open->relations.push_back(rel);
  return true;
}

}  // namespace cad
