// Every solver and search ends, whatever its bracket holds.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "standard_gear.h"

using namespace OVLib;

namespace {
const double kInf = std::numeric_limits<double>::infinity();
const double kNaN = std::numeric_limits<double>::quiet_NaN();

// One search interval; lo and hi go into whichever pair of range fields the solver under test
// reads.
struct Bracket {
  const char* what;
  double lo, hi;
};

// The huge one-sided bracket starts with a finite sum, 1e300 + 1.7e308, but once a halving lifts
// the lower end to about 8.5e307, a plain lo + hi passes the largest double, about 1.8e308. Near
// 1e300 neighbouring doubles also lie far more than 1e-14 apart, so a width limit alone cannot end
// a halving there. The ordinary row is the control.
const Bracket kBrackets[] = {
    {"NaN lower end", kNaN, 0.4},      {"NaN upper end", -0.6, kNaN},   {"infinite upper end", -0.6, kInf},
    {"infinite both", -kInf, kInf},    {"huge", -1e300, 1e300},         {"huge, one-sided", 1e300, 1.7e308},
    {"reversed", 0.7, -0.4},           {"ordinary", -0.4, 0.7},
};
}  // namespace

// Returning is the whole check: the results are ignored, and a solver that loops shows up as a
// test that does not finish.
TEST(SearchesEnd, OneDimensionalSolvers) {
  for (const Bracket& b : kBrackets) {
    swCOMFun0 o;
    gear_test::loadStandardGear(o);
    o.Thetamaxmin();
    GearParameters& g = o.gearParameter;
    POINTDF p{};
    double psi = 0;

    // The range fields are overwritten after Thetamaxmin, which would otherwise fill them from the
    // gear. Each pair has to be in place before the solver that reads it runs.
    g.invStart = b.lo;
    g.invEnd = b.hi;
    o.IDaCrossPoint(p);
    g.invTipParam = b.lo;
    o.invYCrossDichotomyGetRoot(0);
    g.transStart = b.lo;
    o.TDaCrossPoint(p, true);
    g.transEnd = b.hi;
    o.TDaCrossPoint(p, false);
    g.transTipParam1 = b.lo;
    g.transTipParam2 = b.hi;
    o.TDfCrossPoint(p);
    o.TLGetRoot(9.5, b.lo, b.hi);
    o.TD1GetRoot(0.5, b.lo, b.hi);
    o.TL0GetRoot(0, b.lo, b.hi, 0.7, psi);
    SUCCEED() << b.what;
  }
}

// The flank range comes from the bracket while the fillet parameters keep what Thetamaxmin found,
// until the last search gets a NaN fillet end as well.
TEST(SearchesEnd, TangencySearches) {
  for (const Bracket& b : kBrackets) {
    swCOMFun0 o;
    gear_test::loadStandardGear(o);
    o.Thetamaxmin();
    GearParameters& g = o.gearParameter;
    g.invTipParam = b.lo;
    g.invPhiLimit = b.hi;
    double unused = 0;
    o.ITTangencyPoint(unused);
    o.ITTangencyPoint(g.transRootParam, g.transTipParam2);
    o.ITTangencyPoint2(0, g.transTipParam2);
    // A fillet branch that is not a number.
    g.transTipParam2 = kNaN;
    o.ITTangencyPoint(unused);
    SUCCEED() << b.what;
  }
}

TEST(SearchesEnd, PairLoadingWithDegenerateNumbers) {
  struct Case {
    const char* what;
    double m, z, x, alpha;
    double centre;
  } cases[] = {
      {"no teeth", 1, 0, 0, 20, 0},       {"NaN module", kNaN, 20, 0, 20, 0},   {"infinite shift", 1, 20, kInf, 20, 0},
      {"NaN pressure angle", 1, 20, 0, kNaN, 0}, {"infinite module", kInf, 20, 0, 20, 0},
      {"huge teeth count", 1, 1e12, 0, 20, 0},  {"infinite centre distance", 1, 20, 0, 20, kInf},
  };
  for (const Case& c : cases) {
    for (int change : {CHANGE_OTHER, CHANGE_CENTRE_DISTANCE}) {
      // A new object for each load keeps numbers left by one degenerate gear out of the next row.
      swCOMFun0 o;
      const int code =
          o.loadGearParameter(change, c.m, c.z, c.x, c.alpha, 1, 0.25, 30, c.m, 20, 0, 20, 1, 0.25, 30, c.centre, 0, 4e-5);
      EXPECT_GE(code, 0) << c.what;
      EXPECT_LE(code, 8) << c.what;
      EXPECT_NE(code, 6) << c.what;  // the tangency's status never comes back as a code
    }
  }
}

// Every point has at least one NaN coordinate. Comparisons with NaN are false, so neither check
// may report a crossing.
TEST(SearchesEnd, PolylineChecksWithPointsThatAreNotNumbers) {
  swCOMFun0 o;
  for (int i = 0; i < 6; ++i) {
    o.involuteList.LinksCreatAdd();
    o.involuteList.tail->pt = {i % 2 ? kNaN : 1.0 * i, kNaN, 0};
    o.involuteList.tail->t = i;
    o.transitList.LinksCreatAdd();
    o.transitList.tail->pt = {kNaN, 1.0 * i, 0};
    o.transitList.tail->t = kNaN;
  }
  EXPECT_FALSE(o.CheckPolygonCross());
  EXPECT_FALSE(o.cvxCheckPolygonSelfIntersect(&o.transitList));
  // The self-intersection check must also leave all six nodes in the list.
  EXPECT_EQ(o.transitList.GetLinksNumber(), 6);

  // A gear with zero teeth goes through the same loading steps as the fixtures. Thetamaxmin works
  // on gearParameter, so the gear 1 record is copied there first.
  swCOMFun0 nan;
  nan.loadGear1Parameter(1, 0, 0, 20, 1, 0.25, 30, 0, 4e-5);
  nan.loadGear12Parameter(false);
  nan.gearParameter = nan.gear1Parameter;
  nan.Thetamaxmin();
  nan.BrokenLineCross2();
}
