#include <unistd.h>

#include <filesystem>

#include "part_session.h"

namespace cadbuild_test {
namespace {

// The object file is named relative to the current folder here, so each
// test moves into its own temporary folder.
class ObjectInsertion : public PartSession, public ::testing::WithParamInterface<bool> {
 protected:
  void SetUp() override {
    PartSession::SetUp();
    workInFolder();
  }
};

TEST_P(ObjectInsertion, EmbedsTheFileOnlyWhenItCanBeRead) {
  const bool present = GetParam();
  if (present) {
    folder.makeFolder("D:");
    folder.writeBytes("D:/test.xlsx", "sheet");
  }
  EXPECT_EQ(object->swInsertTextFile(doc), present);
  std::vector<nlohmann::json> objects = featuresOfKind("object");
  ASSERT_EQ(objects.size(), present ? 1u : 0u);
  if (!present) return;
  EXPECT_EQ(objects[0]["path"], "D:/test.xlsx");
  EXPECT_FALSE(objects[0]["parameters"]["link"].get<bool>());
  EXPECT_EQ(objects[0]["parameters"]["position"], nlohmann::json::array({0.0, 0.0, 0.0}));
}

INSTANTIATE_TEST_SUITE_P(File, ObjectInsertion, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Present" : "Missing"; });

}  // namespace
}  // namespace cadbuild_test
