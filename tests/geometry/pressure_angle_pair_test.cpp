// Spur pairs whose gears have different pressure angles: gear 2's module
// gives both the same base pitch, m1 cos a1 = m2 cos a2, and two involutes of
// one base pitch mesh without backlash where
// inv a' = (s_b1 + s_b2 - p_b) / (2 (r_b1 + r_b2)) (ISO 21771 base-circle
// tooth thickness s_b). A helix turns the two base helices apart: such a
// pair has two transverse base pitches and cannot mesh.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "iso_textbook.h"
#include "record_bytes.h"
#include "swCOMFun0.h"

using namespace OVLib;
using gear_test::recordBytes;
using namespace gear_test;

namespace {
struct Pair {
  double m1, z1, x1, alpha1, z2, x2, alpha2, ha, c;
};

int load(swCOMFun0& o, const Pair& p, int change = CHANGE_OTHER, double centre = 0, double beta = 0) {
  return o.loadGearParameter(change, p.m1, p.z1, p.x1, p.alpha1, p.ha, p.c, 20, 7 /* never read */, p.z2, p.x2,
                             p.alpha2, p.ha, p.c, 20, centre, beta, 4e-5);
}

// One spur gear of the pair, from the standard's formulas.
struct Gear {
  double m, z, x, alpha, rb, ra, sb;
};

Gear gear(double m, double z, double x, double alphaDeg, double ha) {
  const double a = rad(alphaDeg), r = z * m / 2;
  return {m, z, x, a, r * std::cos(a), r + m * (ha + x),
          2 * r * std::cos(a) * ((kPi / 2 + 2 * x * std::tan(a)) / z + inv(a))};
}

struct Mesh {
  double workingAngle, centre, dw1, dw2, ratio;
};

Mesh mesh(const Gear& g1, const Gear& g2, double workingAngle) {
  const double pb = kPi * g1.m * std::cos(g1.alpha);
  Mesh w;
  w.workingAngle = workingAngle;
  w.centre = (g1.rb + g2.rb) / std::cos(workingAngle);
  w.dw1 = 2 * g1.rb / std::cos(workingAngle);
  w.dw2 = 2 * g2.rb / std::cos(workingAngle);
  const double path = std::sqrt(g1.ra * g1.ra - g1.rb * g1.rb) + std::sqrt(g2.ra * g2.ra - g2.rb * g2.rb) -
                      w.centre * std::sin(workingAngle);
  w.ratio = path / pb;
  return w;
}

Mesh backlashFree(const Gear& g1, const Gear& g2) {
  const double pb = kPi * g1.m * std::cos(g1.alpha);
  return mesh(g1, g2, inverseInvolute((g1.sb + g2.sb - pb) / (2 * (g1.rb + g2.rb))));
}

double module2(const Pair& p) { return p.m1 * std::cos(rad(p.alpha1)) / std::cos(rad(p.alpha2)); }

// Tooth thickness at radius R on the library's own flank of the gear in the
// working record: the flank point at that radius lies half of it, as an
// arc, from the tooth centre line (the y axis).
double thicknessAt(swCOMFun0& o, double R) {
  const GearParameters& g = o.gearParameter;
  double lo = g.invTipParam, hi = g.invPhiLimit;  // the radius falls from tip to base circle
  POINTDF p;
  double at;
  for (int i = 0; i < 200; ++i) {
    const double mid = (lo + hi) / 2;
    o.Involute1Equation(mid, 0, p, at);
    (std::hypot(p.x, p.y) > R ? lo : hi) = mid;
  }
  o.Involute1Equation((lo + hi) / 2, 0, p, at);
  return 2 * R * std::atan2(p.x, p.y);
}

}  // namespace

TEST(TwoPressureAngles, ThePairMeshesAtItsBaseCircles) {
  const Pair pairs[] = {
      {2, 30, 0, 20, 40, 0, 21, 1, 0.25},       // the report's pair
      {2, 30, 0.3, 20, 40, -0.1, 21.5, 1, 0.25},
      {1, 20, 0, 20, 20, 0, 25, 1, 0.2},
      {5, 17, 0.4, 25, 60, 0.2, 17.5, 1, 0.2},
  };
  for (const Pair& p : pairs) {
    SCOPED_TRACE(p.alpha2);
    swCOMFun0 o;
    ASSERT_EQ(load(o, p), 0);
    const Gear g1 = gear(p.m1, p.z1, p.x1, p.alpha1, p.ha), g2 = gear(module2(p), p.z2, p.x2, p.alpha2, p.ha);
    const Mesh w = backlashFree(g1, g2);
    EXPECT_NEAR(o.gear2Parameter.mn, module2(p), 1e-12 * p.m1);
    for (const GearParameters* g : {&o.gearParameter, &o.gear1Parameter, &o.gear2Parameter}) {
      EXPECT_NEAR(g->centreDistance, w.centre, 1e-10 * w.centre);
      EXPECT_NEAR(g->contactRatio, w.ratio, 1e-9);
    }
    EXPECT_NEAR(o.gear1Parameter.dwT, w.dw1, 1e-10 * w.centre);
    EXPECT_NEAR(o.gear2Parameter.dwT, w.dw2, 1e-10 * w.centre);
    EXPECT_EQ(o.gear1Parameter.status, 0);
    EXPECT_EQ(o.gear2Parameter.status, 0);

    // The library's own flanks, at the working pitch circles, fill one
    // working circular pitch between them: no backlash and no overlap.
    o.gearParameter = o.gear1Parameter;
    const double s1 = thicknessAt(o, w.dw1 / 2);
    o.gearParameter = o.gear2Parameter;
    const double s2 = thicknessAt(o, w.dw2 / 2);
    EXPECT_NEAR(s1 + s2, kPi * w.dw1 / p.z1, 1e-9 * w.centre);
  }
}

TEST(TwoPressureAngles, OneAngleGivesTheUsualWorkingAngle) {
  // The base-circle form reduces to inv a' = inv a + 2 (x1 + x2) tan a / (z1 + z2).
  const Gear g1 = gear(2, 30, 0.3, 20, 1), g2 = gear(2, 40, -0.1, 20, 1);
  const double usual = inverseInvolute(inv(rad(20)) + 2 * 0.2 * std::tan(rad(20)) / 70);
  EXPECT_NEAR(backlashFree(g1, g2).workingAngle, usual, 1e-14);
  swCOMFun0 o;
  ASSERT_EQ(load(o, {2, 30, 0.3, 20, 40, -0.1, 20, 1, 0.25}), 0);
  EXPECT_NEAR(o.gear1Parameter.centreDistance, mesh(g1, g2, usual).centre, 1e-10 * 70);
}

TEST(TwoPressureAngles, AGivenCentreDistanceGivesBothGearsOneShift) {
  const Pair p{2, 30, 0, 20, 40, 0, 21, 1, 0.25};
  const double m2 = module2(p);
  for (double centre : {71.0, 71.5, 73.0}) {
    SCOPED_TRACE(centre);
    swCOMFun0 o;
    ASSERT_EQ(load(o, p, CHANGE_CENTRE_DISTANCE, centre), 0);
    // The shift x of both gears that makes the base-circle thicknesses fill
    // the base pitch and the involutes' turn at the working angle.
    const Gear u1 = gear(p.m1, p.z1, 0, p.alpha1, p.ha), u2 = gear(m2, p.z2, 0, p.alpha2, p.ha);
    const double workingAngle = std::acos((u1.rb + u2.rb) / centre);
    const double need = kPi * p.m1 * std::cos(u1.alpha) + 2 * (u1.rb + u2.rb) * inv(workingAngle) - u1.sb - u2.sb;
    const double x = need / (2 * (p.m1 * std::sin(u1.alpha) + m2 * std::sin(u2.alpha)));
    EXPECT_NEAR(o.gear1Parameter.xn, x, 1e-10);
    EXPECT_NEAR(o.gear2Parameter.xn, x, 1e-10);
    EXPECT_EQ(o.gear1Parameter.centreDistance, centre);
    const Mesh w = mesh(gear(p.m1, p.z1, x, p.alpha1, p.ha), gear(m2, p.z2, x, p.alpha2, p.ha), workingAngle);
    EXPECT_NEAR(o.gear1Parameter.dwT, w.dw1, 1e-10 * centre);
    EXPECT_NEAR(o.gear2Parameter.dwT, w.dw2, 1e-10 * centre);
    EXPECT_NEAR(o.gear1Parameter.contactRatio, w.ratio, 1e-9);

    // The shifts shown, loaded again, give that centre distance back.
    swCOMFun0 again;
    ASSERT_EQ(load(again, {p.m1, p.z1, o.gear1Parameter.xn, p.alpha1, p.z2, o.gear2Parameter.xn, p.alpha2, p.ha, p.c}),
              0);
    EXPECT_NEAR(again.gear1Parameter.centreDistance, centre, 1e-9 * centre);
  }
}

TEST(TwoPressureAngles, HelicalGearsOfTwoAnglesCannotMeshAndKeepTheRecords) {
  // m_n cos a_n is common, but the base helices (sin b_b = sin b cos a_n)
  // differ, and with them the transverse base pitches p_n / cos b_b.
  const Pair p{2, 30, 0, 20, 40, 0, 21, 1, 0.25};
  const double beta = rad(15);
  const double pbt1 = kPi * 2 * std::cos(rad(20)) / std::cos(std::asin(std::sin(beta) * std::cos(rad(20))));
  const double pbt2 = kPi * 2 * std::cos(rad(20)) / std::cos(std::asin(std::sin(beta) * std::cos(rad(21))));
  ASSERT_GT(std::fabs(pbt1 - pbt2), 1e-6);
  swCOMFun0 o;
  ASSERT_EQ(load(o, {2, 25, 0.1, 20, 50, 0, 20, 1, 0.25}), 0);
  const std::vector<unsigned char> before = recordBytes(o);
  EXPECT_EQ(load(o, p, CHANGE_OTHER, 0, 15), 9);
  EXPECT_EQ(recordBytes(o), before);
  EXPECT_EQ(load(o, p, CHANGE_CENTRE_DISTANCE, 75, 15), 9);
  EXPECT_EQ(recordBytes(o), before);
  // The same angles on a spur pair mesh.
  EXPECT_EQ(load(o, p), 0);
}
