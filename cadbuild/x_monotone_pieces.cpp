/*
 * Walks the points once, remembering the current x direction and closing a piece at each reversal.
 */
#include "x_monotone_pieces.h"

#include <cmath>

namespace OVLib {

std::vector<PointRange> XMonotonePieces(const std::vector<POINTDF>& points) {
  std::vector<PointRange> pieces;
  const std::size_t n = points.size();
  if (n < 2) return pieces;
  int running = 0;
  std::size_t first = 0;
  for (std::size_t i = 2; i < n; ++i) {
    const double dx = points[i].x - points[i - 1].x;
    const int direction = std::fabs(dx) < 1e-14 ? 0 : (dx > 0 ? 1 : -1);
    if (direction == 0 || direction == running) continue;
    // For x = 0, 1, 2, 1 the turn shows at i = 3, giving {0, 2} and {2, 3}.
    if (running != 0) {
      pieces.push_back({first, i - 1});
      first = i - 1;
    }
    running = direction;
  }
  pieces.push_back({first, n - 1});
  return pieces;
}

}  // namespace OVLib
