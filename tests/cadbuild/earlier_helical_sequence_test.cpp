/*
 * Runs swHelicalGearCreate directly and judges it by the stage messages it posts and by the part
 * file it saves. The fixture loads a gear pair and selects gear 1. One test then checks the order
 * of the features in the finished part, the other a run that a failed tooth check cuts short.
 */
#include <algorithm>

#include "cad_build_session.h"

namespace cadbuild_test {
namespace {

// The earlier helical sequence, run on the test's own thread.
class EarlierHelicalSequence : public CadBuildSession {
 protected:
  void SetUp() override {
    CadBuildSession::SetUp();
    ASSERT_EQ(object->loadGearParameter(OVLib::CHANGE_OTHER, 2, 20, 0, 20, 1, 0.25, 20, 2, 40, 0, 20, 1, 0.25, 20, 0,
                                        15, 4e-5),
              0);
    // The sequence builds whatever gearParameter holds, so gear 1's record has to be copied there
    // after loading.
    object->gearParameter = object->gear1Parameter;
  }
  nlohmann::json saved(const char* file = "高精度齿轮1.SLDPRT") {
    // With exceptions switched off, unreadable content gives a discarded value, which the caller
    // can test with is_discarded.
    return nlohmann::json::parse(folder.readBytes(file), nullptr, false);
  }
  static std::vector<std::string> names(const nlohmann::json& part) {
    std::vector<std::string> found;
    for (const auto& f : part["features"]) found.push_back(f["name"]);
    return found;
  }
  static long position(const std::vector<std::string>& names, const std::string& name) {
    auto it = std::find(names.begin(), names.end(), name);
    return it == names.end() ? -1 : it - names.begin();
  }
};

TEST_F(EarlierHelicalSequence, PlacesTheHelixPlaneFirstAndThePitchCircleOnIt) {
  EXPECT_TRUE(object->swHelicalGearCreate());
  EXPECT_EQ(takeStageMessages(), std::vector<LPARAM>{BUILD_STAGE_GEAR1_DONE});
  EXPECT_EQ(cad::LiveObjectCount(), 1);
  nlohmann::json part = saved();
  ASSERT_FALSE(part.is_discarded());
  std::vector<std::string> n = names(part);
  const std::vector<std::string> order = {
      "TrajectorySketch", "Axis0",     "BasePlane0",   "InvCurveR", "TransitCurveR",    "GearCurvesSketch",   "Sin1",
      "PitchDiameter",    "Df_Sketch", "Df_Extrusion", "Axis1",     "GearCurves_Swept", "GearCircularPattern"};
  for (std::size_t i = 0; i < order.size(); ++i) {
    // An absent feature has position -1, which would pass the order check below as coming before
    // everything, so presence is checked first.
    EXPECT_GE(position(n, order[i]), 0) << order[i];
    if (i > 0) {
      EXPECT_LT(position(n, order[i - 1]), position(n, order[i])) << order[i];
    }
  }
  EXPECT_LT(position(n, "GearCurves_Extrusion"), 0);
  for (const auto& f : part["features"]) {
    if (f["name"] == "PitchDiameter") {
      EXPECT_EQ(f["sketch"]["plane"], "BasePlane0");
      // The diameter is in millimetres and the saved radius in metres, so one division halves and
      // converts: a d of 40 gives 0.02.
      EXPECT_NEAR(f["sketch"]["segments"][0]["radius"].get<double>(), object->gearParameter.d / 2000, 1e-15);
    }
    if (f["name"] == "GearCircularPattern") {
      EXPECT_EQ(f["parameters"]["seed"], "GearCurves_Swept");
    }
  }
  EXPECT_FALSE(object->flankSegment);
}

TEST_F(EarlierHelicalSequence, AFailedCheckEndsBeforeTheHelixPlane) {
  // Set after loading, so the record is otherwise valid and only the status makes the check fail.
  object->gearParameter.status = 6;
  EXPECT_FALSE(object->swHelicalGearCreate());
  EXPECT_EQ(takeStageMessages(), std::vector<LPARAM>{BUILD_STAGE_END});
  EXPECT_EQ(outcomes, std::vector<WPARAM>{failure(BUILD_FAILED_GEAR1, BUILD_FAULT_TOOTH_CHECK)});
  EXPECT_EQ(cad::LiveObjectCount(), 1);
  std::vector<std::string> n = names(saved("高精度齿轮1_失败.SLDPRT"));
  EXPECT_GE(position(n, "TrajectorySketch"), 0);
  EXPECT_LT(position(n, "BasePlane0"), 0);
}

}  // namespace
}  // namespace cadbuild_test
