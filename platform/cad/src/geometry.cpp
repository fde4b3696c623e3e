#include "geometry.h"

#include <algorithm>
#include <limits>
#include <numbers>

namespace cad::geo {
namespace {
constexpr double kPi = std::numbers::pi;

Vec2 sub(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
double cross2(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }
double dist(Vec2 a, Vec2 b) { return std::hypot(a.x - b.x, a.y - b.y); }

// Proper crossing or touching of two segments.
bool segmentsMeet(Vec2 a, Vec2 b, Vec2 c, Vec2 d) {
  double d1 = cross2(sub(b, a), sub(c, a));
  double d2 = cross2(sub(b, a), sub(d, a));
  double d3 = cross2(sub(d, c), sub(a, c));
  double d4 = cross2(sub(d, c), sub(b, c));
  if (((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0))) return true;
  auto onSegment = [](Vec2 p, Vec2 q, Vec2 r) {
    return std::min(p.x, q.x) <= r.x && r.x <= std::max(p.x, q.x) && std::min(p.y, q.y) <= r.y &&
           r.y <= std::max(p.y, q.y);
  };
  if (d1 == 0 && onSegment(a, b, c)) return true;
  if (d2 == 0 && onSegment(a, b, d)) return true;
  if (d3 == 0 && onSegment(c, d, a)) return true;
  if (d4 == 0 && onSegment(c, d, b)) return true;
  return false;
}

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
      const int n = 1440;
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

double polygonArea(const Polygon& p) {
  double s = 0;
  for (size_t i = 0; i < p.size(); ++i) s += cross2(p[i], p[(i + 1) % p.size()]);
  return s / 2;
}

bool pointInPolygon(const Polygon& p, Vec2 q) {
  bool inside = false;
  for (size_t i = 0, j = p.size() - 1; i < p.size(); j = i++) {
    if ((p[i].y > q.y) != (p[j].y > q.y)) {
      double x = p[j].x + (q.y - p[j].y) * (p[i].x - p[j].x) / (p[i].y - p[j].y);
      if (q.x < x) inside = !inside;
    }
  }
  return inside;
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
      if (dist(nodes[i], p) <= tol) return static_cast<int>(i);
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
  // Self-crossing: any two non-neighbouring edges of the flattened loop meet.
  const Polygon& p = r.polygon;
  size_t n = p.size();
  for (size_t i = 0; i < n && !r.selfCrossing; ++i) {
    Vec2 a = p[i], b = p[(i + 1) % n];
    double minx = std::min(a.x, b.x), maxx = std::max(a.x, b.x), miny = std::min(a.y, b.y),
           maxy = std::max(a.y, b.y);
    for (size_t j = i + 2; j < n; ++j) {
      if (i == 0 && j == n - 1) continue;
      Vec2 c = p[j], d = p[(j + 1) % n];
      if (std::max(c.x, d.x) < minx || std::min(c.x, d.x) > maxx || std::max(c.y, d.y) < miny ||
          std::min(c.y, d.y) > maxy)
        continue;
      if (segmentsMeet(a, b, c, d)) {
        r.selfCrossing = true;
        r.problem = "the outline crosses itself";
        break;
      }
    }
  }
  return r;
}

double unionArea(const std::vector<Polygon>& polygons) {
  // Green's theorem over the union's boundary: the parts of every edge that
  // lie outside all other polygons.
  struct Box {
    double minx, miny, maxx, maxy;
  };
  std::vector<Box> boxes;
  for (const Polygon& p : polygons) {
    Box b{std::numeric_limits<double>::max(), std::numeric_limits<double>::max(),
          std::numeric_limits<double>::lowest(), std::numeric_limits<double>::lowest()};
    for (Vec2 v : p) {
      b.minx = std::min(b.minx, v.x);
      b.miny = std::min(b.miny, v.y);
      b.maxx = std::max(b.maxx, v.x);
      b.maxy = std::max(b.maxy, v.y);
    }
    boxes.push_back(b);
  }
  double total = 0;
  for (size_t k = 0; k < polygons.size(); ++k) {
    const Polygon& P = polygons[k];
    double orient = polygonArea(P) >= 0 ? 1 : -1;
    for (size_t i = 0; i < P.size(); ++i) {
      Vec2 a = P[i], b = P[(i + 1) % P.size()];
      Box eb{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
      std::vector<size_t> others;
      std::vector<double> cuts{0.0, 1.0};
      for (size_t m = 0; m < polygons.size(); ++m) {
        if (m == k) continue;
        const Box& ob = boxes[m];
        if (ob.maxx < eb.minx || ob.minx > eb.maxx || ob.maxy < eb.miny || ob.miny > eb.maxy) continue;
        others.push_back(m);
        const Polygon& Q = polygons[m];
        for (size_t j = 0; j < Q.size(); ++j) {
          Vec2 c = Q[j], d = Q[(j + 1) % Q.size()];
          Vec2 r = sub(b, a), s = sub(d, c);
          double den = cross2(r, s);
          if (den == 0) continue;
          double t = cross2(sub(c, a), s) / den, u = cross2(sub(c, a), r) / den;
          if (t > 0 && t < 1 && u >= 0 && u <= 1) cuts.push_back(t);
        }
      }
      std::sort(cuts.begin(), cuts.end());
      for (size_t c = 0; c + 1 < cuts.size(); ++c) {
        double t0 = cuts[c], t1 = cuts[c + 1];
        if (t1 - t0 <= 0) continue;
        Vec2 p0{a.x + (b.x - a.x) * t0, a.y + (b.y - a.y) * t0};
        Vec2 p1{a.x + (b.x - a.x) * t1, a.y + (b.y - a.y) * t1};
        Vec2 mid{(p0.x + p1.x) / 2, (p0.y + p1.y) / 2};
        bool covered = false;
        for (size_t m : others) {
          const Box& ob = boxes[m];
          if (mid.x < ob.minx || mid.x > ob.maxx || mid.y < ob.miny || mid.y > ob.maxy) continue;
          if (pointInPolygon(polygons[m], mid)) {
            covered = true;
            break;
          }
        }
        if (!covered) total += orient * cross2(p0, p1) / 2;
      }
    }
  }
  return std::abs(total);
}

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
