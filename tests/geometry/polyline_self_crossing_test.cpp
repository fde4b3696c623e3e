#include <gtest/gtest.h>

#include <cmath>
#include <random>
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

namespace {
// The segment test as it is defined, on x and y.
bool plainSegmentsMeet(const POINTDF& p1, const POINTDF& p2, const POINTDF& p3, const POINTDF& p4) {
  auto cross = [](double ax, double ay, double bx, double by) { return ax * by - ay * bx; };
  const double d1 = cross(p1.x - p3.x, p1.y - p3.y, p4.x - p3.x, p4.y - p3.y);
  const double d2 = cross(p2.x - p3.x, p2.y - p3.y, p4.x - p3.x, p4.y - p3.y);
  const double d3 = cross(p3.x - p1.x, p3.y - p1.y, p2.x - p1.x, p2.y - p1.y);
  const double d4 = cross(p4.x - p1.x, p4.y - p1.y, p2.x - p1.x, p2.y - p1.y);
  auto inBox = [](const POINTDF& p, const POINTDF& a, const POINTDF& b) {
    return p.x - std::min(a.x, b.x) + 1e-12 > 0 && p.x - std::max(a.x, b.x) - 1e-12 < 0 &&
           p.y - std::min(a.y, b.y) + 1e-12 > 0 && p.y - std::max(a.y, b.y) - 1e-12 < 0;
  };
  if ((std::fabs(d1) < 1e-14 && inBox(p1, p3, p4)) || (std::fabs(d2) < 1e-14 && inBox(p2, p3, p4)) ||
      (std::fabs(d3) < 1e-14 && inBox(p3, p1, p2)) || (std::fabs(d4) < 1e-14 && inBox(p4, p1, p2)))
    return true;
  auto opposite = [](double a, double b) { return (a > 1e-14 && b < -1e-14) || (a < -1e-14 && b > 1e-14); };
  return opposite(d1, d2) && opposite(d3, d4);
}

struct PlainCut {
  bool found = false;
  double param1 = 0, param2 = 0;
  std::vector<double> kept;
};

// Every ordered pair of segments, outer and inner from the head; the first
// that meets cuts out the nodes after the outer segment's start up to the
// inner one's.
PlainCut plainSelfCrossing(const std::vector<POINTDF>& pts, const std::vector<double>& ts) {
  PlainCut r;
  r.kept = ts;
  for (size_t o = 0; o + 1 < pts.size(); ++o)
    for (size_t i = 0; i + 1 < pts.size(); ++i) {
      if (ts[o] == ts[i] || ts[o] == ts[i + 1] || ts[o + 1] == ts[i] || ts[o + 1] == ts[i + 1]) continue;
      if (!plainSegmentsMeet(pts[o], pts[o + 1], pts[i], pts[i + 1])) continue;
      r.found = true;
      r.param1 = ts[o + 1];
      r.param2 = ts[i];
      r.kept.clear();
      for (size_t k = 0; k < ts.size(); ++k)
        if (k <= o || k > i) r.kept.push_back(ts[k]);
      return r;
    }
  return r;
}

void expectAsThePlainSearch(const std::vector<POINTDF>& pts, const char* what) {
  SCOPED_TRACE(what);
  std::vector<double> ts(pts.size());
  for (size_t k = 0; k < ts.size(); ++k) ts[k] = static_cast<double>(k);
  const PlainCut expected = plainSelfCrossing(pts, ts);
  swCOMFun0 o;
  o.gearParameter.selfCrossFound = false;
  OVL_list<POINTDFBLOCK> l;
  fill(l, pts);
  ASSERT_EQ(o.cvxCheckPolygonSelfIntersect(&l), expected.found);
  EXPECT_EQ(o.gearParameter.selfCrossFound, expected.found);
  EXPECT_EQ(params(l), expected.kept);
  if (expected.found) {
    EXPECT_EQ(o.gearParameter.selfCrossParam1, expected.param1);
    EXPECT_EQ(o.gearParameter.selfCrossParam2, expected.param2);
    EXPECT_EQ(o.selfCrossCursor->t, expected.param1 - 1);
    EXPECT_EQ(l.cur, o.selfCrossCursor);
  } else {
    EXPECT_EQ(o.selfCrossCursor, l.tail);
    EXPECT_EQ(l.cur, l.tail);
  }
}
}  // namespace

// Long lists are searched through the segments near each one, and the pair
// found, the loop cut and the cursors are those of trying every pair in turn:
// smooth curves with a small loop (near the origin and 7.5 m out, as on the
// largest gears), curves that touch or run back along themselves, and
// random walks that cross themselves everywhere.
TEST(SelfCrossing, LongListsCutWhatTryingEveryPairCuts) {
  std::mt19937_64 random(1219);
  std::normal_distribution<double> step(0, 0.004);
  auto trochoid = [](double ox, double oy, double loop, int n) {
    std::vector<POINTDF> pts;
    for (int k = 0; k < n; ++k) {
      const double t = -1 + 2.0 * k / (n - 1);
      pts.push_back({ox + 3 * t - loop * std::sin(3 * t), oy + 1 - loop * std::cos(3 * t), 0});
    }
    return pts;
  };
  expectAsThePlainSearch(trochoid(0, 0, 1.4, 900), "a looped curve");
  expectAsThePlainSearch(trochoid(0, 0, 0.6, 900), "a curve without a loop");
  expectAsThePlainSearch(trochoid(7500, 20, 1.4, 900), "a looped curve far out");
  expectAsThePlainSearch(trochoid(7500, 20, 0.6, 900), "a curve far out without a loop");
  std::vector<POINTDF> back = trochoid(0, 0, 0.6, 300);
  for (int k = 298; k > 200; --k) back.push_back(back[k]);
  expectAsThePlainSearch(back, "a curve that runs back along itself");
  std::vector<POINTDF> touch = trochoid(0, 0, 0.6, 300);
  touch.push_back({touch[150].x, touch[150].y - 0.5, 0});
  touch.push_back(touch[100]);
  expectAsThePlainSearch(touch, "a curve that comes back to touch a node");
  // A long segment crossed twice, first in list order by the segment lying
  // in the later of the cells it reaches: the pair found is the earlier one.
  const std::vector<POINTDF> crossedTwice = {
      {-5, 0.5, 0}, {0, 0, 0},  {10, 0, 0}, {10, 1, 0}, {9, 2, 0},  {8, 2, 0},  {8, 1, 0},
      {8, 0.5, 0},  {8, -0.5, 0}, {7, -1, 0}, {6, -1, 0}, {5, -1, 0}, {4, -1, 0}, {3, -1, 0},
      {2, -1, 0},   {2, -0.5, 0}, {2, 0.5, 0}, {2, 1, 0},  {3, 2, 0},  {4, 2, 0}};
  std::vector<POINTDF> small, upright;
  for (const POINTDF& p : crossedTwice) {
    small.push_back({p.x / 16, p.y / 16, 0});  // small enough for the segments' sides to be exact
    upright.push_back({p.y / 16, p.x / 16, 0});
  }
  expectAsThePlainSearch(small, "a long segment crossed twice");
  expectAsThePlainSearch(upright, "a long upright segment crossed twice");
  // Long steps far out, where the sides' rounding exceeds the test's slack:
  // random walks, and two stretches of one line, the second coming back.
  std::normal_distribution<double> longStep(0, 0.7);
  for (int walk = 0; walk < 6; ++walk) {
    std::vector<POINTDF> pts{{2e4, -2e4, 0}};
    for (int k = 1; k < 100 + 60 * walk; ++k) pts.push_back({pts.back().x + longStep(random), pts.back().y + longStep(random), 0});
    expectAsThePlainSearch(pts, "a random walk of long steps far out");
  }
  std::vector<POINTDF> line;
  for (int k = 0; k < 30; ++k) line.push_back({5000 + k * 0.5, 3000 + 0.37 * (k * 0.5), 0});
  for (int k = 0; k < 30; ++k) line.push_back({5100 + k * 0.5, 3000 + 0.37 * (100 + k * 0.5), 0});
  expectAsThePlainSearch(line, "two stretches of one line far out");
  line.push_back({5010.25, 2990, 0});
  expectAsThePlainSearch(line, "two stretches of one line far out, coming back across the first");
  for (int walk = 0; walk < 20; ++walk) {
    std::vector<POINTDF> pts{{0, 0, 0}};
    const int n = 40 + walk * 40;
    for (int k = 1; k < n; ++k) pts.push_back({pts.back().x + step(random), pts.back().y + std::fabs(step(random)) * (walk % 3 ? 1 : 0.05), 0});
    expectAsThePlainSearch(pts, "a random walk");
  }
}
