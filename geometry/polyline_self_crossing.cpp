// Cutting a loop out of a sampled fillet: the first pair of non-adjacent
// segments that meet marks where a later stretch runs back across an earlier one.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "segment_crossing.h"
#include "segment_index.h"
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

// Segments whose boxes lie farther apart than this never meet in the test
// when no side can turn: an end point must come within 1e-12 of the other's
// box, and a crossing needs the segments to cross.
constexpr double kApart = 4e-12;

bool farApart(const SegmentBox& a, const SegmentBox& b) {
  return b.minX - a.maxX > kApart || a.minX - b.maxX > kApart || b.minY - a.maxY > kApart ||
         a.minY - b.maxY > kApart;
}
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

  // Every outer segment against every inner one from the head, in list
  // order; in a long list only against those the index finds near it or,
  // where rounding could turn a side, along nearly its line.
  std::vector<POINTDFBLOCK*> segments;
  double minX = std::numeric_limits<double>::infinity(), minY = minX, maxX = -minX, maxY = -minX, longest = 0;
  for (POINTDFBLOCK* n = list->head; n->next != nullptr; n = n->next) {
    segments.push_back(n);
    const SegmentBox b = boxOf(n);
    minX = std::min(minX, b.minX);
    minY = std::min(minY, b.minY);
    maxX = std::max(maxX, b.maxX);
    maxY = std::max(maxY, b.maxY);
    longest = std::max(longest, std::hypot(b.maxX - b.minX, b.maxY - b.minY));
  }
  // The side of a point is a cross product rounded by at most 6 roundings
  // of span times the longest segment; below half the test's 1e-14 slack
  // no point's side turns, and only segments that meet or touch can pass.
  const double span = std::hypot(maxX - minX, maxY - minY);
  const bool sidesExact = 12 * std::numeric_limits<double>::epsilon() * span * longest < 0.5e-14;
  if (std::isfinite(span) && std::isfinite(longest) && longest > 0 && segments.size() > 16) {
    // Well beyond kApart; where sides may turn, also far enough for the
    // segments along nearly one line to be few.
    const double widen = 1e-9 * (span + std::fabs(minX) + std::fabs(minY)) + 4 * kApart;
    const std::vector<const POINTDFBLOCK*> nodes(segments.begin(), segments.end());
    const SegmentIndex index(nodes, sidesExact ? widen : std::max(widen, 1e-6 * span), !sidesExact);
    std::vector<std::size_t> near;
    for (std::size_t k = 0; k < segments.size(); ++k) {
      POINTDFBLOCK* o = segments[k];
      const SegmentBox box = boxOf(o);
      index.candidates(o, near);
      for (std::size_t j : near) {
        POINTDFBLOCK* i = segments[j];
        if (adjacent(o, i) || (sidesExact && farApart(box, boxOf(i)))) continue;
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
