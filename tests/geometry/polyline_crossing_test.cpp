#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "standard_gear.h"

using namespace OVLib;

namespace {
// Points with parameters first, first + 1, ...
void fill(OVL_list<POINTDFBLOCK>& l, const std::vector<POINTDF>& pts, double first) {
  l.LinksFree();
  for (size_t i = 0; i < pts.size(); ++i) {
    l.LinksCreatAdd();
    l.tail->pt = pts[i];
    l.tail->t = first + static_cast<double>(i);
  }
}

struct Brackets {
  double invFrom, invTo, transFrom, transTo;
};

Brackets brackets(const GearParameters& g) { return {g.crossInvFrom, g.crossInvTo, g.crossTransFrom, g.crossTransTo}; }
}  // namespace

TEST(PolylineCrossing, ShortListsNeverMeet) {
  swCOMFun0 o;
  o.gearParameter.crossInvFrom = -5;
  fill(o.involuteList, {{0, 0, 0}, {2, 2, 0}}, 0);
  fill(o.transitList, {{0, 2, 0}}, 10);
  EXPECT_FALSE(o.CheckPolygonCross());
  o.transitList.LinksFree();
  EXPECT_FALSE(o.CheckPolygonCross());
  fill(o.involuteList, {{0, 0, 0}}, 0);
  fill(o.transitList, {{0, 2, 0}, {2, 0, 0}}, 10);
  EXPECT_FALSE(o.CheckPolygonCross());
  EXPECT_EQ(o.gearParameter.crossInvFrom, -5);
}

TEST(PolylineCrossing, BracketsReachPastATouchingEnd) {
  // Involute nodes have parameters 0, 1, 2, ...; fillet nodes 10, 11, 12, ...
  const std::vector<POINTDF> axis = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {4, 0, 0}};
  struct Case {
    const char* what;
    std::vector<POINTDF> inv, fillet;
    Brackets expected;
  } cases[] = {
      {"proper crossing", axis, {{5, 5, 0}, {1.5, 1, 0}, {1.5, -1, 0}, {1.5, -2, 0}}, {1, 2, 11, 12}},
      {"fillet node on the involute", axis, {{5, 5, 0}, {2.5, 1, 0}, {2.5, 0, 0}, {2.6, -1, 0}}, {2, 3, 11, 13}},
      {"last fillet node on the involute", axis, {{5, 5, 0}, {2.5, 1, 0}, {2.5, 0, 0}}, {2, 3, 11, 12}},
      {"involute node on the fillet", {{-1, 1, 0}, {0, 0, 0}, {1, 1, 0}}, {{-1, 0, 0}, {1, 0, 0}}, {0, 2, 10, 11}},
      // Nothing meets, but involute node 1 lies 4.2e-5 from a fillet end.
      {"near touch", axis, {{5, 5, 0}, {1.00003, 3e-5, 0}, {1.00003, 1, 0}}, {0, 3, 10, 11}},
      {"near touch at the heads", {{1, 0, 0}, {2, 0, 0}, {3, 0, 0}}, {{5, 5, 0}, {1.00003, 3e-5, 0}}, {0, 1, 10, 11}},
  };
  for (const Case& c : cases) {
    swCOMFun0 o;
    fill(o.involuteList, c.inv, 0);
    fill(o.transitList, c.fillet, 10);
    ASSERT_TRUE(o.CheckPolygonCross()) << c.what;
    const Brackets b = brackets(o.gearParameter);
    EXPECT_EQ(b.invFrom, c.expected.invFrom) << c.what;
    EXPECT_EQ(b.invTo, c.expected.invTo) << c.what;
    EXPECT_EQ(b.transFrom, c.expected.transFrom) << c.what;
    EXPECT_EQ(b.transTo, c.expected.transTo) << c.what;
  }
}

TEST(PolylineCrossing, StandardGearCurvesOnlyTouch) {
  // The flank touches the fillet without crossing it, and the sampled points
  // never come within 1e-4 of each other: nothing is found, nothing written.
  swCOMFun0 o;
  gear_test::loadStandardGear(o);
  o.Thetamaxmin();
  o.gearParameter.tangentInvParam = o.gearParameter.tangentTransParam = -9;
  EXPECT_FALSE(o.BrokenLineCross2());
  EXPECT_EQ(o.gearParameter.tangentInvParam, -9);
  EXPECT_EQ(o.gearParameter.tangentTransParam, -9);
}

TEST(PolylineCrossing, UndercutFlankMeetsTheFillet) {
  for (double z : {8.0, 10.0, 14.0}) {
    swCOMFun0 ref;
    gear_test::loadGear(ref, 1, z, 0);
    ASSERT_EQ(ref.CheckParameter4(), 0);

    swCOMFun0 o;
    gear_test::loadGear(o, 1, z, 0);
    o.Thetamaxmin();
    ASSERT_TRUE(o.BrokenLineCross2()) << z;
    const GearParameters& g = o.gearParameter;
    POINTDF p, f;
    double at;
    o.Involute1Equation(g.tangentInvParam, 0, p, at);
    o.TransitEquation(g.tangentTransParam, 0, f, at);
    EXPECT_LE(std::hypot(p.x - f.x, p.y - f.y), 6e-4) << z;
    // The junction is where the analytic search puts the flank's end.
    EXPECT_NEAR(g.tangentInvParam, ref.gearParameter.tangentInvParam, 1e-3) << z;
    EXPECT_NEAR(g.tangentTransParam, ref.gearParameter.tangentTransParam, 1e-3) << z;
    // The lists hold the last, fine samples of the ranges, and the last hit
    // lies inside them.
    EXPECT_EQ(o.involuteList.head->t, g.invStart);
    EXPECT_EQ(o.transitList.tail->t, g.transEnd);
    EXPECT_GE(g.crossInvFrom, g.invStart);
    EXPECT_LE(g.crossInvTo, g.invEnd);
  }
}
