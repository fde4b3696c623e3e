#include "segment_index.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace OVLib {

SegmentBox boxOf(const POINTDFBLOCK* n) {
  const POINTDF& a = n->pt;
  const POINTDF& b = n->next->pt;
  return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

// A side is the cross product (p - a) x (b - a), rounded by at most
// 2 eps |p - a| |b - a| (three roundings on each product, one on their
// difference): it can come out with the wrong sign only for a point within
// 2 eps |p - a| <= 2 eps span of the line through a and b. The hair is
// eight times that. Two segments that meet in a test only through such a
// sign and lie more than `reach` apart (every point of one that far from
// every point of the other) need a point of one within the hair of the
// other's line, and either the other's line crossing the first segment or
// a point of it within the hair of the first's line: either way their
// lines differ in direction by less than 2 asin(hair / reach).
SegmentIndex::SegmentIndex(const std::vector<const POINTDFBLOCK*>& segments, double reach, bool sidesMayTurn,
                           const SegmentBox* within)
    : segments_(segments), reach_(reach), sidesMayTurn_(sidesMayTurn) {
  double minX = std::numeric_limits<double>::infinity(), minY = minX, maxX = -minX, maxY = -minX;
  auto cover = [&](const SegmentBox& b) {
    minX = std::min(minX, b.minX);
    minY = std::min(minY, b.minY);
    maxX = std::max(maxX, b.maxX);
    maxY = std::max(maxY, b.maxY);
  };
  std::vector<SegmentBox> boxes;
  boxes.reserve(segments.size());
  for (const POINTDFBLOCK* n : segments) {
    boxes.push_back(boxOf(n));
    const SegmentBox& b = boxes.back();
    if (!(std::isfinite(b.minX) && std::isfinite(b.minY) && std::isfinite(b.maxX) && std::isfinite(b.maxY))) return;
    cover(b);
    longest_ = std::max(longest_, std::hypot(b.maxX - b.minX, b.maxY - b.minY));
  }
  if (within) cover(*within);
  span_ = std::hypot(maxX - minX, maxY - minY);
  if (segments.empty() || !std::isfinite(span_) || !(reach >= 0)) return;
  usable_ = true;
  x0_ = minX;
  y0_ = minY;
  // Cells no narrower than the reach, so that a box reaches few of them.
  cell_ = std::max({longest_, 4 * reach, 1e-6 * span_});
  if (!(cell_ > 0)) cell_ = 1;
  for (std::size_t k = 0; k < boxes.size(); ++k) visitCells(boxes[k], [&](std::uint64_t key) { cells_.push_back({key, k}); });
  std::sort(cells_.begin(), cells_.end());
  if (!sidesMayTurn) return;
  hair_ = 16 * std::numeric_limits<double>::epsilon() * span_;
  const double ratio = reach > 0 ? hair_ / reach : 1;
  // Less than that, plus what rounding does to each direction (a few eps).
  const double tolerance = ratio < 0.5 ? 2.2 * std::asin(ratio) + 1e-13 : std::numbers::pi;
  buckets_ = std::max<std::int64_t>(1, static_cast<std::int64_t>(std::floor(std::numbers::pi / tolerance)));
  bucketWidth_ = std::numbers::pi / static_cast<double>(buckets_);
  for (std::size_t k = 0; k < segments.size(); ++k) {
    const std::int64_t b = directionBucket(segments[k]);
    if (b >= 0) directions_.push_back({b, k});
  }
  std::sort(directions_.begin(), directions_.end());
}

namespace {
// The entries of a sorted (key, segment) list under one key.
template <class Key>
auto entriesOf(const std::vector<std::pair<Key, std::size_t>>& sorted, Key key) {
  const auto first = std::lower_bound(sorted.begin(), sorted.end(), std::pair<Key, std::size_t>{key, 0});
  auto last = first;
  while (last != sorted.end() && last->first == key) ++last;
  return std::pair{first, last};
}
}  // namespace

template <class Each>
void SegmentIndex::visitCells(const SegmentBox& b, Each&& each) const {
  const auto cellOf = [&](double v, double origin) { return static_cast<std::int64_t>(std::floor((v - origin) / cell_)); };
  const std::int64_t x1 = cellOf(b.minX - reach_, x0_), x2 = cellOf(b.maxX + reach_, x0_);
  const std::int64_t y1 = cellOf(b.minY - reach_, y0_), y2 = cellOf(b.maxY + reach_, y0_);
  for (std::int64_t x = x1; x <= x2; ++x)
    for (std::int64_t y = y1; y <= y2; ++y)
      each((static_cast<std::uint64_t>(x) << 32) ^ static_cast<std::uint64_t>(y & 0xffffffff));
}

// The direction of the segment's line in [0, pi) in buckets of the
// tolerance; -1 for a segment of no length, whose sides are all zero.
std::int64_t SegmentIndex::directionBucket(const POINTDFBLOCK* n) const {
  const double dx = n->next->pt.x - n->pt.x, dy = n->next->pt.y - n->pt.y;
  if (dx == 0 && dy == 0) return -1;
  double angle = std::atan2(dy, dx);
  if (angle < 0) angle += std::numbers::pi;
  const auto b = static_cast<std::int64_t>(std::floor(angle / bucketWidth_));
  return ((b % buckets_) + buckets_) % buckets_;
}

// Whether an end point of either segment lies within four hairs of the
// other's line.
bool SegmentIndex::alongOneLine(const POINTDFBLOCK* a, const POINTDFBLOCK* b) const {
  auto nearLine = [&](const POINTDF& p, const POINTDFBLOCK* s) {
    const POINTDF& s0 = s->pt;
    const POINTDF& s1 = s->next->pt;
    const double lx = s1.x - s0.x, ly = s1.y - s0.y;
    const double length = std::hypot(lx, ly);
    return std::fabs((p.x - s0.x) * ly - (p.y - s0.y) * lx) <= 4 * hair_ * length;
  };
  return nearLine(a->pt, b) || nearLine(a->next->pt, b) || nearLine(b->pt, a) || nearLine(b->next->pt, a);
}

void SegmentIndex::candidates(const POINTDFBLOCK* n, std::vector<std::size_t>& out) const {
  out.clear();
  if (!usable_) return;
  visitCells(boxOf(n), [&](std::uint64_t key) {
    const auto [first, last] = entriesOf(cells_, key);
    for (auto e = first; e != last; ++e) out.push_back(e->second);
  });
  const std::int64_t b = sidesMayTurn_ ? directionBucket(n) : -1;
  if (b >= 0) {
    const std::int64_t around[] = {b, (b + 1) % buckets_, (b + buckets_ - 1) % buckets_};
    for (std::int64_t k = 0; k < std::min<std::int64_t>(3, buckets_); ++k) {
      const auto [first, last] = entriesOf(directions_, around[k]);
      for (auto e = first; e != last; ++e)
        if (alongOneLine(n, segments_[e->second])) out.push_back(e->second);
    }
  }
  std::sort(out.begin(), out.end());
  out.erase(std::unique(out.begin(), out.end()), out.end());
}

}  // namespace OVLib
