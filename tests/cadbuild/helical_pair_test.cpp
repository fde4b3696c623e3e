// Helical parts and pairs built through their stages and read back from the
// CAD program: every tooth follows its own helix, the two gears mesh along
// the whole face width, teeth and core share one span, and the volume is the
// section's area times the face width.
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <numbers>

#include "outline_approach.h"
#include "stage_session.h"

namespace cadbuild_test {
namespace {

// The default pair of the form: m 2.1, z 31 and 53, x 0.2 and -0.2, b 10.
constexpr double kModule = 2.1, kFaceWidth = 10;
constexpr double kTeeth[2] = {31, 53}, kShift[2] = {0.2, -0.2};
const wchar_t* const kPartTitles[2] = {L"高精度齿轮1", L"高精度齿轮2"};
const char* const kPartFiles[2] = {"高精度齿轮1.SLDPRT", "高精度齿轮2.SLDPRT"};

// One solid piece of a part, cut at one height, in millimetres.
struct Cut {
  std::string feature;
  double z0, z1;
  Outline outline;
};

// Builds parts of the default pair at one helix angle through their stages
// and reads them back.
class HelicalBuild : public BuildStages {
 protected:
  void TearDown() override {
    app.Release();
    BuildStages::TearDown();
  }
  // Loads the pair and builds gear 1's part, or gear 2's, or both and their assembly.
  void build(double betaDeg, std::vector<int> gears) {
    beta = betaDeg * std::numbers::pi / 180;
    ASSERT_EQ(object->loadGearParameter(OVLib::CHANGE_OTHER, kModule, kTeeth[0], kShift[0], 20, 1, 0.25, kFaceWidth,
                                        kModule, kTeeth[1], kShift[1], 20, 1, 0.25, kFaceWidth, 0, betaDeg, 4e-5),
              0);
    for (int gear : gears) {
      object->gearParameter = gear == 0 ? object->gear1Parameter : object->gear2Parameter;
      ASSERT_TRUE(object->gearParameter.helical);
      ASSERT_EQ(runStage(1), std::vector<LPARAM>{gear == 0 ? BUILD_STAGE_GEAR1_DONE : BUILD_STAGE_GEAR2_DONE});
    }
    if (gears.size() == 2) {
      ASSERT_EQ(runStage(3), std::vector<LPARAM>{BUILD_STAGE_END});
    }
    app = attach(20);
    ASSERT_TRUE(app);
  }

  // Every solid piece of a gear's part cut at height h (mm above the front plane).
  std::vector<Cut> cuts(int gear, double h) {
    CComPtr<IModelDoc2> part;
    app->GetOpenDocumentByName(CComBSTR(kPartTitles[gear]), &part);
    std::vector<Cut> out;
    if (!part) return out;
    for (const cad::SolidSection& s : cad::SolidSectionsForTest(part, h / 1000)) {
      Cut c{narrow(s.feature), s.z0 * 1000, s.z1 * 1000, {}};
      for (const auto& p : s.outline) c.outline.push_back({p[0] * 1000, p[1] * 1000});
      out.push_back(std::move(c));
    }
    return out;
  }
  // The teeth: the swept tooth first, then its copies.
  std::vector<Outline> teeth(int gear, double h) {
    std::vector<Outline> out;
    for (Cut& c : cuts(gear, h))
      if (c.feature != "Df_Extrusion") out.push_back(std::move(c.outline));
    return out;
  }
  double referenceDiameter(int gear) const { return kModule * kTeeth[gear] / std::cos(beta); }
  // How far a tooth that follows its helix has turned at height h: gear 1's
  // helix turns clockwise seen from the front, gear 2's counter-clockwise.
  double helixTurn(int gear, double h) const {
    return (gear == 0 ? -1 : 1) * h * std::tan(beta) / (referenceDiameter(gear) / 2);
  }

  double beta = 0;
  CComPtr<ISldWorks> app;
};

struct PartCase {
  double betaDeg;
  int gear;  // 0 gear 1, 1 gear 2
};

// One gear's part at one helix angle.
class HelicalPart : public HelicalBuild, public ::testing::WithParamInterface<PartCase> {
 protected:
  void SetUp() override {
    HelicalBuild::SetUp();
    gear = GetParam().gear;
    build(GetParam().betaDeg, {gear});
  }
  int gear = 0;
};

// The whole pair and its assembly at one helix angle.
class HelicalPair : public HelicalBuild, public ::testing::WithParamInterface<double> {
 protected:
  void SetUp() override {
    HelicalBuild::SetUp();
    build(GetParam(), {0, 1});
  }
};

// Heights as fractions of the face width from the back face.
constexpr double kFractions[] = {0, 0.25, 0.5, 0.75, 1};
double heightAt(double fraction) { return (fraction - 0.5) * kFaceWidth; }

TEST_P(HelicalPart, EveryToothFollowsItsHelix) {
  const std::vector<Outline> front = teeth(gear, 0);
  ASSERT_EQ(front.size(), kTeeth[gear]);
  // On the front plane the tooth is the untwisted outline, symmetric about its centre line.
  const Shape seed(front[0]);
  double asymmetry = 0;
  for (const Point& p : front[0]) asymmetry = std::max(asymmetry, seed.boundaryDistance({-p[0], p[1]}));
  EXPECT_LT(asymmetry, 1e-6);
  const double pitch = 2 * std::numbers::pi / kTeeth[gear];
  for (double f : kFractions) {
    SCOPED_TRACE(testing::Message() << f * 100 << " % of the face width");
    const double h = heightAt(f);
    const std::vector<Outline> cut = teeth(gear, h);
    ASSERT_EQ(cut.size(), front.size());
    // Each tooth is the front outline turned by the helix and by its own
    // place in the pattern, every place taken once.
    const Point seedCorner = turned(front[0][0], helixTurn(gear, h));
    std::vector<bool> taken(cut.size(), false);
    double worst = 0;
    for (const Outline& tooth : cut) {
      ASSERT_EQ(tooth.size(), front[0].size());
      const double offset = std::atan2(tooth[0][1], tooth[0][0]) - std::atan2(seedCorner[1], seedCorner[0]);
      const long place = std::lround(offset / pitch);
      const long count = static_cast<long>(cut.size());
      const auto index = static_cast<std::size_t>((place % count + count) % count);
      EXPECT_FALSE(taken[index]);
      taken[index] = true;
      const double angle = helixTurn(gear, h) + pitch * static_cast<double>(place);
      for (std::size_t i = 0; i < tooth.size(); ++i)
        worst = std::max(worst, distance(tooth[i], turned(front[0][i], angle)));
    }
    EXPECT_LT(worst, 1e-6);
  }

  // The helix angle on the reference cylinder, from the turn of the tooth's
  // tip corner between the two end faces.
  const Outline back = teeth(gear, -kFaceWidth / 2).at(0), top = teeth(gear, kFaceWidth / 2).at(0);
  std::size_t tip = 0;
  for (std::size_t i = 0; i < back.size(); ++i)
    if (std::hypot(back[i][0], back[i][1]) > std::hypot(back[tip][0], back[tip][1])) tip = i;
  const double turn = std::atan2(top[tip][1], top[tip][0]) - std::atan2(back[tip][1], back[tip][0]);
  EXPECT_EQ(turn < 0, gear == 0);
  const double measured = std::atan(std::abs(turn) * referenceDiameter(gear) / 2 / kFaceWidth);
  EXPECT_NEAR(measured, beta, 1e-9);
}

// Teeth and core share the spur tooth's span, and the volume is the area of
// the union of core and teeth on the front plane times the face width: the
// core's disc, plus each tooth less the circular segment under the chord that
// closes it across the root.
TEST_P(HelicalPart, TeethAndCoreSpanTheFaceWidthAroundTheFrontPlane) {
  const std::vector<Cut> pieces = cuts(gear, 0);
  ASSERT_EQ(pieces.size(), kTeeth[gear] + 1);
  double core = 0;
  Outline tooth;
  for (const Cut& c : pieces) {
    EXPECT_NEAR(c.z0, -kFaceWidth / 2, 1e-9) << c.feature;
    EXPECT_NEAR(c.z1, kFaceWidth / 2, 1e-9) << c.feature;
    if (c.feature == "Df_Extrusion") core = shoelaceArea(c.outline);
    if (c.feature == "GearCurves_Swept") tooth = c.outline;
  }
  nlohmann::json part = saved(kPartFiles[gear]);
  // The helix the tooth is swept along spans the same heights.
  for (const auto& f : part["features"])
    if (f["name"] == "Sin1") {
      EXPECT_NEAR(f["points"].front()[2].get<double>() * 1000, -kFaceWidth / 2, 1e-9);
      EXPECT_NEAR(f["points"].back()[2].get<double>() * 1000, kFaceWidth / 2, 1e-9);
    }

  ASSERT_GT(core, 0);
  ASSERT_FALSE(tooth.empty());
  auto midRadius = [&](std::size_t i) {
    const Point& a = tooth[i];
    const Point& b = tooth[(i + 1) % tooth.size()];
    return std::hypot((a[0] + b[0]) / 2, (a[1] + b[1]) / 2);
  };
  std::size_t chord = 0;
  for (std::size_t i = 0; i < tooth.size(); ++i)
    if (midRadius(i) < midRadius(chord)) chord = i;
  const Point a = tooth[chord], b = tooth[(chord + 1) % tooth.size()];
  const double r = (std::hypot(a[0], a[1]) + std::hypot(b[0], b[1])) / 2;
  const double theta = 2 * std::asin(distance(a, b) / (2 * r));
  const double segment = r * r / 2 * (theta - std::sin(theta));
  const double area = core + kTeeth[gear] * (shoelaceArea(tooth) - segment);
  ASSERT_EQ(part["bodies"].size(), 1u);
  const double volume = part["bodies"][0]["volume"].get<double>() * 1e9;
  EXPECT_NEAR(volume / (area * kFaceWidth), 1, 1e-6);
}

TEST_P(HelicalPair, AssembledTeethNeverOverlapAlongTheFaceWidth) {
  nlohmann::json assembly = saved("齿轮无侧隙装配体.SLDASM");
  ASSERT_EQ(assembly["components"].size(), 2u);
  // Each component's placement; both keep their front planes on the assembly's.
  std::array<std::array<double, 9>, 2> rotation{};
  std::array<std::array<double, 3>, 2> shift{};
  for (int gear : {0, 1}) {
    const auto& c = assembly["components"][gear];
    for (int i = 0; i < 9; ++i) rotation[gear][i] = c["rotation"][i].get<double>();
    for (int i = 0; i < 3; ++i) shift[gear][i] = c["translation"][i].get<double>() * 1000;
    EXPECT_NEAR(std::abs(rotation[gear][8]), 1, 1e-12);
    EXPECT_NEAR(shift[gear][2], 0, 1e-9);
  }
  auto placed = [&](int gear, const Outline& o) {
    Outline out;
    for (const Point& p : o) {
      const auto& R = rotation[gear];
      out.push_back({R[0] * p[0] + R[1] * p[1] + shift[gear][0], R[3] * p[0] + R[4] * p[1] + shift[gear][1]});
    }
    return Shape(std::move(out));
  };
  const double margin = 0.5;
  const int steps = 10;
  for (int s = 0; s <= steps; ++s) {
    const double height = heightAt(static_cast<double>(s) / steps);
    SCOPED_TRACE(testing::Message() << "at " << height << " mm");
    std::array<std::vector<Shape>, 2> solids;
    for (int gear : {0, 1})
      for (const Cut& c : cuts(gear, rotation[gear][8] > 0 ? height : -height))
        solids[gear].push_back(placed(gear, c.outline));
    double closest = INFINITY;
    for (const Shape& a : solids[0])
      for (const Shape& b : solids[1])
        if (a.box.near(b.box, margin)) closest = std::min(closest, closestApproach(a, b, margin));
    EXPECT_GE(closest, -1e-6);
    // Without backlash the flanks touch: the pair is in mesh, not merely apart.
    EXPECT_LT(closest, 1e-3);
  }
}

INSTANTIATE_TEST_SUITE_P(HelixAngles, HelicalPart,
                         ::testing::Values(PartCase{15, 0}, PartCase{15, 1}, PartCase{30, 0}, PartCase{30, 1}),
                         [](const auto& info) {
                           return "Beta" + std::to_string(static_cast<int>(info.param.betaDeg)) + "Gear" +
                                  std::to_string(info.param.gear + 1);
                         });
INSTANTIATE_TEST_SUITE_P(HelixAngles, HelicalPair, ::testing::Values(15.0, 30.0),
                         [](const auto& info) { return "Beta" + std::to_string(static_cast<int>(info.param)); });

}  // namespace
}  // namespace cadbuild_test
