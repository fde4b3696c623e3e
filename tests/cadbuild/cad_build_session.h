// A running CAD application (version 20), COM on the test thread, the
// executable's folder moved to a fresh temporary folder, message boxes
// captured and a message target standing in for the main window.
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "cad/standin.h"
#include "swCOMFun0.h"
#include "temp_folder.h"
#include "win32/messagebox.h"
#include "win32/messages.h"
#include "win32/process.h"
#include "win32/strings.h"
#include "win32/threads.h"

namespace cadbuild_test {

inline std::string narrow(const std::wstring& w) { return win32::Utf8FromWide(w); }

// The application the way a client reaches it; the test's own reference.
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

// The object's current reference count.
inline ULONG references(IUnknown* object) {
  object->AddRef();
  return object->Release();
}

// What a stage's end does with the connection; the object's destructor
// leaves the running object's reference alone.
inline void detach(OVLib::swCOMFun0& object) {
  object.swApp.Release();
  if (object.swAppUnknown) object.swAppUnknown->Release();
  object.swAppUnknown = nullptr;
}

inline nlohmann::json describe(IModelDoc2* doc) { return nlohmann::json::parse(cad::DocumentJson(doc)); }

// Renames a feature of the document behind the library's back; false when
// the document has no feature of that name.
inline bool renameDocumentFeature(IModelDoc2* doc, const std::wstring& from, const std::wstring& to) {
  CComPtr<IFeature> f;
  doc->FirstFeature(&f);
  while (f) {
    CComBSTR name;
    f->get_Name(&name);
    if (name.m_str && from == name.m_str) return f->put_Name(CComBSTR(to.c_str())) == S_OK;
    CComPtr<IFeature> next;
    f->GetNextFeature(&next);
    f = next;
  }
  return false;
}

inline std::vector<std::string> featureNames(IModelDoc2* doc) {
  std::vector<std::string> names;
  nlohmann::json description = describe(doc);
  for (const auto& f : description["features"]) names.push_back(f["name"]);
  return names;
}

inline std::vector<std::wstring> recordedNames(OVLib::OVL_list<OVLib::STRINGBLOCK>& list) {
  std::vector<std::wstring> names;
  for (auto* n = list.head; n; n = n->next) names.push_back(n->featureName);
  return names;
}

struct ShownMessage {
  HWND owner;
  std::wstring text;
  bool hasCaption;
  UINT type;
};

class CadBuildSession : public ::testing::Test {
 public:
  void SetUp() override {
    win32::SetSleepScaleForTest(0);
    ASSERT_EQ(CoInitialize(nullptr), S_OK);
    ASSERT_TRUE(cad::StartApplication(20));
    ASSERT_FALSE(folder.narrow().empty());
    win32::SetModuleFileNameForTest(folder.wide("gearapp"));
    win32::SetMessageBoxPresenter([this](HWND owner, LPCWSTR text, LPCWSTR caption, UINT type) {
      messages.push_back({owner, text ? text : L"", caption != nullptr, type});
      return IDOK;
    });
    window = win32::RegisterMessageTarget([](HWND, UINT, WPARAM, LPARAM) -> LRESULT { return 0; });
    oldhwnd = window;
    Test_b = false;
    Test_Textline = 0;
    object = std::make_unique<OVLib::swCOMFun0>();
  }
  void TearDown() override {
    if (!savedWorkingFolder.empty()) std::filesystem::current_path(savedWorkingFolder);
    detach(*object);
    object.reset();
    oldhwnd = nullptr;
    Test_b = false;
    win32::UnregisterMessageTarget(window);
    win32::SetMessageBoxPresenter({});
    win32::SetModuleFileNameForTest(L"");
    cad::StopAllApplications();
    while (win32::ComInitializedOnThisThread()) CoUninitialize();
    win32::SetSleepScaleForTest(1);
  }

  // The stage messages posted to the window so far, as their lParams; their
  // wParams go to outcomes. A part reported done always says so in wParam.
  std::vector<LPARAM> takeStageMessages() {
    std::vector<LPARAM> stages;
    outcomes.clear();
    MSG msg{};
    while (PeekMessageW(&msg, window, WM_BUILD_STAGE, WM_BUILD_STAGE, PM_REMOVE)) {
      if (msg.lParam != BUILD_STAGE_END) {
        EXPECT_EQ(msg.wParam, static_cast<WPARAM>(BUILD_STAGE_OK));
      }
      stages.push_back(msg.lParam);
      outcomes.push_back(msg.wParam);
    }
    return stages;
  }
  // Makes dir the working folder until the test ends (the test's own folder
  // unless told otherwise).
  void workIn(const std::filesystem::path& dir) {
    if (savedWorkingFolder.empty()) savedWorkingFolder = std::filesystem::current_path();
    ASSERT_EQ(chdir(dir.c_str()), 0);
  }
  void workInFolder() { workIn(folder.path()); }

  // What a failed stage's message carries.
  static WPARAM failure(int stage, int fault) { return OVLib::BuildFaultWParam(stage, fault); }

  // A sketch on the front plane with one circle, made without the library.
  static void addSketch(IModelDoc2* doc, double radius = 0.01) {
    CComPtr<IModelDocExtension> ext;
    doc->get_Extension(&ext);
    CComPtr<ISketchManager> sm;
    doc->get_SketchManager(&sm);
    VARIANT_BOOL ok = VARIANT_FALSE;
    doc->ClearSelection2(VARIANT_TRUE);
    ext->SelectByID2(CComBSTR(L"前视基准面"), CComBSTR(L"PLANE"), 0, 0, 0, VARIANT_FALSE, 0, nullptr, 0, &ok);
    sm->InsertSketch(VARIANT_TRUE);
    CComPtr<ISketchSegment> circle;
    sm->CreateCircleByRadius(0, 0, 0, radius, &circle);
    sm->InsertSketch(VARIANT_TRUE);
    doc->ClearSelection2(VARIANT_TRUE);
  }

  TempFolder folder;
  std::filesystem::path savedWorkingFolder;
  HWND window = nullptr;
  std::vector<ShownMessage> messages;
  std::vector<WPARAM> outcomes;
  std::unique_ptr<OVLib::swCOMFun0> object;
};

}  // namespace cadbuild_test
