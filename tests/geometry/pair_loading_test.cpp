#include <gtest/gtest.h>

#include <cmath>
#include <utility>

#include "iso_textbook.h"
#include "swCOMFun0.h"

using namespace OVLib;

namespace {
// The form's seventeen numbers; the defaults are the standard pair 20/20.
struct Form {
  double m1 = 1, z1 = 20, x1 = 0, alpha1 = 20, hax1 = 1, cx1 = 0.25, b1 = 30;
  double m2 = 1, z2 = 20, x2 = 0, alpha2 = 20, hax2 = 1, cx2 = 0.25, b2 = 30;
  double centre = 0, beta = 0, tol = 4e-5;
};

int load(swCOMFun0& o, int change, const Form& f) {
  return o.loadGearParameter(change, f.m1, f.z1, f.x1, f.alpha1, f.hax1, f.cx1, f.b1, f.m2, f.z2, f.x2, f.alpha2,
                             f.hax2, f.cx2, f.b2, f.centre, f.beta, f.tol);
}

double deg(double rad) { return rad * 180 / PAI; }

// Working pressure angle of a spur pair from its centre distance and base circles.
double workingAngle(const GearParameters& g1, const GearParameters& g2) {
  return std::acos((g1.dbT + g2.dbT) / 2 / g1.centreDistance);
}

// Where the flanks end: the tip circle, or the radius at which a pointed
// tooth's thickness s_y = d_y (s / d + inv(alpha_t) - inv(alpha_y)) is 0.
double flankEndRadius(const GearParameters& g) {
  const double pointedAt = (PAI / 2 + 2 * g.xn * std::tan(g.alphaN)) / g.z + gear_test::inv(g.alphaT);
  if (gear_test::inv(std::acos(g.dbT / g.daT)) < pointedAt) return g.daT / 2;
  return g.dbT / 2 / std::cos(gear_test::inverseInvolute(pointedAt));
}

// Contact ratio as the length of the path of contact over the base pitch.
double pathOfContactRatio(const GearParameters& g1, const GearParameters& g2) {
  const double ra1 = flankEndRadius(g1), rb1 = g1.dbT / 2, ra2 = flankEndRadius(g2), rb2 = g2.dbT / 2;
  const double path = std::sqrt(ra1 * ra1 - rb1 * rb1) + std::sqrt(ra2 * ra2 - rb2 * rb2) -
                      g1.centreDistance * std::sin(workingAngle(g1, g2));
  return path / (PAI * g1.mt * std::cos(g1.alphaT));
}
}  // namespace

TEST(PairLoading, StandardPair) {
  swCOMFun0 o;
  ASSERT_EQ(load(o, CHANGE_OTHER, Form{}), 0);
  for (const GearParameters* g : {&o.gearParameter, &o.gear1Parameter, &o.gear2Parameter}) {
    EXPECT_NEAR(g->centreDistance, 20, 1e-12);
    EXPECT_NEAR(g->contactRatio, 1.5568383, 1e-7);
    EXPECT_EQ(g->contactRatioTotal, g->contactRatio);
  }
  EXPECT_NEAR(o.gear1Parameter.dwT, 20, 1e-12);
  EXPECT_NEAR(o.gear2Parameter.dwT, 20, 1e-12);
  EXPECT_EQ(o.gear1Parameter.dw, o.gear1Parameter.dwT);  // transverse values selected
  EXPECT_NEAR(o.gear1Parameter.contactRatio, pathOfContactRatio(o.gear1Parameter, o.gear2Parameter), 1e-9);
  // Both gears checked, their searches kept, the working record left on gear 2.
  EXPECT_EQ(o.gear1Parameter.status, 0);
  EXPECT_EQ(o.gear2Parameter.status, 0);
  EXPECT_TRUE(o.gear1Parameter.filletInside);
  EXPECT_NEAR(o.gear1Parameter.invEnd, 0.38968, 1e-5);
  EXPECT_EQ(o.gearParameter.gearNo, 2);
  EXPECT_EQ(o.gearParameter.invEnd, o.gear2Parameter.invEnd);
}

TEST(PairLoading, ShiftedPairMeshesAtTheWorkingAngle) {
  swCOMFun0 o;
  Form f;
  f.x1 = 0.2;
  f.x2 = 0.3;
  ASSERT_EQ(load(o, CHANGE_OTHER, f), 0);
  const GearParameters &g1 = o.gear1Parameter, &g2 = o.gear2Parameter;
  EXPECT_NEAR(g1.centreDistance, 20.462529, 1e-6);
  EXPECT_NEAR(deg(workingAngle(g1, g2)), 23.299171, 1e-6);
  EXPECT_NEAR(g1.dwT, g1.centreDistance, 1e-12);
  // The contact ratio belongs to the working pressure angle.
  EXPECT_NEAR(g1.contactRatio, pathOfContactRatio(g1, g2), 1e-9);
  EXPECT_LT(g1.contactRatio, 1.5568383);

  // Given that centre distance, the shift sum comes back, split equally, and
  // the ratio belongs to the gears with those shifts.
  swCOMFun0 back;
  f.centre = g1.centreDistance;
  ASSERT_EQ(load(back, CHANGE_CENTRE_DISTANCE, f), 0);
  EXPECT_NEAR(back.gear1Parameter.xt + back.gear2Parameter.xt, 0.5, 1e-9);
  EXPECT_NEAR(back.gear1Parameter.daT, 20 + 2 * (1 + 0.25), 1e-9);
  EXPECT_NEAR(back.gear1Parameter.contactRatio, pathOfContactRatio(back.gear1Parameter, back.gear2Parameter), 1e-9);
}

TEST(PairLoading, ShiftsFromAGivenCentreDistance) {
  struct Case {
    double centre;
    int code;
    double shiftSum;
  } cases[] = {{20.5, 0, 0.5435471}, {25, 0, 7.8151313}, {40, 4, 0}};
  for (const Case& c : cases) {
    swCOMFun0 o;
    Form f;
    f.centre = c.centre;
    EXPECT_EQ(load(o, CHANGE_CENTRE_DISTANCE, f), c.code) << c.centre;
    if (c.code != 0) continue;
    for (const GearParameters* g : {&o.gear1Parameter, &o.gear2Parameter}) {
      EXPECT_NEAR(g->xt, c.shiftSum / 2, 1e-7) << c.centre;
      EXPECT_EQ(g->xn, g->xt);
      EXPECT_NEAR(g->dwT, c.centre, 1e-12);
      EXPECT_EQ(g->centreDistance, c.centre);
      // Every derived value follows the derived shift coefficients.
      EXPECT_NEAR(g->daT, 20 + 2 * (1 + c.shiftSum / 2), 1e-6);
      EXPECT_NEAR(g->dfT, 20 - 2 * (1.25 - c.shiftSum / 2), 1e-6);
      EXPECT_NEAR(g->datumRadiusT, 10 + c.shiftSum / 2, 1e-6);
    }
    EXPECT_NEAR(o.gear1Parameter.contactRatio, pathOfContactRatio(o.gear1Parameter, o.gear2Parameter), 1e-9);
    if (c.centre == 20.5) {
      EXPECT_NEAR(deg(workingAngle(o.gear1Parameter, o.gear2Parameter)), 23.541174, 1e-6);
    }
  }
}

TEST(PairLoading, CentreDistanceBelowTheBaseCirclesIsRefused) {
  // Below (z1 + z2) m cos(alpha) / 2 = 18.79 no working pressure angle exists.
  for (double centre : {18.0, 18.79, 0.0, -5.0, double(NAN)}) {
    swCOMFun0 o;
    ASSERT_EQ(load(o, CHANGE_OTHER, Form{}), 0);
    Form f;
    f.centre = centre;
    EXPECT_EQ(load(o, CHANGE_CENTRE_DISTANCE, f), 5) << centre;
    EXPECT_NEAR(o.gear1Parameter.centreDistance, 20, 1e-12) << centre;  // nothing derived from it
    EXPECT_EQ(o.gear1Parameter.xt, 0);
  }
  // Exactly at that distance the working angle is 0 and the pair loads.
  swCOMFun0 o;
  Form f;
  f.centre = 20 * std::cos(20 * PAI / 180);
  EXPECT_NE(load(o, CHANGE_CENTRE_DISTANCE, f), 4);
}

TEST(PairLoading, ChangeCodeChoosesTheCutterCoefficients) {
  struct Case {
    int change;
    double hax, cx;
  } cases[] = {{CHANGE_OTHER, 1, 0.25}, {CHANGE_X2, 1, 0.25}, {CHANGE_HAX2, 0.8, 0.25},
               {CHANGE_CX2, 1, 0.28},    {CHANGE_MODULE, 1, 0.25}, {77, 1, 0.25}};
  for (const Case& c : cases) {
    swCOMFun0 o;
    Form f;
    f.hax2 = 0.8;
    f.cx2 = 0.28;
    f.m2 = 3;
    ASSERT_EQ(load(o, c.change, f), 0) << c.change;
    for (const GearParameters* g : {&o.gear1Parameter, &o.gear2Parameter}) {
      EXPECT_EQ(g->haxN, c.hax) << c.change;
      EXPECT_EQ(g->cxn, c.cx) << c.change;
      EXPECT_EQ(g->mn, 1) << c.change;
    }
  }
}

TEST(PairLoading, DefaultFormPairLoads) {
  swCOMFun0 o;
  Form f;
  f.m1 = f.m2 = 2.1;
  f.z1 = 31;
  f.z2 = 53;
  f.x1 = 0.2;
  f.x2 = -0.2;
  f.b1 = f.b2 = 10;
  ASSERT_EQ(load(o, CHANGE_OTHER, f), 0);
  EXPECT_NEAR(o.gear1Parameter.centreDistance, 88.2, 1e-9);  // the shifts cancel
  EXPECT_NEAR(o.gear1Parameter.contactRatio, pathOfContactRatio(o.gear1Parameter, o.gear2Parameter), 1e-9);
  EXPECT_EQ(o.gear1Parameter.status, 0);
  EXPECT_EQ(o.gear2Parameter.status, 0);
}

TEST(PairLoading, ShiftsLeavingNoWorkingPressureAngleAreRefused) {
  // inv(20 deg) + 2 (-0.5 - 0.5) tan(20 deg) / 40 < 0: no backlash-free mesh.
  Form f;
  f.m1 = f.m2 = 2;
  f.x1 = f.x2 = -0.5;
  ASSERT_LT(std::tan(20 * PAI / 180) - 20 * PAI / 180 + 2 * (f.x1 + f.x2) * std::tan(20 * PAI / 180) / 40, 0);
  swCOMFun0 o;
  EXPECT_EQ(load(o, CHANGE_OTHER, f), 5);
  for (const GearParameters* g : {&o.gearParameter, &o.gear1Parameter, &o.gear2Parameter}) {
    EXPECT_TRUE(std::isfinite(g->centreDistance));
    EXPECT_LT(g->centreDistance, 80);
    EXPECT_TRUE(std::isfinite(g->contactRatio));
  }
  // A fault of a gear itself is still the one reported.
  f.x1 = -1.7;
  f.m1 = f.m2 = 1;
  EXPECT_EQ(load(o, CHANGE_OTHER, f), 3);
}

TEST(PairLoading, TipCirclesLeavingNoPathOfContactAreRefused) {
  Form f;
  f.z1 = 10;
  f.z2 = 100;
  f.x1 = 2.5;
  f.x2 = -1.2;
  f.alpha1 = f.alpha2 = 10;
  f.hax1 = f.hax2 = 0.6;
  swCOMFun0 o;
  const int code = load(o, CHANGE_OTHER, f);
  // The path of contact from the textbook: both tip circles' reach along the
  // line of action, less the line's length between the base circles.
  const double a = (PAI / 180) * 10, inv = std::tan(a) - a;
  double w = 0.5;  // working pressure angle by Newton on its involute
  const double invW = inv + 2 * (f.x1 + f.x2) * std::tan(a) / 110;
  for (int i = 0; i < 60; ++i) w -= (std::tan(w) - w - invW) / (std::tan(w) * std::tan(w));
  const double rb1 = 5 * std::cos(a), rb2 = 50 * std::cos(a);
  const double ra1 = 5 + 0.6 + 2.5, ra2 = 50 + 0.6 - 1.2;
  const double centre = 55 * std::cos(a) / std::cos(w);
  const double path = std::sqrt(ra1 * ra1 - rb1 * rb1) + std::sqrt(ra2 * ra2 - rb2 * rb2) - centre * std::sin(w);
  ASSERT_LT(path, 0);
  EXPECT_EQ(code, 8);
}

TEST(PairLoading, ACentreDistanceLoadIsTheLoadOfItsDerivedShifts) {
  Form f;
  f.centre = 25;
  swCOMFun0 o;
  ASSERT_EQ(load(o, CHANGE_CENTRE_DISTANCE, f), 0);
  const GearParameters g1 = o.gear1Parameter, g2 = o.gear2Parameter;
  EXPECT_NEAR(g1.xn, 3.9075657, 1e-6);
  EXPECT_NEAR(g1.daT, 20 + 2 * (1 + g1.xn), 1e-12);
  EXPECT_GT(g1.contactRatio, 0);
  EXPECT_NEAR(g1.contactRatio, pathOfContactRatio(g1, g2), 1e-9);
  EXPECT_NEAR(g1.dwT, 25, 1e-12);

  // Loading the same values again changes nothing.
  ASSERT_EQ(load(o, CHANGE_CENTRE_DISTANCE, f), 0);
  for (const auto& [now, before] : {std::pair{&o.gear1Parameter, &g1}, std::pair{&o.gear2Parameter, &g2}}) {
    EXPECT_EQ(now->xn, before->xn);
    EXPECT_EQ(now->daT, before->daT);
    EXPECT_EQ(now->dfT, before->dfT);
    EXPECT_EQ(now->alphaA, before->alphaA);
    EXPECT_EQ(now->invTipParam, before->invTipParam);
    EXPECT_EQ(now->invEnd, before->invEnd);
    EXPECT_EQ(now->contactRatio, before->contactRatio);
    EXPECT_EQ(now->status, before->status);
  }
  // Nor does the next edit, which passes the shifts the form then shows.
  f.x1 = g1.xn;
  f.x2 = g2.xn;
  ASSERT_EQ(load(o, CHANGE_OTHER, f), 0);
  EXPECT_NEAR(o.gear1Parameter.centreDistance, 25, 1e-9);
  EXPECT_EQ(o.gear1Parameter.daT, g1.daT);
  EXPECT_NEAR(o.gear1Parameter.contactRatio, g1.contactRatio, 1e-9);
}
