// Which segments of a polyline the plane segment tests could find meeting a
// given segment, found without trying every pair; internal to the library.
#pragma once
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "OVL_list.h"

namespace OVLib {

struct SegmentBox {
  double minX, minY, maxX, maxY;
};

// The box of the segment from node n to the node after it.
SegmentBox boxOf(const POINTDFBLOCK* n);

// The segments from each node of a list to the next one, indexed two ways:
// - by square cells, so that every segment whose box comes within `reach`
//   of a given box is found;
// - when `sidesMayTurn` (a cross product's rounding may exceed a test's
//   slack, as with large coordinates beside long segments), by the
//   direction of their lines: rounding turns a point's side only within a
//   hair of a line, and segments farther apart than `reach` that a turned
//   side makes meet lie along nearly one line.
// `within`, when given, is a box the segments asked about lie in.
class SegmentIndex {
 public:
  SegmentIndex(const std::vector<const POINTDFBLOCK*>& segments, double reach, bool sidesMayTurn,
               const SegmentBox* within = nullptr);

  // Every indexed segment that may meet the segment from n to n->next, in
  // list order, each once.
  void candidates(const POINTDFBLOCK* n, std::vector<std::size_t>& out) const;

  double span() const { return span_; }
  double longest() const { return longest_; }
  // False when a coordinate is not finite; the index then holds nothing.
  bool usable() const { return usable_; }

 private:
  template <class Each>
  void visitCells(const SegmentBox& b, Each&& each) const;
  std::int64_t directionBucket(const POINTDFBLOCK* n) const;
  bool alongOneLine(const POINTDFBLOCK* a, const POINTDFBLOCK* b) const;

  std::vector<const POINTDFBLOCK*> segments_;
  double x0_ = 0, y0_ = 0, cell_ = 1, reach_ = 0, span_ = 0, longest_ = 0;
  bool usable_ = false, sidesMayTurn_ = false;
  double hair_ = 0, bucketWidth_ = 1;
  std::int64_t buckets_ = 1;
  // (cell, segment) and (direction bucket, segment), sorted: a key's
  // segments in list order.
  std::vector<std::pair<std::uint64_t, std::size_t>> cells_;
  std::vector<std::pair<std::int64_t, std::size_t>> directions_;
};

}  // namespace OVLib
