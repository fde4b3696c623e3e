// Tooth outlines in the transverse plane and how close two of them come:
// the gap between them when apart, the depth of one in the other when they
// overlap.
#pragma once
#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <vector>

namespace cadbuild_test {

using Point = std::array<double, 2>;  // millimetres in the transverse plane
using Outline = std::vector<Point>;

inline Point turned(Point p, double angle) {
  const double c = std::cos(angle), s = std::sin(angle);
  return {p[0] * c - p[1] * s, p[0] * s + p[1] * c};
}

inline double distance(Point a, Point b) { return std::hypot(a[0] - b[0], a[1] - b[1]); }

inline double shoelaceArea(const Outline& o) {
  double twice = 0;
  for (std::size_t i = 0; i < o.size(); ++i) {
    const Point& a = o[i];
    const Point& b = o[(i + 1) % o.size()];
    twice += a[0] * b[1] - b[0] * a[1];
  }
  return std::abs(twice) / 2;
}

inline double segmentDistance(Point p, Point a, Point b) {
  const double dx = b[0] - a[0], dy = b[1] - a[1];
  const double len2 = dx * dx + dy * dy;
  double t = len2 > 0 ? ((p[0] - a[0]) * dx + (p[1] - a[1]) * dy) / len2 : 0;
  t = std::clamp(t, 0.0, 1.0);
  return distance(p, {a[0] + t * dx, a[1] + t * dy});
}

struct Box {
  double x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
  void add(Point p) {
    x0 = std::min(x0, p[0]);
    y0 = std::min(y0, p[1]);
    x1 = std::max(x1, p[0]);
    y1 = std::max(y1, p[1]);
  }
  double distanceTo(Point p) const {
    return std::hypot(std::max({x0 - p[0], 0.0, p[0] - x1}), std::max({y0 - p[1], 0.0, p[1] - y1}));
  }
  bool near(const Box& o, double margin) const {
    return x0 - margin <= o.x1 && o.x0 - margin <= x1 && y0 - margin <= o.y1 && o.y0 - margin <= y1;
  }
};

// An outline with boxes around runs of its edges, so that the searches
// below skip the far ones.
struct Shape {
  static constexpr std::size_t kRun = 16;
  explicit Shape(Outline o) : points(std::move(o)) {
    for (std::size_t i = 0; i < points.size(); ++i) {
      if (i % kRun == 0) runs.emplace_back();
      runs.back().add(points[i]);
      runs.back().add(points[(i + 1) % points.size()]);
      box.add(points[i]);
    }
  }
  Point start(std::size_t i) const { return points[i]; }
  Point end(std::size_t i) const { return points[(i + 1) % points.size()]; }

  double boundaryDistance(Point p) const {
    double best = INFINITY;
    for (std::size_t r = 0; r < runs.size(); ++r) {
      if (runs[r].distanceTo(p) >= best) continue;
      for (std::size_t i = r * kRun; i < std::min(points.size(), (r + 1) * kRun); ++i)
        best = std::min(best, segmentDistance(p, start(i), end(i)));
    }
    return best;
  }
  // Even-odd rule with a ray towards +x.
  bool contains(Point p) const {
    bool in = false;
    for (std::size_t r = 0; r < runs.size(); ++r) {
      if (p[1] < runs[r].y0 || p[1] > runs[r].y1 || runs[r].x1 < p[0]) continue;
      for (std::size_t i = r * kRun; i < std::min(points.size(), (r + 1) * kRun); ++i) {
        const Point a = start(i), b = end(i);
        if ((a[1] > p[1]) != (b[1] > p[1]) && p[0] < (b[0] - a[0]) * (p[1] - a[1]) / (b[1] - a[1]) + a[0]) in = !in;
      }
    }
    return in;
  }

  Outline points;
  std::vector<Box> runs;
  Box box;
};

// Closest approach of two outlines: the gap between them when apart, minus
// the deepest reach of one's corners into the other when they overlap.
// Corners farther than `margin` from the other's box are left out, and so
// are those `counts` (when given) does not count.
inline double closestApproach(const Shape& a, const Shape& b, double margin,
                              const std::function<bool(Point)>& counts = {}) {
  double deepest = 0, gap = INFINITY;
  for (int pass = 0; pass < 2; ++pass) {
    const Shape& from = pass == 0 ? a : b;
    const Shape& into = pass == 0 ? b : a;
    for (const Point& p : from.points) {
      if (into.box.distanceTo(p) > margin || (counts && !counts(p))) continue;
      const double d = into.boundaryDistance(p);
      if (into.contains(p)) deepest = std::max(deepest, d);
      else gap = std::min(gap, d);
    }
  }
  return deepest > 0 ? -deepest : gap;
}

}  // namespace cadbuild_test
