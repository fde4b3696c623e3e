#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "CurveEvaluationCount.h"
#include "standard_gear.h"

using namespace OVLib;

namespace {
int loadPair(swCOMFun0& o, double z1, double x1, double z2, double x2, double cx) {
  return o.loadGearParameter(CHANGE_OTHER, 1, z1, x1, 20, 1, cx, 30, 1, z2, x2, 20, 1, cx, 30, 0, 0, 4e-5);
}

// The two gears derived and selected as a load does, then checked as a pair.
int checkPair(swCOMFun0& o, double z1, double x1, double z2, double x2, double cx) {
  o.loadGear1Parameter(1, z1, x1, 20, 1, cx, 30, 0, 4e-5);
  o.loadGear2Parameter(1, z2, x2, 20, 1, cx, 30, 0);
  o.loadGear12Parameter(false);
  return o.CheckGearParameter();
}
}  // namespace

TEST(ParameterChecks, CodesOfTheWorkedGears) {
  struct Case {
    const char* what;
    double z1, x1, z2, x2, cx;
    int code;
    int workingGear;  // the gear the working record holds afterwards
  } cases[] = {
      {"standard pair", 20, 0, 20, 0, 0.25, 0, 2},
      {"tip land below zero", 20, 0, 20, 0, 0.4, 1, 1},
      {"tip land just above zero", 20, 0, 20, 0, 0.295, 0, 2},
      {"tip land just below zero", 20, 0, 20, 0, 0.296, 1, 1},
      {"root diameter below zero", 2, 0, 20, 0, 0.25, 2, 1},
      {"tip inside the base circle", 20, -1.7, 20, 0, 0.25, 3, 1},
      {"gear 2 root below zero", 20, 0, 2, 0, 0.25, 2, 2},
      {"gear 2 tip inside the base circle", 20, 0, 20, -1.7, 0.25, 3, 2},
  };
  for (const Case& c : cases) {
    swCOMFun0 o;
    EXPECT_EQ(checkPair(o, c.z1, c.x1, c.z2, c.x2, c.cx), c.code) << c.what;
    EXPECT_EQ(o.gearParameter.gearNo, c.workingGear) << c.what;
    // The load reports the same code; one that fails keeps the records.
    swCOMFun0 loaded;
    EXPECT_EQ(loadPair(loaded, c.z1, c.x1, c.z2, c.x2, c.cx), c.code) << c.what;
    EXPECT_EQ(loaded.gearParameter.gearNo, c.code == 0 ? 2 : 0) << c.what;
  }
}

TEST(ParameterChecks, WorkedDiameters) {
  swCOMFun0 o;
  gear_test::loadGear(o, 1, 2, 0);
  EXPECT_NEAR(o.gearParameter.df, -0.5, 1e-12);
  EXPECT_EQ(o.CheckParameter1(), 0);  // the land test passes before
  EXPECT_EQ(o.CheckParameter2(), 2);
  gear_test::loadGear(o, 1, 20, -1.7);
  EXPECT_NEAR(o.gearParameter.da, 18.6, 1e-12);
  EXPECT_NEAR(o.gearParameter.db, 18.79385, 1e-5);
  EXPECT_EQ(o.CheckParameter2(), 0);
  EXPECT_EQ(o.CheckParameter3(), 3);
  gear_test::loadStandardGear(o);
  EXPECT_EQ(o.CheckParameter1() + o.CheckParameter2() + o.CheckParameter3(), 0);
}

TEST(ParameterChecks, GearTwoFailingKeepsGearOnesResults) {
  swCOMFun0 o;
  o.gear1Parameter.status = 9;
  EXPECT_EQ(checkPair(o, 20, 0, 20, -1.7, 0.25), 3);
  EXPECT_EQ(o.gear1Parameter.status, 0);
  EXPECT_NEAR(o.gear1Parameter.invEnd, 0.38968, 1e-5);

  // A failing gear 1 keeps the results gear 1 had before.
  swCOMFun0 p;
  p.gear1Parameter.tangentInvParam = 7;
  EXPECT_EQ(checkPair(p, 20, -1.7, 20, 0, 0.25), 3);
  EXPECT_EQ(p.gear1Parameter.tangentInvParam, 7);
}

namespace {
// The points the type-3 sampler marches on the range the fillet test takes.
bool marchReachesTheCentreLine(const swCOMFun0& checked) {
  swCOMFun0 s;
  s.gearParameter = checked.gearParameter;
  OVL_list<POINTDFBLOCK> l;
  if (s.GearCurvesEquation(&l, swCOM_Transit) <= 1) return true;
  for (const POINTDFBLOCK* p = l.head; p; p = p->next)
    if (p->pt.x / 1000 < 1e-14) return true;
  return false;
}
}  // namespace

TEST(ParameterChecks, AFilletClearOfTheCentreLineNeedsNoMarch) {
  swCOMFun0 o;
  gear_test::loadStandardGear(o);
  ASSERT_EQ(o.CheckParameter4(), 0);
  const unsigned long long before = CurveEvaluationCount().fillet;
  EXPECT_TRUE(o.CheckParameter5());
  const unsigned long long checkCost = CurveEvaluationCount().fillet - before;
  EXPECT_TRUE(o.gearParameter.filletInside);
  EXPECT_EQ(o.curveList.head, nullptr);
  EXPECT_EQ(o.curveFunc, &swCOMFun0::TransitEquation);
  EXPECT_EQ(o.gearParameter.transStart, o.gearParameter.transRootParam);
  EXPECT_EQ(o.gearParameter.transEnd, o.gearParameter.crossTransTo);
  // A handful of points bound the fillet away from x = 0; the march on the
  // same range takes hundreds and none of them reaches the line.
  EXPECT_LT(checkCost, 20u);
  EXPECT_FALSE(marchReachesTheCentreLine(o));
}

// Across shifts, tooth counts, pressure angles and addenda, about one gear in
// a hundred has a fillet that reaches the centre line: the test's answer is
// always the march's.
TEST(ParameterChecks, TheFilletTestAnswersAsTheMarchDoes) {
  int reaching = 0, clear = 0;
  for (double z : {4.0, 5.0, 6.0, 8.0, 11.0, 17.0, 40.0})
    for (double x : {-1.0, -0.7, -0.4, 0.0, 0.5, 1.1})
      for (double alpha : {12.0, 20.0, 28.0})
        for (double hax : {0.7, 1.0, 1.3}) {
          swCOMFun0 o;
          o.loadGear1Parameter(2, z, x, alpha, hax, 0.25, 20, 0, 4e-5);
          o.loadGear12Parameter(false);
          o.gearParameter = o.gear1Parameter;
          if (o.CheckParameter4() != 0) continue;
          const bool inside = o.CheckParameter5();
          EXPECT_EQ(inside, o.gearParameter.filletInside);
          EXPECT_EQ(inside, !marchReachesTheCentreLine(o)) << "z " << z << " x " << x << " alpha " << alpha
                                                           << " ha* " << hax;
          ++(inside ? clear : reaching);
        }
  // Both answers occur, so both ways through the test are compared.
  EXPECT_GT(reaching, 0);
  EXPECT_GT(clear, 0);
}

// A fillet whose lowest point lies just across the centre line (0.1 um),
// between two of the nine points the test takes, all nine well clear of it
// (m 2, z 5, x -0.5396): the fastest the fillet can move between them keeps
// them from counting as clear.
TEST(ParameterChecks, AFilletDippingAcrossTheLineBetweenTheNinePointsIsMarched) {
  swCOMFun0 o;
  gear_test::loadGear(o, 2, 5, -0.5396);
  ASSERT_EQ(o.CheckParameter4(), 0);
  const GearParameters& g = o.gearParameter;
  const double lo = std::min(g.crossTransTo, g.transRootParam), hi = std::max(g.crossTransTo, g.transRootParam);
  o.TransitSignSelect();
  for (int i = 0; i <= 8; ++i) {
    POINTDF p;
    double at;
    o.TransitEquation(lo + (hi - lo) * i / 8, 0, p, at);
    EXPECT_GT(p.x, 0.01) << i;
  }
  EXPECT_FALSE(o.CheckParameter5());
  EXPECT_TRUE(marchReachesTheCentreLine(o));
}

// A range shorter than the merge distance that ends just before the fillet
// crosses the centre line: the march's first step, doubled until its point
// leaves node 1 by the merge distance, lands beyond the range and across the
// line, so the points inside the range cannot answer for it.
TEST(ParameterChecks, ARangeShorterThanTheMergeDistanceIsMarched) {
  swCOMFun0 o;
  gear_test::loadGear(o, 0.5, 5, -0.6);
  ASSERT_EQ(o.CheckParameter4(), 0);
  GearParameters& g = o.gearParameter;
  o.TransitSignSelect();
  auto xAt = [&](double psi) {
    POINTDF p;
    double at;
    o.TransitEquation(psi, 0, p, at);
    return p;
  };
  // From the lower end of the fillet's range the fillet runs across the line.
  const double a = std::min(g.crossTransTo, g.transRootParam), b = std::max(g.crossTransTo, g.transRootParam);
  double before = a, after = a;
  for (int i = 1; i <= 1000 && xAt(after).x >= 0; ++i) {
    before = after;
    after = a + (b - a) * i / 1000;
  }
  ASSERT_LT(xAt(after).x, 0);
  while (after - before > 1e-15) {  // where x falls to 6e-6 mm
    const double mid = (before + after) / 2;
    (xAt(mid).x > 6e-6 ? before : after) = mid;
  }
  const POINTDF p = xAt(before), q = xAt(before + 1e-9);
  const double speed = std::hypot(q.x - p.x, q.y - p.y) / 1e-9;
  g.transRootParam = before - 1e-6 / speed;  // 1e-6 mm of fillet, x above 6e-6 mm throughout
  g.crossTransTo = before;
  EXPECT_FALSE(o.CheckParameter5());
  EXPECT_TRUE(marchReachesTheCentreLine(o));
}

TEST(ParameterChecks, FilletReachingTheCentreLine) {
  swCOMFun0 o;
  gear_test::loadGear(o, 1, 4, -0.5);
  ASSERT_EQ(o.CheckParameter4(), 0);
  GearParameters range = o.gearParameter;
  EXPECT_FALSE(o.CheckParameter5());
  EXPECT_FALSE(o.gearParameter.filletInside);

  // The type-3 sampler on that range reaches x = 0.
  swCOMFun0 s;
  s.gearParameter = range;
  s.gearParameter.transStart = std::min(range.crossTransTo, range.transRootParam);
  s.gearParameter.transEnd = std::max(range.crossTransTo, range.transRootParam);
  OVL_list<POINTDFBLOCK> l;
  s.GearCurvesEquation(&l, swCOM_Transit);
  bool reaches = false;
  for (const POINTDFBLOCK* p = l.head; p; p = p->next) reaches = reaches || p->pt.x < 1e-11;
  EXPECT_TRUE(reaches);
}

TEST(ParameterChecks, NoTangencySkipsTheFilletTest) {
  swCOMFun0 o;
  gear_test::loadGear(o, 1, 5, -1);
  ASSERT_EQ(o.CheckParameter4(), 6);
  o.gearParameter.status = 6;
  o.gearParameter.filletInside = false;
  EXPECT_FALSE(o.CheckParameter5());
  EXPECT_TRUE(o.gearParameter.filletInside);

  // Through the pair check the status stays in the record, not in the code
  // (gear 2's shift keeps a working pressure angle).
  swCOMFun0 p;
  EXPECT_EQ(loadPair(p, 5, -1, 20, 1, 0.25), 0);
  EXPECT_EQ(p.gear1Parameter.status, 6);
  EXPECT_TRUE(p.gear1Parameter.filletInside);
}
