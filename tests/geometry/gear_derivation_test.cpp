/*
 * These tests check how a gear's basic data (module, teeth, shift, pressure angle, cutter
 * coefficients, width, helix angle) become the derived record that the curve code reads. Loading
 * fills gear1Parameter or gear2Parameter with values for the normal and the transverse section,
 * and loadGear12Parameter then copies one section into the unsuffixed fields. Expected values come
 * from closed formulas or worked numbers. Further tests cover what loading keeps or resets, how
 * objects start and copy, and the two root finders for the inverse involute and the transverse
 * pressure angle.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "OVLibMath.h"
#include "standard_gear.h"

using namespace OVLib;

namespace {
constexpr double kDeg = 3.141592653589793 / 180;
}

TEST(GearDerivation, StandardSpurGear) {
  swCOMFun0 o;
  gear_test::loadStandardGear(o);
  const GearParameters& g = o.gear1Parameter;
  EXPECT_FALSE(g.helical);
  EXPECT_EQ(g.gearNo, 1);
  EXPECT_EQ(g.pai, PAI);
  EXPECT_TRUE(g.filletInside);
  EXPECT_FALSE(g.featureFailed);
  // Exact equality: without a helix the transverse values must be the normal ones to the last bit.
  // GetRoot_Alphat is held only to 1e-14 at zero helix, which would not be enough here.
  EXPECT_EQ(g.mt, g.mn);
  EXPECT_EQ(g.alphaT, g.alphaN);
  EXPECT_EQ(g.xt, g.xn);
  EXPECT_EQ(g.haxT, g.haxN);
  EXPECT_EQ(g.cxt, g.cxn);
  EXPECT_EQ(g.daT, g.daN);
  EXPECT_EQ(g.dfT, g.dfN);
  // With module 1, 20 teeth and no shift: base diameter 20 cos 20 deg = 18.794, tip 20 + 2 * 1 =
  // 22, root 20 - 2 * 1.25 = 17.5, depth (22 - 17.5) / 2 = 2.25, and cutter tip radius 0.25 / (1 -
  // sin 20 deg) = 0.37995.
  EXPECT_NEAR(g.dT, 20, 1e-12);
  EXPECT_NEAR(g.dbT, 18.79385, 5e-6);
  EXPECT_NEAR(g.daT, 22, 1e-12);
  EXPECT_NEAR(g.dfT, 17.5, 1e-12);
  EXPECT_NEAR(g.hT, 2.25, 1e-12);
  EXPECT_NEAR(g.rhoxT, 0.3799508, 5e-8);
  EXPECT_NEAR(g.datumRadiusT, 10, 1e-12);
  EXPECT_NEAR(g.alphaA / kDeg, 31.32126, 5e-6);
  // The limit is tan 20 deg + pi / 40 = 0.36397 + 0.07854 = 0.44251.
  EXPECT_NEAR(g.invPhiLimit, 0.4425101, 5e-8);
  EXPECT_NEAR(g.invPhiLimit2, -0.1283508, 5e-8);
  // Both angles hold pi / z, which is 9 degrees for 20 teeth and also the middle of the tooth
  // space.
  EXPECT_DOUBLE_EQ(g.halfPitchAngle, PAI / 20);
  EXPECT_DOUBLE_EQ(g.pitchAngle, PAI / 20);
  // The starting ranges are centred on the tooth-space middle pi / 20 and reach pi / 4 to either
  // side, from -pi / 5 to 3 pi / 10; the flank is then cut off at its base circle limit.
  EXPECT_DOUBLE_EQ(g.invStart, -PAI / 5);
  EXPECT_DOUBLE_EQ(g.transStart, -PAI / 5);
  EXPECT_DOUBLE_EQ(g.invEnd, g.invPhiLimit);
  EXPECT_DOUBLE_EQ(g.transEnd, 3 * PAI / 10);
  EXPECT_EQ(g.helixTwist, 0);
  // A straight tooth has no twist and an infinite lead. Their product is NaN, so the rise formula
  // used for helical gears cannot be applied to a spur gear.
  EXPECT_TRUE(std::isinf(g.helixLead));
  EXPECT_EQ(o.tolerance, 4e-5);
  // The flank reaches the base circle at invPhiLimit, and the opposite
  // flank's limit is that point mirrored in the tooth-space middle.
  EXPECT_NEAR(g.invPhiLimit2, 2 * PAI / 20 - g.invPhiLimit, 1e-14);
}

TEST(GearDerivation, HelicalGearUsesTheTransverseSection) {
  swCOMFun0 o;
  gear_test::loadStandardGear(o, 15);
  const GearParameters& g = o.gear1Parameter;
  const double c = std::cos(15 * kDeg);
  EXPECT_TRUE(g.helical);
  EXPECT_NEAR(g.mt, 1.0352762, 5e-8);
  EXPECT_NEAR(g.alphaT / kDeg, 20.646896, 5e-7);
  EXPECT_NEAR(std::tan(g.alphaT), std::tan(20 * kDeg) / c, 1e-13);
  // The coefficients shrink by the cosine while the module grows by it, so the heights stay the
  // same: haxT * mt is still 1 and cxt * mt still 0.25.
  EXPECT_DOUBLE_EQ(g.haxT, 1 * c);
  EXPECT_DOUBLE_EQ(g.cxt, 0.25 * c);
  EXPECT_DOUBLE_EQ(g.xt, 0);
  // The helix over [0, helixTwist] rises by exactly the face width.
  EXPECT_NEAR(g.helixTwist * g.helixLead / (2 * PAI), 30, 1e-9);
}

// A helix of angle beta on the reference cylinder (diameter m z / cos beta)
// has the lead pi d / tan beta and turns 2 b tan beta / d over the face width.
TEST(GearDerivation, HelixLeadAndTwistBelongToTheReferenceCylinder) {
  struct Case {
    double m, z, b, betaDeg;
  } cases[] = {{2.1, 31, 10, 15}, {2.1, 53, 10, 15}, {2.1, 31, 10, 30}, {2.1, 53, 10, 30}, {1, 20, 30, 45}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "z " << c.z << ", beta " << c.betaDeg);
    swCOMFun0 o;
    o.loadGear1Parameter(c.m, c.z, 0, 20, 1, 0.25, c.b, c.betaDeg, 4e-5);
    const GearParameters& g = o.gear1Parameter;
    const double beta = c.betaDeg * kDeg;
    const double d = c.m * c.z / std::cos(beta);
    // The tolerance is relative because the lead can exceed a thousand. For module 1, 20 teeth and
    // 45 degrees, d is 28.284, the lead 88.86 and the twist 2.1213 rad, which again rises by the
    // width of 30.
    EXPECT_NEAR(g.helixLead, PAI * d / std::tan(beta), 1e-9 * g.helixLead);
    EXPECT_NEAR(g.helixTwist, 2 * c.b * std::tan(beta) / d, 1e-15);
    // The helix angle at the reference cylinder is beta itself.
    EXPECT_NEAR(std::atan(PAI * d / g.helixLead), beta, 1e-12);
    // On the base cylinder the same lead gives the base helix angle.
    const double db = d * std::cos(g.alphaT);
    EXPECT_NEAR(std::atan(PAI * db / g.helixLead), std::atan(std::tan(beta) * std::cos(g.alphaT)), 1e-12);
  }
}

TEST(GearDerivation, HelicalFlagFollowsTheSignOfTheHelixAngle) {
  struct Case {
    double beta;
    bool helical;
  } cases[] = {{0, false}, {-0.0, false}, {1e-9, true}, {45, true}, {-5, false}, {NAN, false}};
  for (const Case& c : cases) {
    swCOMFun0 o;
    gear_test::loadStandardGear(o, c.beta);
    EXPECT_EQ(o.gear1Parameter.helical, c.helical) << c.beta;
  }
}

TEST(GearDerivation, GearTwoIsGearOneWithItsOwnNumber) {
  swCOMFun0 o;
  o.loadGear1Parameter(2.1, 31, 0.2, 20, 1, 0.25, 10, 15, 4e-5);
  o.loadGear2Parameter(2.1, 31, 0.2, 20, 1, 0.25, 10, 15);
  EXPECT_EQ(o.gear2Parameter.gearNo, 2);
  GearParameters g2 = o.gear2Parameter;
  g2.gearNo = 1;
  // The byte comparison takes in padding and fields that loading leaves alone, so it depends on
  // both records starting as zero bytes.
  EXPECT_EQ(std::memcmp(&g2, &o.gear1Parameter, sizeof(GearParameters)), 0);
}

TEST(GearDerivation, LoadKeepsSearchResultsAndResetsRanges) {
  swCOMFun0 o;
  // Each field gets a value that this load would not produce, so keeping and resetting can be told
  // apart. A status read straight after loading is still that of the previous check.
  o.gear1Parameter.invTipParam = 0.123;
  o.gear1Parameter.selfCrossFound = true;
  o.gear1Parameter.centreDistance = 42;
  o.gear1Parameter.status = 6;
  o.gear1Parameter.featureFailed = true;
  o.gear1Parameter.filletInside = false;
  o.gear1Parameter.invEnd = 99;
  o.loadGear1Parameter(1, 20, 0, 20, 1, 0.25, 30, 0, 4e-5);
  EXPECT_EQ(o.gear1Parameter.invTipParam, 0.123);
  EXPECT_TRUE(o.gear1Parameter.selfCrossFound);
  EXPECT_EQ(o.gear1Parameter.centreDistance, 42);
  EXPECT_EQ(o.gear1Parameter.status, 6);
  EXPECT_FALSE(o.gear1Parameter.featureFailed);
  EXPECT_TRUE(o.gear1Parameter.filletInside);
  EXPECT_DOUBLE_EQ(o.gear1Parameter.invEnd, o.gear1Parameter.invPhiLimit);
  EXPECT_EQ(o.gear1Parameter.x, 0);  // the selected copy waits for the selection
}

TEST(GearDerivation, SelectingTheTransverseSectionCopiesTwelveValues) {
  swCOMFun0 o;
  o.loadGear1Parameter(1, 20, 0.3, 20, 1, 0.25, 30, 15, 4e-5);
  o.loadGear2Parameter(1, 40, -0.3, 20, 1, 0.25, 30, 15);
  // A distinct value makes the copy from dwT to dw visible.
  o.gear1Parameter.dwT = 21.5;
  GearParameters before1 = o.gear1Parameter;
  // A non-zero fill reveals stray writes to the working record, even writes of zero.
  std::memset(static_cast<void*>(&o.gearParameter), 0x5A, sizeof(GearParameters));
  GearParameters working = o.gearParameter;
  o.loadGear12Parameter(false);
  for (const GearParameters* g : {&o.gear1Parameter, &o.gear2Parameter}) {
    EXPECT_EQ(g->x, g->xt);
    EXPECT_EQ(g->cx, g->cxt);
    EXPECT_EQ(g->d, g->dT);
    EXPECT_EQ(g->da, g->daT);
    EXPECT_EQ(g->db, g->dbT);
    EXPECT_EQ(g->df, g->dfT);
    EXPECT_EQ(g->alpha, g->alphaT);
    EXPECT_EQ(g->m, g->mt);
    EXPECT_EQ(g->hax, g->haxT);
    EXPECT_EQ(g->rhox, g->rhoxT);
    EXPECT_EQ(g->dw, g->dwT);
    EXPECT_EQ(g->datumRadius, g->datumRadiusT);
  }
  // Nothing else of the record moved, and the working record is untouched.
  GearParameters after1 = o.gear1Parameter;
  // Putting the twelve selected fields back leaves just the other bytes to compare. A further
  // field copied by the selection has to be added here and to the loop above.
  after1.x = before1.x, after1.cx = before1.cx, after1.d = before1.d, after1.da = before1.da;
  after1.db = before1.db, after1.df = before1.df, after1.alpha = before1.alpha, after1.m = before1.m;
  after1.hax = before1.hax, after1.rhox = before1.rhox, after1.dw = before1.dw;
  after1.datumRadius = before1.datumRadius;
  EXPECT_EQ(std::memcmp(&after1, &before1, sizeof(GearParameters)), 0);
  EXPECT_EQ(std::memcmp(&working, &o.gearParameter, sizeof(GearParameters)), 0);

  // True selects the normal section; at 15 degrees its module 1 differs clearly from the
  // transverse 1.035.
  o.loadGear12Parameter(true);
  EXPECT_EQ(o.gear1Parameter.m, o.gear1Parameter.mn);
  EXPECT_EQ(o.gear1Parameter.alpha, o.gear1Parameter.alphaN);
}

TEST(GearDerivation, NewObjectStartsWithZeroRecords) {
  swCOMFun0 o;
  GearParameters zero;
  // Clearing by memset also zeroes the padding, which the byte comparisons below include.
  std::memset(static_cast<void*>(&zero), 0, sizeof(zero));
  EXPECT_EQ(std::memcmp(&zero, &o.gearParameter, sizeof(zero)), 0);
  EXPECT_EQ(std::memcmp(&zero, &o.gear1Parameter, sizeof(zero)), 0);
  EXPECT_EQ(std::memcmp(&zero, &o.gear2Parameter, sizeof(zero)), 0);
  EXPECT_EQ(o.curveFunc, nullptr);
  EXPECT_EQ(o.selfCrossCursor, nullptr);
}

TEST(GearDerivation, CopiesOfTheObjectOwnTheirOwnNodes) {
  swCOMFun0 a;
  gear_test::loadStandardGear(a);
  // The list must have nodes, since two empty lists would both have a null head and the
  // comparisons of heads would fail.
  a.GearCurvesEquation(&a.curveList, swCOM_Involute1);
  a.selfCrossCursor = a.curveList.head;
  swCOMFun0 b(a);
  EXPECT_EQ(b.curveList.GetLinksNumber(), a.curveList.GetLinksNumber());
  EXPECT_NE(b.curveList.head, a.curveList.head);
  // The cursor points into the source's own list, so the copy starts with null instead of a
  // pointer to nodes it does not own.
  EXPECT_EQ(b.selfCrossCursor, nullptr);
  swCOMFun0 c;
  c = a;
  EXPECT_NE(c.curveList.head, a.curveList.head);
  EXPECT_EQ(c.gearParameter.invEnd, a.gearParameter.invEnd);
}

TEST(InverseInvolute, FindsTheAngleOfAnInvoluteValue) {
  const double a = 20 * kDeg;
  // The involute of 20 degrees is tan a - a = 0.36397 - 0.34907 = 0.01490, and the search must
  // lead back to the angle.
  EXPECT_NEAR(invaDichotomyGetRoot(std::tan(a) - a), a, 1e-14);
  EXPECT_NEAR(invaDichotomyGetRoot(0), 0, 1e-14);
  EXPECT_NEAR(invaEquation(a, std::tan(a) - a), 0, 1e-16);
}

TEST(InverseInvolute, EndsForEveryInput) {
  // Values without a root in [0, pi/2] still end inside the bracket.
  for (double v : {-1.0, 1e300, -1e300, static_cast<double>(INFINITY), static_cast<double>(NAN)}) {
    double r = invaDichotomyGetRoot(v);
    // A NaN result would fail both comparisons, so they also demand an ordinary number.
    EXPECT_GE(r, 0) << v;
    EXPECT_LE(r, PAI / 2) << v;
  }
}

TEST(TransverseAngle, MatchesTheHelixRelation) {
  double an = 20 * kDeg, b0 = 0, b15 = 15 * kDeg;
  EXPECT_NEAR(GetRoot_Alphat(an, b0), an, 1e-14);
  // The relation is tan(at) = tan(an) / cos(beta): 0.36397 / 0.96593 = 0.37681, whose arc tangent
  // is 20.647 degrees.
  double at = GetRoot_Alphat(an, b15);
  EXPECT_NEAR(at / kDeg, 20.646896, 5e-7);
  EXPECT_NEAR(AlphatEquation(an, at, b15), 0, 1e-12);
  double nan = NAN, inf = INFINITY;
  // With NaN and infinity the equation has no usable sign, yet the search must end and stay within
  // its bracket.
  double r = GetRoot_Alphat(nan, inf);
  EXPECT_GE(r, 0);
  EXPECT_LE(r, PAI / 2);
}
