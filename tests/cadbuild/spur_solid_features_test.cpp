// The spur gear's tooth extrusion, pitch sketch, axis and pattern.
#include <cmath>

#include "part_session.h"

namespace cadbuild_test {
namespace {

using Items = std::vector<std::vector<std::string>>;

// Each test starts from a part with the trajectory, both right-hand curves and the tooth profile
// sketched, in that order, but nothing extruded. The tests call the solid steps themselves, so
// each can stop or alter the state between two of them.
class SpurSolid : public PartSession {
 protected:
  void SetUp() override {
    PartSession::SetUp();
    ASSERT_TRUE(object->swTrajectory_SketchDrawing(doc, ext, sketchManager, segment));
    ASSERT_TRUE(object->swInv_CurvesDrawing2(doc, feature, true));
    ASSERT_TRUE(object->swTransit_CurvesDrawing2(doc, feature, true));
    ASSERT_TRUE(object->swGearCurves2_SketchDrawing(doc, feature));
  }
  // Members of a fixture are destroyed after TearDown, so these references are dropped by hand
  // before the base class ends the session they belong to.
  void TearDown() override {
    segment.Release();
    sketchManager.Release();
    PartSession::TearDown();
  }
  // Picks the item names of the coincident relations, in the sketch's order. The lookup on a const
  // object needs the keys to exist, so callers check the feature for null first.
  static Items coincidences(const nlohmann::json& sketch) {
    Items found;
    for (const auto& r : sketch["sketch"]["relations"])
      if (r["type"] == "sgCOINCIDENT") found.push_back(r["items"].get<std::vector<std::string>>());
    return found;
  }
  CComPtr<ISketchManager> sketchManager;
  CComPtr<ISketchSegment> segment;
};

// b = 20 mm: depth 0.02 m each way of a mid-plane extrusion, 0.02 m in all.
TEST_F(SpurSolid, TheToothIsExtrudedByTheFaceWidthAboutTheFrontPlane) {
  EXPECT_TRUE(object->swGearCurves_Extrusion(doc, feature));
  EXPECT_FALSE(object->gearParameter.featureFailed);
  nlohmann::json tooth = featureNamed("GearCurves_Extrusion");
  ASSERT_FALSE(tooth.is_null());
  EXPECT_EQ(tooth["parameters"]["endCondition1"], swEndCondMidPlane);
  EXPECT_DOUBLE_EQ(tooth["parameters"]["depth1"].get<double>(), 0.02);
  EXPECT_DOUBLE_EQ(tooth["parameters"]["depth2"].get<double>(), 0.02);
  const nlohmann::json d = describe(doc);
  ASSERT_EQ(d["bodies"].size(), 1u);
  // The tolerance is a ten-thousandth of the expected volume. For an area of 1e-5 square metres
  // that is 2e-7 cubic metres give or take 2e-11, where a fixed tolerance could easily hide a
  // wrong depth.
  EXPECT_NEAR(d["bodies"][0]["volume"].get<double>(), tooth["area"].get<double>() * 0.02,
              tooth["area"].get<double>() * 0.02 * 1e-4);
  LONG value = 0;
  // Preference 95 still reads 3 here, during modelling; the stage-end tests expect 1 once the
  // preferences are restored.
  CComPtr<ISldWorks> app = attach(20);
  app->GetUserPreferenceIntegerValue(95, &value);
  EXPECT_EQ(value, 3);
}

struct Pitch {
  const char* what;
  bool featureFailed;
  bool withFlank;
  std::size_t points;  // sketch points besides the origin and the circle's centre
  // Only the number of items and the last name of each relation are compared, so "flank" merely
  // holds a place for the real segment name.
  Items relations;
};

void PrintTo(const Pitch& c, std::ostream* os) { *os << c.what; }

class PitchSketch : public SpurSolid, public ::testing::WithParamInterface<Pitch> {};

TEST_P(PitchSketch, TiesThePointAsFarAsTheToothAllows) {
  const Pitch& c = GetParam();
  object->gearParameter.featureFailed = c.featureFailed;
  if (!c.withFlank) object->flankSegment.Release();
  // A working pitch circle apart from the reference circle (m 2, z 20, x 0,
  // alpha 20 degrees), so that the point's place shows the involute.
  object->gearParameter.dw = 43;
  EXPECT_TRUE(object->swPointCircular(doc));
  EXPECT_FALSE(object->flankSegment);
  nlohmann::json sketch = featureNamed("PitchDiameter");
  ASSERT_FALSE(sketch.is_null());
  EXPECT_TRUE(sketch["hidden"].get<bool>());
  EXPECT_EQ(sketch["sketch"]["plane"], "前视基准面");
  const auto& segments = sketch["sketch"]["segments"];
  ASSERT_EQ(segments.size(), 1u);
  EXPECT_EQ(segments[0]["name"], "Arc1");
  EXPECT_NEAR(segments[0]["radius"].get<double>(), 43.0 / 2000, 1e-15);
  EXPECT_TRUE(segments[0]["fixed"].get<bool>());
  EXPECT_EQ(segments[0]["style"], swLineCENTER);
  EXPECT_EQ(sketch["sketch"]["points"].size(), 2 + c.points);
  Items found = coincidences(sketch);
  ASSERT_EQ(found.size(), c.relations.size());
  for (std::size_t i = 0; i < found.size(); ++i) {
    ASSERT_FALSE(found[i].empty());
    EXPECT_EQ(found[i].back(), c.relations[i].back()) << i;
    EXPECT_EQ(found[i].size(), c.relations[i].size()) << i;
  }
  if (c.points == 0) return;
  // Where the flank's involute crosses the circle: half the tooth thickness
  // there, s'/d' = s/d + inv(alpha) - inv(alpha'), from the centre line
  // towards the right flank, with s = m pi / 2 and cos(alpha') = db / d'.
  auto inv = [](double a) { return std::tan(a) - a; };
  const double pi = std::acos(-1.0), alpha = 20 * pi / 180;
  const double working = std::acos(40 * std::cos(alpha) / 43);
  const double half = pi / 2 / 20 + inv(alpha) - inv(working);
  const auto& p = sketch["sketch"]["points"].back()["position"];
  EXPECT_NEAR(p[0].get<double>() * 1000, 21.5 * std::sin(half), 1e-9);
  EXPECT_NEAR(p[1].get<double>() * 1000, 21.5 * std::cos(half), 1e-9);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PitchSketch,
    ::testing::Values(Pitch{"WithTheFlankOnTheCircleOnly", false, true, 1, {{"Arc1", "Point3"}}},
                      Pitch{"WithoutTheFlankOnTheCircleOnly", false, false, 1, {{"Arc1", "Point3"}}},
                      Pitch{"AfterAFailedToothOnlyTheCircle", true, true, 0, {}}),
    [](const auto& info) { return std::string(info.param.what); });

// A circle the flank's involute cannot reach (inside its base circle): no
// pitch point, and the sketch says so.
TEST_F(SpurSolid, APitchCircleInsideTheBaseCircleHasNoPitchPoint) {
  object->gearParameter.dw = 40 * std::cos(20 * std::acos(-1.0) / 180) - 0.5;
  EXPECT_FALSE(object->swPointCircular(doc));
  EXPECT_FALSE(object->flankSegment);
  nlohmann::json sketch = featureNamed("PitchDiameter");
  ASSERT_FALSE(sketch.is_null());
  EXPECT_EQ(sketch["sketch"]["points"].size(), 2u);
  EXPECT_TRUE(coincidences(sketch).empty());
}

TEST_F(SpurSolid, SeventeenTeethArePatternedTwoPiOverSeventeenApart) {
  ASSERT_TRUE(object->swGearCurves_Extrusion(doc, feature));
  ASSERT_TRUE(object->swInsertAxis(doc, feature));
  // Set after the tooth is built, so only the pattern step sees 17. It must give 17 instances 2 *
  // PAI / 17, about 0.3696 rad, apart.
  object->gearParameter.z = 17;
  EXPECT_TRUE(object->swCircularPatternFeature(doc, feature));
  nlohmann::json pattern = featureNamed("GearCircularPattern");
  ASSERT_FALSE(pattern.is_null());
  EXPECT_EQ(pattern["parameters"]["instances"], 17);
  EXPECT_NEAR(pattern["parameters"]["spacing"].get<double>(), 2 * PAI / 17, 1e-15);
  EXPECT_TRUE(featureNamed("TrajectorySketch")["hidden"].get<bool>());
  EXPECT_EQ(describe(doc)["view"]["viewId"], 7);
}

// The pattern answers only for the trajectory sketch.
TEST_F(SpurSolid, APatternWithoutTheTrajectorySketchFails) {
  ASSERT_TRUE(object->swGearCurves_Extrusion(doc, feature));
  ASSERT_TRUE(object->swInsertAxis(doc, feature));
  renameFeature(L"TrajectorySketch", L"Elsewhere");
  EXPECT_FALSE(object->swCircularPatternFeature(doc, feature));
  // The pattern is in the document even though the call returned false, so that result doesn't
  // mean that nothing was built.
  EXPECT_FALSE(featureNamed("GearCircularPattern").is_null());
}

TEST_F(SpurSolid, AnAxisThatCannotBeSelectedFails) {
  // The axis step finds this plane by its name, so renaming it is enough to make the selection
  // fail.
  renameFeature(L"上视基准面", L"Top");
  EXPECT_FALSE(object->swInsertAxis(doc, feature));
}

TEST_F(SpurSolid, TheAxisIsHiddenAndHandedBack) {
  EXPECT_TRUE(object->swInsertAxis(doc, feature));
  // The caller's feature pointer must now refer to the new axis, not to the last feature of the
  // tooth profile.
  ASSERT_TRUE(feature);
  CComBSTR name;
  feature->get_Name(&name);
  EXPECT_EQ(std::wstring(name.m_str), L"Axis1");
  EXPECT_TRUE(featureNamed("Axis1")["hidden"].get<bool>());
}

}  // namespace
}  // namespace cadbuild_test
