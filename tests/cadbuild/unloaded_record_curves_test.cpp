#include "part_session.h"

namespace cadbuild_test {
namespace {

// A working record that was never loaded gives coinciding points or points
// that are not numbers; every curve member still ends and leaves the list
// empty. What the document makes of such points is its own affair.
struct Member {
  const char* name;
  bool (*draw)(OVLib::swCOMFun0&, CComPtr<IModelDoc2>&, CComPtr<IFeature>&);
};

class UnloadedRecordCurves : public PartSession, public ::testing::WithParamInterface<Member> {};

TEST_P(UnloadedRecordCurves, EndAndLeaveTheListEmpty) {
  object->gearParameter = OVLib::GearParameters{};
  GetParam().draw(*object, doc, feature);
  EXPECT_EQ(object->curveList.head, nullptr);
}

#define MEMBER(name, ...)                                                              \
  Member {                                                                             \
#name, [](OVLib::swCOMFun0 & o, [[maybe_unused]] CComPtr <IModelDoc2> & d,         \
              [[maybe_unused]] CComPtr <IFeature> & f) { return o.name(__VA_ARGS__); } \
  }

INSTANTIATE_TEST_SUITE_P(Members, UnloadedRecordCurves,
                         ::testing::Values(MEMBER(swInv_CurvesDrawing3, d, f), MEMBER(swTransit_CurvesDrawing3, d, f),
                                           MEMBER(swLinePoint_CurvesDrawing2, d, f), MEMBER(swInvTransit_Curves),
                                           MEMBER(swInv1_CurvesDrawing, d, f), MEMBER(swInv2_CurvesDrawing, d, f),
                                           MEMBER(swTransit_CurvesDrawing, d, f),
                                           MEMBER(swTransit_CurvesDrawing0, d, f),
                                           MEMBER(swTransit_CurvesDrawingTF, d, f, true)),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace cadbuild_test
