/*
 * Checks the rack-cutter animation from the gear numbers to the drawn nodes. GearCurveData
 * computes raw frames and their bounding box in gear coordinates; DrawCurve2 builds the frames
 * itself, fits the box into a rectangle and writes the scaled points to pointDataCurve. That list
 * is static, so every object shares it and the tests free it between runs. The fit and the screen
 * transform are also tested alone, with bounds set by hand.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <vector>

#include "OVL_simulatedcurve.h"

using namespace OVLib;

namespace {
// GearCurveData takes the number of steps per side, so 41 frames need the argument 40. Both sides
// together give 82 frames of 10 nodes, 820 in all.
constexpr int kFramesPerSide = 41;
constexpr int kNodes = 10;

// m = 2, z = 20, x = 0.2, 20 degrees, ha* 1, c* 0.25, start angles -0.35 and -0.30.
void setWorkedGear(OVL_simulatedcurve& o) { o.SetGearParameter(2, 20, 0.2, 20, 1, 0.25, -0.35, -0.30); }

// Returns copies, so one drawing can still be compared after the next has replaced the list. Use
// only pt and t of a copy: its next pointer still refers to the list's own nodes.
std::vector<POINTDFBLOCK> listNodes() {
  std::vector<POINTDFBLOCK> v;
  for (POINTDFBLOCK* p = OVL_simulatedcurve::pointDataCurve.head; p; p = p->next) v.push_back(*p);
  return v;
}

// The frames array holds side 0 in entries 0 to 40 and side 1 in 41 to 81.
class SimulatedFrames : public ::testing::Test {
 protected:
  void TearDown() override { OVL_simulatedcurve::pointDataCurve.LinksFree(); }
  OVL_simulatedcurve o;
  OVL_simulatedcurve::Frame frames[2 * kFramesPerSide] = {};
};
}  // namespace

TEST(SimulatedCurve, NewObjectHoldsTheAnimationDefaults) {
  OVL_simulatedcurve o;
  EXPECT_EQ(o.framesNum, 82);
  EXPECT_EQ(o.getFramesNum(), 82);
  EXPECT_EQ(o.pointsPerFrame, 10);
  EXPECT_EQ(o.accuracyClass, 0.1);
  EXPECT_EQ(o.scaleX, 0);
  EXPECT_EQ(o.scaleY, 0);
  // A curve scale of 0 means that no fit has been made yet; curve points are then left
  // untransformed.
  EXPECT_EQ(o.curveScale, 0);
  EXPECT_EQ(o.curveMember, nullptr);
}

TEST(SimulatedCurve, SetGearParameterConvertsTheAngleAndDerivesTheTipArc) {
  OVL_simulatedcurve o;
  setWorkedGear(o);
  EXPECT_EQ(o.gearModule, 2);
  EXPECT_EQ(o.gearTeeth, 20);
  EXPECT_EQ(o.gearShift, 0.2);
  EXPECT_DOUBLE_EQ(o.gearAlpha, 20.0 / 180 * PAI);
  EXPECT_EQ(o.gearHax, 1);
  EXPECT_EQ(o.gearCx, 0.25);
  // 0.25 / (1 - sin 20°) = 0.25 / 0.657980 = 0.379951.
  EXPECT_NEAR(o.gearRhox, 0.379951, 1e-6);
  EXPECT_EQ(o.startPhi1, -0.35);
  EXPECT_EQ(o.startPhi2, -0.30);
}

TEST_F(SimulatedFrames, WorkedFrameBeforeTheFit) {
  setWorkedGear(o);
  o.GearCurveData(frames, kFramesPerSide - 1);
  EXPECT_NEAR(o.xMin, -7.631559, 1e-6);
  // The box has to hold both sides, and side 1 is the mirror of side 0, so the larger x extent is
  // used in both directions.
  EXPECT_EQ(o.xMax, -o.xMin);
  EXPECT_NEAR(o.yMin, 17.650120, 1e-6);
  EXPECT_NEAR(o.yMax, 25.307710, 1e-6);

  const OVL_simulatedcurve::Frame& f = frames[0];
  EXPECT_NEAR(f[0].x, -0.313546, 1e-6);
  EXPECT_NEAR(f[0].y, 23.731247, 1e-6);
  EXPECT_NEAR(f[4].x, 3.007322, 1e-6);
  EXPECT_NEAR(f[4].y, 20.961973, 1e-6);
  // Point 8 is the gear's origin with the tip arc's radius in z: m rho* = 2 * 0.379951 = 0.759902.
  // Sent through the screen transform, it yields the drawn origin and the drawn radius together.
  EXPECT_EQ(f[8].x, 0);
  EXPECT_EQ(f[8].y, 0);
  EXPECT_NEAR(f[8].z, 0.759902, 1e-6);
  EXPECT_NEAR(f[9].x, 139.946477, 1e-6);
  EXPECT_NEAR(f[9].y, -70, 1e-12);
  EXPECT_NEAR(f[9].z, -0.053523, 1e-6);
  for (int k = 0; k < 8; ++k) EXPECT_EQ(f[k].z, 0) << k;
}

TEST_F(SimulatedFrames, SideOneMirrorsSideZero) {
  setWorkedGear(o);
  o.GearCurveData(frames, kFramesPerSide - 1);
  // Flanks, arc centres and arc ends swap sides in the mirror.
  const int swapped[8] = {2, 3, 0, 1, 5, 4, 7, 6};
  for (int j = 0; j < kFramesPerSide; ++j) {
    const OVL_simulatedcurve::Frame& a = frames[j];
    // Side 1 runs backwards through the sweep: frame 0 pairs with entry 41 + 40 = 81, and frame 40
    // with entry 41.
    const OVL_simulatedcurve::Frame& b = frames[kFramesPerSide + (kFramesPerSide - 1 - j)];
    for (int k = 0; k < 8; ++k) {
      EXPECT_NEAR(b[swapped[k]].x, -a[k].x, 1e-9) << j << " " << k;
      EXPECT_NEAR(b[swapped[k]].y, a[k].y, 1e-9) << j << " " << k;
    }
  }
}

TEST_F(SimulatedFrames, DrawCurve2WritesTheFramesFittedIntoTheRectangle) {
  setWorkedGear(o);
  // Keeps the raw frames for comparison, since DrawCurve2 leaves only transformed points in the
  // list.
  o.GearCurveData(frames, kFramesPerSide - 1);
  const RECT r{10, 20, 950, 540};
  o.DrawCurve2(r);

  EXPECT_EQ(o.rectWidth, 940);
  EXPECT_EQ(o.rectHeight, 520);
  EXPECT_NEAR(o.spanX, 2 * 7.631559, 1e-6);
  EXPECT_NEAR(o.spanY, 25.307710 - 17.650120, 1e-6);
  // The box is wider than the rectangle's shape: x decides the scale.
  EXPECT_EQ(o.curveScale, o.scaleX);
  EXPECT_GT(o.scaleY, o.scaleX);
  EXPECT_EQ(o.accuracyClass, 0.5);
  const double s = o.curveScale;
  // The transform subtracts the box's centre and flips y. The box is symmetric in x, so x needs no
  // shift, while the gear's origin lands at cy * s, about 1322.8, far below the rectangle.
  const double cy = (o.yMin + o.yMax) / 2;
  EXPECT_NEAR(o.originX, 0, 1e-9);
  EXPECT_NEAR(o.originY, cy * s, 1e-9);

  const std::vector<POINTDFBLOCK> nodes = listNodes();
  ASSERT_EQ(nodes.size(), 2u * kFramesPerSide * kNodes);
  EXPECT_EQ(OVL_simulatedcurve::pointDataCurve.cur, nullptr);
  for (std::size_t i = 0; i < nodes.size(); ++i) {
    // Nodes follow frame by frame: node 347 is point 7 of frame 34.
    const POINTDF& raw = frames[i / kNodes][i % kNodes];
    const POINTDF& p = nodes[i].pt;
    EXPECT_EQ(nodes[i].t, 0);
    // Point 9 is not part of the outline and passes through unscaled and unshifted. Transforming
    // it with the rest would spoil its values.
    if (i % kNodes == 9) {
      EXPECT_EQ(p.x, raw.x);
      EXPECT_EQ(p.y, -70);
      EXPECT_EQ(p.z, raw.z);
      continue;
    }
    EXPECT_NEAR(p.x, raw.x * s, 1e-9) << i;
    EXPECT_NEAR(p.y, -(raw.y - cy) * s, 1e-9) << i;
    EXPECT_NEAR(p.z, raw.z * s, 1e-9) << i;
    if (i % kNodes < 8) {
      // Every outline point lies inside the rectangle, centred on (0, 0).
      EXPECT_LE(std::fabs(p.x), 940 / 2.0 + 1e-9) << i;
      EXPECT_LE(std::fabs(p.y), 520 / 2.0 + 1e-9) << i;
    }
  }
  // The expected radius is rounded to six decimals, so the tolerance grows with the scale.
  EXPECT_NEAR(nodes[8].pt.z, 0.759902 * s, 1e-6 * s);
}

TEST_F(SimulatedFrames, EveryCallRebuildsTheListFromScratch) {
  setWorkedGear(o);
  o.DrawCurve2(RECT{0, 0, 480, 270});
  const std::vector<POINTDFBLOCK> first = listNodes();
  // A stale scale planted between the calls must not reach the new points; DrawCurve2 has to work
  // out its own.
  o.curveScale = 123;
  o.DrawCurve2(RECT{0, 0, 480, 270});
  const std::vector<POINTDFBLOCK> second = listNodes();
  ASSERT_EQ(second.size(), first.size());
  for (std::size_t i = 0; i < first.size(); ++i) {
    EXPECT_EQ(first[i].pt.x, second[i].pt.x);
    EXPECT_EQ(first[i].pt.y, second[i].pt.y);
  }
}

TEST_F(SimulatedFrames, FrameCountDecidesTheNodeCountWithoutOverrunningItsStorage) {
  setWorkedGear(o);
  struct Case {
    int framesNum;
    std::size_t nodes;
  };
  // The count is split over two sides: 82 gives 41 each and 820 nodes. A count of 1 still gives
  // one frame per side, hence 20 nodes, while zero and negative counts leave the list empty.
  for (const Case& c : {Case{82, 820}, Case{10, 100}, Case{2, 20}, Case{1, 20}, Case{0, 0}, Case{-7, 0}}) {
    o.framesNum = c.framesNum;
    o.DrawCurve2(RECT{0, 0, 480, 270});
    EXPECT_EQ(listNodes().size(), c.nodes) << c.framesNum;
  }
  // A single frame per side stands at the sweep's start.
  o.framesNum = 2;
  o.DrawCurve2(RECT{0, 0, 480, 270});
  const std::vector<POINTDFBLOCK> nodes = listNodes();
  ASSERT_EQ(nodes.size(), 20u);
  EXPECT_NEAR(nodes[9].pt.x, 139.946477, 1e-6);
}

// For the 100 x 20 rectangle the scales are 100 / 10 = 10 and 20 / 5 = 4, so 4 wins; 100 x 50 ties
// at 10. The rectangle with negative corners shows that only its size counts, not its position.
TEST(SimulatedCurveFit, SmallerAxisScaleWins) {
  struct Case {
    RECT r;
    double expected;
  };
  // The box is 10 x 5.
  for (const Case& c : {Case{{0, 0, 100, 100}, 10}, Case{{0, 0, 100, 20}, 4}, Case{{0, 0, 100, 50}, 10},
                        Case{{-50, -25, 50, 25}, 10}}) {
    OVL_simulatedcurve o;
    o.xMin = -2;
    o.xMax = 8;
    o.yMin = 5;
    o.yMax = 10;
    o.CurveRectScal_BendSpring(c.r);
    EXPECT_EQ(o.curveScale, c.expected);
    EXPECT_EQ(o.curveScale, o.scaleY <= o.scaleX ? o.scaleY : o.scaleX);
    EXPECT_EQ(o.spanX, 10);
    EXPECT_EQ(o.spanY, 5);
    EXPECT_EQ(o.accuracyClass, 0.5);
  }
}

TEST(SimulatedCurveFit, RectangleSpanningTheWholeRangeIsMeasuredWithoutOverflow) {
  OVL_simulatedcurve o;
  o.xMin = 0;
  o.xMax = 1;
  o.yMin = 0;
  o.yMax = 1;
  // The width is 2^32 - 1, which does not fit in an int, so the edges must be widened before they
  // are subtracted. With a 1 x 1 box the scale equals that width.
  o.CurveRectScal_BendSpring(RECT{INT_MIN, INT_MIN, INT_MAX, INT_MAX});
  EXPECT_EQ(o.curveScale, 4294967295.0);
}

TEST(SimulatedCurveFit, ScreenTransformCentresTheBoxAndPointsYDown) {
  OVL_simulatedcurve o;
  o.xMin = -2;
  o.xMax = 8;
  o.yMin = 5;
  o.yMax = 10;
  o.curveScale = 3;
  POINTDF p{8, 10, 2};
  // The box's centre is (3, 7.5): x = (8 - 3) * 3 = 15, y = -(10 - 7.5) * 3 = -7.5. z is a length,
  // so it is scaled but not shifted.
  o.CurveShiftAndScal(p);
  EXPECT_EQ(p.x, 15);
  EXPECT_EQ(p.y, -7.5);
  EXPECT_EQ(p.z, 6);
  o.OrgShiftAndScal();
  // The point (0, 0) under the same transform: (0 - 3) * 3 = -9 and -(0 - 7.5) * 3 = 22.5.
  EXPECT_EQ(o.originX, -9);
  EXPECT_EQ(o.originY, 22.5);
}

TEST(SimulatedCurveFit, CurveRectScalFitsTheListsPointsAndFreesThem) {
  OVL_simulatedcurve o;
  OVL_list<POINTDFBLOCK>& l = OVL_simulatedcurve::pointDataCurve;
  // This test has no fixture to clear the shared list, so it drops leftover nodes itself.
  l.LinksFree();
  for (POINTDF p : {POINTDF{1, 1, 0}, POINTDF{-3, 4, 0}, POINTDF{5, -2, 0}}) {
    l.LinksCreatAdd();
    l.tail->pt = p;
  }
  o.CurveRectScal(RECT{0, 0, 80, 30});
  EXPECT_EQ(o.xMin, -3);
  EXPECT_EQ(o.xMax, 5);
  EXPECT_EQ(o.yMin, -2);
  EXPECT_EQ(o.yMax, 4);
  // The points span 8 x 6, so the scales are 80 / 8 = 10 and 30 / 6 = 5.
  EXPECT_EQ(o.curveScale, 5);
  EXPECT_EQ(o.accuracyClass, 0.5);
  EXPECT_EQ(l.head, nullptr);

  // An empty list has no box: nothing changes.
  o.CurveRectScal(RECT{0, 0, 1, 1});
  EXPECT_EQ(o.xMin, -3);
  // A refit of the old box to the 1 x 1 rectangle would have given 1 / 8 instead.
  EXPECT_EQ(o.curveScale, 5);
}

// Only the node count is checked: it follows from framesNum, 82 by default, and must not depend on
// whether the gear's numbers are usable.
TEST_F(SimulatedFrames, GearsOutsideTheFormsRangesStillGiveEveryFrame) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    const char* name;
    double z, phi1, phi2;
  };
  for (const Case& c : {Case{"no teeth", 0, -0.35, -0.3}, Case{"NaN start", 20, nan, nan},
                        Case{"infinite start", 20, -inf, 0}, Case{"NaN teeth", nan, -0.35, -0.3}}) {
    o.SetGearParameter(2, c.z, 0.2, 20, 1, 0.25, c.phi1, c.phi2);
    o.DrawCurve2(RECT{0, 0, 480, 270});
    EXPECT_EQ(listNodes().size(), 820u) << c.name;
  }
  // A new object whose gear was never set.
  OVL_simulatedcurve unset;
  unset.DrawCurve2(RECT{0, 0, 480, 270});
  EXPECT_EQ(listNodes().size(), 820u);
}
