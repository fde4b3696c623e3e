// Gear pairs across the parameter form's range (modules 0.5 to 50, 6 to 300
// teeth, helix angles up to 30 degrees, undercut and pointed teeth) against
// the ISO 21771 values worked out here, and the tip crossings against the
// rack cutter's envelope.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <ostream>
#include <string>

#include "iso_textbook.h"
#include "standard_gear.h"
#include "swCOMFun0.h"

using namespace OVLib;
using namespace gear_test;

namespace {
struct PairCase {
  const char* what;
  double m, z1, x1, z2, x2, alphaDeg, ha, c, betaDeg, b1, b2;
};

void PrintTo(const PairCase& p, std::ostream* os) { *os << p.what; }

// One gear of the pair in the transverse section.
struct Textbook {
  double mt, alphaT, d, db, da, df, rho, h, datum;
  bool undercut, pointed;
  double flankEnd;  // diameter where the flanks end: the tip, or a pointed tooth's point
};

Textbook textbook(const PairCase& p, double z, double x) {
  Textbook t;
  const double beta = rad(p.betaDeg), alpha = rad(p.alphaDeg);
  t.mt = p.m / std::cos(beta);
  t.alphaT = std::atan(std::tan(alpha) / std::cos(beta));
  t.d = z * t.mt;
  t.db = t.d * std::cos(t.alphaT);
  t.da = t.d + 2 * p.m * (p.ha + x);
  t.df = t.d - 2 * p.m * (p.ha + p.c - x);
  // The cutter: its tip radius, the straight flank's depth below the datum
  // line and the datum line's distance from the gear centre.
  t.rho = p.c * p.m / (1 - std::sin(t.alphaT));
  t.h = p.ha * p.m;
  t.datum = t.d / 2 + x * p.m;
  // Undercut when the straight flank reaches below the interference point.
  t.undercut = (p.ha - x) * p.m > t.d / 2 * std::sin(t.alphaT) * std::sin(t.alphaT);
  const double alphaA = std::acos(t.db / t.da);
  const double pointedAt = (kPi / 2 + 2 * x * std::tan(alpha)) / z + inv(t.alphaT);
  t.pointed = pointedAt - inv(alphaA) <= 0;
  t.flankEnd = t.pointed ? t.db / std::cos(inverseInvolute(pointedAt)) : t.da;
  return t;
}

// Distance from the gear centre of the point that the cutter generates at
// roll angle phi, in the fixed frame: gear centre at the origin, pitch point
// Q = (0, r), the rack moved by -r phi. The generated point is where the
// cutter's normal passes through Q.
double flankRadius(const Textbook& t, double z, double phi) {
  const double r = z * t.mt / 2;
  const double ax = kPi * t.mt / 4 - r * phi, ay = t.datum;  // the flank on the datum line
  const double ux = std::sin(t.alphaT), uy = -std::cos(t.alphaT);
  const double along = (0 - ax) * ux + (r - ay) * uy;
  return std::hypot(ax + along * ux, ay + along * uy);
}

// The tip arc's point on the line from its centre to Q, on the side nearer
// the gear centre in the middle of the tooth space.
double filletRadius(const Textbook& t, double z, double psi) {
  const double r = z * t.mt / 2;
  const double gx0 = kPi * t.mt / 4 + t.h * std::tan(t.alphaT) + t.rho * std::cos(t.alphaT);
  const double gy = t.datum - t.h + t.rho * std::sin(t.alphaT);
  auto offset = [&](double at, double side) {
    const double gx = gx0 - r * at, qx = -gx, qy = r - gy, q = std::hypot(qx, qy);
    return std::hypot(gx + side * t.rho * qx / q, gy + side * t.rho * qy / q);
  };
  const double side = offset(kPi / z, 1) < offset(kPi / z, -1) ? 1 : -1;
  return offset(psi, side);
}

const PairCase kPairs[] = {
    {"standard pair", 1, 20, 0, 20, 0, 20, 1, 0.25, 0, 30, 30},
    {"the form's default pair", 2.1, 31, 0.2, 53, -0.2, 20, 1, 0.25, 0, 10, 10},
    {"small module, six teeth", 0.5, 6, 0.6, 300, 0, 20, 1, 0.25, 0, 5, 5},
    {"module 20, 200 with 40 teeth", 20, 200, 0, 40, 0, 20, 1, 0.25, 0, 200, 200},
    {"module 32", 32, 48, 0, 100, 0.3, 20, 1, 0.25, 0, 300, 300},
    {"module 50, 17 with 300 teeth", 50, 17, 0.1, 300, 0, 20, 1, 0.25, 0, 500, 500},
    {"steep cutter at module 47", 47, 20, 0.1, 30, 0.1, 38, 0.5, 0.1, 0, 400, 400},
    {"undercut pinion", 1, 12, -0.3, 40, 0.3, 20, 1, 0.25, 0, 20, 20},
    {"pointed pinion", 1, 8, 1, 30, 0, 20, 1, 0.25, 0, 20, 20},
    {"small pressure angle", 3, 60, 0.5, 90, 0.5, 14.5, 1, 0.25, 0, 30, 30},
    {"helical 15 degrees", 2, 25, 0.3, 60, -0.1, 20, 1, 0.25, 15, 40, 30},
    {"helical 30 degrees at module 21.5", 21.5, 40, 0, 80, 0.2, 20, 1, 0.25, 30, 200, 150},
    {"helical, many teeth", 5, 300, 0.5, 290, -0.5, 20, 1, 0.25, 30, 100, 120},
};

class PairTextbook : public testing::TestWithParam<PairCase> {};

TEST_P(PairTextbook, DerivedValuesFollowTheStandardFormulas) {
  const PairCase& p = GetParam();
  swCOMFun0 o;
  ASSERT_EQ(o.loadGearParameter(CHANGE_OTHER, p.m, p.z1, p.x1, p.alphaDeg, p.ha, p.c, p.b1, p.m, p.z2, p.x2,
                                p.alphaDeg, p.ha, p.c, p.b2, 0, p.betaDeg, 4e-5),
            0);
  const Textbook t1 = textbook(p, p.z1, p.x1), t2 = textbook(p, p.z2, p.x2);
  const double size = t1.da + t2.da;

  const double workingAngle =
      inverseInvolute(inv(t1.alphaT) + 2 * std::tan(rad(p.alphaDeg)) * (p.x1 + p.x2) / (p.z1 + p.z2));
  const double centre = (t1.d + t2.d) / 2 * std::cos(t1.alphaT) / std::cos(workingAngle);
  // Contact ends where the flanks end.
  const double pathOfContact = std::sqrt(t1.flankEnd * t1.flankEnd - t1.db * t1.db) / 2 +
                               std::sqrt(t2.flankEnd * t2.flankEnd - t2.db * t2.db) / 2 -
                               centre * std::sin(workingAngle);
  const double transverseRatio = pathOfContact / (kPi * t1.mt * std::cos(t1.alphaT));
  const double overlapRatio = std::min(p.b1, p.b2) * std::sin(rad(p.betaDeg)) / (kPi * p.m);

  for (const GearParameters* g : {&o.gearParameter, &o.gear1Parameter, &o.gear2Parameter}) {
    EXPECT_NEAR(g->centreDistance, centre, 1e-12 * size);
    EXPECT_NEAR(g->contactRatio, transverseRatio, 1e-9);
    EXPECT_NEAR(g->contactRatioTotal, transverseRatio + overlapRatio, 1e-9);
  }
  const struct {
    const GearParameters& g;
    const Textbook& t;
    double z;
  } gears[] = {{o.gear1Parameter, t1, p.z1}, {o.gear2Parameter, t2, p.z2}};
  for (const auto& [g, t, z] : gears) {
    SCOPED_TRACE(g.gearNo);
    EXPECT_NEAR(g.dT, t.d, 1e-12 * size);
    EXPECT_NEAR(g.dbT, t.db, 1e-12 * size);
    EXPECT_NEAR(g.daT, t.da, 1e-12 * size);
    EXPECT_NEAR(g.dfT, t.df, 1e-12 * size);
    EXPECT_NEAR(g.dwT, t.d * std::cos(t.alphaT) / std::cos(workingAngle), 1e-12 * size);
    // A tangency wherever the flank is not undercut; a pointed tooth's flank
    // meets the tip circle beyond the tooth centre line.
    if (!t.undercut) {
      EXPECT_EQ(g.status, 0);
    }
    EXPECT_EQ(g.invTipAbove, !t.pointed);
    // The tip crossings lie on the tip circle.
    EXPECT_NEAR(flankRadius(t, z, g.invTipParam), t.da / 2, 1e-9 * t.da);
    EXPECT_NEAR(filletRadius(t, z, g.transTipParam1), t.da / 2, 1e-9 * t.da);
    EXPECT_NEAR(filletRadius(t, z, g.transTipParam2), t.da / 2, 1e-9 * t.da);
    EXPECT_LT(g.transTipParam1, kPi / z);
    EXPECT_GT(g.transTipParam2, kPi / z);
  }
}

TEST(PairTextbook, TheTableHoldsUndercutAndPointedTeeth) {
  int undercut = 0, pointed = 0;
  for (const PairCase& p : kPairs)
    for (const Textbook& t : {textbook(p, p.z1, p.x1), textbook(p, p.z2, p.x2)}) {
      undercut += t.undercut;
      pointed += t.pointed;
    }
  EXPECT_GE(undercut, 2);
  EXPECT_GE(pointed, 1);
}

INSTANTIATE_TEST_SUITE_P(AcrossTheForm, PairTextbook, testing::ValuesIn(kPairs),
                         [](const testing::TestParamInfo<PairCase>& info) {
                           std::string name;
                           for (const char* c = info.param.what; *c; ++c)
                             if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
                           return name;
                         });

// Whether flank and fillet touch depends on the tooth's shape: every module
// gives the status of the same shape at module 1.
TEST(TangencyAtEveryModule, FollowsTheShapeNotTheSize) {
  auto status = [](double m, double z, double x, double beta) {
    swCOMFun0 o;
    gear_test::loadGear(o, m, z, x, beta);
    return o.CheckParameter4();
  };
  int tangencies = 0;
  for (double z : {6, 9, 17, 31, 53, 127, 200, 300})
    for (double x : {-0.5, 0.0, 0.5, 1.0})
      for (double beta : {0, 15, 30}) {
        const int twin = status(1, z, x, beta);
        tangencies += twin == 0;
        for (double m : {0.5, 20.0, 32.0, 50.0})
          EXPECT_EQ(status(m, z, x, beta), twin) << "m " << m << ", z " << z << ", x " << x << ", beta " << beta;
      }
  EXPECT_GT(tangencies, 80);
}

}  // namespace
