#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <thread>

#include "standard_gear.h"

using namespace OVLib;

namespace {
// The curve parameter is passed as a start t and a step dt, and the equation must report their sum
// in phi. phi starts at -1, so an equation that leaves it unwritten fails the check for the
// parameters used here.
POINTDF eval(swCOMFun0& o, swCOMFun0::CurveEquation e, double t, double dt = 0) {
  POINTDF p{};
  double phi = -1;
  (o.*e)(t, dt, p, phi);
  EXPECT_EQ(phi, t + dt);
  return p;
}

double radius(const POINTDF& p) { return std::hypot(p.x, p.y); }

// Reflection in the line through the origin at angle a from the y axis towards +x.
POINTDF mirrorInLine(const POINTDF& p, double a) {
  // (ux, uy) is the unit vector along the line, and the mirror image is twice the projection on it
  // less the point. With a = 0 the line is the y axis, k is 2y and (x, y) becomes (-x, y).
  const double ux = std::sin(a), uy = std::cos(a);
  const double k = 2 * (p.x * ux + p.y * uy);
  return {k * ux - p.x, k * uy - p.y, p.z};
}

// Each test gets a fresh object with the standard gear loaded, so a test may change gearParameter
// without touching the next one.
class ToothEquations : public ::testing::Test {
 protected:
  void SetUp() override { gear_test::loadStandardGear(o); }
  swCOMFun0 o;
};
}  // namespace

TEST_F(ToothEquations, InvoluteFlankOne) {
  POINTDF p0 = eval(o, &swCOMFun0::Involute1Equation, 0);
  EXPECT_NEAR(p0.x, 0.6935240, 5e-8);
  EXPECT_NEAR(p0.y, 10.2524221, 5e-8);
  POINTDF p1 = eval(o, &swCOMFun0::Involute1Equation, 0.05, 0.05);
  EXPECT_NEAR(p1.x, 0.8028970, 5e-8);
  EXPECT_NEAR(p1.y, 9.9003328, 5e-8);
  EXPECT_EQ(p1.z, 0);
  // invPhiLimit is the parameter at which the flank meets the base circle, whose radius here is
  // 9.3969262, or 10 * cos(20 degrees).
  POINTDF pb = eval(o, &swCOMFun0::Involute1Equation, o.gearParameter.invPhiLimit);
  EXPECT_NEAR(radius(pb), 9.3969262, 5e-8);
  // The base circle is the nearest the flank comes to the centre.
  for (double d : {-0.01, 0.01})
    EXPECT_GT(radius(eval(o, &swCOMFun0::Involute1Equation, o.gearParameter.invPhiLimit + d)), radius(pb));
}

TEST_F(ToothEquations, OppositeFlankIsTheMirrorOfFlankOne) {
  POINTDF p = eval(o, &swCOMFun0::Involute2Equation, 0);
  EXPECT_NEAR(p.x, 2.0805721, 5e-8);
  EXPECT_NEAR(p.y, 9.2427337, 5e-8);
  for (double phi : {-0.3, 0.0, 0.2, 0.4}) {
    POINTDF a = eval(o, &swCOMFun0::Involute2Equation, phi);
    // The two flanks run in opposite directions: the point at phi on one matches the point at 2 *
    // PAI / 20 - phi on the other, so phi = 0 pairs with PAI / 10. The mirror line lies PAI / 20
    // from the y axis.
    POINTDF b = mirrorInLine(eval(o, &swCOMFun0::Involute1Equation, 2 * PAI / 20 - phi), PAI / 20);
    EXPECT_NEAR(a.x, b.x, 1e-12) << phi;
    EXPECT_NEAR(a.y, b.y, 1e-12) << phi;
  }
}

TEST_F(ToothEquations, FilletSideAndPoints) {
  POINTDF plain{}, flipped{};
  o.TransitCurvesEquationPM(PAI / 20, 0, plain, false);
  // Both calls have the same parameter sum, PAI / 20, so the flag alone moves the point from
  // radius 8.75 to 9.51.
  o.TransitCurvesEquationPM(PAI / 40, PAI / 40, flipped, true);
  EXPECT_NEAR(plain.x, 1.2776679, 5e-8);
  EXPECT_NEAR(plain.y, 8.6577563, 5e-8);
  EXPECT_NEAR(radius(plain), 8.7515244, 5e-8);
  EXPECT_NEAR(flipped.x, 1.4516137, 5e-8);
  EXPECT_NEAR(flipped.y, 9.3974816, 5e-8);
  EXPECT_NEAR(radius(flipped), 9.5089349, 5e-8);

  // The sign is set to true first so that the false below must come from TransitSignSelect() and
  // not from an earlier value.
  o.gearParameter.transitSign = true;
  o.TransitSignSelect();
  EXPECT_FALSE(o.gearParameter.transitSign);
  POINTDF p = eval(o, &swCOMFun0::TransitEquation, 0);
  EXPECT_NEAR(p.x, 1.8354217, 5e-8);
  EXPECT_NEAR(p.y, 8.9399221, 5e-8);

  // The fillet keeps the tip arc's radius from the path of the arc's centre.
  o.gearParameter.transitSign = true;
  POINTDF q = eval(o, &swCOMFun0::TransitEquation, PAI / 20);
  EXPECT_NEAR(q.x, flipped.x, 1e-12);
  EXPECT_NEAR(q.y, flipped.y, 1e-12);
}

TEST_F(ToothEquations, TipLinePathStartsOnTheRootCircle) {
  POINTDF p = eval(o, &swCOMFun0::LinePointEquation, 0);
  EXPECT_NEAR(p.x, PAI / 2, 1e-12);
  EXPECT_NEAR(p.y, 8.75, 1e-12);
  POINTDF q = eval(o, &swCOMFun0::LinePointEquation, PAI / 20);
  EXPECT_NEAR(radius(q), 8.75, 1e-12);
  // The arguments of atan2 are x, y so that the angle is measured from the y axis. PAI / 20 is 9
  // degrees, so the angle equals the parameter.
  EXPECT_NEAR(std::atan2(q.x, q.y), 9 * PAI / 180, 1e-12);
}

TEST(ToothEquationsHelix, HelixHandsAndRise) {
  swCOMFun0 o;
  o.loadGear1Parameter(1, 20, 0, 20, 1, 0.25, 30, 15, 4e-5);
  o.loadGear2Parameter(1, 20, 0, 20, 1, 0.25, 30, 15);
  o.loadGear12Parameter(false);
  swCOMFun0 o2;
  o2.gearParameter = o.gear2Parameter;
  // The equations work on gearParameter, so each gear's record is copied there once the pair has
  // been loaded. Two objects are used to hold both gears at once.
  o.gearParameter = o.gear1Parameter;
  const double rb = o.gearParameter.db / 2;
  // It starts on the tooth's centre line at the back face: the helix runs
  // over the face width centred on the front plane.
  for (swCOMFun0* g : {&o, &o2}) {
    POINTDF p = eval(*g, &swCOMFun0::Sin1Equation, 0);
    EXPECT_EQ(p.x, 0);
    EXPECT_EQ(p.y, rb);
    EXPECT_EQ(p.z, -15);
  }
  POINTDF a = eval(o, &swCOMFun0::Sin1Equation, 0.3);
  POINTDF b = eval(o2, &swCOMFun0::Sin2Equation, 0.3);
  EXPECT_GT(a.x, 0);
  EXPECT_LT(b.x, 0);
  // The gears have opposite hands with equal numbers, so the x values must cancel exactly, without
  // a tolerance.
  EXPECT_EQ(a.x, -b.x);
  // helixTwist is the parameter at the far face: z has risen from -15 to 15, the whole face width
  // of 30.
  POINTDF top = eval(o, &swCOMFun0::Sin1Equation, o.gearParameter.helixTwist);
  EXPECT_NEAR(top.z, 15, 1e-9);
}

TEST_F(ToothEquations, AliasesGiveTheSamePoints) {
  for (double phi : {-0.2, 0.1, 0.3}) {
    POINTDF a = eval(o, &swCOMFun0::Involute1Equation, phi);
    POINTDF b = eval(o, &swCOMFun0::InvoluteEquationCross, phi);
    EXPECT_EQ(a.x, b.x);
    EXPECT_EQ(a.y, b.y);
    POINTDF c = eval(o, &swCOMFun0::TransitEquation, phi);
    POINTDF d = eval(o, &swCOMFun0::TransitCurvesEquationCross, phi);
    EXPECT_EQ(c.x, d.x);
    EXPECT_EQ(c.y, d.y);
  }
}

TEST_F(ToothEquations, ParameterOutputIsTheExactSum) {
  const double t = 0.1, dt = 0.2;  // 0.1 + 0.2 is not 0.3 in doubles
  for (auto e : {&swCOMFun0::Involute1Equation, &swCOMFun0::Involute2Equation, &swCOMFun0::TransitEquation,
                 &swCOMFun0::LinePointEquation, &swCOMFun0::Sin1Equation}) {
    POINTDF p{};
    double phi = 0;
    (o.*e)(t, dt, p, phi);
    EXPECT_EQ(phi, t + dt);
  }
}

TEST(RotateAboutY, RotatesAndWritesBack) {
  swCOMFun0 o;
  POINTDF p{1, 2, 0};
  // The point is passed by reference and is both changed and returned. A quarter turn takes (1, 2,
  // 0) to (0, 2, -1); y is not touched, so it is compared exactly.
  POINTDF r = o.InvTransitionRotateMatrix_Y(PAI / 2, p);
  EXPECT_NEAR(p.x, 0, 1e-15);
  EXPECT_EQ(p.y, 2);
  EXPECT_NEAR(p.z, -1, 1e-15);
  EXPECT_EQ(r.x, p.x);
  EXPECT_EQ(r.z, p.z);
}

namespace {
// Every curve equation and the fillet root search through it, each as the
// point (or parameter) it gives for the working record.
struct Evaluation {
  const char* what;
  POINTDF (*at)(swCOMFun0& o);
};
POINTDF pointOf(swCOMFun0& o, swCOMFun0::CurveEquation e, double phi) {
  POINTDF p{};
  double out = 0;
  (o.*e)(phi, 0, p, out);
  return p;
}
const Evaluation kEvaluations[] = {
    {"flank", [](swCOMFun0& o) { return pointOf(o, &swCOMFun0::Involute1Equation, 0.1); }},
    {"opposite flank", [](swCOMFun0& o) { return pointOf(o, &swCOMFun0::Involute2Equation, 0.1); }},
    {"fillet", [](swCOMFun0& o) { return pointOf(o, &swCOMFun0::TransitEquation, 0.1); }},
    {"fillet of the other side",
     [](swCOMFun0& o) {
       POINTDF p{};
       o.TransitCurvesEquationPM(0.1, 0, p, true);
       return p;
     }},
    {"tip-line path", [](swCOMFun0& o) { return pointOf(o, &swCOMFun0::LinePointEquation, 0.1); }},
    {"fillet radius search", [](swCOMFun0& o) { return POINTDF{o.TLGetRoot(9, 0.1, 0.5), 0, 0}; }},
};

// The standard gear with one of the values the equations read changed.
struct Change {
  const char* what;
  void (*apply)(GearParameters& g);
};
const Change kChanges[] = {
    {"pai", [](GearParameters& g) { g.pai = 3.1416; }},
    {"m", [](GearParameters& g) { g.m = 1.25; }},
    {"z", [](GearParameters& g) { g.z = 21; }},
    {"alpha", [](GearParameters& g) { g.alpha = 0.36; }},
    {"datumRadius", [](GearParameters& g) { g.datumRadius += 0.3; }},
    {"hax", [](GearParameters& g) { g.hax = 0.8; }},
    {"rhox", [](GearParameters& g) { g.rhox = 0.3; }},
};

POINTDF onNewThread(const std::function<POINTDF()>& work) {
  POINTDF p{};
  std::thread([&] { p = work(); }).join();
  return p;
}
}  // namespace

// What the equations work out from the gear alone is kept per thread with
// the values it came from: a gear that differs from the previous one in any
// one of them gives on the same thread what it gives on a fresh one.
TEST(ToothEquationsConstants, AnyChangedValueIsWorkedOutAgain) {
  swCOMFun0 base;
  gear_test::loadStandardGear(base);
  for (const Change& change : kChanges)
    for (const Evaluation& e : kEvaluations) {
      SCOPED_TRACE(std::string(change.what) + ", " + e.what);
      swCOMFun0 changed = base;
      change.apply(changed.gearParameter);
      const POINTDF fresh = onNewThread([&] { return e.at(changed); });
      const POINTDF after = onNewThread([&] {
        for (const Evaluation& each : kEvaluations) each.at(base);
        return e.at(changed);
      });
      EXPECT_EQ(after.x, fresh.x);
      EXPECT_EQ(after.y, fresh.y);
    }
}
