#include "view/scene.h"

#include <GL/glu.h>

#include <boost/geometry.hpp>
#include <boost/geometry/geometries/linestring.hpp>
#include <boost/geometry/geometries/point_xy.hpp>

#include <algorithm>
#include <bit>
#include <cmath>
#include <map>
#include <set>

#include "model.h"

namespace cad::view {

// ---- small types

Vec3 Transform::apply(Vec3 p) const {
  return {R[0] * p.x + R[1] * p.y + R[2] * p.z + t.x, R[3] * p.x + R[4] * p.y + R[5] * p.z + t.y,
          R[6] * p.x + R[7] * p.y + R[8] * p.z + t.z};
}
Transform Transform::then(const Transform& o) const {
  Transform r;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) r.R[3 * i + j] = o.R[3 * i] * R[j] + o.R[3 * i + 1] * R[3 + j] + o.R[3 * i + 2] * R[6 + j];
  r.t = o.apply(t);
  return r;
}
Transform Transform::turnAboutZ(double angle, double cx, double cy) {
  Transform r;
  const double s = std::sin(angle), c = std::cos(angle);
  r.R[0] = c;
  r.R[1] = -s;
  r.R[3] = s;
  r.R[4] = c;
  r.t = {cx - c * cx + s * cy, cy - s * cx - c * cy, 0};
  return r;
}

std::size_t Scene::triangleCount() const {
  std::size_t n = 0;
  for (const Solid& s : solids) n += s.mesh->vertexCount() / 3 * s.placements.size();
  return n;
}

// ---- what a scene is built from

struct SceneSource {
  struct Part {
    std::vector<Piece> pieces;                         // of the solid bodies
    std::vector<std::vector<Vec3>> sketches, curves;  // visible ones, as strips
  };
  struct Placed {
    std::shared_ptr<const Part> part;
    Transform placement;
  };
  std::shared_ptr<const Part> own;
  std::vector<Placed> components;
};

namespace {
constexpr double kPi = 3.14159265358979323846;
// Arcs of sketches are drawn with a point at least every this many radians.
constexpr double kArcStep = kPi / 180;
// A twisted sweep is stacked from slices that turn at most this much apart.
constexpr double kSliceTurn = kPi / 180;
constexpr int kMaxSlices = 360;
// Outlines are drawn with the points that keep them within this share of
// their size (well under a pixel at any zoom a window is used at): a large
// tooth's flattened flanks hold tens of thousands of points, a few hundred
// draw it alike.
constexpr double kDrawnTolerance = 2e-5;

const Colour kPartColour{0.62f, 0.66f, 0.74f};
const Colour kSketchColour{0.10f, 0.25f, 0.75f};
const Colour kCurveColour{0.70f, 0.15f, 0.55f};
const Colour kComponentColours[] = {{0.80f, 0.58f, 0.32f}, {0.36f, 0.60f, 0.82f}, {0.50f, 0.74f, 0.42f},
                                    {0.78f, 0.42f, 0.48f}, {0.62f, 0.52f, 0.80f}, {0.78f, 0.74f, 0.36f}};

std::vector<Vec3> arcPoints(Vec3 centre, Vec3 from, Vec3 axis, double sweep) {
  const int n = std::max(2, int(std::ceil(std::abs(sweep) / kArcStep)) + 1);
  std::vector<Vec3> out;
  out.reserve(n);
  const Vec3 r = from - centre;
  for (int i = 0; i < n; ++i) out.push_back(centre + geo::rotate(r, axis, sweep * i / (n - 1)));
  return out;
}

std::vector<Vec3> segmentStrip(const SketchSegment& s, const Plane& plane) {
  // Arc senses are taken in the xy plane (seen from +z) where the plane
  // faces that way, as the outlines read them.
  Vec3 normal = std::abs(plane.normal.z) > 0.5 ? Vec3{0, 0, 1} : geo::unit(plane.normal);
  switch (s.kind) {
    case SketchSegment::Line: return {s.start, s.end};
    case SketchSegment::Spline: return s.points;
    case SketchSegment::Circle: {
      Vec3 u = geo::unit(geo::cross(normal, std::abs(normal.x) < 0.9 ? Vec3{1, 0, 0} : Vec3{0, 1, 0}));
      return arcPoints(s.centre, s.centre + u * s.radius, normal, 2 * kPi);
    }
    case SketchSegment::Arc: {
      Vec3 a = s.start - s.centre, b = s.end - s.centre;
      double sweep = std::atan2(geo::dot(geo::cross(a, b), normal), geo::dot(a, b));
      if (s.direction >= 0 && sweep <= 0) sweep += 2 * kPi;
      if (s.direction < 0 && sweep >= 0) sweep -= 2 * kPi;
      return arcPoints(s.centre, s.start, normal, sweep);
    }
  }
  return {};
}

std::shared_ptr<const SceneSource::Part> collectPart(const Document& doc) {
  auto part = std::make_shared<SceneSource::Part>();
  // A sketch that a solid is made from is part of the solid now.
  std::set<std::string> absorbed;
  for (const Feature& f : doc.features)
    if (f.body > 0)
      if (auto it = f.params.find("profile"); it != f.params.end() && it->is_string()) absorbed.insert(*it);
  for (const Feature& f : doc.features) {
    if (f.suppressed) continue;
    if (f.body > 0) part->pieces.insert(part->pieces.end(), f.pieces.begin(), f.pieces.end());
    if (f.hidden) continue;
    if (f.kind == FeatureKind::Sketch && f.sketch && !absorbed.count(utf8(f.name)))
      for (const SketchSegment& s : f.sketch->segments) part->sketches.push_back(segmentStrip(s, f.sketch->plane));
    if (f.kind == FeatureKind::Curve && f.curve.size() >= 2) part->curves.push_back(f.curve);
  }
  return part;
}

// ---- triangulation

std::uint64_t bitsOf(double v) { return std::bit_cast<std::uint64_t>(v); }

// What a piece's mesh depends on: everything but its pattern turn.
std::vector<std::uint64_t> meshKey(const Piece& p) {
  return {reinterpret_cast<std::uintptr_t>(p.shape.get()),
          bitsOf(p.z0),
          bitsOf(p.z1),
          p.swept,
          bitsOf(p.anchor.x),
          bitsOf(p.anchor.y),
          bitsOf(p.anchor.z),
          bitsOf(p.anchorLength),
          bitsOf(p.twist)};
}

// Triangles of a plane polygon, as indices into its corners and the corners
// the tessellator adds where edges meet (only for outlines that touch
// themselves).
struct CapTriangles {
  std::vector<geo::Vec2> corners;
  std::vector<int> indices;
};

struct TessState {
  CapTriangles* out;
  bool failed = false;
};

void GLAPIENTRY onVertex(void* vertex, void* data) {
  auto* s = static_cast<TessState*>(data);
  s->out->indices.push_back(static_cast<int>(reinterpret_cast<std::intptr_t>(vertex)));
}
void GLAPIENTRY onEdgeFlag(GLboolean, void*) {}  // asks for separate triangles only
void GLAPIENTRY onCombine(GLdouble coords[3], void*[4], GLfloat[4], void** outData, void* data) {
  auto* s = static_cast<TessState*>(data);
  s->out->corners.push_back({coords[0], coords[1]});
  *outData = reinterpret_cast<void*>(static_cast<std::intptr_t>(s->out->corners.size() - 1));
}
void GLAPIENTRY onError(GLenum, void* data) { static_cast<TessState*>(data)->failed = true; }

CapTriangles triangulate(const geo::Polygon& polygon) {
  CapTriangles cap;
  cap.corners = polygon;
  GLUtesselator* tess = gluNewTess();
  if (!tess) return cap;
  std::vector<std::array<GLdouble, 3>> coords(polygon.size());
  TessState state{&cap, false};
  gluTessCallback(tess, GLU_TESS_VERTEX_DATA, reinterpret_cast<_GLUfuncptr>(&onVertex));
  gluTessCallback(tess, GLU_TESS_EDGE_FLAG_DATA, reinterpret_cast<_GLUfuncptr>(&onEdgeFlag));
  gluTessCallback(tess, GLU_TESS_COMBINE_DATA, reinterpret_cast<_GLUfuncptr>(&onCombine));
  gluTessCallback(tess, GLU_TESS_ERROR_DATA, reinterpret_cast<_GLUfuncptr>(&onError));
  gluTessProperty(tess, GLU_TESS_WINDING_RULE, GLU_TESS_WINDING_NONZERO);
  gluTessNormal(tess, 0, 0, 1);
  gluTessBeginPolygon(tess, &state);
  gluTessBeginContour(tess);
  for (size_t i = 0; i < polygon.size(); ++i) {
    coords[i] = {polygon[i].x, polygon[i].y, 0};
    gluTessVertex(tess, coords[i].data(), reinterpret_cast<void*>(static_cast<std::intptr_t>(i)));
  }
  gluTessEndContour(tess);
  gluTessEndPolygon(tess);
  gluDeleteTess(tess);
  if (state.failed || cap.indices.size() % 3 != 0) cap.indices.clear();
  return cap;
}

// The heights a piece is sliced at: its ends, and for a sweep as many
// evenly spaced heights between them as keep the profile's turn from one
// slice to the next within kSliceTurn (each slice placed as the volume's
// sections are).
std::vector<double> sliceHeights(const Piece& p) {
  int parts = 1;
  const std::vector<Vec3>& path = p.path();
  if (p.swept && path.size() >= 2) {
    // The profile's own turn over the piece, and the path's travel across
    // the plane seen from the farthest the profile reaches around it.
    const double rise = std::abs(path.back().z - path.front().z);
    const double turn = rise > 0 ? std::abs(p.twist) * (p.z1 - p.z0) / rise : 0;
    double travel = 0;
    for (size_t i = 1; i < path.size(); ++i)
      if (path[i].z >= p.z0 && path[i - 1].z <= p.z1) travel += std::hypot(path[i].x - path[i - 1].x, path[i].y - path[i - 1].y);
    double reach = std::hypot(p.anchor.x, p.anchor.y);
    for (geo::Vec2 v : p.polygon()) reach = std::max(reach, std::hypot(v.x - p.anchor.x, v.y - p.anchor.y));
    const double slices = std::max(turn, reach > 0 ? travel / reach : 0) / kSliceTurn;
    parts = std::clamp(int(std::ceil(slices)), 1, kMaxSlices);
  }
  std::vector<double> zs;
  for (int i = 0; i <= parts; ++i) zs.push_back(i == parts ? p.z1 : p.z0 + (p.z1 - p.z0) * i / parts);
  return zs;
}

void addTriangle(Mesh& m, Vec3 a, Vec3 b, Vec3 c, Vec3 n) {
  for (Vec3 v : {a, b, c}) {
    m.positions.insert(m.positions.end(), {float(v.x), float(v.y), float(v.z)});
    m.normals.insert(m.normals.end(), {float(n.x), float(n.y), float(n.z)});
  }
}

// The outline with the points Douglas-Peucker keeps within kDrawnTolerance.
geo::Polygon drawnOutline(const geo::Polygon& outline) {
  namespace bg = boost::geometry;
  using Point = bg::model::d2::point_xy<double>;
  double x0 = 1e300, x1 = -1e300, y0 = 1e300, y1 = -1e300;
  for (geo::Vec2 v : outline) x0 = std::min(x0, v.x), x1 = std::max(x1, v.x), y0 = std::min(y0, v.y), y1 = std::max(y1, v.y);
  bg::model::linestring<Point> line, kept;
  line.reserve(outline.size() + 1);
  for (geo::Vec2 v : outline) line.push_back({v.x, v.y});
  if (line.empty()) return outline;
  line.push_back(line.front());  // closed, so the first point stays where it is
  bg::simplify(line, kept, kDrawnTolerance * std::hypot(x1 - x0, y1 - y0));
  if (kept.size() < 4) return outline;
  geo::Polygon out;
  out.reserve(kept.size() - 1);
  for (size_t i = 0; i + 1 < kept.size(); ++i) out.push_back({kept[i].x(), kept[i].y()});
  return out;
}

std::shared_ptr<Mesh> meshOf(const Piece& original) {
  Piece p = original;
  p.patternAngle = 0;  // copies are the seed's mesh turned into place
  auto mesh = std::make_shared<Mesh>();
  const geo::Polygon outline = drawnOutline(p.polygon());
  const size_t n = outline.size();
  if (n < 3 || !(p.z1 > p.z0)) return mesh;
  const std::vector<double> zs = sliceHeights(p);
  std::vector<std::vector<Vec3>> slices;
  slices.reserve(zs.size());
  for (double z : zs) {
    const Piece::Placement at = p.placementAt(z);
    std::vector<Vec3> ring;
    ring.reserve(n);
    for (geo::Vec2 v : outline) {
      geo::Vec2 q = p.place(at, v);
      ring.push_back({q.x, q.y, z});
    }
    slices.push_back(std::move(ring));
  }
  const CapTriangles cap = triangulate(outline);
  mesh->positions.reserve(3 * 3 * (2 * n * (slices.size() - 1) + cap.indices.size() * 2 / 3));
  mesh->normals.reserve(mesh->positions.capacity());
  // Side walls between neighbouring slices, facing out of the
  // counter-clockwise outline.
  for (size_t k = 0; k + 1 < slices.size(); ++k) {
    const std::vector<Vec3>& lo = slices[k];
    const std::vector<Vec3>& hi = slices[k + 1];
    for (size_t i = 0; i < n; ++i) {
      const size_t j = (i + 1) % n;
      Vec3 normal = geo::unit(geo::cross(lo[j] - lo[i], hi[j] - lo[i]));
      addTriangle(*mesh, lo[i], lo[j], hi[j], normal);
      normal = geo::unit(geo::cross(hi[j] - lo[i], hi[i] - lo[i]));
      addTriangle(*mesh, lo[i], hi[j], hi[i], normal);
    }
  }
  // The end faces, placed as the slices are (a rigid motion in the plane).
  for (int end = 0; end < 2; ++end) {
    const double z = end ? zs.back() : zs.front();
    const Piece::Placement at = p.placementAt(z);
    auto corner = [&](int i) {
      geo::Vec2 q = p.place(at, cap.corners[i]);
      return Vec3{q.x, q.y, z};
    };
    const Vec3 normal{0, 0, end ? 1.0 : -1.0};
    for (size_t t = 0; t + 2 < cap.indices.size(); t += 3) {
      Vec3 a = corner(cap.indices[t]), b = corner(cap.indices[t + 1]), c = corner(cap.indices[t + 2]);
      if (end) addTriangle(*mesh, a, b, c, normal);
      else addTriangle(*mesh, a, c, b, normal);
    }
  }
  for (const auto& ring : slices)
    for (Vec3 v : ring) {
      mesh->corners.push_back(v);
      mesh->bounds.add(v);
    }
  return mesh;
}

struct Builder {
  std::map<std::vector<std::uint64_t>, std::shared_ptr<const Mesh>> known;  // of the previous scene
  std::map<std::vector<std::uint64_t>, std::shared_ptr<const Mesh>> made;
  Scene& scene;

  std::shared_ptr<const Mesh> mesh(const Piece& p) {
    std::vector<std::uint64_t> key = meshKey(p);
    if (auto it = made.find(key); it != made.end()) return it->second;
    std::shared_ptr<const Mesh> m;
    if (auto it = known.find(key); it != known.end()) {
      m = it->second;
    } else {
      std::shared_ptr<Mesh> fresh = meshOf(p);
      fresh->key = key;
      fresh->keepsSource = p.shape;
      m = fresh;
    }
    made.emplace(std::move(key), m);
    return m;
  }

  void addPart(const SceneSource::Part& part, const Transform& placement, Colour colour) {
    std::map<const Mesh*, size_t> solidOf;
    for (const Piece& p : part.pieces) {
      std::shared_ptr<const Mesh> m = mesh(p);
      if (m->positions.empty()) continue;
      auto [it, fresh] = solidOf.emplace(m.get(), scene.solids.size());
      if (fresh) scene.solids.push_back({m, {}, colour});
      Transform turned = p.patternAngle != 0
                             ? Transform::turnAboutZ(p.patternAngle, p.patternCentre.x, p.patternCentre.y)
                             : Transform{};
      scene.solids[it->second].placements.push_back(turned.then(placement));
    }
    auto addLines = [&](const std::vector<std::vector<Vec3>>& strips, Colour c) {
      if (strips.empty()) return;
      Lines lines{{}, c};
      lines.strips.reserve(strips.size());
      for (const auto& s : strips) {
        std::vector<Vec3> placed;
        placed.reserve(s.size());
        for (Vec3 v : s) placed.push_back(placement.apply(v));
        lines.strips.push_back(std::move(placed));
      }
      scene.lines.push_back(std::move(lines));
    };
    addLines(part.sketches, kSketchColour);
    addLines(part.curves, kCurveColour);
  }
};

Transform placementOf(const Component& c) {
  Transform t;
  std::copy(std::begin(c.R), std::end(c.R), t.R);
  t.t = c.t;
  return t;
}

bool isTurnAboutZ(const Transform& t) {
  return t.R[2] == 0 && t.R[5] == 0 && t.R[6] == 0 && t.R[7] == 0 && t.R[8] == 1 && t.t.z == 0;
}
}  // namespace

std::shared_ptr<const SceneSource> CollectScene(const Document& doc) {
  auto source = std::make_shared<SceneSource>();
  source->own = collectPart(doc);
  std::map<const Document*, std::shared_ptr<const SceneSource::Part>> parts;
  for (const Component& c : doc.components) {
    if (!c.doc) continue;
    auto& part = parts[c.doc.get()];
    if (!part) part = collectPart(*c.doc);
    source->components.push_back({part, placementOf(c)});
  }
  return source;
}

std::shared_ptr<const Scene> BuildScene(const SceneSource& source, const Scene* previous) {
  auto scene = std::make_shared<Scene>();
  Builder b{{}, {}, *scene};
  if (previous)
    for (const Solid& s : previous->solids) b.known.emplace(s.mesh->key, s.mesh);
  b.addPart(*source.own, Transform{}, kPartColour);
  for (size_t i = 0; i < source.components.size(); ++i) {
    const auto& c = source.components[i];
    b.addPart(*c.part, c.placement, kComponentColours[i % std::size(kComponentColours)]);
  }
  // The box of each copy is the box of its mesh's slice corners moved with it;
  // a turn about z moves the heights not at all.
  for (const Solid& s : scene->solids)
    for (const Transform& t : s.placements) {
      if (isTurnAboutZ(t)) {
        Box turned;
        for (Vec3 v : s.mesh->corners) {
          Vec3 q = t.apply({v.x, v.y, 0});
          turned.add(Vec3{q.x, q.y, s.mesh->bounds.min.z});
        }
        if (!turned.empty()) turned.add(Vec3{turned.min.x, turned.min.y, s.mesh->bounds.max.z});
        scene->bounds.add(turned);
      } else {
        for (Vec3 v : s.mesh->corners) scene->bounds.add(t.apply(v));
      }
    }
  for (const Lines& l : scene->lines)
    for (const auto& strip : l.strips)
      for (Vec3 v : strip) scene->bounds.add(v);
  return scene;
}

std::shared_ptr<const Scene> BuildScene(std::recursive_mutex& lock, const Document& doc, const Scene* previous) {
  std::shared_ptr<const SceneSource> source;
  {
    std::lock_guard<std::recursive_mutex> hold(lock);
    source = CollectScene(doc);
  }
  return BuildScene(*source, previous);
}

}  // namespace cad::view
