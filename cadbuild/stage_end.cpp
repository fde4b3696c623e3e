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
const wchar_t kFailedAssemblyFileName[] = L"齿轮无侧隙装配体_失败.SLDASM";

// Where the stage's document goes; empty when there is no folder for it.
std::wstring stageFilePath(bool ok, bool assembly, std::int32_t gearNo) {
  // The assembly gets a bare file name and skips the folder lookup, so only a gear stage can yield
  // an empty path.
  if (assembly) return ok ? kAssemblyFileName : kFailedAssemblyFileName;
  std::wstring name;
  // With Test_Textline 7 a good part is named 0-齿轮7.SLDPRT and a failed one 齿轮7.SLDPRT; gearNo
  // plays no part here.
  if (Test_b) name = std::wstring(ok ? L"0-" : L"") + L"齿轮" + std::to_wstring(Test_Textline) + L".SLDPRT";
  else name = std::wstring(gearNo == 1 ? L"高精度齿轮1" : L"高精度齿轮2") + (ok ? L"" : L"_失败") + L".SLDPRT";
  std::wstring folder = getFileNameDir();
  if (folder.empty()) return L"";
  if (folder.back() != L'/') folder += L'/';
  return folder + name;
}

int failedStage(bool assembly, std::int32_t gearNo) {
  if (assembly) return BUILD_FAILED_ASSEMBLY;
  return gearNo == 1 ? BUILD_FAILED_GEAR1 : BUILD_FAILED_GEAR2;
}
}  // namespace

void EndStage(swCOMFun0& o, StageInterfaces& s, int fault, bool assembly) {
  o.curveList.LinksFree();
  o.featureList.LinksFree();
  o.RestoreConfigure();

  const std::int32_t gearNo = o.gearParameter.gearNo;
  // Test names make no set of files; a build's set starts with gear 1.
  const bool inSet = !Test_b;
  if (inSet && !assembly && gearNo == 1) ForgetReplacedFiles();
  if (o.swApp && s.ext) {
    if (fault == kNoFault && inSet) {
      const std::wstring good = stageFilePath(true, assembly, gearNo);
      if (!good.empty() && !KeepReplacedFile(good)) fault = BUILD_FAULT_SAVE;
    }
    const std::wstring path = stageFilePath(fault == kNoFault, assembly, gearNo);
    if (path.empty()) {
      if (fault == kNoFault) fault = BUILD_FAULT_NO_FOLDER;
    } else {
      // An earlier build's document of this file is still open, and two
      // open documents cannot hold one file; the assembly must find this
      // stage's document by its title.
      CComBSTR file(path);
      o.swApp->CloseDoc(file);
      LONG errors = 0, warnings = 0;
      VARIANT_BOOL saved = VARIANT_FALSE;
      HRESULT hr = s.ext->SaveAs(file, swSaveAsCurrentVersion, swSaveAsOptions_Silent, nullptr, &errors, &warnings,
                                 &saved);
      o.saveErrors = errors;
      o.saveWarnings = warnings;
      if ((FAILED(hr) || saved == VARIANT_FALSE) && fault == kNoFault) fault = BUILD_FAULT_SAVE;
    }
  } else if (fault == kNoFault) {
    fault = o.swApp ? BUILD_FAULT_SAVE : BUILD_FAULT_NO_CAD;
  }

  o.flankSegment.Release();
  s.segment.Release();
  s.sketchManager.Release();
  s.feature.Release();
  s.view.Release();
  s.ext.Release();
  s.doc.Release();
  o.swApp.Release();
  if (o.swAppUnknown) {
    o.swAppUnknown->Release();
    o.swAppUnknown = nullptr;
  }

  o.curveList.LinksFree();
  o.involuteList.LinksFree();
  o.transitList.LinksFree();
  o.featureList.LinksFree();

  if (inSet) {
    if (fault != kNoFault) PutBackReplacedFiles();
    else if (assembly) ForgetReplacedFiles();
  }

  CoUninitialize();
  LPARAM stage = BUILD_STAGE_END;
  WPARAM outcome = BUILD_STAGE_OK;
  if (fault != kNoFault) outcome = BuildFaultWParam(failedStage(assembly, gearNo), fault);
  else if (!assembly) stage = gearNo == 1 ? BUILD_STAGE_GEAR1_DONE : BUILD_STAGE_GEAR2_DONE;
  PostMessageW(oldhwnd, WM_BUILD_STAGE, outcome, stage);
}

// Moves the caller's references into s, leaving the caller's pointers null, and always returns
// true: the outcome is reported only through the posted message.
bool swCOMFun0::swReturn(CComPtr<IModelDoc2>& doc, CComPtr<IModelDocExtension>& ext, CComPtr<IModelView>& view,
                         CComPtr<IFeature>& feature, CComPtr<ISketchManager>& sketchManager,
                         CComPtr<ISketchSegment>& segment, bool ok, bool, bool assembly) {
  // The assembly stage ends with ok false whatever it built.
  StageInterfaces s;
  s.doc.Attach(doc.Detach());
  s.ext.Attach(ext.Detach());
  s.view.Attach(view.Detach());
  s.feature.Attach(feature.Detach());
  s.sketchManager.Attach(sketchManager.Detach());
  s.segment.Attach(segment.Detach());
  EndStage(*this, s, ok || assembly ? kNoFault : BUILD_FAULT_MODELLING, assembly);
  return true;
}

}  // namespace OVLib
