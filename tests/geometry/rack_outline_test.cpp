#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "OVL_simulatedcurve.h"
#include "swCOMFun0.h"

using namespace OVLib;

namespace {
const double kAlpha = 20.0 / 180 * PAI;
// rho* = c* / (1 - sin alpha) for c* = 0.25.
const double kRhox = 0.25 / (1 - std::sin(kAlpha));

double rhoxForTipLand(double m, double alpha, double hax, double e) {
  return (PAI * m / 4 - m * hax * std::tan(alpha) - e) / (m * std::cos(alpha));
}
}  // namespace

// The outline members are the same on the library object and the animation object.
template <class T>
class RackOutline : public ::testing::Test {
 protected:
  T o;
};
using OutlineClasses = ::testing::Types<swCOMFun0, OVL_simulatedcurve>;
TYPED_TEST_SUITE(RackOutline, OutlineClasses);

TYPED_TEST(RackOutline, FlanksCrossTheReferenceLineHalfAPitchApartAndMeetTheArcs) {
  const double m = 2, hax = 1;
  POINTDF p{0, 0, 7};
  this->o.InvL1_Equation(0, p, m, kAlpha, hax);
  EXPECT_NEAR(p.x, PAI * m / 4, 1e-12);
  EXPECT_NEAR(p.y, m * hax, 1e-12);
  EXPECT_EQ(p.z, 7);
  POINTDF q{0, 0, 0};
  this->o.InvL2_Equation(0, q, m, kAlpha, hax);
  EXPECT_NEAR(q.x - p.x, PAI * m / 2, 1e-12);

  // Flank 1 at u = m ha* is its junction with arc 1 at theta = alpha.
  this->o.InvL1_Equation(m * hax, p, m, kAlpha, hax);
  POINTDF a{0, 0, 0};
  this->o.TC1_Equation(kAlpha, a, m, kAlpha, hax, kRhox);
  EXPECT_NEAR(p.x, a.x, 1e-12);
  EXPECT_NEAR(p.y, 0, 1e-12);
  EXPECT_NEAR(a.y, 0, 1e-12);
  this->o.InvL2_Equation(m * hax, q, m, kAlpha, hax);
  this->o.TC2_Equation(kAlpha, a, m, kAlpha, hax, kRhox);
  EXPECT_NEAR(q.x, a.x, 1e-12);
  EXPECT_NEAR(q.y, a.y, 1e-12);
}

TYPED_TEST(RackOutline, TipArcsMirrorEachOtherAndLieOnTheirCircles) {
  const double m = 2, hax = 1;
  POINTDF c1{0, 0, 0}, c2{0, 0, 0};
  this->o.TC1Center_Equation(c1, m, kAlpha, hax, kRhox);
  this->o.TC2Center_Equation(c2, m, kAlpha, hax, kRhox);
  EXPECT_NEAR(c1.x + c2.x, PAI * m, 1e-12);
  EXPECT_NEAR(c1.y, m * kRhox * std::sin(kAlpha), 1e-12);
  for (double theta : {-1.0, 0.0, kAlpha, 1.0, PAI / 2, 3.0}) {
    POINTDF a1{0, 0, 0}, a2{0, 0, 0};
    this->o.TC1_Equation(theta, a1, m, kAlpha, hax, kRhox);
    this->o.TC2_Equation(theta, a2, m, kAlpha, hax, kRhox);
    EXPECT_NEAR(a1.x + a2.x, PAI * m, 1e-12) << theta;
    EXPECT_NEAR(a1.y, a2.y, 1e-12) << theta;
    EXPECT_NEAR(std::hypot(a1.x - c1.x, a1.y - c1.y), m * kRhox, 1e-12) << theta;
  }
  // The lowest point of the arc is the tip land, m c* below the arcs' junctions.
  POINTDF low{0, 0, 0};
  this->o.TC1_Equation(PAI / 2, low, m, kAlpha, hax, kRhox);
  EXPECT_NEAR(low.y, -m * 0.25, 1e-12);
}

TYPED_TEST(RackOutline, TipLandTestTellsLandTouchingAndOverlappingArcs) {
  const double m = 2, hax = 1;
  EXPECT_EQ(this->o.TL1_Equation(m, kAlpha, hax, kRhox), 1);  // e = 0.128782
  struct Case {
    double e;
    int expected;
  };
  for (const Case& c : {Case{0.002, 1}, Case{0.0009, 0}, Case{0, 0}, Case{-0.0009, 0}, Case{-0.002, -1},
                        Case{-0.5, -1}}) {
    EXPECT_EQ(this->o.TL1_Equation(m, kAlpha, hax, rhoxForTipLand(m, kAlpha, hax, c.e)), c.expected) << c.e;
  }
}

TYPED_TEST(RackOutline, RollingTransformPlacesTheCutterOnItsDatumLine) {
  const double m = 2, z = 20, x = 0.2, hax = 1;
  const double h = (z / 2 + x) * m;
  POINTDF p{1.5, 0.75, 3};
  const POINTDF r = this->o.InvTransitionMatrix(0, p, m, z, h, hax);
  EXPECT_NEAR(r.x, 1.5, 1e-12);
  EXPECT_NEAR(r.y, h - m * hax + 0.75, 1e-12);
  EXPECT_EQ(r.z, 3);
  EXPECT_EQ(p.x, r.x);
  EXPECT_EQ(p.y, r.y);

  // The cutter line that rolls without slipping lies at the pitch radius:
  // its point at x = r phi touches the pitch circle at angle phi from +y.
  const double pitch = m * z / 2;
  for (double phi : {-0.35, 0.0, 0.1, PAI / z, 0.6}) {
    POINTDF q{pitch * phi, m * hax - x * m, 0};
    this->o.InvTransitionMatrix(phi, q, m, z, h, hax);
    EXPECT_NEAR(q.x, pitch * std::sin(phi), 1e-12) << phi;
    EXPECT_NEAR(q.y, pitch * std::cos(phi), 1e-12) << phi;
  }
}

TYPED_TEST(RackOutline, ToothTurnRotatesClockwiseAndKeepsZ) {
  POINTDF p{0, 10, 4};
  const POINTDF r = this->o.InvTransitionRotateMatrix(PAI / 2, p);
  EXPECT_NEAR(r.x, 10, 1e-12);
  EXPECT_NEAR(r.y, 0, 1e-12);
  EXPECT_EQ(r.z, 4);
  EXPECT_EQ(p.x, r.x);
  EXPECT_EQ(p.y, r.y);
}

TEST(RackOutlineCorners, CornersAboveTheArcsMirrorEachOther) {
  OVL_simulatedcurve o;
  const double m = 2, hax = 1;
  POINTDF l{0, 0, 0}, r{0, 0, 0};
  o.TC1LU_Equation(l, m, kAlpha, hax, kRhox);
  o.TC2LU_Equation(r, m, kAlpha, hax, kRhox);
  EXPECT_NEAR(l.x, PAI * m / 4 + m * hax * std::tan(kAlpha), 1e-12);
  EXPECT_NEAR(l.y, m * kRhox * std::sin(kAlpha) + m * kRhox, 1e-12);
  EXPECT_NEAR(l.x + r.x, PAI * m, 1e-12);
  EXPECT_EQ(l.y, r.y);
}

namespace {
void loadWorkedGear(swCOMFun0& o, double invTip, double transTip) {
  GearParameters& g = o.gearParameter;
  g.m = 2;
  g.z = 20;
  g.x = 0.2;
  g.alpha = kAlpha;
  g.hax = 1;
  g.rhox = kRhox;
  g.invTipParam = invTip;
  g.transTipParam1 = transTip;
}

void expectWorkedExtent(const POINTDF& p1, const POINTDF& p2) {
  EXPECT_NEAR(p1.x, -0.313546, 1e-6);
  EXPECT_NEAR(p1.y, 25.307710, 1e-6);
  EXPECT_NEAR(p2.x, 7.631559, 1e-6);
  EXPECT_NEAR(p2.y, 17.650120, 1e-6);
}
}  // namespace

TEST(RackOutlineExtent, WorkedExtentOfTheWorkingRecord) {
  swCOMFun0 o;
  loadWorkedGear(o, -0.35, -0.30);
  POINTDF p1{0, 0, 9}, p2{0, 0, 9};
  o.GetMinPoint(p1, p2);
  expectWorkedExtent(p1, p2);
  EXPECT_EQ(p1.z, 9);
  EXPECT_EQ(p2.z, 9);
  // The sweep starts at the smaller angle, whichever field holds it.
  loadWorkedGear(o, -0.30, -0.35);
  o.GetMinPoint(p1, p2);
  expectWorkedExtent(p1, p2);
}

TEST(RackOutlineExtent, AnimationObjectGivesTheSameExtentFromItsArguments) {
  OVL_simulatedcurve o;
  POINTDF p1{0, 0, 0}, p2{0, 0, 0};
  o.GetMinPoint(p1, p2, 2, 20, 0.2, 1, kAlpha, kRhox, -0.35, -0.30);
  expectWorkedExtent(p1, p2);
  o.GetMinPoint(p1, p2, 2, 20, 0.2, 1, kAlpha, kRhox, -0.30, -0.35);
  expectWorkedExtent(p1, p2);
}

TEST(RackOutlineExtent, SweepIsSymmetricAboutTheToothSpaceMiddle) {
  // From the start angle to 2 pi/z minus it: the outer flank ends at both
  // ends of the sweep lie inside the box, and equal start angles sweep the
  // same range as a larger second one.
  swCOMFun0 o;
  const double d = -0.3;
  loadWorkedGear(o, d, d);
  POINTDF p1{0, 0, 0}, p2{0, 0, 0};
  o.GetMinPoint(p1, p2);
  loadWorkedGear(o, d, 0.5);
  POINTDF q1{0, 0, 0}, q2{0, 0, 0};
  o.GetMinPoint(q1, q2);
  EXPECT_EQ(p1.x, q1.x);
  EXPECT_EQ(p1.y, q1.y);
  EXPECT_EQ(p2.x, q2.x);
  EXPECT_EQ(p2.y, q2.y);

  const double m = 2, z = 20, h = (z / 2 + 0.2) * m;
  for (double phi : {d, 2 * PAI / z - d}) {
    for (double u : {-m, m}) {
      POINTDF f1{0, 0, 0}, f2{0, 0, 0};
      o.InvL1_Equation(u, f1, m, kAlpha, 1);
      o.InvL2_Equation(u, f2, m, kAlpha, 1);
      for (POINTDF* f : {&f1, &f2}) {
        o.InvTransitionMatrix(phi, *f, m, z, h, 1);
        EXPECT_GE(f->x, p1.x - 1e-9);
        EXPECT_LE(f->x, p2.x + 1e-9);
        EXPECT_GE(f->y, p2.y - 1e-9);
        EXPECT_LE(f->y, p1.y + 1e-9);
      }
    }
  }
}
