/*
 * Tests the splitting of a point sequence into pieces along which x does not change direction.
 * Each case gives only x values; the helpers turn them into points, run the splitter and reduce
 * its result to pairs of first and last index. Both indices are inclusive, and neighbouring pieces
 * share their turning point.
 */
#include "x_monotone_pieces.h"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>

namespace {

using OVLib::POINTDF;
using Pieces = std::vector<std::pair<std::size_t, std::size_t>>;

// The index serves as y, so points with equal x are still different points.
std::vector<POINTDF> alongX(const std::vector<double>& xs) {
  std::vector<POINTDF> points;
  for (std::size_t i = 0; i < xs.size(); ++i) points.push_back({xs[i], static_cast<double>(i), 0});
  return points;
}

Pieces piecesOf(const std::vector<double>& xs) {
  Pieces pieces;
  for (const auto& p : OVLib::XMonotonePieces(alongX(xs))) pieces.push_back({p.first, p.last});
  return pieces;
}

struct Case {
  const char* what;
  std::vector<double> xs;
  Pieces pieces;
};

// Compares whole lists of index pairs, so a missing, extra or shifted piece fails the case.
class XMonotonePieces : public ::testing::TestWithParam<Case> {};

TEST_P(XMonotonePieces, SplitsWhereXReverses) {
  EXPECT_EQ(piecesOf(GetParam().xs), GetParam().pieces) << GetParam().what;
}

// Fewer than two points give no piece. In {0, 1, 2, 2, 1, 0} the flat step from P2 to P3 still
// belongs to the rise, so the split falls on P3. In {0, -1, 0, 1, 2} the direction is taken from
// the step after P1, which leaves one piece.
INSTANTIATE_TEST_SUITE_P(
    Cases, XMonotonePieces,
    ::testing::Values(Case{"no point", {}, {}}, Case{"one point", {1}, {}}, Case{"two points", {1, 0}, {{0, 1}}},
                      Case{"x only grows", {0, 1, 2, 3, 4}, {{0, 4}}}, Case{"x only falls", {4, 3, 2, 1, 0}, {{0, 4}}},
                      Case{"grows up to P5, then falls", {0, 1, 2, 3, 4, 5, 4, 3, 2}, {{0, 5}, {5, 8}}},
                      Case{"grow, flat, grow", {0, 1, 1, 1 + 5e-15, 2, 3}, {{0, 5}}},
                      Case{"flat steps keep the direction", {0, 1, 2, 2, 1, 0}, {{0, 3}, {3, 5}}},
                      Case{"the step into P1 does not count", {0, -1, 0, 1, 2}, {{0, 4}}},
                      Case{"a turn at P1 is no reversal", {0, 1, 0, -1}, {{0, 3}}},
                      Case{"falls, grows, falls", {5, 4, 3, 4, 5, 4}, {{0, 2}, {2, 4}, {4, 5}}},
                      Case{"only flat steps", {1, 1, 1, 1}, {{0, 3}}}));

// Every reversal splits, however many there are: a triangle wave over 27
// points turns twelve times and gives thirteen pieces, each from one turning
// point to the next.
TEST(XMonotonePiecesOfAZigzag, AnyNumberOfReversalsSplits) {
  // Repeats every four points, with peaks at 2, 6, 10 and lows at 4, 8, 12. Every even index
  // between the ends is therefore a turn, and the last point, 26, is a peak that ends the final
  // piece.
  const double wave[] = {0, 1, 2, 1};
  std::vector<double> xs;
  for (int i = 0; i < 27; ++i) xs.push_back(wave[i % 4]);
  Pieces expected;
  for (std::size_t first = 0; first < 26; first += 2) expected.push_back({first, first + 2});
  EXPECT_EQ(piecesOf(xs), expected);
}

}  // namespace
