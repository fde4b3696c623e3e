/*
 * Drives the gear build stage by stage against a running CAD application, then checks the messages
 * each stage posted, the saved documents read back as JSON, and the count of live CAD objects.
 * Stage 1 builds whichever gear object->gearParameter holds, so a pair takes two runs with
 * gear2Parameter copied in between. Stage 3 then assembles the two parts, which is why it comes
 * last. Failed runs are told apart by the wParams left in outcomes.
 */
#include <cmath>
#include <filesystem>

#include "stage_session.h"

namespace cadbuild_test {
namespace {

// Expected in a spur part that has a centre distance. PitchDiameter drops out without one, and a
// helical part has GearCurves_Swept in place of GearCurves_Extrusion.
const std::vector<std::string> kSpurFeatures = {
    "DaDfSketch",     "TrajectorySketch", "InvCurveR", "TransitCurveR", "GearCurvesSketch", "GearCurves_Extrusion",
    "PitchDiameter",  "Df_Sketch",        "Df_Extrusion", "Axis1",      "GearCircularPattern"};

TEST_F(BuildStages, ASpurPairBuildsBothPartsAndTheirAssembly) {
  loadPair();
  EXPECT_EQ(runStage(1), std::vector<LPARAM>{BUILD_STAGE_GEAR1_DONE});
  // The one object left is the application itself; a higher count would mean the stage kept a
  // reference to a document or feature.
  EXPECT_EQ(cad::LiveObjectCount(), 1);
  std::vector<std::string> names = savedFeatureNames("高精度齿轮1.SLDPRT");
  for (const auto& name : kSpurFeatures) EXPECT_TRUE(contains(names, name)) << name;
  nlohmann::json part = saved("高精度齿轮1.SLDPRT");
  EXPECT_EQ((*featureNamed(part, "GearCircularPattern"))["parameters"]["instances"], 20);
  // The spacing is the angle between neighbouring teeth in radians: 2π / 20, about 0.314. Lengths
  // are in metres, so the depth of 0.02 below is 20 mm.
  EXPECT_NEAR((*featureNamed(part, "GearCircularPattern"))["parameters"]["spacing"].get<double>(), 2 * PAI / 20, 1e-12);
  EXPECT_NEAR((*featureNamed(part, "GearCurves_Extrusion"))["parameters"]["depth1"].get<double>(), 0.02, 1e-12);
  for (const char* hidden : {"DaDfSketch", "TrajectorySketch", "PitchDiameter", "Axis1", "InvCurveR"})
    EXPECT_TRUE((*featureNamed(part, hidden))["hidden"].get<bool>()) << hidden;
  EXPECT_FALSE((*featureNamed(part, "GearCurvesSketch"))["hidden"].get<bool>());
  // One body means the patterned teeth have merged with the rest of the gear instead of staying
  // separate solids.
  EXPECT_EQ(part["bodies"].size(), 1u);

  // This copy also stays in place for stage 3, so the centre distance compared below is the one
  // stored with the second gear.
  object->gearParameter = object->gear2Parameter;
  EXPECT_EQ(runStage(1), std::vector<LPARAM>{BUILD_STAGE_GEAR2_DONE});
  EXPECT_TRUE(contains(savedFeatureNames("高精度齿轮2.SLDPRT"), "GearCircularPattern"));

  EXPECT_EQ(runStage(3), std::vector<LPARAM>{BUILD_STAGE_END});
  EXPECT_EQ(cad::LiveObjectCount(), 1);
  nlohmann::json assembly = saved("齿轮无侧隙装配体.SLDASM");
  // An assertion, because both components are indexed further down.
  ASSERT_EQ(assembly["components"].size(), 2u);
  int mates = 0;
  double gearNumerator = 0, gearDenominator = 0;
  for (const auto& f : assembly["features"]) {
    if (f["kind"] != "mate") continue;
    ++mates;
    if (f["mate"]["type"] == swMateDISTANCE) {
      // Upper and lower limits equal to the distance leave the mate no play. The parameter is in
      // millimetres and the document in metres, hence the division by 1000.
      for (const char* value : {"distance", "distanceUpper", "distanceLower"})
        EXPECT_DOUBLE_EQ(f["mate"][value].get<double>(), object->gearParameter.centreDistance / 1000) << value;
    }
    if (f["mate"]["type"] == swMateGEAR) {
      gearNumerator = f["mate"]["gearNumerator"];
      gearDenominator = f["mate"]["gearDenominator"];
    }
  }
  // Mate 6 was deleted again: 5 on the planes, the suppressed mesh, distance, gear.
  EXPECT_EQ(mates, 8);
  // The ratio is stored unreduced, 0.02 to 0.04 for 1:2. Had no gear mate been found, both values
  // would still be 0 and fail here.
  EXPECT_DOUBLE_EQ(gearNumerator, 0.02);
  EXPECT_DOUBLE_EQ(gearDenominator, 0.04);
  const auto& t1 = assembly["components"][0]["translation"];
  const auto& t2 = assembly["components"][1]["translation"];
  double dx = t2[0].get<double>() - t1[0].get<double>(), dy = t2[1].get<double>() - t1[1].get<double>();
  // Checks where the parts really ended up, not just the mate's stored value; the hypotenuse makes
  // the direction of the offset irrelevant.
  EXPECT_NEAR(std::hypot(dx, dy), object->gearParameter.centreDistance / 1000, 1e-9);
}

TEST_F(BuildStages, WithoutACentreDistanceThereIsNoPitchSketch) {
  loadPair();
  object->gearParameter.centreDistance = 0;
  EXPECT_EQ(runStage(1), std::vector<LPARAM>{BUILD_STAGE_GEAR1_DONE});
  std::vector<std::string> names = savedFeatureNames("高精度齿轮1.SLDPRT");
  EXPECT_FALSE(contains(names, "PitchDiameter"));
  EXPECT_TRUE(contains(names, "GearCircularPattern"));
}

TEST_F(BuildStages, AFailedCheckSavesTheTwoSketchesAndEndsTheBuild) {
  loadPair();
  object->gearParameter.status = 6;
  EXPECT_EQ(runStage(1), std::vector<LPARAM>{BUILD_STAGE_END});
  EXPECT_EQ(outcomes, std::vector<WPARAM>{failure(BUILD_FAILED_GEAR1, BUILD_FAULT_TOOTH_CHECK)});
  // InvCurveR comes after the two sketches, so its absence shows that the stage stopped at the
  // check. The part is saved under a name of its own with a failure suffix.
  EXPECT_FALSE(contains(savedFeatureNames("高精度齿轮1_失败.SLDPRT"), "InvCurveR"));

  // A fillet outside the tooth space ends the stage at the same place.
  loadPair();
  object->gearParameter.filletInside = false;
  EXPECT_EQ(runStage(1), std::vector<LPARAM>{BUILD_STAGE_END});
  EXPECT_EQ(outcomes, std::vector<WPARAM>{failure(BUILD_FAILED_GEAR1, BUILD_FAULT_TOOTH_CHECK)});
  // The failure path must release its objects too, leaving only the application.
  EXPECT_EQ(cad::LiveObjectCount(), 1);
  std::vector<std::string> names = savedFeatureNames("高精度齿轮1_失败.SLDPRT");
  EXPECT_TRUE(contains(names, "DaDfSketch"));
  EXPECT_TRUE(contains(names, "TrajectorySketch"));
  EXPECT_FALSE(contains(names, "InvCurveR"));
}

// Without a centre distance only the five mates on the planes are made; the
// names of the components' items carry the assembly's title.
TEST_F(BuildStages, APairWithoutACentreDistanceIsOnlyPutOnItsAxes) {
  loadPair();
  object->gearParameter.centreDistance = 0;
  ASSERT_EQ(runStage(1), std::vector<LPARAM>{BUILD_STAGE_GEAR1_DONE});
  object->gearParameter = object->gear2Parameter;
  // Copying gear2Parameter brings in that gear's own centre distance, so it has to be zeroed
  // again.
  object->gearParameter.centreDistance = 0;
  ASSERT_EQ(runStage(1), std::vector<LPARAM>{BUILD_STAGE_GEAR2_DONE});
  EXPECT_EQ(runStage(3), std::vector<LPARAM>{BUILD_STAGE_END});
  nlohmann::json assembly = saved("齿轮无侧隙装配体.SLDASM");
  std::vector<nlohmann::json> mates;
  for (const auto& f : assembly["features"])
    if (f["kind"] == "mate") mates.push_back(f["mate"]);
  ASSERT_EQ(mates.size(), 5u);
  for (const auto& m : mates) EXPECT_EQ(m["type"], swMateCOINCIDENT);
  // The indexes rely on the order in which the mates are made: the first gear's come before the
  // second's, and the last one uses a front plane.
  EXPECT_EQ(mates[0]["entities"][0]["component"], "高精度齿轮1-1");
  EXPECT_EQ(mates[0]["entities"][0]["feature"], "Axis1");
  EXPECT_EQ(mates[2]["entities"][0]["component"], "高精度齿轮2-1");
  EXPECT_EQ(mates[4]["entities"][0]["feature"], "前视基准面");
}

TEST_F(BuildStages, NoApplicationEndsTheStageAtOnce) {
  cad::StopAllApplications();
  loadPair();
  EXPECT_EQ(runStage(1), std::vector<LPARAM>{BUILD_STAGE_END});
  EXPECT_EQ(outcomes, std::vector<WPARAM>{failure(BUILD_FAILED_GEAR1, BUILD_FAULT_NO_CAD)});
  // Stage 3 finds no application either, but reports the assembly as the failed step with the same
  // fault code.
  EXPECT_EQ(runStage(3), std::vector<LPARAM>{BUILD_STAGE_END});
  EXPECT_EQ(outcomes, std::vector<WPARAM>{failure(BUILD_FAILED_ASSEMBLY, BUILD_FAULT_NO_CAD)});
  // Not even a failure copy of a part may be written when there is no application.
  EXPECT_TRUE(std::filesystem::is_empty(folder.path()));
}

TEST_F(BuildStages, OnlyKindsOneToThreeStartAThread) {
  // Kind 2 lies within the range yet, like the kinds outside it, yields no stage message.
  for (int kind : {0, 2, 4, -1}) EXPECT_TRUE(runStage(kind).empty()) << kind;
}

TEST_F(BuildStages, AHelicalGearIsSweptAlongItsHelix) {
  loadPair(15);
  ASSERT_TRUE(object->gearParameter.helical);
  EXPECT_EQ(runStage(1), std::vector<LPARAM>{BUILD_STAGE_GEAR1_DONE});
  EXPECT_EQ(cad::LiveObjectCount(), 1);
  nlohmann::json part = saved("高精度齿轮1.SLDPRT");
  std::vector<std::string> names = savedFeatureNames("高精度齿轮1.SLDPRT");
  for (const char* name : {"Axis0", "BasePlane0", "Sin1", "GearCurves_Swept", "GearCircularPattern", "Df_Extrusion"})
    EXPECT_TRUE(contains(names, name)) << name;
  // The sweep replaces the extrusion, so a part holding both would have been built along both
  // paths.
  EXPECT_FALSE(contains(names, "GearCurves_Extrusion"));
  const auto* sweep = featureNamed(part, "GearCurves_Swept");
  ASSERT_NE(sweep, nullptr);
  EXPECT_EQ((*sweep)["parameters"]["twistControl"], 8);
  // The turn over the face width of a 15° helix on the reference cylinder (m 2, z 20, b 20).
  const double beta = 15 * PAI / 180, d = 2 * 20 / std::cos(beta);
  // Twist = 2 · b · tan β / d. With β = 15°, d is about 41.41 mm and the twist about 0.2588 rad, a
  // little under 15°.
  EXPECT_NEAR((*sweep)["parameters"]["twistAngle"].get<double>(), 2 * 20 * std::tan(beta) / d, 1e-12);
  // The pattern has to copy the swept tooth, since this part has no extruded one.
  EXPECT_EQ((*featureNamed(part, "GearCircularPattern"))["parameters"]["seed"], "GearCurves_Swept");
}

}  // namespace
}  // namespace cadbuild_test
