/*
 * Checks how Fun_FeatureList keeps the object's own feature list in step with a part's feature
 * tree. The fixture creates a part, which fills the list with the template's features. The tests
 * then add sketches and call Fun_FeatureList, which appends a node for a feature it has not
 * recorded, gives it the requested name and returns the tree's last feature.
 */
#include "cad_build_session.h"

namespace cadbuild_test {
namespace {

class FeatureNaming : public CadBuildSession {
 protected:
  void SetUp() override {
    CadBuildSession::SetUp();
    ASSERT_TRUE(object->swCreatePartFile(doc, ext, view, feature));
  }
  // The interfaces are released before the base class tears down its session, since members would
  // otherwise hold them until the fixture is destroyed.
  void TearDown() override {
    feature.Release();
    view.Release();
    ext.Release();
    doc.Release();
    CadBuildSession::TearDown();
  }
  static std::wstring nameOf(IFeature* f) {
    CComBSTR name;
    f->get_Name(&name);
    return name.str();
  }
  CComPtr<IModelDoc2> doc;
  CComPtr<IModelDocExtension> ext;
  CComPtr<IModelView> view;
  CComPtr<IFeature> feature;
};

TEST_F(FeatureNaming, ANewPartRecordsTheTemplateFeaturesAndRenamesNothing) {
  std::vector<std::string> names = featureNames(doc);
  ASSERT_FALSE(names.empty());
  std::vector<std::wstring> recorded = recordedNames(object->featureList);
  ASSERT_EQ(recorded.size(), names.size());
  for (size_t i = 0; i < names.size(); ++i) EXPECT_EQ(narrow(recorded[i]), names[i]);
  EXPECT_EQ(narrow(object->featureList.head->featureType), "ReferencePlane");
  // The part's feature reference is the tree's last feature.
  ASSERT_TRUE(feature);
  EXPECT_EQ(narrow(nameOf(feature)), names.back());
}

TEST_F(FeatureNaming, TheNewestFeatureTakesTheNameOnceAndOnlyOnce) {
  long before = object->featureList.GetLinksNumber();
  addSketch(doc);
  CComPtr<IFeature> sketch = object->Fun_FeatureList(doc, L"DaDfSketch", nullptr);
  ASSERT_TRUE(sketch);
  EXPECT_EQ(nameOf(sketch), L"DaDfSketch");
  EXPECT_EQ(featureNames(doc).back(), "DaDfSketch");
  EXPECT_EQ(object->featureList.GetLinksNumber(), before + 1);
  EXPECT_EQ(std::wstring(object->featureList.tail->featureName), L"DaDfSketch");
  EXPECT_EQ(std::wstring(object->featureList.tail->featureType), L"Sketch");

  // Nothing new: no node, no rename, still the last feature.
  CComPtr<IFeature> again = object->Fun_FeatureList(doc, L"TrajectorySketch", nullptr);
  ASSERT_TRUE(again);
  // The requested name is ignored when there is no new feature, so a repeated call cannot rename
  // an older one.
  EXPECT_EQ(nameOf(again), L"DaDfSketch");
  EXPECT_EQ(object->featureList.GetLinksNumber(), before + 1);
  EXPECT_EQ(featureNames(doc).back(), "DaDfSketch");
}

TEST_F(FeatureNaming, NamesDifferingOnlyInCaseAreDifferentFeatures) {
  addSketch(doc);
  object->Fun_FeatureList(doc, L"DaDfSketch", nullptr);
  addSketch(doc, 0.02);
  CComPtr<IFeature> last;
  {
    // Walks to the end of the tree. next is released after each step because its address is passed
    // out again on the following call, and f holds its own reference by then.
    CComPtr<IFeature> f, next;
    doc->FirstFeature(&f);
    while (f && SUCCEEDED(f->GetNextFeature(&next)) && next) {
      f = next;
      next.Release();
    }
    last = f;
  }
  // The rename goes straight to the feature, so the object's list has not seen this name yet. A
  // comparison that ignored case would take it for the recorded DaDfSketch and add no node.
  ASSERT_EQ(last->put_Name(CComBSTR(L"dadfsketch")), S_OK);
  long before = object->featureList.GetLinksNumber();
  // Without a name the new feature is still recorded, under the name it already has.
  object->Fun_FeatureList(doc, nullptr, nullptr);
  EXPECT_EQ(object->featureList.GetLinksNumber(), before + 1);
  EXPECT_EQ(std::wstring(object->featureList.tail->featureName), L"dadfsketch");
}

TEST_F(FeatureNaming, LongNamesAreKeptToFortyNineCharacters) {
  addSketch(doc);
  std::wstring name(60, L'n');
  object->Fun_FeatureList(doc, name.c_str(), nullptr);
  // Only the recorded copy is checked for the cut: of 60 characters the node keeps the first 49.
  EXPECT_EQ(std::wstring(object->featureList.tail->featureName), name.substr(0, 49));
}

TEST_F(FeatureNaming, AFailedNameAllocationRaisesOutOfMemory) {
  addSketch(doc);
  win32::FailBstrAllocationsForTest(1);
  EXPECT_THROW(object->Fun_FeatureList(doc, L"DaDfSketch", nullptr), CAtlException);
  win32::FailBstrAllocationsForTest(0);
}

TEST_F(FeatureNaming, EveryInterfaceTakenIsReleased) {
  addSketch(doc);
  // Counted after the sketch is added, so that only the call itself can change it. The returned
  // pointer is a temporary and is released at the end of its statement.
  long live = cad::LiveObjectCount();
  object->Fun_FeatureList(doc, L"DaDfSketch", nullptr);
  EXPECT_EQ(cad::LiveObjectCount(), live);
}

}  // namespace
}  // namespace cadbuild_test
