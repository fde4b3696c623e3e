#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "segment_crossing.h"
#include "swCOMFun0.h"

using namespace OVLib;

namespace {
void fill(OVL_list<POINTDFBLOCK>& l, const std::vector<POINTDF>& pts) {
  l.LinksFree();
  for (size_t i = 0; i < pts.size(); ++i) {
    l.LinksCreatAdd();
    l.tail->pt = pts[i];
    l.tail->t = static_cast<double>(i);
  }
}

std::vector<POINTDF> pointsOf(const OVL_list<POINTDFBLOCK>& l) {
  std::vector<POINTDF> v;
  for (const POINTDFBLOCK* p = l.head; p; p = p->next) v.push_back(p->pt);
  return v;
}

// The first pair met trying every flank segment against every fillet
// segment, crossings first, then near touches: its node numbers, or -1.
std::pair<int, int> plainFirstMeeting(const std::vector<POINTDF>& inv, const std::vector<POINTDF>& fillet) {
  for (int stage = 1; stage <= 2; ++stage)
    for (size_t i = 0; i + 1 < inv.size(); ++i)
      for (size_t j = 0; j + 1 < fillet.size(); ++j) {
        unsigned code = 0;
        if (stage == 1 ? segmentsCross(inv[i], inv[i + 1], fillet[j], fillet[j + 1], &code)
                       : segmentsNearTouch(inv[i], inv[i + 1], fillet[j], fillet[j + 1], &code))
          return {static_cast<int>(i), static_cast<int>(j)};
      }
  return {-1, -1};
}

int indexOf(const OVL_list<POINTDFBLOCK>& l, const POINTDFBLOCK* n) {
  int k = 0;
  for (const POINTDFBLOCK* p = l.head; p; p = p->next, ++k)
    if (p == n) return k;
  return -1;
}

void expectAsThePlainSearch(const std::vector<POINTDF>& inv, const std::vector<POINTDF>& fillet, const char* what) {
  SCOPED_TRACE(what);
  const std::pair<int, int> expected = plainFirstMeeting(inv, fillet);
  swCOMFun0 o;
  fill(o.involuteList, inv);
  fill(o.transitList, fillet);
  ASSERT_EQ(o.CheckPolygonCross(), expected.first >= 0);
  if (expected.first >= 0) {
    EXPECT_EQ(indexOf(o.involuteList, o.involuteList.cur), expected.first);
    EXPECT_EQ(indexOf(o.transitList, o.transitList.cur), expected.second);
  } else {
    EXPECT_EQ(o.involuteList.cur, o.involuteList.tail);
    EXPECT_EQ(o.transitList.cur, o.transitList.tail);
  }
}

// The flank and fillet of gear 1 of a pair, sampled over the whole ranges
// the junction search starts from.
void sampledCurves(double m, double z, double x, std::vector<POINTDF>& inv, std::vector<POINTDF>& fillet) {
  swCOMFun0 o;
  o.loadGear1Parameter(m, z, x, 20, 1, 0.25, 20, 0, 4e-5);
  o.loadGear12Parameter(false);
  o.gearParameter = o.gear1Parameter;
  o.Thetamaxmin();
  GearParameters& g = o.gearParameter;
  g.invStart = g.invTipParam;
  g.invEnd = g.invPhiLimit;
  o.GearCurvesEquation(&o.involuteList, swCOM_Involute1);
  g.transStart = g.transTipParam1;
  g.transEnd = g.transTipParam2;
  o.GearCurvesEquation(&o.transitList, swCOM_Transit);
  inv = pointsOf(o.involuteList);
  fillet = pointsOf(o.transitList);
}
}  // namespace

// Long lists are searched through the fillet segments near each flank
// segment, or along nearly its line, and the pair found is the one trying
// every pair finds first: sampled curves that cross, touch or stay apart,
// random walks that cross everywhere far from the origin, stretches of one
// line far apart, and lists that only nearly touch.
TEST(FlankFilletCrossingSearch, LongListsMeetWhereTryingEveryPairMeets) {
  std::vector<POINTDF> inv, fillet;
  sampledCurves(1, 10, 0, inv, fillet);
  expectAsThePlainSearch(inv, fillet, "an undercut flank crossing its fillet");
  sampledCurves(1, 20, 0, inv, fillet);
  expectAsThePlainSearch(inv, fillet, "a flank touching its fillet");
  sampledCurves(2.1, 31, 0.2, inv, fillet);
  expectAsThePlainSearch(inv, fillet, "the form's default gear");

  std::mt19937_64 random(23);
  std::normal_distribution<double> step(0, 0.7);
  for (int walk = 0; walk < 12; ++walk) {
    const double far = walk % 2 ? 2e4 : 0;
    std::vector<POINTDF> a{{far, far, 0}}, b{{far + 3, far, 0}};
    for (int k = 1; k < 60 + 20 * walk; ++k) {
      a.push_back({a.back().x + step(random), a.back().y + step(random), 0});
      b.push_back({b.back().x + step(random), b.back().y + step(random), 0});
    }
    expectAsThePlainSearch(a, b, "random walks");
  }

  // One line of slope 0.37 far out: the flank along one stretch, the
  // fillet along another 100 further, and back across the first.
  std::vector<POINTDF> along, further;
  for (int k = 0; k < 40; ++k) along.push_back({5000 + k * 0.5, 3000 + 0.37 * (k * 0.5), 0});
  for (int k = 0; k < 40; ++k) further.push_back({5100 + k * 0.5, 3000 + 0.37 * (100 + k * 0.5), 0});
  expectAsThePlainSearch(along, further, "stretches of one line far apart");
  further.push_back({5010.25, 2990, 0});
  expectAsThePlainSearch(along, further, "stretches of one line, the second coming back across the first");

  // A long flank segment crossed twice, first in list order by the fillet
  // segment lying in the later of the cells it reaches.
  std::vector<POINTDF> flank = {{-5, 0.5, 0}, {0, 0, 0}, {10, 0, 0}};
  for (int k = 1; k <= 17; ++k) flank.push_back({10.0 + k, static_cast<double>(k), 0});
  const std::vector<POINTDF> twice = {{8, 2, 0},  {8, 1, 0},    {8, 0.5, 0}, {8, -0.5, 0}, {7, -1, 0},
                                      {6, -1, 0}, {5, -1, 0},   {4, -1, 0},  {3, -1, 0},   {2, -1, 0},
                                      {2, -0.5, 0}, {2, 0.5, 0}, {2, 1, 0},   {3, 2, 0},    {4, 2, 0},
                                      {5, 2.5, 0}, {6, 2.5, 0},  {7, 2.5, 0}, {7.5, 3, 0}};
  expectAsThePlainSearch(flank, twice, "a long flank segment crossed twice");

  // Ends 5e-5 apart, the lines 4e-5 apart: a near touch, nothing crossing.
  std::vector<POINTDF> upper, lower;
  for (int k = 0; k < 30; ++k) upper.push_back({k * 0.01, 1 + 4e-5, 0});
  for (int k = 0; k < 30; ++k) lower.push_back({0.29 + 3e-5 + k * 0.01, 1, 0});
  expectAsThePlainSearch(upper, lower, "a near touch only");
}
