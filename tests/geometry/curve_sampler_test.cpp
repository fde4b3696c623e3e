/*
 * Tests the samplers that turn the gear's curve equations into linked lists of points, and the
 * step control they rely on. The parameterised test samples all eight curve types and checks the
 * nodes against the equation, the spacing limits and the deviation between points. Further tests
 * cover unknown types, missing helices and ranges that are reversed, infinite or not numbers. The
 * step control is also called directly with hand-made points, to pin down when a step is accepted,
 * halved or doubled.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "standard_gear.h"

using namespace OVLib;

namespace {
double dist(const POINTDF& a, const POINTDF& b) { return std::sqrt(std::pow(a.x - b.x, 2) + std::pow(a.y - b.y, 2) + std::pow(a.z - b.z, 2)); }

// Copies the nodes so they can be indexed. The next pointers in the copies still lead into the
// list, which must outlive any use of them.
std::vector<POINTDFBLOCK> nodes(const OVL_list<POINTDFBLOCK>& l) {
  std::vector<POINTDFBLOCK> v;
  for (POINTDFBLOCK* p = l.head; p; p = p->next) v.push_back(*p);
  return v;
}

// Distance from p to the infinite line through a and b: k is the foot of the perpendicular as a
// fraction of a to b, and may lie outside 0 to 1. With a at the origin, b = (0.001, 0, 0) and p =
// (0.002, 0.0001, 0), k is 2 and the distance 0.0001. The points a and b must differ, otherwise
// the division is by zero.
double lineDistance(const POINTDF& p, const POINTDF& a, const POINTDF& b) {
  const double bx = b.x - a.x, by = b.y - a.y, bz = b.z - a.z;
  const double px = p.x - a.x, py = p.y - a.y, pz = p.z - a.z;
  const double k = (bx * px + by * py + bz * pz) / (bx * bx + by * by + bz * bz);
  return std::sqrt(std::pow(px - k * bx, 2) + std::pow(py - k * by, 2) + std::pow(pz - k * bz, 2));
}

// Links a curve type to the equation it must select. tol limits how far the polyline may stray
// from the curve, merge is the least distance that other points keep from the end point.
struct TypeCase {
  swCOM_GearCurves_TYPE type;
  swCOMFun0::CurveEquation equation;
  double tol;
  double merge;
};

// Several types share an equation and differ only in their limits: the fine ones must stay within
// 1e-7, the coarse helix only within 0.01.
const TypeCase kTypes[] = {
    {swCOM_Involute1, &swCOMFun0::Involute1Equation, 4e-5, 2e-5},
    {swCOM_Involute2, &swCOMFun0::Involute2Equation, 4e-5, 2e-5},
    {swCOM_Transit, &swCOMFun0::TransitEquation, 4e-5, 2e-5},
    {swCOM_LinePoint, &swCOMFun0::LinePointEquation, 4e-5, 2e-5},
    {swCOM_Involute1Fine, &swCOMFun0::Involute1Equation, 1e-7, 1e-9},
    {swCOM_TransitFine, &swCOMFun0::TransitEquation, 1e-7, 1e-9},
    {swCOM_Sin, &swCOMFun0::Sin1Equation, 4e-5, 2e-5},
    {swCOM_SinCoarse, &swCOMFun0::Sin1Equation, 0.01, 2e-5},
};

// Fills a list with the given points (parameters 0, 1, 2, ...).
void fill(OVL_list<POINTDFBLOCK>& l, std::initializer_list<POINTDF> pts) {
  // Drops the old nodes first, so a list can be filled again between calls.
  l.LinksFree();
  double t = 0;
  for (const POINTDF& p : pts) {
    l.LinksCreatAdd();
    l.tail->pt = p;
    l.tail->t = t++;
  }
}
}  // namespace

class SamplerTypes : public ::testing::TestWithParam<TypeCase> {};

TEST_P(SamplerTypes, SampledPointsFollowTheStepRules) {
  const TypeCase& c = GetParam();
  swCOMFun0 o;
  // The helix types need a helix angle, because without one the twist is zero and there is nothing
  // to sample.
  gear_test::loadStandardGear(o, c.type == swCOM_Sin || c.type == swCOM_SinCoarse ? 15 : 0);
  OVL_list<POINTDFBLOCK> l;
  const long n = o.GearCurvesEquation(&l, c.type);
  ASSERT_GT(n, 10);
  EXPECT_EQ(n, l.GetLinksNumber());
  EXPECT_EQ(o.curveFunc, c.equation);

  const GearParameters& g = o.gearParameter;
  // The expected range depends on the equation: the flank's by default, the fillet's range for the
  // fillet and line-point curves, and 0 to the twist for the helix.
  double start = g.invStart, end = g.invEnd;
  if (c.equation == &swCOMFun0::TransitEquation || c.equation == &swCOMFun0::LinePointEquation)
    start = g.transStart, end = g.transEnd;
  if (c.equation == &swCOMFun0::Sin1Equation) start = 0, end = g.helixTwist;

  std::vector<POINTDFBLOCK> v = nodes(l);
  // Both ends are compared exactly: the march has to land on the end parameter itself and not just
  // near it.
  EXPECT_EQ(v.front().t, start);
  EXPECT_EQ(v.back().t, end);
  for (size_t i = 0; i < v.size(); ++i) {
    // Every node is the curve's point at its own parameter.
    POINTDF p{};
    double phi;
    (o.*c.equation)(v[i].t, 0, p, phi);
    // Exact equality is possible because the same equation is evaluated again with the same
    // parameter.
    ASSERT_EQ(p.x, v[i].pt.x) << i;
    ASSERT_EQ(p.y, v[i].pt.y) << i;
    ASSERT_EQ(p.z, v[i].pt.z) << i;
    if (i > 0) {
      EXPECT_GT(v[i].t, v[i - 1].t) << i;
    }
  }
  // From the start-up pair on, the march keeps its points 0.0005 to 0.01 apart.
  for (size_t i = 2; i + 2 < v.size(); ++i) {
    // The loop leaves out the first two spans and the last one. The start-up pair and the closing
    // point are placed by other rules and may break these limits.
    const double d = dist(v[i].pt, v[i + 1].pt);
    EXPECT_GE(d, 0.0005) << i;
    // The small addition allows for rounding in the distance.
    EXPECT_LE(d, 0.01 + 1e-12) << i;
  }
  // The polyline stays close to the curve between its points, wherever the
  // step control was free to choose (not held at the 0.0005 minimum).
  double worst = 0;
  for (size_t i = 2; i + 2 < v.size(); ++i) {
    // Spans this short may have been held at the minimum step, where the deviation could no longer
    // be reduced by halving.
    if (dist(v[i].pt, v[i + 1].pt) < 0.001) continue;
    POINTDF mid{};
    double phi;
    (o.*c.equation)((v[i].t + v[i + 1].t) / 2, 0, mid, phi);
    // The curve point halfway in parameter stands in for the largest deviation within the span.
    worst = std::max(worst, lineDistance(mid, v[i].pt, v[i + 1].pt));
  }
  EXPECT_LT(worst, c.tol) << "worst chord deviation";
  // No point before the end crowds it.
  for (size_t i = 1; i + 1 < v.size(); ++i) EXPECT_GE(dist(v[i].pt, v.back().pt), c.merge) << i;
  // The first step lands at least `merge` from the start.
  EXPECT_GE(dist(v[0].pt, v[1].pt), c.merge);
}

INSTANTIATE_TEST_SUITE_P(AllTypes, SamplerTypes, ::testing::ValuesIn(kTypes));

TEST(Sampler, FineTypesSampleDenserThanNormalOnes) {
  swCOMFun0 o;
  gear_test::loadStandardGear(o);
  OVL_list<POINTDFBLOCK> normal, fine;
  // Each call fills its own list, so the two counts can be compared directly.
  EXPECT_GT(o.GearCurvesEquation(&fine, swCOM_Involute1Fine), o.GearCurvesEquation(&normal, swCOM_Involute1));
}

TEST(Sampler, FilletTypesChooseTheOffsetSideFirst) {
  for (swCOM_GearCurves_TYPE type : {swCOM_Transit, swCOM_TransitFine}) {
    swCOMFun0 o;
    gear_test::loadStandardGear(o);
    // Starts from the value that is wrong for this gear, so the test fails unless the sampler
    // makes the choice itself.
    o.gearParameter.transitSign = true;
    OVL_list<POINTDFBLOCK> l;
    o.GearCurvesEquation(&l, type);
    EXPECT_FALSE(o.gearParameter.transitSign);
  }
}

TEST(Sampler, HelixTypesIgnoreTheCurveRanges) {
  swCOMFun0 o;
  gear_test::loadStandardGear(o, 15);
  // Reversed, far-off ranges for flank and fillet: if the helix types read them, the end
  // parameters checked below would not come out.
  o.gearParameter.invStart = o.gearParameter.transStart = 100;
  o.gearParameter.invEnd = o.gearParameter.transEnd = -100;
  OVL_list<POINTDFBLOCK> l;
  ASSERT_GT(o.GearCurvesEquation(&l, swCOM_SinCoarse), 1);
  EXPECT_EQ(l.head->t, 0);
  EXPECT_EQ(l.tail->t, o.gearParameter.helixTwist);
  // The helix runs symmetrically about z = 0, from -15 to 15.
  EXPECT_NEAR(l.head->pt.z, -15, 1e-9);
  EXPECT_NEAR(l.tail->pt.z, 15, 1e-9);
}

TEST(Sampler, ClosingInMarchesTheLastStretchAgain) {
  // A short range that the first step nearly spans ends with a closing-in
  // march: the points still lie no more than 0.01 apart up to the end.
  swCOMFun0 o;
  gear_test::loadStandardGear(o);
  o.gearParameter.invStart = 0;
  o.gearParameter.invEnd = 0.0123;
  OVL_list<POINTDFBLOCK> l;
  ASSERT_GT(o.GearCurvesEquation(&l, swCOM_Involute1), 2);
  std::vector<POINTDFBLOCK> v = nodes(l);
  for (size_t i = 2; i + 1 < v.size(); ++i) EXPECT_LE(dist(v[i].pt, v[i + 1].pt), 0.01 + 1e-12) << i;
}

TEST(Sampler, UnknownTypesLeaveAnEmptyValidList) {
  swCOMFun0 o;
  gear_test::loadStandardGear(o);
  OVL_list<POINTDFBLOCK> l;
  // The list starts with two nodes to show that an unknown type clears old points as well as
  // adding none.
  fill(l, {{0, 0, 0}, {1, 1, 1}});
  // The known types run from 1 to 8, so 0 and 9 lie just outside on either side.
  for (int type : {0, 9, -1}) {
    EXPECT_EQ(o.GearCurvesEquation(&l, static_cast<swCOM_GearCurves_TYPE>(type)), 0);
    EXPECT_EQ(l.GetLinksNumber(), 0);
    EXPECT_EQ(o.GearCurvesEquation2(&l, static_cast<swCOM_GearCurves_TYPE>(type)), 0);
  }
}

TEST(Sampler, ASpurGearHasNoHelixToSample) {
  swCOMFun0 o;
  gear_test::loadStandardGear(o);
  ASSERT_EQ(o.gearParameter.helixTwist, 0);
  OVL_list<POINTDFBLOCK> l;
  for (swCOM_GearCurves_TYPE type : {swCOM_Sin, swCOM_SinCoarse}) {
    fill(l, {{0, 0, 0}, {1, 1, 1}});
    EXPECT_EQ(o.GearCurvesEquation(&l, type), 0) << type;
    EXPECT_EQ(l.GetLinksNumber(), 0) << type;
    // Filled again because the first sampler has already emptied the list, and the second has to
    // prove the same on its own.
    fill(l, {{0, 0, 0}, {1, 1, 1}});
    EXPECT_EQ(o.GearCurvesEquation2(&l, type), 0) << type;
    EXPECT_EQ(l.GetLinksNumber(), 0) << type;
  }
}

TEST(Sampler, EndsForDegenerateAndUnboundedInput) {
  struct Case {
    const char* what;
    double start, end;
  } cases[] = {
      {"NaN start", NAN, 0.4},
      {"NaN end", -0.6, NAN},
      {"infinite end", -0.6, INFINITY},
      {"empty range", 0.2, 0.2},
      {"reversed range", 0.4, -0.6},
      {"huge range", -1e300, 1e300},
  };
  // Each case gets a fresh object and list, so a bad range cannot influence the next case.
  // Returning at all is part of the test, above all for the infinite and the huge range.
  for (const Case& c : cases) {
    swCOMFun0 o;
    gear_test::loadStandardGear(o);
    o.gearParameter.invStart = c.start;
    o.gearParameter.invEnd = c.end;
    OVL_list<POINTDFBLOCK> l;
    const long n = o.GearCurvesEquation(&l, swCOM_Involute1);
    // A positive result must equal the number of nodes. A result of 0 may leave a single node
    // behind, because a start point can be in the list before the range proves unusable.
    EXPECT_EQ(n == 0 ? l.GetLinksNumber() <= 1 : n == l.GetLinksNumber(), true) << c.what;
  }
  // A gear without teeth is not derived; its zero-filled record still samples to an end.
  swCOMFun0 o;
  o.loadGear1Parameter(1, 0, 0, 20, 1, 0.25, 30, 0, 4e-5);
  o.loadGear12Parameter(false);
  o.gearParameter = o.gear1Parameter;
  OVL_list<POINTDFBLOCK> l;
  // No result is compared: the loop only has to finish for every type, with the same list used
  // again each time.
  for (int type = 1; type <= 8; ++type) o.GearCurvesEquation(&l, static_cast<swCOM_GearCurves_TYPE>(type));
}

TEST(Convertor, AcceptanceRules) {
  swCOMFun0 o;
  OVL_list<POINTDFBLOCK> l;
  // Last point (0.001, 0) with its predecessor at the origin.
  fill(l, {{0, 0, 0}, {0.001, 0, 0}});
  struct Case {
    // The state remembers the last decision: 0 accepted, 1 halved, -1 doubled for flatness, -2
    // doubled for closeness. From (0.001, 0) the candidate at 0.0013 is 0.0003 away, under the
    // 0.0005 minimum, and 0.0125 is 0.0115 away, over the 0.01 maximum. The deviation fits the
    // last point's distance from the chord between its predecessor and the candidate: (0.002,
    // 0.0001) gives about 0.00005, over the tolerance of 0.00004, while (0.002, 0.00005) gives
    // 0.000025 and passes.
    const char* what;
    POINTDF candidate;
    int stateIn;
    bool accepted;
    double stepFactor;
    int stateOut;
  } cases[] = {
      {"too close doubles", {0.0013, 0, 0}, 0, false, 2, -2},
      {"too close doubles even after halving", {0.0013, 0, 0}, 1, false, 2, -2},
      {"after doubling for closeness, anything farther is taken", {0.051, 0, 0}, -2, true, 1, 0},
      {"too far halves", {0.0125, 0, 0}, 0, false, 0.5, 1},
      {"off the chord halves", {0.002, 0.0001, 0}, 0, false, 0.5, 1},
      {"very flat doubles", {0.002, 0, 0}, 0, false, 2, -1},
      {"very flat after a flat doubling doubles again", {0.002, 0, 0}, -1, false, 2, -1},
      {"very flat right after halving is taken", {0.002, 0, 0}, 1, true, 1, 0},
      {"within tolerance is taken", {0.002, 0.00005, 0}, 0, true, 1, 0},
  };
  for (const Case& c : cases) {
    double step = 0.01;
    // Remembering the last decision prevents an endless alternation: a point that is too flat
    // right after a halving is taken, since doubling would only return to the step just rejected.
    int state = c.stateIn;
    EXPECT_EQ(o.convertor(step, c.candidate, &l, state, 4e-5), c.accepted) << c.what;
    EXPECT_DOUBLE_EQ(step, 0.01 * c.stepFactor) << c.what;
    EXPECT_EQ(state, c.stateOut) << c.what;
  }
  EXPECT_EQ(l.GetLinksNumber(), 2);  // the test never changes the list
}

TEST(Convertor, DeviationOnlyRules) {
  swCOMFun0 o;
  OVL_list<POINTDFBLOCK> l;
  fill(l, {{0, 0, 0}, {0.001, 0, 0}});
  struct Case {
    // With a tolerance of 4e-5 the limits are 4e-6 and 4e-7. The candidate (0.002, 0.00001) puts
    // the last point about 5e-6 off the chord, so the step is halved; (0.002, 0.000004) gives
    // about 2e-6 and is taken. The far point at 0.5 also gives about 2e-6, and its distance plays
    // no part.
    POINTDF candidate;
    int stateIn;
    bool accepted;
    double stepFactor;
    int stateOut;
  } cases[] = {
      {{0.002, 0.00001, 0}, 0, false, 0.5, 1},   // above tol/10
      {{0.002, 0, 0}, 0, false, 2, -1},          // below tol/100
      {{0.002, 0, 0}, 1, true, 1, 0},            // flat right after halving
      {{0.002, 0.000004, 0}, 0, true, 1, 0},     // between the two limits
      {{0.5, 0.001, 0}, 0, true, 1, 0},          // no distance limits
  };
  for (const Case& c : cases) {
    double step = 0.01;
    int state = c.stateIn;
    EXPECT_EQ(o.convertorCross(step, c.candidate, &l, state, 4e-5), c.accepted);
    EXPECT_DOUBLE_EQ(step, 0.01 * c.stepFactor);
    EXPECT_EQ(state, c.stateOut);
  }
}

TEST(SamplerVariants, UniformSamplingFromZero) {
  swCOMFun0 o;
  gear_test::loadStandardGear(o, 15);
  OVL_list<POINTDFBLOCK> l;
  const long n = o.GearCurvesEquation2(&l, swCOM_Sin);
  ASSERT_GT(n, 3);
  std::vector<POINTDFBLOCK> v = nodes(l);
  // At most 1000 equal steps, and therefore 1001 nodes.
  EXPECT_LE(v.size(), 1001u);
  EXPECT_EQ(v.front().t, 0);
  EXPECT_EQ(v.back().t, o.gearParameter.helixTwist);
  const double u = v[1].t - v[0].t;
  // Stops before the last span, which may be shorter because the final node is placed exactly on
  // the end of the range.
  for (size_t i = 1; i + 1 < v.size(); ++i) EXPECT_NEAR(v[i].t - v[i - 1].t, u, 1e-12);
}

TEST(SamplerVariants, RotateAboutTheHelixAngle) {
  swCOMFun0 o;
  gear_test::loadStandardGear(o, 30);
  OVL_list<POINTDFBLOCK> l;
  // Unit values along x and z make the rotation about the y axis readable: at 30 degrees x = 1
  // becomes (cos, -sin) in x and z, and z = 1 contributes sin to x. The y value 2 must pass
  // through untouched.
  fill(l, {{1, 2, 0}, {0, 0, 1}});
  EXPECT_EQ(o.GearPointRotate(&l), 2);
  EXPECT_EQ(l.cur, nullptr);
  EXPECT_NEAR(l.head->pt.x, std::cos(PAI / 6), 1e-15);
  EXPECT_EQ(l.head->pt.y, 2);
  EXPECT_NEAR(l.head->pt.z, -std::sin(PAI / 6), 1e-15);
  EXPECT_NEAR(l.tail->pt.x, std::sin(PAI / 6), 1e-15);
}

TEST(SamplerVariants, DeviationOnlySamplersCoverTheirRanges) {
  swCOMFun0 o;
  gear_test::loadStandardGear(o);
  // These samplers are called directly and not through GearCurvesEquation, so the side of the
  // fillet is chosen here before its curve is sampled.
  o.TransitSignSelect();
  OVL_list<POINTDFBLOCK> inv, fillet;
  const int ni = o.InvoluteEquationCross(&inv, 4e-5);
  const int nf = o.TransitCurvesEquationCross(&fillet, 4e-5);
  ASSERT_GT(ni, 3);
  ASSERT_GT(nf, 3);
  EXPECT_EQ(inv.head->t, o.gearParameter.invStart);
  EXPECT_EQ(inv.tail->t, o.gearParameter.invEnd);
  EXPECT_EQ(fillet.head->t, o.gearParameter.transStart);
  EXPECT_EQ(fillet.tail->t, o.gearParameter.transEnd);
  // Strictly rising parameters show that the march never repeats a point or steps back.
  for (POINTDFBLOCK* p = inv.head; p->next; p = p->next) EXPECT_GT(p->next->t, p->t);
}
