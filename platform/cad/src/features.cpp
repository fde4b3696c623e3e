// Reference curves, axes and planes, and the solid features with their bodies.
#include <algorithm>
#include <bit>
#include <cmath>
#include <complex>
#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <set>

#include "model.h"

namespace cad {
namespace {
Vec2 xy(Vec3 p) { return {p.x, p.y}; }
bool parallelToZ(Vec3 n) { return std::abs(std::abs(geo::unit(n).z) - 1) < 1e-9; }

// The sketch's outline as plane elements (construction geometry left out).
std::vector<geo::Element> outlineOf(const Sketch& k) {
  std::vector<geo::Element> out;
  for (const auto& s : k.segments) {
    if (s.construction) continue;
    geo::Element e;
    e.start = xy(s.start);
    e.end = xy(s.end);
    e.centre = xy(s.centre);
    e.radius = s.radius;
    e.direction = s.direction;
    switch (s.kind) {
      case SketchSegment::Line: e.kind = geo::Element::Line; break;
      case SketchSegment::Arc: e.kind = geo::Element::Arc; break;
      case SketchSegment::Circle: e.kind = geo::Element::Circle; break;
      case SketchSegment::Spline:
        e.kind = geo::Element::Polyline;
        for (Vec3 p : s.points) e.points.push_back(xy(p));
        break;
    }
    out.push_back(e);
  }
  return out;
}

Vec2 turn(Vec2 p, Vec2 c, double s, double co) { return geo::turnAbout(p, c, s, co); }

// Where the path reaches height z and how far along it that is; false when
// it does not reach z (then the nearer end and its length).
bool pathPointAt(const std::vector<Vec3>& path, double z, Vec3& at, double& reached) {
  double total = 0;
  for (size_t i = 1; i < path.size(); ++i) {
    double step = geo::norm(path[i] - path[i - 1]);
    double za = path[i - 1].z, zb = path[i].z;
    if ((z - za) * (z - zb) <= 0 && za != zb) {
      double t = (z - za) / (zb - za);
      at = path[i - 1] + (path[i] - path[i - 1]) * t;
      reached = total + step * t;
      return true;
    }
    total += step;
  }
  bool front = std::abs(z - path.front().z) < std::abs(z - path.back().z);
  at = front ? path.front() : path.back();
  reached = front ? 0 : total;
  return false;
}

double pathLength(const std::vector<Vec3>& path) {
  double total = 0;
  for (size_t i = 1; i < path.size(); ++i) total += geo::norm(path[i] - path[i - 1]);
  return total;
}

// The sense in which the path winds, seen from +z: -1 when its projection
// turns clockwise overall, else +1 (also for a path that does not turn).
double windingSense(const std::vector<Vec3>& path) {
  double turned = 0;
  Vec2 last{0, 0};
  bool haveLast = false;
  for (size_t i = 1; i < path.size(); ++i) {
    Vec2 d = xy(path[i] - path[i - 1]);
    if (d.x == 0 && d.y == 0) continue;
    if (haveLast) turned += std::atan2(last.x * d.y - last.y * d.x, last.x * d.x + last.y * d.y);
    last = d;
    haveLast = true;
  }
  return turned < 0 ? -1 : 1;
}
}  // namespace

Piece::Placement Piece::placementAt(double z) const {
  Placement at;
  if (patternAngle != 0) {
    at.patternSin = std::sin(patternAngle);
    at.patternCos = std::cos(patternAngle);
  }
  const std::vector<Vec3>& path = shape->path;
  if (!swept || path.size() < 2) return at;
  // The profile keeps its offset from the path, turned by the twist from
  // where it stands to where the path reaches height z.
  Vec3 point;
  double reached = 0;
  pathPointAt(path, z, point, reached);
  const double total = pathLength(path);
  const double angle = total > 0 ? twist * (reached - anchorLength) / total : 0;
  at.sweepSin = std::sin(angle);
  at.sweepCos = std::cos(angle);
  at.pivot = xy(anchor);
  at.pathPoint = xy(point);
  return at;
}

namespace {
// Where the sweep alone places p; the pattern's turn follows.
Vec2 sweptPlace(const Piece& piece, const Piece::Placement& at, Vec2 p) {
  if (!piece.swept || piece.path().size() < 2) return p;
  Vec2 r = turn(p, at.pivot, at.sweepSin, at.sweepCos);
  return {r.x + at.pathPoint.x - at.pivot.x, r.y + at.pathPoint.y - at.pivot.y};
}
}  // namespace

Vec2 Piece::place(const Placement& at, Vec2 p) const {
  Vec2 q = sweptPlace(*this, at, p);
  if (patternAngle != 0) q = turn(q, patternCentre, at.patternSin, at.patternCos);
  return q;
}

geo::Polygon Piece::sectionAt(double z) const { return sectionAt(placementAt(z)); }

geo::Polygon Piece::sectionAt(const Placement& at) const {
  const geo::Polygon& polygon = shape->polygon;
  if (!swept && patternAngle == 0) return polygon;
  geo::Polygon out;
  out.reserve(polygon.size());
  for (Vec2 p : polygon) out.push_back(place(at, p));
  return out;
}

void Document::beginCurve() {
  curveOpen = true;
  curveBuffer.clear();
}

bool Document::addCurvePoint(Vec3 p) {
  if (!curveOpen) return false;
  curveBuffer.push_back(p);
  return true;
}

bool Document::endCurve() {
  if (!curveOpen) return false;
  curveOpen = false;
  std::vector<Vec3> pts = std::move(curveBuffer);
  curveBuffer.clear();
  size_t distinct = 0;
  for (size_t i = 0; i < pts.size() && distinct < 2; ++i) {
    bool seen = false;
    for (size_t j = 0; j < i; ++j)
      if (geo::norm(pts[i] - pts[j]) < 1e-12) seen = true;
    if (!seen) ++distinct;
  }
  if (distinct < 2) return false;
  Feature& f = addFeature(FeatureKind::Curve, L"曲线");
  f.curve = std::move(pts);
  return true;
}

bool Document::insertAxis() {
  std::vector<const SelItem*> planes = selectedFeatures(FeatureKind::Plane);
  if (planes.size() != 2) return false;
  const Plane a = feature(planes[0]->feature)->plane, b = feature(planes[1]->feature)->plane;
  Vec3 dir = geo::cross(a.normal, b.normal);
  if (geo::norm(dir) < 1e-12) return false;
  dir = geo::unit(dir);
  // The point of the line nearest the origin.
  double da = geo::dot(a.normal, a.origin), db = geo::dot(b.normal, b.origin);
  Vec3 point = (geo::cross(b.normal, dir) * da + geo::cross(dir, a.normal) * db) * (1.0 / geo::dot(dir, dir));
  Feature& f = addFeature(FeatureKind::Axis, L"基准轴");
  f.axis = {point, dir};
  f.params = {{"references", {utf8(feature(planes[0]->feature)->name), utf8(feature(planes[1]->feature)->name)}}};
  return true;
}

Feature* Document::insertRefPlane(LONG c1, double v1, LONG c2, double v2, LONG, double) {
  const SelItem* r1 = nullptr;
  const SelItem* r2 = nullptr;
  for (const SelItem& s : selection) {
    if (s.kind != SelItem::FeatureItem) continue;
    if (s.mark == 0 && !r1) r1 = &s;
    else if (s.mark == 1 && !r2) r2 = &s;
  }
  if (!r1) return nullptr;
  Feature* f1 = feature(r1->feature);
  Feature* f2 = r2 ? feature(r2->feature) : nullptr;
  Plane result;
  LONG base1 = c1 & 0xFF, base2 = c2 & 0xFF;
  bool flip2 = (c2 & swRefPlaneReferenceConstraint_OptionFlip) != 0;
  bool flip1 = (c1 & swRefPlaneReferenceConstraint_OptionFlip) != 0;
  if (f1->kind == FeatureKind::Axis && base1 == swRefPlaneReferenceConstraint_Coincident && f2 &&
      f2->kind == FeatureKind::Plane && base2 == swRefPlaneReferenceConstraint_Angle) {
    Vec3 n = geo::unit(f2->plane.normal), d = geo::unit(f1->axis.dir);
    if (std::abs(geo::dot(n, d)) > 1e-9) return nullptr;  // the axis must lie along the plane
    result.normal = geo::rotate(n, d, flip2 ? -v2 : v2);
    result.origin = f1->axis.point;
    result.xdir = d;
  } else if (f1->kind == FeatureKind::Plane && base1 == swRefPlaneReferenceConstraint_Distance && !f2) {
    result = f1->plane;
    result.origin = result.origin + geo::unit(result.normal) * (flip1 ? -v1 : v1);
  } else {
    return nullptr;
  }
  Feature& f = addFeature(FeatureKind::Plane, L"基准面");
  f.plane = result;
  f.params = {{"constraint1", c1}, {"value1", v1}, {"constraint2", c2}, {"value2", v2}};
  return &f;
}

namespace {
int bodyFor(const Document& d, bool merge) {
  int maxBody = 0;
  for (const auto& f : d.features) maxBody = std::max(maxBody, f.body);
  if (merge && maxBody > 0) {
    for (const auto& f : d.features)
      if (f.body > 0) return f.body;  // the first solid body
  }
  return maxBody + 1;
}
}  // namespace

Feature* Document::extrude(bool singleDirection, bool flip, LONG end1, LONG end2, double d1, double d2, bool merge,
                           LONG startCondition, double startOffset, bool flipStart, const nlohmann::json& params) {
  const Feature* sketch = nullptr;
  for (const SelItem* s : selectedFeatures(FeatureKind::Sketch)) {
    sketch = feature(s->feature);
    break;
  }
  if (!sketch || activeSketch) return nullptr;
  const Sketch& k = *sketch->sketch;
  if (!parallelToZ(k.plane.normal) || !(d1 > 0)) return nullptr;
  geo::LoopResult loop = geo::analyseLoop(outlineOf(k));
  if (!loop.closed || loop.selfCrossing) return nullptr;
  double s = k.plane.normal.z > 0 ? 1 : -1;
  double z0 = k.plane.origin.z;
  if (startCondition == swStartOffset) z0 += s * (flipStart ? -startOffset : startOffset);
  else if (startCondition != swStartSketchPlane) return nullptr;
  double lo, hi;
  if (end1 == swEndCondMidPlane) {
    lo = z0 - d1 / 2;
    hi = z0 + d1 / 2;
  } else if (end1 == swEndCondBlind) {
    double dir = flip ? -s : s;
    double a = z0 + dir * d1, b = z0;
    if (!singleDirection) {
      if (end2 != swEndCondBlind || !(d2 > 0)) return nullptr;
      b = z0 - dir * d2;
    }
    lo = std::min(a, b);
    hi = std::max(a, b);
  } else {
    return nullptr;
  }
  Piece p;
  p.shape = std::make_shared<const Piece::Shape>(Piece::Shape{std::move(loop.polygon), std::move(loop.ordered), {}});
  p.z0 = lo;
  p.z1 = hi;
  int body = bodyFor(*this, merge);
  std::string profileName = utf8(sketch->name);  // the tree may move when it grows
  Feature& f = addFeature(FeatureKind::Extrusion, L"凸台-拉伸");
  f.params = params;
  f.params["profile"] = profileName;
  f.area = loop.area;
  f.pieces = {p};
  f.body = body;
  return &f;
}

Feature* Document::sweep(SHORT twistControl, double twistAngle, bool merge, const nlohmann::json& params) {
  const SelItem* profileSel = nullptr;
  const SelItem* pathSel = nullptr;
  for (const SelItem& s : selection) {
    if (s.kind != SelItem::FeatureItem) continue;
    const Feature* f = feature(s.feature);
    if (f->kind == FeatureKind::Sketch && (!profileSel || s.mark == 1)) profileSel = &s;
    if (f->kind == FeatureKind::Curve && (!pathSel || s.mark == 4)) pathSel = &s;
  }
  if (!profileSel || !pathSel || activeSketch) return nullptr;
  const Feature* profile = feature(profileSel->feature);
  const Feature* path = feature(pathSel->feature);
  const Sketch& k = *profile->sketch;
  if (!parallelToZ(k.plane.normal)) return nullptr;
  geo::LoopResult loop = geo::analyseLoop(outlineOf(k));
  if (!loop.closed || loop.selfCrossing) return nullptr;
  // The path must advance along the profile's normal.
  const std::vector<Vec3>& pts = path->curve;
  double dz = pts.back().z - pts.front().z;
  if (dz == 0) return nullptr;
  for (size_t i = 1; i < pts.size(); ++i)
    if ((pts[i].z - pts[i - 1].z) * dz < 0) return nullptr;
  Piece p;
  p.shape = std::make_shared<const Piece::Shape>(Piece::Shape{std::move(loop.polygon), std::move(loop.ordered), pts});
  p.swept = true;
  // The profile stays where the path crosses its plane; the solid runs the
  // whole path, both ways from there.
  if (!pathPointAt(pts, k.plane.origin.z, p.anchor, p.anchorLength)) return nullptr;
  // A twist follows the path's hand: it winds the way the path does.
  p.twist = twistControl == swTwistControlConstantTwistAlongPath ? windingSense(pts) * twistAngle : 0;
  p.z0 = std::min(pts.front().z, pts.back().z);
  p.z1 = std::max(pts.front().z, pts.back().z);
  int body = bodyFor(*this, merge);
  std::string profileName = utf8(profile->name), pathName = utf8(path->name);
  Feature& f = addFeature(FeatureKind::Sweep, L"扫描");
  f.params = params;
  f.params["profile"] = profileName;
  f.params["path"] = pathName;
  f.area = loop.area;
  f.pieces = {p};
  f.body = body;
  return &f;
}

Feature* Document::circularPattern(LONG instances, double spacing, bool flip, const std::wstring& name,
                                   bool geometry) {
  const Feature* seed = nullptr;
  const Feature* axis = nullptr;
  for (const SelItem& s : selection) {
    if (s.kind != SelItem::FeatureItem) continue;
    const Feature* f = feature(s.feature);
    bool solid = f->kind == FeatureKind::Extrusion || f->kind == FeatureKind::Sweep;
    if (solid && (!seed || s.mark == 4)) seed = f;
    if (f->kind == FeatureKind::Axis && (!axis || s.mark == 1)) axis = f;
  }
  if (!seed || !axis || instances < 1 || !parallelToZ(axis->axis.dir)) return nullptr;
  Vec2 centre = xy(axis->axis.point);
  double step = (flip ? -1 : 1) * spacing * (axis->axis.dir.z > 0 ? 1 : -1);
  std::vector<Piece> copies;
  for (LONG i = 1; i < instances; ++i)
    for (Piece p : seed->pieces) {
      p.patternCentre = centre;
      p.patternAngle = p.patternAngle + step * i;
      copies.push_back(p);
    }
  std::wstring seedName = seed->name, axisName = axis->name;
  int body = seed->body;
  double area = seed->area;
  Feature& f = addFeature(FeatureKind::Pattern, L"阵列(圆周)");
  f.params = {{"instances", instances}, {"spacing", spacing},         {"flip", flip},
              {"name", utf8(name)},     {"geometryPattern", geometry}, {"seed", utf8(seedName)},
              {"axis", utf8(axisName)}};
  f.area = area;
  f.pieces = std::move(copies);
  f.body = body;
  return &f;
}

namespace {
bool samePath(const std::vector<Vec3>& a, const std::vector<Vec3>& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                    [](Vec3 p, Vec3 q) { return p.x == q.x && p.y == q.y && p.z == q.z; });
}

// Whether the pieces of one slab move together as one turn about one
// centre: swept pieces of one path and twist, each path point being the
// path's first point turned about that centre by the twist so far, copies
// patterned about the same centre, and beside them only discs centred on it
// (which the turn leaves as they are). A rigid turn keeps the union's area,
// so one section gives the area of the whole slab. That section is taken
// where the path has a point of its own, strictly inside [a, c] and nearest
// its middle (between path points the profile follows a chord, slightly off
// the turn); without one, in the middle.
std::optional<double> rigidSectionHeight(const std::vector<const Piece*>& active, double a, double c) {
  const Piece* lead = nullptr;
  for (const Piece* p : active)
    if (p->swept && p->path().size() >= 2) {
      lead = p;
      break;
    }
  if (!lead) return std::nullopt;
  for (const Piece* p : active)
    if (p->swept && (p->twist != lead->twist || (p->shape != lead->shape && !samePath(p->path(), lead->path()))))
      return std::nullopt;

  using Point = std::complex<double>;
  const std::vector<Vec3>& path = lead->path();
  std::vector<double> len{0};
  double total = 0;
  for (size_t i = 1; i < path.size(); ++i) len.push_back(total += geo::norm(path[i] - path[i - 1]));
  if (!(total > 0)) return std::nullopt;
  auto turnAt = [&](size_t i) { return std::polar(1.0, lead->twist * len[i] / total); };
  auto pointAt = [&](size_t i) { return Point(path[i].x, path[i].y); };
  const Point start = pointAt(0);
  // The centre from the path point that turned farthest; without any turn
  // the path must stay above its start.
  size_t far = 0;
  for (size_t i = 1; i < path.size(); ++i)
    if (std::abs(1.0 - turnAt(i)) > std::abs(1.0 - turnAt(far))) far = i;
  const bool turning = std::abs(1.0 - turnAt(far)) > 1e-9;
  const Point centre = turning ? (pointAt(far) - turnAt(far) * start) / (1.0 - turnAt(far)) : start;
  const double tolerance = 1e-12 + 1e-7 * std::abs(start - centre);
  for (size_t i = 0; i < path.size(); ++i)
    if (std::abs(centre + turnAt(i) * (start - centre) - pointAt(i)) > tolerance) return std::nullopt;
  auto onCentre = [&](Vec2 p) { return std::abs(Point(p.x, p.y) - centre) <= tolerance; };
  for (const Piece* p : active) {
    if (p->swept) {
      if (p->patternAngle != 0 && turning && !onCentre(p->patternCentre)) return std::nullopt;
    } else if (turning) {
      if (p->elements().size() != 1 || p->elements()[0].kind != geo::Element::Circle) return std::nullopt;
      if (!onCentre(p->mapAt(p->elements()[0].centre, p->z0))) return std::nullopt;
    }
  }
  const double middle = (a + c) / 2;
  double height = middle;
  bool onPath = false;
  for (const Vec3& q : path)
    if (a < q.z && q.z < c && (!onPath || std::abs(q.z - middle) < std::abs(height - middle))) {
      height = q.z;
      onPath = true;
    }
  return height;
}
}  // namespace

namespace {
std::uint64_t bitsOf(double v) { return std::bit_cast<std::uint64_t>(v); }

// A piece's section as its profile placed by the sweep, then turned
// about the pattern axis: copies of one seed share the placed profile and
// differ by their turns. A disc's polygon comes back onto itself under
// turns by one of its sides.
geo::SectionKin sectionKin(const Piece& p, const Piece::Placement& at,
                           std::map<std::vector<std::uint64_t>, std::uint64_t>& families) {
  std::vector<std::uint64_t> placed{reinterpret_cast<std::uintptr_t>(p.shape.get()), bitsOf(at.sweepSin),
                                    bitsOf(at.sweepCos),  bitsOf(at.pivot.x), bitsOf(at.pivot.y),
                                    bitsOf(at.pathPoint.x), bitsOf(at.pathPoint.y), p.swept};
  geo::SectionKin kin;
  kin.family = families.emplace(std::move(placed), families.size() + 1).first->second;
  kin.turn = p.patternAngle;
  kin.centre = p.patternCentre;
  const auto& elements = p.elements();
  if (p.patternAngle == 0 && !p.swept && elements.size() == 1 && elements[0].kind == geo::Element::Circle) {
    kin.centre = elements[0].centre;
    kin.symmetry = geo::kCircleSides;
  }
  return kin;
}
}  // namespace

std::vector<Body> Document::bodies() const {
  std::map<int, Body> byId;
  std::map<int, std::vector<const Piece*>> pieces;
  for (const auto& f : features) {
    if (f.body <= 0 || f.suppressed) continue;
    Body& b = byId[f.body];
    b.id = f.body;
    b.features.push_back(f.id);
    for (const Piece& p : f.pieces) pieces[f.body].push_back(&p);
  }
  std::vector<Body> out;
  for (auto& [id, b] : byId) {
    const auto& ps = pieces[id];
    // Slabs between the heights where pieces start or end.
    std::set<double> cuts;
    for (const Piece* p : ps) {
      cuts.insert(p->z0);
      cuts.insert(p->z1);
    }
    // The section at z: copies of one seed share its profile as the sweep
    // places it and differ by their pattern turns alone.
    auto areaAt = [&](double z) {
      std::vector<geo::TurnedSection> sections;
      std::vector<geo::SectionKin> kin;
      std::map<std::vector<std::uint64_t>, std::uint64_t> families;
      std::map<std::uint64_t, const geo::Polygon*> profileOf;
      std::deque<geo::Polygon> placed;
      for (const Piece* p : ps)
        if (p->z0 <= z && z <= p->z1) {
          const Piece::Placement at = p->placementAt(z);
          kin.push_back(sectionKin(*p, at, families));
          const geo::Polygon*& profile = profileOf[kin.back().family];
          if (!profile && p->swept && p->path().size() >= 2) {
            geo::Polygon& out = placed.emplace_back();
            out.reserve(p->polygon().size());
            for (Vec2 v : p->polygon()) out.push_back(sweptPlace(*p, at, v));
            profile = &out;
          } else if (!profile) {
            profile = &p->polygon();
          }
          sections.push_back({profile, p->patternAngle != 0, p->patternCentre, at.patternSin, at.patternCos});
        }
      return geo::unionArea(sections, kin);
    };
    std::vector<double> zs(cuts.begin(), cuts.end());
    for (size_t i = 0; i + 1 < zs.size(); ++i) {
      double a = zs[i], c = zs[i + 1], h = c - a;
      if (h <= 0) continue;
      std::vector<const Piece*> active;
      bool twisted = false;
      for (const Piece* p : ps)
        if (p->z0 < c && p->z1 > a) {
          active.push_back(p);
          twisted = twisted || p->swept;
        }
      if (!twisted) {
        b.volume += areaAt((a + c) / 2) * h;
      } else if (std::optional<double> at = rigidSectionHeight(active, a, c)) {
        b.volume += areaAt(*at) * h;
      } else {
        double mid = areaAt((a + c) / 2);
        // Simpson's rule within the slab (the section changes smoothly there).
        double e = h * 1e-9;
        b.volume += h / 6 * (areaAt(a + e) + 4 * mid + areaAt(c - e));
      }
    }
    // Edges: every profile element on both end faces of each piece.
    int n = 0;
    for (const Piece* p : ps) {
      const Piece::Placement bottom = p->placementAt(p->z0), top = p->placementAt(p->z1);
      for (const geo::Element& e : p->elements())
        for (double z : {p->z0, p->z1}) {
          const Piece::Placement& at = z == p->z0 ? bottom : top;
          Vec2 s = p->place(at, e.start), t = p->place(at, e.end);
          b.edges.push_back({L"Edge" + std::to_wstring(++n), {s.x, s.y, z}, {t.x, t.y, z}});
        }
    }
    out.push_back(std::move(b));
  }
  return out;
}

}  // namespace cad
