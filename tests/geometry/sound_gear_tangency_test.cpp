// Every gear that is sound by the ISO 21771 formulas worked out here (no
// undercut, tip not pointed, form circle between root and tip circle) must
// find its root crossing and its flank-fillet tangency, on the form circle.
// Two kinds of shape made the searches fail: the cutter's tip-arc centre
// rolling on or near the pitch circle, x = ha* - rho* sin(alpha_t) in
// transverse coefficients, where the fillet turns round the whole tip arc
// within a tiny roll interval and its two offset sides lie at almost the
// same distance in the tooth-space middle; and large gears with a steep
// helix far out in the form's range, where the flank's distance to the
// fillet has more than one valley between the tip and the base circle.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "iso_textbook.h"
#include "swCOMFun0.h"

using namespace OVLib;
using namespace gear_test;

namespace {
struct Shape {
  double m, z, x, alphaDeg, betaDeg, ha, c;
};

// One gear in the transverse section, from the standard's formulas.
struct Iso {
  double r, rb, ra, rf, formRadius;
  bool undercut, pointed;
};

Iso iso(const Shape& s) {
  Iso t;
  const double beta = rad(s.betaDeg), alphaN = rad(s.alphaDeg);
  const double alphaT = std::atan(std::tan(alphaN) / std::cos(beta));
  const double d = s.z * s.m / std::cos(beta);
  t.r = d / 2;
  t.rb = t.r * std::cos(alphaT);
  t.ra = t.r + s.m * (s.ha + s.x);
  t.rf = t.r - s.m * (s.ha + s.c - s.x);
  // The end of the cutter's straight flank lies (ha* - x) m inside the pitch
  // line; it generates the form point, that far from the pitch point along
  // the line of action over sin(alpha_t). Beyond the interference point
  // (the tangent point on the base circle) it undercuts the involute.
  const double pastPitchPoint = (s.ha - s.x) * s.m / std::sin(alphaT);
  const double fromBaseTangent = t.r * std::sin(alphaT) - pastPitchPoint;
  t.undercut = fromBaseTangent < 0;
  t.formRadius = std::hypot(t.rb, fromBaseTangent);
  // Tip tooth thickness s_at = d_a (s_t / d + inv alpha_t - inv alpha_at).
  const double alphaAt = std::acos(t.rb / t.ra);
  const double tipThickness = 2 * t.ra * ((kPi / 2 + 2 * s.x * std::tan(alphaN)) / s.z + inv(alphaT) - inv(alphaAt));
  t.pointed = !(tipThickness > 0);
  return t;
}

bool sound(const Iso& t) { return !t.undercut && !t.pointed && t.formRadius > t.rf && t.formRadius < t.ra; }

// x_n at which the tip arc's centre lies on the pitch circle.
double arcCentreOnPitchCircle(const Shape& s) {
  const double alphaT = std::atan(std::tan(rad(s.alphaDeg)) / std::cos(rad(s.betaDeg)));
  return s.ha - s.c * std::sin(alphaT) / (1 - std::sin(alphaT));
}

double radiusAt(swCOMFun0& o, double t, bool flank) {
  POINTDF p;
  double at;
  if (flank)
    o.Involute1Equation(t, 0, p, at);
  else
    o.TransitEquation(t, 0, p, at);
  return std::hypot(p.x, p.y);
}
}  // namespace

// z 6 to 300, m 0.5 to 50, alpha 14.5 to 25 degrees, helix 0 to 30 degrees;
// shifts within 0.003 either side of the centre on the pitch circle (down to
// 0.045 below it for 6 and 7 teeth), as close as 1e-6. The gears of this
// table that are undercut or pointed are left out, and the test counts the
// ones kept.
TEST(ArcCentreOnThePitchCircle, SoundGearsFindTheirTangencyOnTheFormCircle) {
  const std::vector<double> offsets = {-0.003, -0.002, -0.001, -3e-4, -1e-5, -1e-6, 1e-6, 1e-5, 3e-4, 0.001, 0.002, 0.003};
  const std::vector<double> fewTeethOffsets = {-0.045, -0.04, -0.03, -0.02, -0.01};
  int sound_ = 0;
  for (double z : {6, 7, 8, 11, 20, 45, 100, 300})
    for (double m : {0.5, 3.0, 50.0})
      for (double alphaDeg : {14.5, 20.0, 25.0})
        for (double betaDeg : {0.0, 15.0, 30.0}) {
          std::vector<double> shifts = offsets;
          if (z <= 7) shifts.insert(shifts.end(), fewTeethOffsets.begin(), fewTeethOffsets.end());
          for (double offset : shifts) {
            Shape s{m, z, 0, alphaDeg, betaDeg, 1, 0.25};
            s.x = arcCentreOnPitchCircle(s) + offset;
            const Iso t = iso(s);
            if (!sound(t)) continue;
            ++sound_;
            swCOMFun0 o;
            o.loadGear1Parameter(s.m, s.z, s.x, s.alphaDeg, s.ha, s.c, 20, s.betaDeg, 4e-5);
            o.loadGear12Parameter(false);
            o.gearParameter = o.gear1Parameter;
            const int status = o.CheckParameter4();
            ASSERT_EQ(status, 0) << "m " << m << " z " << z << " x " << s.x << " alpha " << alphaDeg << " beta "
                                 << betaDeg;
            const GearParameters& g = o.gearParameter;
            // The fillet reaches the root circle, and flank and fillet meet
            // on the form circle.
            EXPECT_NEAR(radiusAt(o, g.transRootParam, false), t.rf, 1e-9 * t.ra) << "z " << z << " x " << s.x;
            EXPECT_NEAR(radiusAt(o, g.tangentInvParam, true), t.formRadius, 1e-6 * t.ra) << "z " << z << " x " << s.x;
            EXPECT_NEAR(radiusAt(o, g.tangentTransParam, false), t.formRadius, 1e-6 * t.ra) << "z " << z << " x " << s.x;
          }
        }
  EXPECT_GT(sound_, 1400);
}

TEST(ArcCentreOnThePitchCircle, ThePairOfTheReportLoadsWithBothGearsBuildable) {
  // m 3, z 20/60, x1 0.87, 20 degrees, ha* 1, c* 0.25: gear 1's arc centre
  // rolls 1.5e-4 mm inside the pitch circle.
  const Shape s{3, 20, 0.87, 20, 0, 1, 0.25};
  ASSERT_TRUE(sound(iso(s)));
  swCOMFun0 o;
  ASSERT_EQ(o.loadGearParameter(CHANGE_OTHER, 3, 20, 0.87, 20, 1, 0.25, 20, 3, 60, 0, 20, 1, 0.25, 20, 0, 0, 4e-5), 0);
  EXPECT_EQ(o.gear1Parameter.status, 0);
  EXPECT_TRUE(o.gear1Parameter.filletInside);
  EXPECT_EQ(o.gear2Parameter.status, 0);
}

// m about 34.5, z 251 to 261, alpha about 25 degrees, ha* 0.45, c* 0.43,
// helix about 44 degrees, x -0.63 to -0.31.
TEST(SteepHelixLargeGears, SoundGearsFindTheirTangencyOnTheFormCircle) {
  const Shape shapes[] = {
      {34.4522, 257, -0.6304, 25.028, 43.893, 0.4506, 0.4275}, {34.8083, 255, -0.3196, 24.988, 44.182, 0.4549, 0.4287},
      {34.5199, 257, -0.3880, 24.933, 44.082, 0.4530, 0.4288}, {34.7436, 256, -0.4513, 25.058, 44.243, 0.4581, 0.4228},
      {34.4298, 261, -0.5247, 24.772, 44.101, 0.4568, 0.4250}, {34.8449, 251, -0.3316, 25.150, 44.071, 0.4534, 0.4261},
      {34.59, 258, -0.581, 24.96, 44.06, 0.454, 0.425},        {34.59, 270, -0.394, 24.96, 44.06, 0.454, 0.425},
  };
  for (const Shape& s : shapes) {
    SCOPED_TRACE(s.z);
    const Iso t = iso(s);
    ASSERT_TRUE(sound(t));
    swCOMFun0 o;
    o.loadGear1Parameter(s.m, s.z, s.x, s.alphaDeg, s.ha, s.c, 20, s.betaDeg, 4e-5);
    o.loadGear12Parameter(false);
    o.gearParameter = o.gear1Parameter;
    ASSERT_EQ(o.CheckParameter4(), 0);
    const GearParameters& g = o.gearParameter;
    EXPECT_NEAR(radiusAt(o, g.transRootParam, false), t.rf, 1e-9 * t.ra);
    EXPECT_NEAR(radiusAt(o, g.tangentInvParam, true), t.formRadius, 1e-6 * t.ra);
    EXPECT_NEAR(radiusAt(o, g.tangentTransParam, false), t.formRadius, 1e-6 * t.ra);
  }
}
