// A new part document from the user's default part template, and the
// preferences the builder sets while it models.
#include "cad_build_internal.h"
#include "swCOMFun0.h"
#include "win32/messagebox.h"

namespace OVLib {

// Opens a part from the user's default template and sets the application up for modelling. A
// missing application, template path or template file ends the work before a document is made, and
// a refused document ends it before ext and view are replaced. SetConfigure then switches the
// kPrefToggles off, and RestoreConfigure is its counterpart for the end of the build.
bool swCOMFun0::swCreatePartFile(CComPtr<IModelDoc2>& doc, CComPtr<IModelDocExtension>& ext,
                                 CComPtr<IModelView>& view, CComPtr<IFeature>& feature) {
  if (!GetswApp()) return false;
  swApp->put_UserControl(VARIANT_TRUE);

  CComBSTR templatePath;
  swApp->GetUserPreferenceStringValue(kPrefTemplatePart, &templatePath);
  if (!templatePath) return false;
  if (templatePath.Length() == 0) {
    MessageBoxW(nullptr, L"请在SolidWroks软件的系统选项中，设置默认模板！", nullptr, MB_OK);
    return false;
  }
  wchar_t path[kTemplatePathCapacity];
  BstrToCHAR(templatePath, path);
  if (!TemplateFileUsable(path)) {
    MessageBoxW(nullptr, L"SolidWorks零件默认模板不存在！", nullptr, MB_OK);
    return false;
  }

  NewDocumentWithRetries(swApp, path, doc);
  if (!doc) return false;
  ext.Release();
  doc->get_Extension(&ext);
  view.Release();
  doc->get_ActiveView(&view);
  if (view) view->put_FrameState(swWindowMaximized);

  // The null name records the template's own features without renaming one, so later calls take
  // only added features as new.
  feature = Fun_FeatureList(doc, nullptr, nullptr);
  SetConfigure();
  return true;
}

void swCOMFun0::SetConfigure() {
  if (!swApp) return;
  for (LONG id : kPrefToggles) swApp->SetUserPreferenceToggle(id, VARIANT_FALSE);
  VARIANT_BOOL ok = VARIANT_FALSE;
  swApp->SetUserPreferenceIntegerValue(kPrefInteger94, 3, &ok);
}

void swCOMFun0::RestoreConfigure() {
  if (!swApp) return;
  for (LONG id : kPrefToggles) swApp->SetUserPreferenceToggle(id, VARIANT_TRUE);
  VARIANT_BOOL ok = VARIANT_FALSE;
  // The tooth steps set this preference to 3; it goes to 1 here.
  swApp->SetUserPreferenceIntegerValue(kPrefInteger95, 1, &ok);
}

}  // namespace OVLib
