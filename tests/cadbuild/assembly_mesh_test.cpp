// The assembled pair is in mesh on both flanks, read back from the saved
// assembly and the parts' solids: also where the pitch point lies off the
// drawn flank (above one gear's tip or below the other's form circle), and
// for gears of different pressure angles but one base pitch.
#include <cmath>
#include <functional>
#include <numbers>

#include "outline_approach.h"
#include "stage_session.h"

namespace cadbuild_test {
namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kHa = 1, kCx = 0.25;
double rad(double deg) { return deg * kPi / 180; }
double involute(double a) { return std::tan(a) - a; }
double inverseInvolute(double v) {
  double a = 0.5;
  for (int i = 0; i < 100; ++i) a -= (involute(a) - v) / (std::tan(a) * std::tan(a));
  return a;
}

struct MeshCase {
  const char* name;
  double m, z1, z2, x1, x2, alpha1Deg, alpha2Deg, b;
  double centreDistance;  // given in the form; 0: from the shifts
  bool pitchPointOffTheFlank;
  // Whether the teeth clear one another away from their flanks: no tip
  // reaches below the other gear's form circle (into its fillet or root)
  // and both tip clearances are above 0. Where they do not, the pair itself
  // overlaps there whatever its phase, and only the flanks are measured.
  bool clearsOffTheFlanks;
};

void PrintTo(const MeshCase& c, std::ostream* os) { *os << c.name; }

// One gear as the rack cutter makes it (ISO 21771), in millimetres; the tip
// is not shortened.
struct Gear {
  double z, x, m, alpha;
  double r() const { return m * z / 2; }
  double rb() const { return r() * std::cos(alpha); }
  double tipRadius() const { return r() + (kHa + x) * m; }
  double rootRadius() const { return r() - (kHa + kCx - x) * m; }
  // Along the path of contact from the pitch point to where the cutter's
  // straight edge stops generating, (ha* - x) m below the pitch line; above
  // 0 when the gear is not undercut.
  double formReach() const { return r() * std::sin(alpha) - (kHa - x) * m / std::sin(alpha); }
  double formRadius() const { return std::hypot(rb(), formReach()); }
  // Half the base-circle tooth thickness over the base radius, s_b / d_b.
  double baseHalfAngle() const { return (kPi / 2 + 2 * x * std::tan(alpha)) / z + involute(alpha); }
};

// The backlash-free working pressure angle of two gears of one base pitch:
// inv a' = (s_b1 + s_b2 - p_b) / (2 (r_b1 + r_b2)).
double workingAngle(const Gear& g1, const Gear& g2) {
  const double sb1 = 2 * g1.rb() * g1.baseHalfAngle(), sb2 = 2 * g2.rb() * g2.baseHalfAngle();
  const double pb = kPi * g1.m * std::cos(g1.alpha);
  return inverseInvolute((sb1 + sb2 - pb) / (2 * (g1.rb() + g2.rb())));
}

class AssemblyMesh : public BuildStages, public ::testing::WithParamInterface<MeshCase> {
 protected:
  void TearDown() override {
    app.Release();
    BuildStages::TearDown();
  }

  // The solid's pieces of one part cut at the front plane, placed as the
  // assembly places its component.
  std::vector<Shape> placedSection(const wchar_t* title, const nlohmann::json& component) {
    CComPtr<IModelDoc2> part;
    app->GetOpenDocumentByName(CComBSTR(title), &part);
    std::vector<Shape> out;
    if (!part) return out;
    const auto& R = component["rotation"];
    const auto& t = component["translation"];
    for (const cad::SolidSection& s : cad::SolidSectionsForTest(part, 0)) {
      Outline o;
      for (const auto& p : s.outline) {
        const double x = p[0] * 1000, y = p[1] * 1000;
        o.push_back({R[0].get<double>() * x + R[1].get<double>() * y + t[0].get<double>() * 1000,
                     R[3].get<double>() * x + R[4].get<double>() * y + t[1].get<double>() * 1000});
      }
      out.emplace_back(std::move(o));
    }
    return out;
  }

  CComPtr<ISldWorks> app;
};

// The closest approach of the two gears, gear 2 turned about its centre;
// only corners that `counts` counts.
double closest(const std::vector<Shape>& gear1, const std::vector<Shape>& gear2, Point centre2, double turn,
               const std::function<bool(Point)>& counts) {
  constexpr double kMargin = 0.5;
  double best = INFINITY;
  for (const Shape& b : gear2) {
    Outline moved;
    for (const Point& p : b.points) {
      const Point q = turned({p[0] - centre2[0], p[1] - centre2[1]}, turn);
      moved.push_back({q[0] + centre2[0], q[1] + centre2[1]});
    }
    const Shape turnedB(std::move(moved));
    for (const Shape& a : gear1)
      if (a.box.near(turnedB.box, kMargin)) best = std::min(best, closestApproach(a, turnedB, kMargin, counts));
  }
  return best;
}

TEST_P(AssemblyMesh, TheTeethMeetOnBothFlanks) {
  const MeshCase& c = GetParam();
  const double m2 = c.m * std::cos(rad(c.alpha1Deg)) / std::cos(rad(c.alpha2Deg));
  const bool given = c.centreDistance > 0;
  ASSERT_EQ(object->loadGearParameter(given ? OVLib::CHANGE_CENTRE_DISTANCE : OVLib::CHANGE_OTHER, c.m, c.z1, c.x1,
                                      c.alpha1Deg, kHa, kCx, c.b, m2, c.z2, c.x2, c.alpha2Deg, kHa, kCx, c.b,
                                      c.centreDistance, 0, 4e-5),
            0);
  // A given centre distance is met by equal shifts on both gears.
  const double x1 = given ? object->gear1Parameter.x : c.x1, x2 = given ? object->gear2Parameter.x : c.x2;
  const Gear g1{c.z1, x1, c.m, rad(c.alpha1Deg)}, g2{c.z2, x2, m2, rad(c.alpha2Deg)};
  const double working = workingAngle(g1, g2);
  const double a = (g1.rb() + g2.rb()) / std::cos(working);
  const double rw1 = g1.rb() / std::cos(working), rw2 = g2.rb() / std::cos(working);
  if (given) {
    EXPECT_NEAR(a, c.centreDistance, 1e-9);
  }
  EXPECT_NEAR(object->gear1Parameter.centreDistance, a, 1e-9);
  EXPECT_NEAR(object->gear2Parameter.centreDistance, a, 1e-9);
  EXPECT_NEAR(object->gear1Parameter.dw / 2, rw1, 1e-9);
  EXPECT_NEAR(object->gear2Parameter.dw / 2, rw2, 1e-9);

  // What the case stands for, from the gears themselves. Neither is
  // undercut, so each involute starts at its form circle.
  for (const Gear* g : {&g1, &g2}) ASSERT_GT(g->formReach(), 0) << "undercut";
  auto off = [](const Gear& g, double rw) { return rw > g.tipRadius() || rw < g.formRadius(); };
  EXPECT_EQ(off(g1, rw1) || off(g2, rw2), c.pitchPointOffTheFlank);
  // Where a tip circle crosses the path of contact, that point's radius on
  // the other gear.
  const double path = a * std::sin(working);
  auto reachOn = [&](const Gear& other, const Gear& tipped) {
    return std::hypot(other.rb(), path - std::sqrt(std::pow(tipped.tipRadius(), 2) - std::pow(tipped.rb(), 2)));
  };
  const bool clears = reachOn(g1, g2) >= g1.formRadius() && reachOn(g2, g1) >= g2.formRadius() &&
                      a - g1.tipRadius() - g2.rootRadius() > 0 && a - g2.tipRadius() - g1.rootRadius() > 0;
  EXPECT_EQ(clears, c.clearsOffTheFlanks);

  const std::vector<std::vector<LPARAM>> stages = runBuild();
  ASSERT_EQ(stages, (std::vector<std::vector<LPARAM>>{
                        {BUILD_STAGE_GEAR1_DONE}, {BUILD_STAGE_GEAR2_DONE}, {BUILD_STAGE_END}}));
  ASSERT_EQ(outcomes, std::vector<WPARAM>{BUILD_STAGE_OK});
  app = attach(20);
  ASSERT_TRUE(app);
  const nlohmann::json assembly = saved("齿轮无侧隙装配体.SLDASM");
  ASSERT_EQ(assembly["components"].size(), 2u);
  const auto& component1 = assembly["components"][0];
  const auto& component2 = assembly["components"][1];
  const std::vector<Shape> gear1 = placedSection(L"高精度齿轮1", component1);
  const std::vector<Shape> gear2 = placedSection(L"高精度齿轮2", component2);
  // The teeth and the root cylinder.
  ASSERT_EQ(gear1.size(), c.z1 + 1);
  ASSERT_EQ(gear2.size(), c.z2 + 1);
  const Point centre1{component1["translation"][0].get<double>() * 1000,
                      component1["translation"][1].get<double>() * 1000};
  const Point centre2{component2["translation"][0].get<double>() * 1000,
                      component2["translation"][1].get<double>() * 1000};
  EXPECT_NEAR(distance(centre1, centre2), a, 1e-9);

  // Every corner counts where the pair clears away from its flanks;
  // elsewhere only those on both gears' involutes, above both form circles.
  std::function<bool(Point)> counts;
  if (!c.clearsOffTheFlanks)
    counts = [&](Point p) {
      return distance(p, centre1) >= g1.formRadius() && distance(p, centre2) >= g2.formRadius();
    };
  // No overlap, and no gap on either flank: gear 2 turned by a path of
  // contact of `nudge` either way closes one flank pair's gap and opens the
  // other's, so each gap is the closest approach then plus the nudge.
  const double nudge = 0.01;
  const double atRest = closest(gear1, gear2, centre2, 0, counts);
  EXPECT_GE(atRest, -1e-6);
  EXPECT_LT(atRest, 1e-3);
  for (double side : {-1.0, 1.0}) {
    const double gap = closest(gear1, gear2, centre2, side * nudge / g2.rb(), counts) + nudge;
    EXPECT_GT(gap, -1e-6) << "turned " << side;
    EXPECT_LT(gap, 1e-3) << "turned " << side;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Pairs, AssemblyMesh,
    ::testing::Values(
        // Gear 1's working pitch circle above its tip, gear 2's below its
        // form circle; gear 1's tip reaches below gear 2's form circle.
        MeshCase{"OppositeShiftsMinus08And12", 3, 60, 40, -0.8, 1.2, 20, 20, 30, 0, true, false},
        // x sum 0: the reference circles, above gear 2's tip and below gear
        // 1's form circle; the teeth clear everywhere else.
        MeshCase{"OppositeShifts11AndMinus11", 3, 40, 60, 1.1, -1.1, 20, 20, 20, 0, true, true},
        MeshCase{"OppositeShifts105AndMinus105", 2, 24, 40, 1.05, -1.05, 20, 20, 20, 0, true, true},
        MeshCase{"OppositeShifts12AndMinus096", 2, 30, 50, 1.2, -0.96, 20, 20, 20, 0, true, false},
        // Equal shifts of 1.46 for a = 150: gear 1's working pitch circle
        // below its form circle, its pointed tip beyond gear 2's root circle.
        MeshCase{"GivenCentreDistance150", 3, 17, 78, 0, 0, 20, 20, 20, 150, true, false},
        MeshCase{"DefaultPair", 2.1, 31, 53, 0.2, -0.2, 20, 20, 10, 0, false, true},
        MeshCase{"UnshiftedPair", 2, 20, 40, 0, 0, 20, 20, 20, 0, false, true},
        MeshCase{"PositiveShifts", 5, 17, 25, 0.5, 0.2, 20, 20, 20, 0, false, true},
        MeshCase{"PressureAngles20And21", 2, 30, 40, 0, 0, 20, 21, 20, 0, false, true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace cadbuild_test
