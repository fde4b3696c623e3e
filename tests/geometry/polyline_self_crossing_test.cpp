#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "swCOMFun0.h"

using namespace OVLib;

namespace {
// A list of the given points with parameters 0, 1, 2, ... unless given.
void fill(OVL_list<POINTDFBLOCK>& l, const std::vector<POINTDF>& pts, std::vector<double> ts = {}) {
  l.LinksFree();
  for (size_t i = 0; i < pts.size(); ++i) {
    l.LinksCreatAdd();
    l.tail->pt = pts[i];
    l.tail->t = i < ts.size() ? ts[i] : static_cast<double>(i);
  }
}

// Parameters of the nodes from head to tail, checking the back links too.
std::vector<double> params(const OVL_list<POINTDFBLOCK>& l) {
  std::vector<double> v;
  const POINTDFBLOCK* prev = nullptr;
  for (const POINTDFBLOCK* p = l.head; p; prev = p, p = p->next) {
    EXPECT_EQ(p->prev, prev);
    v.push_back(p->t);
  }
  EXPECT_EQ(l.tail, prev);
  return v;
}

// Segment 2 -> 3 runs along the x axis; the path turns back and segment
// 6 -> 7 crosses it at (3, 0).
const std::vector<POINTDF> kOneLoop = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {4, 0, 0}, {4, 2, 0},
                                       {3, 2, 0}, {3, 1, 0}, {3, -1, 0}, {3, -2, 0}};
}  // namespace

TEST(SelfCrossing, ShortListsNeverCross) {
  // Three points folding back onto each other still form only adjacent segments.
  const std::vector<POINTDF> folded = {{0, 0, 0}, {1, 0, 0}, {0, 0, 0}};
  for (size_t n = 0; n <= folded.size(); ++n) {
    swCOMFun0 o;
    OVL_list<POINTDFBLOCK> l;
    fill(l, std::vector<POINTDF>(folded.begin(), folded.begin() + n));
    EXPECT_FALSE(o.cvxCheckPolygonSelfIntersect(&l)) << n;
    EXPECT_EQ(l.GetLinksNumber(), static_cast<long>(n));
    EXPECT_FALSE(o.gearParameter.selfCrossFound);
  }
}

TEST(SelfCrossing, CutsTheLoopBetweenTheCrossingSegments) {
  swCOMFun0 o;
  OVL_list<POINTDFBLOCK> l;
  fill(l, kOneLoop);
  ASSERT_TRUE(o.cvxCheckPolygonSelfIntersect(&l));
  EXPECT_TRUE(o.gearParameter.selfCrossFound);
  EXPECT_EQ(o.gearParameter.selfCrossParam1, 3);
  EXPECT_EQ(o.gearParameter.selfCrossParam2, 6);
  EXPECT_EQ(params(l), (std::vector<double>{0, 1, 2, 7, 8}));
  EXPECT_EQ(l.cur->t, 2);
  EXPECT_EQ(o.selfCrossCursor, l.cur);
  // What is left no longer crosses itself.
  EXPECT_FALSE(o.cvxCheckPolygonSelfIntersect(&l));
  EXPECT_EQ(l.cur, l.tail);
  EXPECT_EQ(o.selfCrossCursor, l.tail);
  EXPECT_TRUE(o.gearParameter.selfCrossFound);  // never cleared by the check
}

TEST(SelfCrossing, TouchingAndOverlappingCountAsCrossing) {
  struct Case {
    const char* what;
    std::vector<POINTDF> pts;
    bool crosses;
  } cases[] = {
      // Node 4 comes back onto segment 0 -> 1.
      {"node on an earlier segment", {{0, 0, 0}, {2, 0, 0}, {2, 1, 0}, {1, 1, 0}, {1, 0, 0}, {1, -1, 0}}, true},
      // Segment 3 -> 4 runs back along segment 0 -> 1.
      {"collinear overlap", {{0, 0, 0}, {2, 0, 0}, {3, 1, 0}, {1.5, 0, 0}, {0.5, 0, 0}}, true},
      {"collinear, apart", {{0, 0, 0}, {1, 0, 0}, {3, 1, 0}, {3, 0, 0}, {4, 0, 0}}, false},
      {"spiral without crossing", {{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {1, 4, 0}, {1, 1, 0}, {3, 1, 0}, {3, 3, 0}}, false},
  };
  for (const Case& c : cases) {
    swCOMFun0 o;
    OVL_list<POINTDFBLOCK> l;
    fill(l, c.pts);
    EXPECT_EQ(o.cvxCheckPolygonSelfIntersect(&l), c.crosses) << c.what;
    if (!c.crosses) {
      EXPECT_EQ(l.GetLinksNumber(), static_cast<long>(c.pts.size())) << c.what;
    }
  }
}

TEST(SelfCrossing, EqualParametersMarkTheSamePoint) {
  struct Case {
    const char* what;
    std::vector<double> ts;
    bool crosses;
    std::vector<double> left;
  } cases[] = {
      // Node 4 shares node 2's parameter: the walk back stops there.
      {"walk stops at the first equal parameter", {0, 1, 2, 3, 2, 5, 6, 7, 8}, true, {0, 1, 2, 3, 2, 7, 8}},
      // Node 7 shares node 2's parameter: the crossing pair counts as adjacent.
      {"crossing pair skipped", {0, 1, 2, 3, 4, 5, 6, 2, 8}, false, {0, 1, 2, 3, 4, 5, 6, 2, 8}},
  };
  for (const Case& c : cases) {
    swCOMFun0 o;
    OVL_list<POINTDFBLOCK> l;
    fill(l, kOneLoop, c.ts);
    EXPECT_EQ(o.cvxCheckPolygonSelfIntersect(&l), c.crosses) << c.what;
    EXPECT_EQ(params(l), c.left) << c.what;
  }
}

TEST(SelfCrossing, OneLoopPerCall) {
  // The loop of kOneLoop, then the same loop again 10 further along x and 2 lower.
  std::vector<POINTDF> pts = kOneLoop;
  for (const POINTDF& p : kOneLoop) pts.push_back({p.x + 10, p.y - 2, 0});
  swCOMFun0 o;
  OVL_list<POINTDFBLOCK> l;
  fill(l, pts);
  ASSERT_TRUE(o.cvxCheckPolygonSelfIntersect(&l));
  EXPECT_EQ(o.gearParameter.selfCrossParam1, 3);
  EXPECT_EQ(l.GetLinksNumber(), 14);
  ASSERT_TRUE(o.cvxCheckPolygonSelfIntersect(&l));
  EXPECT_EQ(o.gearParameter.selfCrossParam1, 12);
  EXPECT_EQ(o.gearParameter.selfCrossParam2, 15);
  EXPECT_EQ(params(l), (std::vector<double>{0, 1, 2, 7, 8, 9, 10, 11, 16, 17}));
  EXPECT_FALSE(o.cvxCheckPolygonSelfIntersect(&l));
}

TEST(SelfCrossing, ParametersThatAreNotNumbersStillEnd) {
  // Adjacency then rests on the nodes themselves; the loop is still cut.
  swCOMFun0 o;
  OVL_list<POINTDFBLOCK> l;
  fill(l, kOneLoop, std::vector<double>(kOneLoop.size(), NAN));
  ASSERT_TRUE(o.cvxCheckPolygonSelfIntersect(&l));
  EXPECT_EQ(l.GetLinksNumber(), 5);
  EXPECT_EQ(l.head->next->next->pt.x, 2);
  EXPECT_EQ(l.head->next->next->next->pt.y, -1);
}
