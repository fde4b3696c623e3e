#include "geometry.h"

#include <algorithm>
#include <atomic>
#include <map>
// Boost 1.74 rescales overlay input to integers by default, and that loses
// the union of a tooth whose root arc runs along the root circle's polygon;
// plain floating point keeps it (and is the default of later versions).
// That path includes a header Boost marks deprecated.
#define BOOST_GEOMETRY_NO_ROBUSTNESS
#define BOOST_ALLOW_DEPRECATED_HEADERS
#include <boost/geometry.hpp>
#include <boost/geometry/geometries/register/point.hpp>
#include <boost/geometry/index/rtree.hpp>
#include <numbers>
#include <utility>

BOOST_GEOMETRY_REGISTER_POINT_2D(cad::geo::Vec2, double, boost::geometry::cs::cartesian, x, y)

namespace cad::geo {
namespace {
namespace bg = boost::geometry;
namespace bgi = boost::geometry::index;

constexpr double kPi = std::numbers::pi;

// Outlines are kept counter-clockwise and open (the last point is not the first again).
using Ring = bg::model::ring<Vec2, false, false>;
using BoostPolygon = bg::model::polygon<Vec2, false, false>;
using Region = bg::model::multi_polygon<BoostPolygon>;
using Segment = bg::model::segment<Vec2>;
using Box = bg::model::box<Vec2>;

// Boost's tests for touching and collinear edges compare against fixed
// epsilons, so outlines are brought to coordinates of order one first. A
// power of two scales exactly: the shapes, and areas after scaling back, are
// the same numbers.
double largestCoordinate(const Polygon& p, double largest) {
  for (Vec2 v : p) largest = std::max({largest, std::abs(v.x), std::abs(v.y)});
  return largest;
}
double scaleFor(double largest) {
  if (!(largest > 0) || !std::isfinite(largest)) return 1;
  return std::ldexp(1.0, -std::ilogb(largest));
}
double unitScale(const std::vector<const Polygon*>& polygons) {
  double largest = 0;
  for (const Polygon* p : polygons) largest = largestCoordinate(*p, largest);
  return scaleFor(largest);
}

template <class Range>
void assignScaled(Range& out, const Polygon& p, double scale) {
  out.clear();
  out.reserve(p.size());
  for (Vec2 v : p) out.push_back({v.x * scale, v.y * scale});
}

Ring ringOf(const Polygon& p, double scale) {
  Ring r;
  assignScaled(r, p, scale);
  return r;
}

// Whether two edges of the closed outline that do not follow each other
// cross or touch.
bool crossesItself(const Polygon& outline) {
  const size_t n = outline.size();
  if (n < 4) return false;
  Polygon p;
  assignScaled(p, outline, unitScale({&outline}));
  auto edge = [&](size_t i) { return Segment(p[i], p[(i + 1) % n]); };
  std::vector<std::pair<Box, size_t>> boxes;
  boxes.reserve(n);
  for (size_t i = 0; i < n; ++i) boxes.push_back({bg::return_envelope<Box>(edge(i)), i});
  const bgi::rtree<std::pair<Box, size_t>, bgi::rstar<16>> index(boxes.begin(), boxes.end());
  std::vector<std::pair<Box, size_t>> near;
  for (size_t i = 0; i < n; ++i) {
    near.clear();
    index.query(bgi::intersects(boxes[i].first), std::back_inserter(near));
    const Segment a = edge(i);
    for (const auto& [box, j] : near) {
      if (j <= i + 1 || (i == 0 && j == n - 1)) continue;  // each pair once, neighbours left out
      if (bg::intersects(a, edge(j))) return true;
    }
  }
  return false;
}

Vec2 sub(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
double cross2(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }
double dist(Vec2 a, Vec2 b) { return std::hypot(a.x - b.x, a.y - b.y); }

// Green's integral (x dy - y dx) / 2 along an element from start to end.
double greenTerm(const Element& e) {
  switch (e.kind) {
    case Element::Line: return cross2(e.start, e.end) / 2;
    case Element::Circle: return kPi * e.radius * e.radius;
    case Element::Arc: {
      double sweep = arcSweep(e) * e.direction;
      return (e.radius * e.radius * sweep + e.centre.x * (e.end.y - e.start.y) -
              e.centre.y * (e.end.x - e.start.x)) /
             2;
    }
    case Element::Polyline: {
      double s = 0;
      for (size_t i = 1; i < e.points.size(); ++i) s += cross2(e.points[i - 1], e.points[i]);
      return s / 2;
    }
  }
  return 0;
}

Element reversed(Element e) {
  std::swap(e.start, e.end);
  e.direction = -e.direction;
  std::reverse(e.points.begin(), e.points.end());
  return e;
}
}  // namespace

Vec3 rotate(Vec3 v, Vec3 k, double angle) {
  double c = std::cos(angle), s = std::sin(angle);
  return v * c + cross(k, v) * s + k * (dot(k, v) * (1 - c));
}

double arcSweep(const Element& e) {
  double a0 = std::atan2(e.start.y - e.centre.y, e.start.x - e.centre.x);
  double a1 = std::atan2(e.end.y - e.centre.y, e.end.x - e.centre.x);
  double d = e.direction > 0 ? a1 - a0 : a0 - a1;
  while (d <= 1e-15) d += 2 * kPi;
  while (d > 2 * kPi) d -= 2 * kPi;
  return d;
}

std::vector<Vec2> flatten(const Element& e) {
  switch (e.kind) {
    case Element::Line: return {e.start, e.end};
    case Element::Polyline: return e.points;
    case Element::Circle: {
      // Area-preserving polygon, so unions of discs keep their exact area.
      const int n = kCircleSides;
      double scale = std::sqrt(2 * kPi / (n * std::sin(2 * kPi / n)));
      std::vector<Vec2> p;
      for (int i = 0; i <= n; ++i) {
        double a = 2 * kPi * i / n;
        p.push_back({e.centre.x + e.radius * scale * std::cos(a), e.centre.y + e.radius * scale * std::sin(a)});
      }
      p.back() = p.front();
      return p;
    }
    case Element::Arc: {
      double sweep = arcSweep(e);
      int n = std::max(2, static_cast<int>(std::ceil(sweep / (0.25 * kPi / 180))));
      double a0 = std::atan2(e.start.y - e.centre.y, e.start.x - e.centre.x);
      std::vector<Vec2> p{e.start};
      for (int i = 1; i < n; ++i) {
        double a = a0 + e.direction * sweep * i / n;
        p.push_back({e.centre.x + e.radius * std::cos(a), e.centre.y + e.radius * std::sin(a)});
      }
      p.push_back(e.end);
      return p;
    }
  }
  return {};
}

double polygonArea(const Polygon& p) { return bg::area(ringOf(p, 1)); }

bool pointInPolygon(const Polygon& p, Vec2 q) {
  const Polygon point{q};
  const double scale = unitScale({&p, &point});
  return bg::within(Vec2{q.x * scale, q.y * scale}, ringOf(p, scale));
}

LoopResult analyseLoop(const std::vector<Element>& elements, double tol) {
  LoopResult r;
  if (elements.empty()) {
    r.problem = "the sketch has no outline";
    return r;
  }
  for (const Element& e : elements) {
    if (e.kind == Element::Circle) {
      if (elements.size() != 1) {
        r.problem = "a circle and further entities do not form one loop";
        return r;
      }
      r.closed = true;
      r.area = kPi * e.radius * e.radius;
      r.polygon = flatten(e);
      r.polygon.pop_back();
      r.ordered = elements;
      return r;
    }
  }
  // Cluster the end points into nodes.
  std::vector<Vec2> nodes;
  auto nodeOf = [&](Vec2 p) {
    for (size_t i = 0; i < nodes.size(); ++i)
      if (bg::distance(nodes[i], p) <= tol) return static_cast<int>(i);
    nodes.push_back(p);
    return static_cast<int>(nodes.size() - 1);
  };
  std::vector<std::pair<int, int>> ends;
  for (const Element& e : elements) {
    int a = nodeOf(e.start), b = nodeOf(e.end);
    if (a == b) {
      r.problem = "an entity starts and ends at the same point";
      return r;
    }
    ends.push_back({a, b});
  }
  std::vector<int> degree(nodes.size(), 0);
  for (auto [a, b] : ends) {
    ++degree[a];
    ++degree[b];
  }
  for (int d : degree) {
    if (d != 2) {
      r.problem = d < 2 ? "the outline is open" : "more than two entities meet at one point";
      return r;
    }
  }
  // Walk the loop from the first element.
  std::vector<bool> used(elements.size(), false);
  int node = ends[0].first;
  size_t current = 0;
  for (size_t count = 0; count < elements.size(); ++count) {
    used[current] = true;
    bool forward = ends[current].first == node;
    r.ordered.push_back(forward ? elements[current] : reversed(elements[current]));
    node = forward ? ends[current].second : ends[current].first;
    size_t next = elements.size();
    for (size_t i = 0; i < elements.size(); ++i)
      if (!used[i] && (ends[i].first == node || ends[i].second == node)) next = i;
    if (next == elements.size()) break;
    current = next;
  }
  if (r.ordered.size() != elements.size()) {
    r.problem = "the entities form more than one loop";
    r.ordered.clear();
    return r;
  }
  r.closed = true;
  double signedArea = 0;
  for (const Element& e : r.ordered) signedArea += greenTerm(e);
  r.area = std::abs(signedArea);
  // The loop runs counter-clockwise, as the outer loop of a face seen from its normal.
  if (signedArea < 0) {
    std::reverse(r.ordered.begin(), r.ordered.end());
    for (Element& e : r.ordered) e = reversed(e);
  }
  for (const Element& e : r.ordered) {
    std::vector<Vec2> pts = flatten(e);
    for (size_t i = 0; i + 1 < pts.size(); ++i) r.polygon.push_back(pts[i]);
  }
  if (crossesItself(r.polygon)) {
    r.selfCrossing = true;
    r.problem = "the outline crosses itself";
  }
  return r;
}

namespace {
// The union in pairwise rounds, so each union joins parts of similar size.
double areaOfUnion(std::vector<Region> regions) {
  while (regions.size() > 1) {
    std::vector<Region> next;
    next.reserve((regions.size() + 1) / 2);
    for (size_t i = 0; i + 1 < regions.size(); i += 2) {
      Region joined;
      bg::union_(regions[i], regions[i + 1], joined);
      next.push_back(std::move(joined));
    }
    if (regions.size() % 2) next.push_back(std::move(regions.back()));
    regions.swap(next);
  }
  return regions.empty() ? 0 : bg::area(regions.front());
}
}  // namespace

double unionArea(const std::vector<Polygon>& polygons) { return unionArea(polygons, {}); }

double unionArea(const std::vector<Polygon>& polygons, const std::vector<SectionKin>& kin) {
  std::vector<TurnedSection> sections;
  sections.reserve(polygons.size());
  for (const Polygon& p : polygons) {
    TurnedSection s;
    s.polygon = &p;
    sections.push_back(s);
  }
  return unionArea(sections, kin);
}

namespace {
// Two sections as one turn about their common centre finds them: the
// families, that centre, and the second's turn from the first's, reduced by
// the second's symmetry and held to 1e-12 rad (far below where an overlap's
// area would show it).
struct PairKey {
  std::uint64_t first, second;
  double cx, cy;
  long long relative;
  auto operator<=>(const PairKey&) const = default;
};

// The key of sections a and b, and which of them the turn follows; none
// when they are not kin (a family of 0, different centres, or both symmetric).
std::optional<PairKey> pairKey(const SectionKin& a, const SectionKin& b, bool& swapped) {
  if (a.family == 0 || b.family == 0) return std::nullopt;
  swapped = a.symmetry != 1;
  const SectionKin& lead = swapped ? b : a;
  const SectionKin& other = swapped ? a : b;
  if (lead.symmetry != 1 || other.symmetry < 1) return std::nullopt;
  // A section not turned is the same about every centre.
  const bool leadFree = lead.turn == 0 && lead.symmetry == 1;
  const Vec2 centre = leadFree ? other.centre : lead.centre;
  if (!leadFree && (lead.centre.x != other.centre.x || lead.centre.y != other.centre.y) &&
      !(other.turn == 0 && other.symmetry == 1))
    return std::nullopt;
  const double period = 2 * kPi / other.symmetry;
  const double d = other.turn - lead.turn;
  const double r = d - period * std::round(d / period);
  return PairKey{lead.family, other.family, centre.x, centre.y, std::llround(r * 1e12)};
}

// A third section beside the overlap of a pair, as the turn that carries
// the pair into another pair of the same key carries it along: its family
// and its turn from the pair's lead, reduced by its symmetry. None when it
// is no kin or turns about another centre.
struct TripleKey {
  PairKey pair;
  std::uint64_t family;
  long long relative;
  auto operator<=>(const TripleKey&) const = default;
};

std::optional<TripleKey> tripleKey(const PairKey& pair, double leadTurn, const SectionKin& k) {
  if (k.family == 0 || k.symmetry < 1) return std::nullopt;
  const bool free = k.turn == 0 && k.symmetry == 1;
  if (!free && (k.centre.x != pair.cx || k.centre.y != pair.cy)) return std::nullopt;
  const double period = 2 * kPi / k.symmetry;
  const double d = k.turn - leadTurn;
  const double r = d - period * std::round(d / period);
  return TripleKey{pair, k.family, std::llround(r * 1e12)};
}

std::atomic<long> overlapsFormed{0}, overlapsReused{0};

// A region turned by angle about centre.
Region turnedAbout(const Region& r, Vec2 centre, double angle) {
  const double c = std::cos(angle), s = std::sin(angle);
  Region out = r;
  for (BoostPolygon& p : out) {
    auto turn = [&](Ring& ring) {
      for (Vec2& v : ring) {
        const double x = v.x - centre.x, y = v.y - centre.y;
        v = {centre.x + c * x - s * y, centre.y + s * x + c * y};
      }
    };
    turn(p.outer());
    for (Ring& hole : p.inners()) turn(hole);
  }
  return out;
}
}  // namespace

namespace {
// A section's area, box and largest coordinate read off its points as each
// is turned, none of them kept. The area is summed as Boost sums the area of
// a counter-clockwise open ring (from the last point backwards, closing at
// it), so that it is the same number: a power-of-two scale then scales each
// term exactly. False where bg::correct would change the ring (one that runs
// clockwise or ends where it starts); its polygon is then formed instead.
struct Measure {
  double area = 0;
  Box box;
  double largest = 0;
};

bool measureTurned(const TurnedSection& s, Measure& out) {
  const Polygon& p = *s.polygon;
  const size_t n = p.size();
  auto at = [&](size_t k) { return s.turned ? turnAbout(p[k], s.centre, s.sin, s.cos) : p[k]; };
  const Vec2 last = at(n - 1);
  Vec2 previous = last;
  double sum = 0, largest = 0;
  Vec2 lo = last, hi = last;
  auto take = [&](Vec2 v) {
    largest = std::max({largest, std::abs(v.x), std::abs(v.y)});
    lo = {std::min(lo.x, v.x), std::min(lo.y, v.y)};
    hi = {std::max(hi.x, v.x), std::max(hi.y, v.y)};
  };
  take(last);
  for (size_t k = n - 1; k-- > 0;) {
    const Vec2 v = at(k);
    take(v);
    sum += (previous.x + v.x) * (previous.y - v.y);
    previous = v;
  }
  sum += (previous.x + last.x) * (previous.y - last.y);
  const double near = 1e-9 * (1 + largest);
  if (!(sum >= 0) || (std::abs(previous.x - last.x) <= near && std::abs(previous.y - last.y) <= near)) return false;
  out.area = sum / 2;
  out.box = Box(lo, hi);
  out.largest = largest;
  return true;
}
}  // namespace

double unionArea(const std::vector<TurnedSection>& sections, const std::vector<SectionKin>& kin) {
  // A section's points, a turned copy's formed into one buffer used again.
  Polygon turnedPoints;
  auto pointsOf = [&](const TurnedSection& s) -> const Polygon& {
    if (!s.turned) return *s.polygon;
    turnedPoints.clear();
    turnedPoints.reserve(s.polygon->size());
    for (Vec2 v : *s.polygon) turnedPoints.push_back(turnAbout(v, s.centre, s.sin, s.cos));
    return turnedPoints;
  };
  std::vector<Measure> measures(sections.size());
  std::vector<bool> measured(sections.size(), false);
  double largest = 0;
  for (size_t n = 0; n < sections.size(); ++n) {
    if (sections[n].polygon->size() >= 3 && measureTurned(sections[n], measures[n])) {
      measured[n] = true;
      largest = std::max(largest, measures[n].largest);
    } else {
      largest = largestCoordinate(pointsOf(sections[n]), largest);
    }
  }
  const double scale = scaleFor(largest);
  auto formInto = [&](BoostPolygon& out, size_t n) {
    assignScaled(out.outer(), pointsOf(sections[n]), scale);
    bg::correct(out);
  };
  // Only the areas, boxes and kin of the parts are kept; a part's polygon is
  // formed again where an overlap needs it, so a pattern's copies never
  // stand in memory all at once.
  using Entry = std::pair<Box, size_t>;
  std::vector<size_t> sourceOf;
  std::vector<double> areaOf;
  std::vector<SectionKin> kinOf;
  std::vector<Entry> boxes;
  sourceOf.reserve(sections.size());
  areaOf.reserve(sections.size());
  kinOf.reserve(sections.size());
  boxes.reserve(sections.size());
  BoostPolygon scratch;
  for (size_t n = 0; n < sections.size(); ++n) {
    if (sections[n].polygon->size() < 3) continue;
    if (measured[n]) {
      const Measure& m = measures[n];
      boxes.push_back({Box({m.box.min_corner().x * scale, m.box.min_corner().y * scale},
                           {m.box.max_corner().x * scale, m.box.max_corner().y * scale}),
                       sourceOf.size()});
      areaOf.push_back(m.area * (scale * scale));
    } else {
      formInto(scratch, n);
      boxes.push_back({bg::return_envelope<Box>(scratch), sourceOf.size()});
      areaOf.push_back(bg::area(scratch));
    }
    sourceOf.push_back(n);
    SectionKin k = n < kin.size() ? kin[n] : SectionKin{};
    k.centre = {k.centre.x * scale, k.centre.y * scale};
    kinOf.push_back(k);
  }
  std::map<size_t, BoostPolygon> formed;
  auto part = [&](size_t i) -> const BoostPolygon& {
    auto [at, added] = formed.try_emplace(i);
    if (added) formInto(at->second, sourceOf[i]);
    return at->second;
  };
  // Where no point lies in three of the polygons, the union's area is the
  // sum of their areas less the areas where two overlap. Such small
  // overlays (a tooth with the core) cost far less than joining everything
  // into one outline; where three overlap, the union is formed after all.
  // Each overlap of kin is formed once; its later kin take it turned, and
  // whether a third part meets it is asked once for each kin of that part.
  struct Known {
    Region both;
    double area;
    double leadTurn;
  };
  std::map<PairKey, Known> known;
  std::map<TripleKey, bool> knownThree;
  const bgi::rtree<Entry, bgi::rstar<16>> index(boxes.begin(), boxes.end());
  double sum = 0, overlapping = 0;
  bool threefold = false;
  std::vector<Entry> near, nearOverlap;
  for (size_t i = 0; i < areaOf.size() && !threefold; ++i) {
    sum += areaOf[i];
    near.clear();
    index.query(bgi::intersects(boxes[i].first), std::back_inserter(near));
    for (const auto& [box, j] : near) {
      if (j <= i) continue;
      bool swapped = false;
      const std::optional<PairKey> key = pairKey(kinOf[i], kinOf[j], swapped);
      const double leadTurn = (swapped ? kinOf[j] : kinOf[i]).turn;
      Region both;
      double area;
      auto found = key ? known.find(*key) : known.end();
      if (found != known.end()) {
        ++overlapsReused;
        area = found->second.area;
        if (!(area > 0)) continue;
        both = turnedAbout(found->second.both, Vec2{key->cx, key->cy}, leadTurn - found->second.leadTurn);
      } else {
        ++overlapsFormed;
        bg::intersection(part(i), part(j), both);
        area = bg::area(both);
        if (key) known.emplace(*key, Known{both, area, leadTurn});
        if (!(area > 0)) continue;
      }
      overlapping += area;
      nearOverlap.clear();
      index.query(bgi::intersects(bg::return_envelope<Box>(both)), std::back_inserter(nearOverlap));
      for (const auto& [otherBox, k] : nearOverlap) {
        if (k == i || k == j) continue;
        const std::optional<TripleKey> third = key ? tripleKey(*key, leadTurn, kinOf[k]) : std::nullopt;
        auto seen = third ? knownThree.find(*third) : knownThree.end();
        bool inThree = false;
        if (seen != knownThree.end()) {
          inThree = seen->second;
        } else {
          if (bg::intersects(both, part(k))) {
            Region three;
            bg::intersection(both, part(k), three);
            inThree = bg::area(three) > 0;
          }
          if (third) knownThree.emplace(*third, inThree);
        }
        if (inThree) {
          threefold = true;
          break;
        }
      }
      if (threefold) break;
    }
  }
  if (threefold) {
    std::vector<Region> regions;
    regions.reserve(areaOf.size());
    for (size_t i = 0; i < areaOf.size(); ++i) {
      BoostPolygon p;
      if (auto at = formed.find(i); at != formed.end()) {
        p = std::move(at->second);
        formed.erase(at);
      } else {
        formInto(p, sourceOf[i]);
      }
      regions.push_back(Region{std::move(p)});
    }
    return areaOfUnion(std::move(regions)) / (scale * scale);
  }
  return (sum - overlapping) / (scale * scale);
}

OverlapTally overlapTally() { return {overlapsFormed.load(), overlapsReused.load()}; }

std::vector<Vec2> circlePolylineCrossings(Vec2 c, double r, const std::vector<Vec2>& line) {
  std::vector<Vec2> out;
  for (size_t i = 0; i + 1 < line.size(); ++i) {
    Vec2 a = line[i], b = line[i + 1];
    Vec2 d = sub(b, a), f = sub(a, c);
    double A = d.x * d.x + d.y * d.y, B = 2 * (f.x * d.x + f.y * d.y), C = f.x * f.x + f.y * f.y - r * r;
    if (A == 0) continue;
    double disc = B * B - 4 * A * C;
    if (disc < 0) continue;
    double sq = std::sqrt(disc);
    for (double t : {(-B - sq) / (2 * A), (-B + sq) / (2 * A)})
      if (t >= 0 && t <= 1) out.push_back({a.x + d.x * t, a.y + d.y * t});
  }
  return out;
}

std::vector<Vec2> circleCircleCrossings(Vec2 c1, double r1, Vec2 c2, double r2) {
  double d = dist(c1, c2);
  if (d == 0 || d > r1 + r2 || d < std::abs(r1 - r2)) return {};
  double a = (r1 * r1 - r2 * r2 + d * d) / (2 * d);
  double h = std::sqrt(std::max(0.0, r1 * r1 - a * a));
  Vec2 m{c1.x + a * (c2.x - c1.x) / d, c1.y + a * (c2.y - c1.y) / d};
  return {{m.x + h * (c2.y - c1.y) / d, m.y - h * (c2.x - c1.x) / d},
          {m.x - h * (c2.y - c1.y) / d, m.y + h * (c2.x - c1.x) / d}};
}

Vec2 nearestOnPolyline(const std::vector<Vec2>& line, Vec2 q) {
  if (line.empty()) return q;
  Vec2 best = line[0];
  double bestD = dist(best, q);
  for (size_t i = 0; i + 1 < line.size(); ++i) {
    Vec2 a = line[i], d = sub(line[i + 1], a);
    double len2 = d.x * d.x + d.y * d.y;
    double t = len2 > 0 ? std::clamp(((q.x - a.x) * d.x + (q.y - a.y) * d.y) / len2, 0.0, 1.0) : 0;
    Vec2 p{a.x + d.x * t, a.y + d.y * t};
    if (dist(p, q) < bestD) {
      bestD = dist(p, q);
      best = p;
    }
  }
  return best;
}

}  // namespace cad::geo
