// A running application of one version attached the way a client attaches:
// ProgID to class id, running object, QueryInterface.
#pragma once
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "cad/standin.h"
#include "win32/strings.h"
#include "win32/threads.h"

inline std::string narrow(const std::wstring& w) { return win32::Utf8FromWide(w); }

// Turns the version number into a ProgID, so 20 looks up SldWorks.Application.20. A lookup that
// fails gives an empty pointer and no test failure, so the caller must test the result, as SetUp
// does.
inline CComPtr<ISldWorks> attach(int version) {
  CComPtr<ISldWorks> app;
  CLSID clsid{};
  std::wstring progId = L"SldWorks.Application." + std::to_wstring(version);
  if (FAILED(CLSIDFromProgID(progId.c_str(), &clsid))) return app;
  CComPtr<IUnknown> unknown;
  if (FAILED(GetActiveObject(clsid, nullptr, &unknown))) return app;
  unknown.QueryInterface(&app);
  return app;
}

// The position is passed as 0, 0, 0, so name and type have to identify the item. The returned flag
// tells whether it was selected. Without append the new item replaces the old selection; to select
// several items together, pass append from the second one on.
inline VARIANT_BOOL selectById(IModelDoc2* doc, const std::wstring& name, const wchar_t* type, bool append = false,
                               LONG mark = 0) {
  CComPtr<IModelDocExtension> ext;
  doc->get_Extension(&ext);
  VARIANT_BOOL ok = VARIANT_FALSE;
  ext->SelectByID2(CComBSTR(name.c_str()), CComBSTR(type), 0, 0, 0, append ? VARIANT_TRUE : VARIANT_FALSE, mark,
                   nullptr, 0, &ok);
  return ok;
}

inline nlohmann::json describe(IModelDoc2* doc) { return nlohmann::json::parse(cad::DocumentJson(doc)); }

// The result points into doc, so doc must outlive it and must not be reassigned while it is in
// use. Passing a temporary would leave it dangling. Null means that no feature bears the name.
inline const nlohmann::json* featureNamed(const nlohmann::json& doc, const std::string& name) {
  for (const auto& f : doc["features"])
    if (f["name"] == name) return &f;
  return nullptr;
}

class CadSession : public ::testing::Test {
 public:
  void SetUp() override {
    win32::SetSleepScaleForTest(0);
    ASSERT_EQ(CoInitialize(nullptr), S_OK);
    ASSERT_TRUE(cad::StartApplication(20));
    app = attach(20);
    ASSERT_TRUE(app);
  }
  void TearDown() override {
    // The reference has to go before COM is shut down; left to the fixture's destructor, it would
    // be released after CoUninitialize.
    app.Release();
    cad::StopAllApplications();
    CoUninitialize();
    win32::SetSleepScaleForTest(1);
  }

  // The template path comes from the application's preferences, not from a fixed file. The result
  // is null when creation fails, which some tests provoke on purpose.
  CComPtr<IModelDoc2> newDocument(LONG templateId = swDefaultTemplatePart) {
    CComBSTR path;
    app->GetUserPreferenceStringValue(templateId, &path);
    CComPtr<IModelDoc2> doc;
    app->NewDocument(path, 0, 0, 0, &doc);
    return doc;
  }

  // Opens a sketch on the front plane and returns its manager.
  static CComPtr<ISketchManager> openSketch(IModelDoc2* doc) {
    CComPtr<ISketchManager> sm;
    doc->get_SketchManager(&sm);
    doc->ClearSelection2(VARIANT_TRUE);
    selectById(doc, L"前视基准面", swSelDATUMPLANES);
    sm->InsertSketch(VARIANT_TRUE);
    // The plane is still selected at this point. Clearing it keeps it out of the selections that
    // callers then build with append.
    doc->ClearSelection2(VARIANT_TRUE);
    return sm;
  }

  static void closeAndName(IModelDoc2* doc, ISketchManager* sm, const wchar_t* name) {
    // InsertSketch toggles: the call that opened the sketch also closes it. The sketch is then the
    // last feature, which is what renameLast relies on.
    sm->InsertSketch(VARIANT_TRUE);
    renameLast(doc, name);
  }

  static void renameLast(IModelDoc2* doc, const wchar_t* name) {
    CComPtr<IFeature> f, next;
    doc->FirstFeature(&f);
    while (f && SUCCEEDED(f->GetNextFeature(&next)) && next) {
      f = next;
      // next must be empty before its address is passed again, or the reference it holds would be
      // overwritten and leaked.
      next.Release();
    }
    ASSERT_TRUE(f);
    ASSERT_EQ(f->put_Name(CComBSTR(name)), S_OK);
  }

  static void polygonSketch(IModelDoc2* doc, const std::vector<std::pair<double, double>>& corners, const wchar_t* name) {
    CComPtr<ISketchManager> sm = openSketch(doc);
    for (size_t i = 0; i < corners.size(); ++i) {
      auto [x1, y1] = corners[i];
      // The modulo closes the loop: with four corners, the line for i = 3 runs from corner 3 back
      // to corner 0.
      auto [x2, y2] = corners[(i + 1) % corners.size()];
      CComPtr<ISketchSegment> s;
      sm->CreateLine(x1, y1, 0, x2, y2, 0, &s);
    }
    closeAndName(doc, sm, name);
  }

  static void curve(IModelDoc2* doc, const std::vector<std::array<double, 3>>& points, const wchar_t* name) {
    doc->SetAddToDB(VARIANT_TRUE);
    doc->InsertCurveFileBegin();
    for (auto p : points) doc->InsertCurveFilePoint(p[0], p[1], p[2], nullptr);
    VARIANT_BOOL ok = VARIANT_FALSE;
    doc->InsertCurveFileEnd(&ok);
    ASSERT_EQ(ok, VARIANT_TRUE);
    renameLast(doc, name);
  }

  // Extrudes the named sketch symmetrically by depth; null when refused.
  static CComPtr<IFeature> extrudeMid(IModelDoc2* doc, const wchar_t* sketch, double depth, bool merge = true) {
    doc->ClearSelection2(VARIANT_TRUE);
    selectById(doc, sketch, swSelSKETCHES);
    CComPtr<IFeatureManager> fm;
    doc->get_FeatureManager(&fm);
    CComPtr<IFeature> f;
    VARIANT_BOOL F = VARIANT_FALSE, T = VARIANT_TRUE;
    // depth is the whole thickness, not the half on either side: a 0.02 by 0.01 rectangle with
    // depth 0.004 gives a volume of 0.02 * 0.01 * 0.004.
    fm->FeatureExtrusion(T, F, F, swEndCondMidPlane, 0, depth, depth, F, F, F, F, 0, 0, F, F, F, F,
                         merge ? T : F, T, T, &f);
    return f;
  }

  CComPtr<ISldWorks> app;
};
