// Splitting a sampled curve where its x direction reverses.
#pragma once
#include <cstddef>
#include <vector>

#include "OVL_list.h"

namespace OVLib {

// Indices of the first and the last point of one piece, both included.
struct PointRange {
  std::size_t first;
  std::size_t last;
};

// The pieces of points along which x only grows or only falls. Steps in x
// below 1e-14 neither split nor reset the direction, and the step into the
// second point does not count; neighbouring pieces share the point before a
// reversal. Any number of reversals; no piece below two points.
std::vector<PointRange> XMonotonePieces(const std::vector<POINTDF>& points);

}  // namespace OVLib
