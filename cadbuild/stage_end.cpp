// The end of every build stage: save, release, close COM, report.
#include <string>

#include "OVLibFile.h"
#include "cad_build_internal.h"
#include "swCOMFun0.h"
#include "win32/messages.h"

HWND oldhwnd = nullptr;
bool Test_b = false;
std::int32_t Test_Textline = 0;

namespace OVLib {

namespace {
const wchar_t kAssemblyFileName[] = L"齿轮无侧隙装配体.SLDASM";

std::wstring stageFilePath(bool ok, bool assembly, std::int32_t gearNo) {
  if (assembly) return kAssemblyFileName;
  std::wstring name;
  if (Test_b) name = std::wstring(ok ? L"0-" : L"") + L"齿轮" + std::to_wstring(Test_Textline) + L".SLDPRT";
  else name = gearNo == 1 ? L"高精度齿轮1.SLDPRT" : L"高精度齿轮2.SLDPRT";
  std::wstring folder = getFileNameDir();
  if (folder.empty() || folder.back() != L'/') folder += L'/';
  return folder + name;
}
}  // namespace

bool swCOMFun0::swReturn(CComPtr<IModelDoc2>& doc, CComPtr<IModelDocExtension>& ext, CComPtr<IModelView>& view,
                         CComPtr<IFeature>& feature, CComPtr<ISketchManager>& sketchManager,
                         CComPtr<ISketchSegment>& segment, bool ok, bool, bool assembly) {
  curveList.LinksFree();
  featureList.LinksFree();
  RestoreConfigure();

  if (swApp && ext) {
    CComBSTR path(stageFilePath(ok, assembly, gearParameter.gearNo));
    LONG errors = 0, warnings = 0;
    VARIANT_BOOL saved = VARIANT_FALSE;
    ext->SaveAs(path, swSaveAsCurrentVersion, swSaveAsOptions_Silent, nullptr, &errors, &warnings, &saved);
    saveErrors = errors;
    saveWarnings = warnings;
  }

  flankSegment.Release();
  segment.Release();
  sketchManager.Release();
  feature.Release();
  view.Release();
  ext.Release();
  doc.Release();
  swApp.Release();
  if (swAppUnknown) {
    swAppUnknown->Release();
    swAppUnknown = nullptr;
  }

  curveList.LinksFree();
  involuteList.LinksFree();
  transitList.LinksFree();
  featureList.LinksFree();

  CoUninitialize();
  LPARAM stage = BUILD_STAGE_END;
  if (ok && !assembly) stage = gearParameter.gearNo == 1 ? BUILD_STAGE_GEAR1_DONE : BUILD_STAGE_GEAR2_DONE;
  PostMessageW(oldhwnd, WM_BUILD_STAGE, 1, stage);
  return true;
}

}  // namespace OVLib
