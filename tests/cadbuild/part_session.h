// A session with gear 1 of the pair m = 2, z 20 and 40, no shift, b = 20 in
// the working record, its crossings and tangency brought up to date, and a
// new part document.
#pragma once
#include <string>

#include "cad_build_session.h"

namespace cadbuild_test {

class PartSession : public CadBuildSession {
 protected:
  void SetUp() override {
    CadBuildSession::SetUp();
    ASSERT_EQ(object->loadGearParameter(OVLib::CHANGE_OTHER, 2, 20, 0, 20, 1, 0.25, 20, 2, 40, 0, 20, 1, 0.25, 20, 0,
                                        betaDeg(), 4e-5),
              0);
    object->gearParameter = object->gear1Parameter;
    object->swCheckPolygonSelfCrossPoint();
    object->swCheckPoint();
    ASSERT_TRUE(object->swCreatePartFile(doc, ext, view, feature));
  }
  void TearDown() override {
    feature.Release();
    view.Release();
    ext.Release();
    doc.Release();
    CadBuildSession::TearDown();
  }
  virtual double betaDeg() const { return 0; }

  nlohmann::json featureNamed(const std::string& name) {
    nlohmann::json d = describe(doc);
    for (const auto& f : d["features"])
      if (f["name"] == name) return f;
    return {};
  }
  // The features of one kind ("curve", "sketch", ...), in tree order.
  std::vector<nlohmann::json> featuresOfKind(const std::string& kind) {
    std::vector<nlohmann::json> found;
    const nlohmann::json d = describe(doc);
    for (const auto& f : d["features"])
      if (f["kind"] == kind) found.push_back(f);
    return found;
  }

  // Renames a feature of the document, bypassing the library's list.
  void renameFeature(const std::wstring& from, const std::wstring& to) {
    ASSERT_TRUE(renameDocumentFeature(doc, from, to)) << "no feature to rename";
  }

  CComPtr<IModelDoc2> doc;
  CComPtr<IModelDocExtension> ext;
  CComPtr<IModelView> view;
  CComPtr<IFeature> feature;
};

}  // namespace cadbuild_test
