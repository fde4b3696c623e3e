// Faults of a pair that loads and builds but does not work as shown, each
// against the ISO 21771 definitions worked out here: a pointed tip (tip
// tooth thickness s_at <= 0), involute interference (the mating tip circle
// reaches past the interference point T, where the line of action touches
// the base circle, or below the form circle), tip clearance <= 0, a
// transverse contact ratio below 1, and an undercut flank (the cutter's
// straight flank reaches past the rack's interference point).
#include <gtest/gtest.h>

#include <cmath>

#include "iso_textbook.h"
#include "swCOMFun0.h"

using namespace OVLib;
using namespace gear_test;

namespace {
struct Pair {
  const char* what;
  double m, z1, x1, z2, x2;
  double alpha1 = 20, ha = 1, c = 0.25, beta = 0, alpha2 = 20;
  unsigned fault = swCOM_WARN_NONE;  // the fault the case stands for
};

int load(swCOMFun0& o, const Pair& p) {
  return o.loadGearParameter(CHANGE_OTHER, p.m, p.z1, p.x1, p.alpha1, p.ha, p.c, 20, p.m, p.z2, p.x2, p.alpha2, p.ha,
                             p.c, 20, 0, p.beta, 4e-5);
}

// One gear in the transverse section.
struct Gear {
  double rb, ra, rf, sb, pb;
  double flankEnd;          // radius where the flanks end: the tip, or a pointed tooth's point
  bool pointed, undercut;
  double formRoll;          // the form point's distance from T along the line of action
};

Gear gear(double mn, double z, double x, double alphaDeg, const Pair& p) {
  const double alphaN = rad(alphaDeg), beta = rad(p.beta);
  const double alphaT = std::atan(std::tan(alphaN) / std::cos(beta));
  const double r = z * mn / std::cos(beta) / 2;
  Gear g;
  g.rb = r * std::cos(alphaT);
  g.ra = r + mn * (p.ha + x);
  g.rf = r - mn * (p.ha + p.c - x);
  // s_y / d_y = s_t / d + inv(alpha_t) - inv(alpha_y) falls to 0 at the point.
  const double pointedAt = (kPi / 2 + 2 * x * std::tan(alphaN)) / z + inv(alphaT);
  g.pointed = inv(std::acos(g.rb / g.ra)) >= pointedAt;
  g.flankEnd = g.pointed ? g.rb / std::cos(inverseInvolute(pointedAt)) : g.ra;
  g.sb = 2 * g.rb * pointedAt;
  g.pb = 2 * kPi * g.rb / z;
  // The end of the cutter's straight flank, (ha* - x) m inside the pitch
  // line, generates the form point; beyond T it undercuts the involute.
  g.formRoll = r * std::sin(alphaT) - (p.ha - x) * mn / std::sin(alphaT);
  g.undercut = g.formRoll < 0;
  return g;
}

struct Expected {
  unsigned warnings = swCOM_WARN_NONE;
  double contactRatio = 0;
  bool decided = true;  // false: an undercut flank whose involute start the closed forms do not give
};

Expected expected(const Pair& p) {
  const double m2 = p.m * std::cos(rad(p.alpha1)) / std::cos(rad(p.alpha2));
  const Gear g[2] = {gear(p.m, p.z1, p.x1, p.alpha1, p), gear(m2, p.z2, p.x2, p.alpha2, p)};
  // Backlash-free mesh: inv a' = (s_b1 + s_b2 - p_b) / (2 (r_b1 + r_b2)).
  const double workingAngle = inverseInvolute((g[0].sb + g[1].sb - g[0].pb) / (2 * (g[0].rb + g[1].rb)));
  const double a = (g[0].rb + g[1].rb) / std::cos(workingAngle);
  const double lineOfAction = a * std::sin(workingAngle);  // from T1 to T2
  auto roll = [](double R, double rb) { return std::sqrt(R * R - rb * rb); };

  Expected e;
  e.contactRatio = (roll(g[0].flankEnd, g[0].rb) + roll(g[1].flankEnd, g[1].rb) - lineOfAction) / g[0].pb;
  if (e.contactRatio < 1) e.warnings |= swCOM_WARN_CONTACT_RATIO;
  const unsigned pointed[2] = {swCOM_WARN_POINTED_TIP1, swCOM_WARN_POINTED_TIP2};
  const unsigned interference[2] = {swCOM_WARN_INTERFERENCE1, swCOM_WARN_INTERFERENCE2};
  const unsigned clearance[2] = {swCOM_WARN_TIP_CLEARANCE1, swCOM_WARN_TIP_CLEARANCE2};
  const unsigned undercut[2] = {swCOM_WARN_UNDERCUT1, swCOM_WARN_UNDERCUT2};
  for (int i = 0; i < 2; ++i) {
    const Gear &own = g[i], &mate = g[1 - i];
    if (own.pointed) e.warnings |= pointed[i];
    if (own.undercut) e.warnings |= undercut[i];
    if (a - own.ra - mate.rf <= 0) e.warnings |= clearance[i];
    // Where the mating tip circle ends the contact, measured from T.
    const double lowestContact = lineOfAction - roll(mate.ra, mate.rb);
    if (own.undercut) {
      if (lowestContact < 0)
        e.warnings |= interference[i];
      else
        e.decided = false;
    } else if (lowestContact < own.formRoll) {
      e.warnings |= interference[i];
    }
  }
  return e;
}

Pair faulty(const char* what, double m, double z1, double x1, double z2, double x2, unsigned fault) {
  Pair p{what, m, z1, x1, z2, x2};
  p.fault = fault;
  return p;
}
}  // namespace

TEST(PairWarnings, EachFaultIsToldForAPairThatHasIt) {
  Pair lowAddendum = faulty("addendum 0.55: contact ratio below 1", 2, 20, 0, 20, 0, swCOM_WARN_CONTACT_RATIO);
  lowAddendum.ha = 0.55;
  const Pair pairs[] = {
      faulty("z 10/40, x 1.2/0: gear 1 pointed", 2, 10, 1.2, 40, 0, swCOM_WARN_POINTED_TIP1),
      faulty("z 40/10, x 0/1.2: gear 2 pointed", 2, 40, 0, 10, 1.2, swCOM_WARN_POINTED_TIP2),
      faulty("z 20/40, x -0.5/-0.5: gear 2's tip past gear 1's interference point", 2, 20, -0.5, 40, -0.5,
             swCOM_WARN_INTERFERENCE1),
      faulty("z 40/20, x -0.5/-0.5: gear 1's tip past gear 2's interference point", 2, 40, -0.5, 20, -0.5,
             swCOM_WARN_INTERFERENCE2),
      faulty("m 3, z 20/60, x 0.87/0: gear 2's tip below gear 1's form circle", 3, 20, 0.87, 60, 0,
             swCOM_WARN_INTERFERENCE1),
      faulty("m 5, z 17/25, x 1.2/1.2: no tip clearance", 5, 17, 1.2, 25, 1.2,
             swCOM_WARN_TIP_CLEARANCE1 | swCOM_WARN_TIP_CLEARANCE2),
      lowAddendum,
      faulty("z 12/40: gear 1 undercut", 2, 12, 0, 40, 0, swCOM_WARN_UNDERCUT1),
      faulty("z 40/12: gear 2 undercut", 2, 40, 0, 12, 0, swCOM_WARN_UNDERCUT2),
  };
  unsigned covered = swCOM_WARN_NONE;
  for (const Pair& p : pairs) {
    SCOPED_TRACE(p.what);
    const Expected e = expected(p);
    ASSERT_TRUE(e.decided);
    ASSERT_EQ(e.warnings & p.fault, p.fault);  // the case has its fault
    covered |= p.fault;
    swCOMFun0 o;
    ASSERT_EQ(load(o, p), 0);  // a warning leaves the load's code alone
    EXPECT_EQ(o.PairWarnings(), e.warnings);
    EXPECT_NEAR(o.gear1Parameter.contactRatio, e.contactRatio, 1e-9);
  }
  EXPECT_EQ(covered, 0x1FFu);  // every flag of swCOM_PAIR_WARNING
}

TEST(PairWarnings, SoundPairsAreToldNothing) {
  Pair helical{"helical 15 degrees, z 25/60", 2, 25, 0.3, 60, -0.1};
  helical.beta = 15;
  Pair twoAngles{"20 and 21 degrees, z 30/40", 2, 30, 0, 40, 0};
  twoAngles.alpha2 = 21;
  Pair smallAngle{"14.5 degrees, z 60/90", 1, 60, 0.5, 90, 0.5};
  smallAngle.alpha1 = smallAngle.alpha2 = 14.5;
  Pair lowAddendum{"addendum 0.7, z 25/25", 2, 25, 0, 25, 0};
  lowAddendum.ha = 0.7;
  const Pair pairs[] = {
      {"standard pair", 1, 20, 0, 20, 0},
      {"the form's default pair", 2.1, 31, 0.2, 53, -0.2},
      {"module 20, z 40/80", 20, 40, 0, 80, 0},
      helical, twoAngles, smallAngle, lowAddendum,
  };
  for (const Pair& p : pairs) {
    SCOPED_TRACE(p.what);
    const Expected e = expected(p);
    ASSERT_TRUE(e.decided);
    ASSERT_EQ(e.warnings, swCOM_WARN_NONE);
    swCOMFun0 o;
    ASSERT_EQ(load(o, p), 0);
    EXPECT_EQ(o.PairWarnings(), swCOM_WARN_NONE);
    EXPECT_NEAR(o.gear1Parameter.contactRatio, e.contactRatio, 1e-9);
  }
}

TEST(PairWarnings, APointedTipEndsTheContactAtItsPoint) {
  // The report's pair: the tip circle would give 1.207, the point 1.087.
  swCOMFun0 o;
  ASSERT_EQ(load(o, faulty("z 10/40, x 1.2/0", 2, 10, 1.2, 40, 0, 0)), 0);
  EXPECT_NEAR(o.gear1Parameter.contactRatio, 1.0869, 1e-4);
  EXPECT_EQ(o.gear1Parameter.contactRatioTotal, o.gear1Parameter.contactRatio);
}

TEST(PairWarnings, BelongToTheLastGoodLoad) {
  swCOMFun0 o;
  EXPECT_EQ(o.PairWarnings(), swCOM_WARN_NONE);  // nothing loaded
  const Pair pointed = faulty("z 10/40, x 1.2/0", 2, 10, 1.2, 40, 0, 0);
  ASSERT_EQ(load(o, pointed), 0);
  const unsigned warnings = o.PairWarnings();
  ASSERT_NE(warnings, swCOM_WARN_NONE);
  Pair refused = pointed;
  refused.c = 0.4;  // no tip land
  ASSERT_EQ(load(o, refused), 1);
  EXPECT_EQ(o.PairWarnings(), warnings);
}

TEST(PairWarnings, PointedTeethLeavingNoPathOfContactAreRefused) {
  // m 4.94066, z 221/6, 19.9698 degrees, ha* 0.805717, c* 0.219743 at a
  // given centre distance of 599.8807: both gears take half the shift sum,
  // and the pinion's tooth ends in a point well inside its tip circle.
  Pair p{"z 221/6 at a = 599.8807", 4.94066, 221, 0, 6, 0, 19.9698, 0.805717, 0.219743, 0, 19.9698};
  const double centre = 599.8807, alpha = rad(p.alpha1);
  const double workingAngle = std::acos(227 * p.m / 2 * std::cos(alpha) / centre);
  p.x1 = p.x2 = (inv(workingAngle) - inv(alpha)) * 227 / (2 * std::tan(alpha)) / 2;
  const Expected e = expected(p);
  const Gear pinion = gear(p.m, p.z2, p.x2, p.alpha2, p);
  ASSERT_TRUE(pinion.pointed);
  ASSERT_LT(e.contactRatio, 0);
  // The tip circles alone would leave a path of contact.
  const Gear wheel = gear(p.m, p.z1, p.x1, p.alpha1, p);
  const double tipCirclesPath = std::sqrt(wheel.ra * wheel.ra - wheel.rb * wheel.rb) +
                                std::sqrt(pinion.ra * pinion.ra - pinion.rb * pinion.rb) - centre * std::sin(workingAngle);
  ASSERT_GT(tipCirclesPath, 0);

  swCOMFun0 o;
  EXPECT_EQ(o.loadGearParameter(CHANGE_CENTRE_DISTANCE, p.m, p.z1, 0, p.alpha1, p.ha, p.c, 20, p.m, p.z2, 0, p.alpha2,
                                p.ha, p.c, 20, centre, 0, 4e-5),
            8);
  EXPECT_EQ(o.gear1Parameter.contactRatio, 0);  // nothing kept from the refused pair
}
