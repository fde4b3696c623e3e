/*
 * Checks the adaptive sampler, which turns a parametric curve into a polyline. The no-argument
 * CurveEquation walks from the start to the end parameter, evaluates the curve through curveMember
 * and lets convertor adjust the step by how far the last point lies from the new chord. The curve
 * and its range must be set before sampling. Points collect in the static list pointDataCurve, so
 * the fixture empties it around each test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "OVL_simulatedcurve.h"

using namespace OVLib;

namespace {
// Curves of the sampler beyond the built-in one.
struct TestCurves : OVL_simulatedcurve {
  // The line has no deviation from its chords, so the step keeps growing. The fixed point gives
  // chords of zero length, and the NaN curve makes each comparison of a deviation false.
  void line(double t, POINTDF& p) { p = POINTDF{t, 2 * t, 0}; }
  void fixedPoint(double, POINTDF& p) { p = POINTDF{1, 1, 1}; }
  void notANumber(double, POINTDF& p) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    p = POINTDF{nan, nan, nan};
  }
};

OVL_simulatedcurve::CurveMember member(void (TestCurves::*m)(double, POINTDF&)) {
  // A pointer to a derived class's member may be cast to the base's pointer type, but calling
  // through it is valid only on an object that really is a TestCurves, as the fixture's is.
  return static_cast<OVL_simulatedcurve::CurveMember>(m);
}

// Distance from p to the line through a and b: the cross product divided by the chord's length.
// The two ends must differ, or the result is 0 / 0.
double chordDistance(const POINTDF& p, const POINTDF& a, const POINTDF& b) {
  const double bx = b.x - a.x, by = b.y - a.y, px = p.x - a.x, py = p.y - a.y;
  return std::fabs(bx * py - by * px) / std::hypot(bx, by);
}

std::vector<POINTDFBLOCK> listNodes() {
  std::vector<POINTDFBLOCK> v;
  for (POINTDFBLOCK* p = OVL_simulatedcurve::pointDataCurve.head; p; p = p->next) v.push_back(*p);
  return v;
}

// Replaces the shared list with the given points in order; convertor takes its chord's start and
// its last point from there.
void fillList(std::initializer_list<POINTDF> pts) {
  OVL_list<POINTDFBLOCK>& l = OVL_simulatedcurve::pointDataCurve;
  l.LinksFree();
  for (const POINTDF& p : pts) {
    l.LinksCreatAdd();
    l.tail->pt = p;
  }
}

class SimulatedSampler : public ::testing::Test {
 protected:
  void SetUp() override { OVL_simulatedcurve::pointDataCurve.LinksFree(); }
  void TearDown() override { OVL_simulatedcurve::pointDataCurve.LinksFree(); }
  TestCurves o;
};
}  // namespace

TEST_F(SimulatedSampler, SampleCurve) {
  // Starting from 7 reveals a coordinate that the curve fails to write.
  POINTDF p{7, 7, 7};
  o.CurveEquation_sin(0, p);
  EXPECT_EQ(p.x, 0);
  EXPECT_EQ(p.y, 0);
  EXPECT_EQ(p.z, 0);
  o.CurveEquation_BendSpring(5, p);
  EXPECT_DOUBLE_EQ(p.x, 5 * std::sin(1.0));
  EXPECT_DOUBLE_EQ(p.y, 5 * std::cos(5.0) * std::sin(1.0));
}

TEST_F(SimulatedSampler, CurvePointIsTransformedOnlyUnderAScale) {
  o.curveMember = &OVL_simulatedcurve::CurveEquation_sin;
  POINTDF p{0, 0, 0}, raw{0, 0, 0};
  // The first two arguments add up to the curve parameter: 4 + 1 = 5. The scale is still 0, so the
  // point comes back raw.
  o.CurveEquation(4, 1, p);
  o.CurveEquation_sin(5, raw);
  EXPECT_EQ(p.x, raw.x);
  EXPECT_EQ(p.y, raw.y);
  // A box centred on (0, 0) leaves just the scale and the y flip to be seen.
  o.xMin = -1;
  o.xMax = 1;
  o.yMin = -1;
  o.yMax = 1;
  o.curveScale = 2;
  o.CurveEquation(4, 1, p);
  EXPECT_DOUBLE_EQ(p.x, raw.x * 2);
  EXPECT_DOUBLE_EQ(p.y, -raw.y * 2);
}

// With y = 1 the last point lies 1 / sqrt(5) = 0.447 from the chord, so the step halves; with y =
// 0.1 it is about 0.04994, inside the band, and the point is accepted. State 1 records a halving
// and -1 a doubling. Refusing to double right after a halving keeps the step from switching
// between two sizes forever.
TEST_F(SimulatedSampler, ConvertorHalvesDoublesOrAccepts) {
  struct Case {
    double candidateY;  // the chord from (0, 0) to (2, y) passes the last point (1, 0)
    int stateIn;
    bool accepted;
    double step;
    int stateOut;
  };
  // accuracyClass 0.1: deviation above 0.1 halves; below 0.01 doubles unless just halved.
  for (const Case& c : {Case{1.0, 0, false, 0.5, 1}, Case{0.0, 0, false, 2, -1}, Case{0.0, -1, false, 2, -1},
                        Case{0.0, 1, true, 1, 0}, Case{0.1, 0, true, 1, 0}}) {
    fillList({POINTDF{0, 0, 0}, POINTDF{1, 0, 0}});
    double step = 1;
    int state = c.stateIn;
    EXPECT_EQ(o.convertor(step, POINTDF{2, c.candidateY, 0}, state), c.accepted) << c.candidateY;
    EXPECT_EQ(step, c.step) << c.candidateY;
    EXPECT_EQ(state, c.stateOut) << c.candidateY;
  }
}

// A deviation needs two stored points and the candidate. With fewer, the point is accepted, the
// step kept and the state reset to 0.
TEST_F(SimulatedSampler, ConvertorWithoutAChordAccepts) {
  for (int n : {0, 1}) {
    OVL_simulatedcurve::pointDataCurve.LinksFree();
    if (n == 1) fillList({POINTDF{0, 0, 0}});
    double step = 1;
    int state = 1;
    EXPECT_TRUE(o.convertor(step, POINTDF{5, 5, 0}, state));
    EXPECT_EQ(step, 1);
    EXPECT_EQ(state, 0);
  }
}

TEST_F(SimulatedSampler, SampledCurveRunsFromStartToEndWithinTheTolerance) {
  o.curveMember = &OVL_simulatedcurve::CurveEquation_sin;
  o.SetStartAndEnd(0, 30);
  const long n = o.CurveEquation();
  const std::vector<POINTDFBLOCK> nodes = listNodes();
  ASSERT_EQ(n, static_cast<long>(nodes.size()));
  ASSERT_GT(n, 10);
  POINTDF start{0, 0, 0}, end{0, 0, 0};
  o.CurveEquation_sin(0, start);
  o.CurveEquation_sin(30, end);
  // The ends are compared exactly: the last step has to land on 30 itself, not near it.
  EXPECT_EQ(nodes.front().pt.x, start.x);
  EXPECT_EQ(nodes.back().pt.x, end.x);
  EXPECT_EQ(nodes.back().pt.y, end.y);
  EXPECT_EQ(nodes.back().t, 30);
  // The last point has no right-hand neighbour, so the loop stops one short. The tolerance is the
  // default accuracyClass of 0.1, since no fit has raised it to 0.5.
  for (std::size_t i = 1; i + 1 < nodes.size(); ++i) {
    EXPECT_GT(nodes[i].t, nodes[i - 1].t) << i;
    // Each point stays within the tolerance of the chord through its neighbours.
    EXPECT_LE(chordDistance(nodes[i].pt, nodes[i - 1].pt, nodes[i + 1].pt), 0.1 + 1e-9) << i;
  }
}

// A new object's curveMember is null; sampling must return 0 and add no nodes rather than call
// through it.
TEST_F(SimulatedSampler, WithoutACurveNothingIsSampled) {
  o.SetStartAndEnd(0, 1);
  EXPECT_EQ(o.CurveEquation(), 0);
  EXPECT_EQ(OVL_simulatedcurve::pointDataCurve.head, nullptr);
}

TEST_F(SimulatedSampler, EverySamplingEnds) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    const char* name;
    void (TestCurves::*curve)(double, POINTDF&);
    double start, end;
  };
  // A straight line doubles its step without bound; the others probe the range.
  for (const Case& c : {Case{"line", &TestCurves::line, 0, 10}, Case{"line, huge range", &TestCurves::line, 0, 1e300},
                        Case{"fixed point", &TestCurves::fixedPoint, 0, 10},
                        Case{"not a number", &TestCurves::notANumber, 0, 10},
                        Case{"sine, infinite end", &TestCurves::CurveEquation_sin, 0, inf},
                        Case{"sine, infinite start", &TestCurves::CurveEquation_sin, -inf, 10},
                        Case{"sine, NaN end", &TestCurves::CurveEquation_sin, 0, nan},
                        Case{"sine, reversed", &TestCurves::CurveEquation_sin, 10, 0},
                        Case{"sine, huge range", &TestCurves::CurveEquation_sin, 0, 1e300}}) {
    // The returned count is compared with the whole list, so each row must start with an empty
    // one.
    OVL_simulatedcurve::pointDataCurve.LinksFree();
    o.curveMember = member(c.curve);
    o.SetStartAndEnd(c.start, c.end);
    const long n = o.CurveEquation();
    EXPECT_GE(n, 4) << c.name;
    // Ranges with an infinite or huge end cannot be covered at the sine's tolerance, so a limit on
    // the number of points has to end them. The small allowance above a million leaves room for a
    // few extra points.
    EXPECT_LE(n, 1'000'010) << c.name;
    EXPECT_EQ(n, OVL_simulatedcurve::pointDataCurve.GetLinksNumber()) << c.name;
  }
}
