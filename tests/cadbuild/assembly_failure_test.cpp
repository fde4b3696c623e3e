// An assembly that cannot make a mate it needs, or a part that cannot place
// its pitch point, fails its stage with the cause instead of reporting a
// pair that is not in mesh.
#include <cmath>
#include <filesystem>

#include "stage_session.h"

namespace cadbuild_test {
namespace {

class AssemblyFailure : public BuildStages {
 protected:
  void TearDown() override {
    app.Release();
    BuildStages::TearDown();
  }
  // Both parts built and saved, as the window builds them.
  void buildParts(double centreDistanceOfParts) {
    loadPair();
    object->gearParameter.centreDistance = centreDistanceOfParts;
    ASSERT_EQ(runStage(1), std::vector<LPARAM>{BUILD_STAGE_GEAR1_DONE});
    object->gearParameter = object->gear2Parameter;
    object->gearParameter.centreDistance = centreDistanceOfParts;
    ASSERT_EQ(runStage(1), std::vector<LPARAM>{BUILD_STAGE_GEAR2_DONE});
    object->gearParameter = object->gear2Parameter;
    app = attach(20);
    ASSERT_TRUE(app);
  }
  void renameInPart(const wchar_t* title, const std::wstring& from, const std::wstring& to) {
    CComPtr<IModelDoc2> part;
    app->GetOpenDocumentByName(CComBSTR(title), &part);
    ASSERT_TRUE(part);
    ASSERT_TRUE(renameDocumentFeature(part, from, to)) << "no feature to rename";
  }
  void expectAssemblyFault(int fault) {
    EXPECT_EQ(runStage(3), std::vector<LPARAM>{BUILD_STAGE_END});
    EXPECT_EQ(outcomes, std::vector<WPARAM>{failure(BUILD_FAILED_ASSEMBLY, fault)});
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "齿轮无侧隙装配体.SLDASM"));
    EXPECT_TRUE(saved("齿轮无侧隙装配体_失败.SLDASM").is_object());
  }
  CComPtr<ISldWorks> app;
};

// Parts built without a centre distance have no pitch point to mesh by.
TEST_F(AssemblyFailure, PartsWithoutPitchPointsCannotBeMeshed) {
  buildParts(0);
  ASSERT_GT(object->gearParameter.centreDistance, 0);
  expectAssemblyFault(BUILD_FAULT_PITCH_POINT);
}

TEST_F(AssemblyFailure, AGearAxisTheMatesCannotFindFailsTheAssembly) {
  buildParts(60);
  renameInPart(L"高精度齿轮2", L"Axis1", L"Axis9");
  expectAssemblyFault(BUILD_FAULT_MATE);
}

// A working pitch circle inside the base circle: no involute reaches it.
TEST_F(AssemblyFailure, APartWithoutItsPitchPointFailsItsStage) {
  loadPair();
  object->gearParameter.dw = object->gearParameter.d * std::cos(20 * PAI / 180) - 1;
  EXPECT_EQ(runStage(1), std::vector<LPARAM>{BUILD_STAGE_END});
  EXPECT_EQ(outcomes, std::vector<WPARAM>{failure(BUILD_FAILED_GEAR1, BUILD_FAULT_PITCH_POINT)});
  EXPECT_TRUE(saved("高精度齿轮1_失败.SLDPRT").is_object());
}

}  // namespace
}  // namespace cadbuild_test
