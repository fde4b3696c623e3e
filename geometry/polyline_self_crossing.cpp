// Cutting a loop out of a sampled fillet: the first pair of non-adjacent
// segments that meet marks where a later stretch runs back across an earlier one.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <unordered_map>
#include <vector>

#include "segment_crossing.h"
#include "swCOMFun0.h"

namespace OVLib {

namespace {
// Segments that share a node, by parameter (nodes with equal t are one point)
// or by identity (so that a parameter that is not a number still skips them).
bool adjacent(const POINTDFBLOCK* o, const POINTDFBLOCK* i) {
  const POINTDFBLOCK* on = o->next;
  const POINTDFBLOCK* in = i->next;
  if (o == i || o == in || on == i) return true;
  return o->t == i->t || o->t == in->t || on->t == i->t || on->t == in->t;
}

struct SegmentBox {
  double minX, minY, maxX, maxY;
};

SegmentBox boxOf(const POINTDFBLOCK* n) {
  const POINTDF& a = n->pt;
  const POINTDF& b = n->next->pt;
  return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

// Segments whose boxes lie farther apart than this never meet in the test:
// an end point must come within 1e-12 of the other's box, and a crossing
// needs the segments to cross, unless rounding turns the side of a point
// that lies nearly on a line, which the list's size rules out (below).
constexpr double kApart = 4e-12;

bool farApart(const SegmentBox& a, const SegmentBox& b) {
  return b.minX - a.maxX > kApart || a.minX - b.maxX > kApart || b.minY - a.maxY > kApart ||
         a.minY - b.maxY > kApart;
}

// The segments of a list sorted into square cells a segment's length wide,
// each under every cell its box, widened well beyond kApart, reaches.
class SegmentCells {
 public:
  SegmentCells(const std::vector<SegmentBox>& boxes, double x0, double y0, double cell, double widen)
      : x0_(x0), y0_(y0), cell_(cell), widen_(widen) {
    for (std::size_t k = 0; k < boxes.size(); ++k) visit(boxes[k], [&](std::uint64_t key) { cells_[key].push_back(k); });
  }

  // Every segment whose widened box reaches a cell that box reaches, in list order.
  void near(const SegmentBox& box, std::vector<std::size_t>& out) const {
    out.clear();
    visit(box, [&](std::uint64_t key) {
      auto found = cells_.find(key);
      if (found != cells_.end()) out.insert(out.end(), found->second.begin(), found->second.end());
    });
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
  }

 private:
  template <class Each>
  void visit(const SegmentBox& b, Each&& each) const {
    const auto cellOf = [&](double v, double origin) { return static_cast<std::int64_t>(std::floor((v - origin) / cell_)); };
    const std::int64_t x1 = cellOf(b.minX - widen_, x0_), x2 = cellOf(b.maxX + widen_, x0_);
    const std::int64_t y1 = cellOf(b.minY - widen_, y0_), y2 = cellOf(b.maxY + widen_, y0_);
    for (std::int64_t x = x1; x <= x2; ++x)
      for (std::int64_t y = y1; y <= y2; ++y)
        each((static_cast<std::uint64_t>(x) << 32) ^ static_cast<std::uint64_t>(y & 0xffffffff));
  }

  double x0_, y0_, cell_, widen_;
  std::unordered_map<std::uint64_t, std::vector<std::size_t>> cells_;
};
}  // namespace

bool swCOMFun0::cvxCheckPolygonSelfIntersect(OVL_list<POINTDFBLOCK>* list) {
  if (list == nullptr) return false;
  list->cur = list->head;
  selfCrossCursor = list->head;
  if (list->head == nullptr || list->head->next == nullptr) return false;

  // Cuts the loop the pair o, i closes and records it.
  auto cutLoop = [&](POINTDFBLOCK* o, POINTDFBLOCK* i) {
    selfCrossCursor = o;
    list->cur = i;
    gearParameter.selfCrossFound = true;
    gearParameter.selfCrossParam1 = o->next->t;
    gearParameter.selfCrossParam2 = i->t;
    // Walk back from the inner segment's first node to the outer one,
    // freeing every node of the loop on the way.
    while (list->cur != nullptr && list->cur != o && list->cur->t != o->t) {
      POINTDFBLOCK* left = list->cur;
      list->cur = left->prev;
      list->LinksDel(left);
    }
    return true;
  };

  // Every outer segment against every inner one from the head, in list order.
  std::vector<POINTDFBLOCK*> segments;
  std::vector<SegmentBox> boxes;
  double minX = std::numeric_limits<double>::infinity(), minY = minX, maxX = -minX, maxY = -minX, longest = 0;
  for (POINTDFBLOCK* n = list->head; n->next != nullptr; n = n->next) {
    segments.push_back(n);
    boxes.push_back(boxOf(n));
    const SegmentBox& b = boxes.back();
    minX = std::min(minX, b.minX);
    minY = std::min(minY, b.minY);
    maxX = std::max(maxX, b.maxX);
    maxY = std::max(maxY, b.maxY);
    longest = std::max(longest, std::hypot(b.maxX - b.minX, b.maxY - b.minY));
  }
  // The side of a point is a cross product rounded by at most 6 roundings
  // of span times the longest segment; below half the test's 1e-14 slack no
  // point's side turns, and only segments that meet or touch can pass.
  const double span = std::hypot(maxX - minX, maxY - minY);
  const bool sidesExact = std::isfinite(span) && std::isfinite(longest) &&
                          12 * std::numeric_limits<double>::epsilon() * span * longest < 0.5e-14;
  if (sidesExact && longest > 0 && segments.size() > 16) {
    // Cells no narrower than the widening, so that a box reaches few of them.
    const double widen = 1e-9 * (span + std::fabs(minX) + std::fabs(minY)) + 4 * kApart;
    const SegmentCells cells(boxes, minX, minY, std::max({longest, 4 * widen, 1e-6 * span}), widen);
    std::vector<std::size_t> near;
    for (std::size_t k = 0; k < segments.size(); ++k) {
      POINTDFBLOCK* o = segments[k];
      cells.near(boxes[k], near);
      for (std::size_t j : near) {
        POINTDFBLOCK* i = segments[j];
        if (adjacent(o, i) || farApart(boxes[k], boxes[j])) continue;
        if (segmentsIntersect(o->pt, o->next->pt, i->pt, i->next->pt)) return cutLoop(o, i);
      }
    }
    selfCrossCursor = list->tail;
    list->cur = list->tail;
    return false;
  }

  for (selfCrossCursor = list->head; selfCrossCursor->next != nullptr; selfCrossCursor = selfCrossCursor->next) {
    POINTDFBLOCK* o = selfCrossCursor;
    for (list->cur = list->head; list->cur->next != nullptr; list->cur = list->cur->next) {
      POINTDFBLOCK* i = list->cur;
      if (adjacent(o, i)) continue;
      if (segmentsIntersect(o->pt, o->next->pt, i->pt, i->next->pt)) return cutLoop(o, i);
    }
  }
  return false;
}

}  // namespace OVLib
