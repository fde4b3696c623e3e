// The assembly of the pair: both saved parts inserted and mated on their
// axes in the front plane, in mesh at the centre distance, turning together.
#include <memory>
#include <string>

#include "cad_build_internal.h"
#include "swCOMFun0.h"
#include "win32/messagebox.h"
#include "win32/threads.h"

namespace OVLib {

namespace {
constexpr DWORD kSettleAfterMatesMs = 1000;
constexpr LONG kDimetricViewId = 9;
// The same text inserts the part and builds its selection names, so a change here must match the
// name the part is saved under.
const std::wstring kComponent1 = L"高精度齿轮1";
const std::wstring kComponent2 = L"高精度齿轮2";

// distance is in metres. numerator and denominator matter to the gear mate alone and are 0
// elsewhere.
struct Mate {
  std::wstring first, firstType, second, secondType;
  LONG mark, type, alignment;
  double distance, numerator, denominator;
};

// Adds one mate between the two items selected by name; the mate's feature
// is handed back when asked for. True only when both items were selected
// and the mate was made without an error.
bool addMate(IModelDoc2* doc, IModelDocExtension* ext, IAssemblyDoc* assembly, const Mate& m,
             CComPtr<IFeature>* feature = nullptr) {
  ClearSelection(doc);
  bool selected = SelectById(ext, m.first.c_str(), m.firstType.c_str(), true, m.mark) != VARIANT_FALSE;
  selected = SelectById(ext, m.second.c_str(), m.secondType.c_str(), true, m.mark) != VARIANT_FALSE && selected;
  LONG error = 0;
  CComPtr<IMate2> mate;
  if (assembly)
    assembly->AddMate3(m.type, m.alignment, VARIANT_FALSE, m.distance, m.distance, m.distance, m.numerator,
                       m.denominator, 0, 0, 0, VARIANT_FALSE, &error, &mate);
  ClearSelection(doc);
  if (feature && mate) *feature = CComQIPtr<IFeature>(mate.p);
  const bool made = selected && mate && error == swAddMateError_NoError;
  mate.Release();
  return made;
}

void rebuild(IModelDoc2* doc) {
  VARIANT_BOOL ok = VARIANT_FALSE;
  doc->EditRebuild3(&ok);
}

// The assembly and its mates; kNoFault, or the BUILD_FAULT_ code of the
// first step the assembly cannot do without. Every step after a failed one
// is left out: its mates would place the gears from what is not there.
int assemble(swCOMFun0& o, CComPtr<IModelDoc2>& doc, CComPtr<IModelDocExtension>& ext, CComPtr<IModelView>& view,
             CComPtr<IFeature>& feature) {
  if (!o.GetswApp()) return BUILD_FAULT_NO_CAD;
  ISldWorks* app = o.swApp;
  app->put_UserControl(VARIANT_TRUE);
  doc.Release();
  ext.Release();
  view.Release();
  feature.Release();

  CComBSTR templatePath;
  app->GetUserPreferenceStringValue(kPrefTemplateAssembly, &templatePath);
  if (!templatePath || templatePath.Length() == 0) return BUILD_FAULT_NEW_DOCUMENT;
  wchar_t path[swCOMFun0::kTemplatePathCapacity];
  o.BstrToCHAR(templatePath, path);
  if (!TemplateFileUsable(path)) {
    MessageBoxW(nullptr, L"SolidWorks装配体默认模板不存在！", nullptr, MB_OK);
    return BUILD_FAULT_NEW_DOCUMENT;
  }
  NewDocumentWithRetries(app, path, doc);
  if (!doc) return BUILD_FAULT_NEW_DOCUMENT;
  doc->get_Extension(&ext);
  doc->get_ActiveView(&view);
  if (view) view->put_FrameState(swWindowMaximized);

  CComQIPtr<IAssemblyDoc> assembly(doc.p);
  CComPtr<IComponent2> component1, component2;
  if (assembly) {
    assembly->AddComponent4(CComBSTR(kComponent1), CComBSTR(L"Default"), 0.0, 0.0, 0.0, &component1);
    assembly->AddComponent4(CComBSTR(kComponent2), CComBSTR(L"Default"), 0.0, 0.0, 0.0, &component2);
  }
  // Without both parts this is no assembly of the pair.
  if (!component1 || !component2) return BUILD_FAULT_COMPONENTS;
  CComBSTR titleText;
  doc->GetTitle(&titleText);
  const std::wstring title = titleText.str();
  auto inComponent = [&](const std::wstring& item, const std::wstring& component) {
    return item + L"@" + component + L"-1@" + title;
  };
  const std::wstring axis1 = inComponent(L"Axis1", kComponent1), axis2 = inComponent(L"Axis1", kComponent2);
  const std::wstring plane1 = inComponent(kFrontPlane, kComponent1), plane2 = inComponent(kFrontPlane, kComponent2);

  // The mates place the first component too.
  ClearSelection(doc);
  SelectById(ext, (kComponent1 + L"-1@" + title).c_str(), swSelCOMPONENTS, false, 0);
  assembly->UnfixComponent();

  const Mate onPlanes[] = {
      {axis1, swSelDATUMAXES, kRightPlane, swSelDATUMPLANES, 1, swMateCOINCIDENT, swMateAlignANTI_ALIGNED, 0, 0, 0},
      {axis1, swSelDATUMAXES, kTopPlane, swSelDATUMPLANES, 1, swMateCOINCIDENT, swMateAlignANTI_ALIGNED, 0, 0, 0},
      {axis2, swSelDATUMAXES, kTopPlane, swSelDATUMPLANES, 1, swMateCOINCIDENT, swMateAlignANTI_ALIGNED, 0, 0, 0},
      {plane1, swSelDATUMPLANES, kFrontPlane, swSelDATUMPLANES, 1, swMateCOINCIDENT, swMateAlignALIGNED, 0, 0, 0},
      {plane2, swSelDATUMPLANES, kFrontPlane, swSelDATUMPLANES, 1, swMateCOINCIDENT, swMateAlignALIGNED, 0, 0, 0},
  };
  for (const Mate& m : onPlanes) {
    if (!addMate(doc, ext, assembly, m)) return BUILD_FAULT_MATE;
    rebuild(doc);
  }

  const double a = o.gearParameter.centreDistance;
  if (a > 0.0) {
    const std::wstring point1 = L"Point3@PitchDiameter@" + kComponent1 + L"-1@" + title;
    const std::wstring point2 = L"Point3@PitchDiameter@" + kComponent2 + L"-1@" + title;
    const std::wstring circle1 = L"Arc1@PitchDiameter@" + kComponent1 + L"-1@" + title;
    const std::wstring circle2 = L"Arc1@PitchDiameter@" + kComponent2 + L"-1@" + title;
    const Mate distance{axis1, swSelDATUMAXES, axis2, swSelDATUMAXES, 1, swMateDISTANCE, swMateAlignANTI_ALIGNED,
                        a / 1000, 0, 0};
    CComPtr<IFeature> distanceMate, meshMate;
    if (!addMate(doc, ext, assembly, distance, std::addressof(distanceMate)) || !distanceMate)
      return BUILD_FAULT_MATE;
    rebuild(doc);
    doc->ViewZoomToFit();
    // The pitch points lie on the flanks' involutes (each part puts its own
    // there), so meeting them puts the teeth in mesh on both flanks.
    if (!addMate(doc, ext, assembly,
                 {point1, swSelEXTSKETCHPOINTS, point2, swSelEXTSKETCHPOINTS, 0, swMateCOINCIDENT,
                  swMateAlignANTI_ALIGNED, 0, 0, 0},
                 std::addressof(meshMate)) ||
        !meshMate)
      return BUILD_FAULT_PITCH_POINT;
    // Those two only bring gear 2 into mesh; the distance and the gear
    // mate hold it from here on.
    VARIANT_BOOL deleted = VARIANT_FALSE, suppressed = VARIANT_FALSE, ok = VARIANT_FALSE;
    distanceMate->Select(VARIANT_TRUE, &ok);
    doc->DeleteSelection(&deleted);
    ClearSelection(doc);
    meshMate->Select(VARIANT_TRUE, &ok);
    doc->EditSuppress(&suppressed);
    ClearSelection(doc);
    if (deleted == VARIANT_FALSE || suppressed == VARIANT_FALSE) return BUILD_FAULT_MATE;
    if (!addMate(doc, ext, assembly, distance) ||
        !addMate(doc, ext, assembly,
                 {circle1, swSelEXTSKETCHSEGS, circle2, swSelEXTSKETCHSEGS, 0, swMateGEAR, swMateAlignANTI_ALIGNED,
                  0, o.gear1Parameter.z / 1000, o.gear2Parameter.z / 1000}))
      return BUILD_FAULT_MATE;
  }

  rebuild(doc);
  Sleep(kSettleAfterMatesMs);
  doc->ShowNamedView2(CComBSTR(L"*左右二等角轴测"), kDimetricViewId);
  doc->ViewZoomToFit();
  return kNoFault;
}
}  // namespace

bool swCOMFun0::swCreateAssemblyFile(CComPtr<IModelDoc2>& doc, CComPtr<IModelDocExtension>& ext,
                                     CComPtr<IModelView>& view, CComPtr<IFeature>& feature) {
  return assemble(*this, doc, ext, view, feature) == kNoFault;
}

bool swCOMFun0::swGearAssCreate() {
  CoInitialize(nullptr);
  StageInterfaces s;
  const int fault = assemble(*this, s.doc, s.ext, s.view, s.feature);
  EndStage(*this, s, fault, true);
  return fault == kNoFault;
}

}  // namespace OVLib
