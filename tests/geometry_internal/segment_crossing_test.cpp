/*
 * Checks the tests that tell whether two segments in the xy plane meet, where they meet, and
 * whether they almost touch at their ends. A table drives segmentsIntersect and segmentsCross
 * together, since both must give the same verdict. On a hit the code tells which end point, p1 to
 * p4, lies on the other segment, or 0 when the segments cross between their ends. On a miss the
 * code must stay as the caller left it, which the tests see by presetting it to 99.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "segment_crossing.h"

using namespace OVLib;

namespace {
struct SegmentCase {
  const char* what;
  POINTDF p1, p2, p3, p4;
  bool intersect;  // segmentsIntersect
  bool cross;      // segmentsCross
  // Not compared when cross is false; the 0 in those rows is a filler.
  unsigned code;   // its code when it crosses
};

// When several ends qualify, the lowest number wins: with p2 equal to p3 the code is 2, and so it
// is for the collinear overlap, where both p2 and p3 lie on the other segment. The two slack rows
// put the tolerance between 5e-13 and 1e-9.
const SegmentCase kSegments[] = {
    {"proper crossing", {0, 0, 0}, {2, 2, 0}, {0, 2, 0}, {2, 0, 0}, true, true, 0},
    {"disjoint, apart", {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}, false, false, 0},
    {"lines cross beyond the segments", {0, 0, 0}, {1, 1, 0}, {3, 0, 0}, {2, 1, 0}, false, false, 0},
    {"p3 on segment 1 (T shape)", {0, 0, 0}, {2, 0, 0}, {1, 0, 0}, {1, 1, 0}, true, true, 3},
    {"p1 on segment 2", {1, 0, 0}, {1, 1, 0}, {0, 0, 0}, {2, 0, 0}, true, true, 1},
    {"shared end point", {0, 0, 0}, {1, 1, 0}, {1, 1, 0}, {2, 0, 0}, true, true, 2},
    {"end within the box slack", {0, 0, 0}, {1, 0, 0}, {1 + 5e-13, 0, 0}, {2, 1, 0}, true, true, 3},
    {"end beyond the box slack", {0, 0, 0}, {1, 0, 0}, {1 + 1e-9, 0, 0}, {2, 1, 0}, false, false, 0},
    {"collinear overlapping", {0, 0, 0}, {2, 0, 0}, {1, 0, 0}, {3, 0, 0}, true, true, 2},
    {"collinear disjoint", {0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}, false, false, 0},
    {"z is ignored", {0, 0, 5}, {2, 2, -5}, {0, 2, 1}, {2, 0, 9}, true, true, 0},
};
}  // namespace

TEST(SegmentTests, IntersectAndCrossAgreeOnTheTable) {
  for (const SegmentCase& c : kSegments) {
    // Only the verdict is compared with the segments swapped, because the codes name end points by
    // position and would change with the order.
    EXPECT_EQ(segmentsIntersect(c.p1, c.p2, c.p3, c.p4), c.intersect) << c.what;
    // The test does not depend on which segment comes first.
    EXPECT_EQ(segmentsIntersect(c.p3, c.p4, c.p1, c.p2), c.intersect) << c.what << " (swapped)";
    unsigned code = 99;
    EXPECT_EQ(segmentsCross(c.p1, c.p2, c.p3, c.p4, &code), c.cross) << c.what;
    EXPECT_EQ(code, c.cross ? c.code : 99u) << c.what;
  }
}

TEST(SegmentTests, CrossGivesTheMeetingPoint) {
  unsigned code = 9;
  // The 7s are markers that show which coordinates the call writes. A crossing between the ends
  // writes x and y only, while a touching end point is copied whole.
  POINTDF meet{7, 7, 7};
  ASSERT_TRUE(segmentsCross({0, 0, 0}, {2, 2, 0}, {0, 2, 0}, {2, 0, 0}, &code, &meet));
  EXPECT_EQ(code, 0u);
  EXPECT_DOUBLE_EQ(meet.x, 1);
  EXPECT_DOUBLE_EQ(meet.y, 1);
  EXPECT_EQ(meet.z, 7);  // the line intersection leaves z alone

  // An end point on the other segment is the meeting point itself, z included.
  ASSERT_TRUE(segmentsCross({0, 0, 0}, {2, 0, 0}, {1, 0, 4}, {1, 1, 0}, &code, &meet));
  EXPECT_EQ(code, 3u);
  EXPECT_EQ(meet.x, 1);
  EXPECT_EQ(meet.y, 0);
  EXPECT_EQ(meet.z, 4);

  // A crossing off the axes: the point lies on both lines.
  ASSERT_TRUE(segmentsCross({0.1, 0.3, 0}, {2.7, 1.9, 0}, {0.4, 2.2, 0}, {1.9, -0.6, 0}, &code, &meet));
  // This is the cross product of the segment's direction with the vector from its first end to the
  // meeting point; it is zero when the point lies on the line.
  const double onFirst = (meet.x - 0.1) * (1.9 - 0.3) - (meet.y - 0.3) * (2.7 - 0.1);
  const double onSecond = (meet.x - 0.4) * (-0.6 - 2.2) - (meet.y - 2.2) * (1.9 - 0.4);
  EXPECT_NEAR(onFirst, 0, 1e-12);
  EXPECT_NEAR(onSecond, 0, 1e-12);
}

TEST(SegmentTests, CrossWithoutAPointStillGivesTheCode) {
  unsigned code = 9;
  EXPECT_TRUE(segmentsCross({0, 0, 0}, {2, 2, 0}, {0, 2, 0}, {2, 0, 0}, &code, nullptr));
  EXPECT_EQ(code, 0u);
}

// The rows place the limit for the end distance above 5e-5 and no higher than 1e-4. The distance
// is a straight line: the point at (5e-5, 5e-5) is about 7.1e-5 from the origin and still counts
// as near. Unlike in segmentsCross, z matters here: ends that coincide in x and y but differ by
// 2e-4 in z are not near.
TEST(SegmentTests, NearTouchNeedsCloseEndsAndAnEndNearTheOtherLine) {
  struct Case {
    const char* what;
    POINTDF p1, p2, p3, p4;
    bool near;
    unsigned code;
  } cases[] = {
      {"ends 5e-5 apart, p1 on the line", {1, 5e-5, 0}, {2, 1, 0}, {0, 0, 0}, {1, 0, 0}, true, 1},
      {"p2 near the other line", {2, 1, 0}, {1, 5e-5, 0}, {0, 0, 0}, {1, 0, 0}, true, 2},
      {"ends 1e-4 apart", {1, 1e-4, 0}, {2, 1, 0}, {0, 0, 0}, {1, 0, 0}, false, 0},
      // An end of one segment lies near an end of the other, and so near its
      // line: only a segment without a line (both ends equal) gets to codes 3, 4.
      {"second segment a point", {0, 0, 0}, {1, 0, 0}, {5e-5, 5e-5, 0}, {5e-5, 5e-5, 0}, true, 3},
      {"first segment a point", {5e-5, 5e-5, 0}, {5e-5, 5e-5, 0}, {0, 0, 0}, {1, 1e-3, 0}, true, 1},
      {"z counts in the end distance", {1, 0, 2e-4}, {2, 1, 0}, {0, 0, 0}, {1, 0, 0}, false, 0},
  };
  for (const Case& c : cases) {
    unsigned code = 99;
    EXPECT_EQ(segmentsNearTouch(c.p1, c.p2, c.p3, c.p4, &code), c.near) << c.what;
    EXPECT_EQ(code, c.near ? c.code : 99u) << c.what;
  }
}

// Comparisons with a NaN are false, so a test written as a rejection could let one through. A bad
// p1 must give false from all three functions and leave the code at 99.
TEST(SegmentTests, NotANumberMeetsNothing) {
  const POINTDF n{NAN, NAN, 0};
  unsigned code = 99;
  EXPECT_FALSE(segmentsIntersect(n, {1, 1, 0}, {0, 1, 0}, {1, 0, 0}));
  EXPECT_FALSE(segmentsCross(n, {1, 1, 0}, {0, 1, 0}, {1, 0, 0}, &code));
  EXPECT_FALSE(segmentsNearTouch(n, {1, 1, 0}, {0, 1, 0}, {1, 0, 0}, &code));
  EXPECT_EQ(code, 99u);
}
