// The helical gear's own features: the helix plane, the tooth swept along
// the helix with constant twist, its pattern, and the older pitch sketch on
// the helix plane.
#include "cad_build_internal.h"
#include "swCOMFun0.h"

namespace OVLib {

namespace {
// Makes the sloping plane BasePlane0, sweeps GearCurvesSketch along the curve Sin1 into one tooth,
// and repeats that tooth round the gear. The steps find each other's results by feature name, so
// the order of calls matters: the sketch and Sin1 must exist before the sweep, GearCurves_Swept
// before the pattern, and BasePlane0 before the pitch sketch. The sweep also leaves its outcome in
// gearParameter.featureFailed, which PitchSketch reads later.
constexpr VARIANT_BOOL T = VARIANT_TRUE;
constexpr VARIANT_BOOL F = VARIANT_FALSE;
constexpr LONG kPreferenceTooth = 3;
}  // namespace

bool swCOMFun0::swInsertPlane(CComPtr<IModelDoc2>& doc, CComPtr<IFeature>& feature) {
  CComPtr<IModelDocExtension> ext;
  doc->get_Extension(&ext);
  InsertNamedAxis(*this, doc, ext, kFrontPlane, kRightPlane, L"Axis0", feature);

  // The marks tell InsertRefPlane which reference is which: mark 0, the axis, takes the coincident
  // constraint, and mark 1, the front plane, takes the angle beta.
  SelectById(ext, L"Axis0", swSelDATUMAXES, true, 0);
  SelectById(ext, kFrontPlane, swSelDATUMPLANES, true, 1);
  CComPtr<IFeatureManager> features;
  doc->get_FeatureManager(&features);
  CComPtr<IFeature> plane;
  if (features)
    features->InsertRefPlane(swRefPlaneReferenceConstraint_Coincident, 0,
                             swRefPlaneReferenceConstraint_Angle | swRefPlaneReferenceConstraint_OptionFlip,
                             gearParameter.beta, 0, 0, &plane);
  plane.Release();
  feature = Fun_FeatureList(doc, L"BasePlane0", nullptr);
  ClearSelection(doc);
  VARIANT_BOOL found = SelectById(ext, L"BasePlane0", swSelDATUMPLANES);
  doc->HideSelectedRefGeometry();
  ClearSelection(doc);
  ClearSelection(doc);
  return found != VARIANT_FALSE;
}

bool swCOMFun0::swSweptProtrusion(CComPtr<IModelDoc2>& doc) {
  ClearSelection(doc);
  VARIANT_BOOL ok = VARIANT_FALSE;
  if (swApp) swApp->SetUserPreferenceIntegerValue(kPrefInteger95, kPreferenceTooth, &ok);
  CComPtr<IModelDocExtension> ext;
  doc->get_Extension(&ext);
  gearParameter.featureFailed = false;
  SelectById(ext, L"Sin1", swSelREFCURVES, false, 4);
  SelectById(ext, L"GearCurvesSketch", swSelSKETCHES, true, 1);
  CComPtr<IFeatureManager> features;
  doc->get_FeatureManager(&features);
  CComPtr<IFeature> tooth;
  if (features)
    features->InsertProtrusionSwept3(F, F, swTwistControlConstantTwistAlongPath, F, F, 0, 0, F, 0, 0, 0, 0, T, T, T,
                                     gearParameter.helixTwist, T, &tooth);
  return EndToothSolid(*this, doc, tooth, L"GearCurves_Swept");
}

bool swCOMFun0::swCircularPatternFeature2(CComPtr<IModelDoc2>& doc, CComPtr<IFeature>&) {
  return PatternTooth(doc, L"GearCurves_Swept");
}

bool swCOMFun0::swHelicalPointCircular(CComPtr<IModelDoc2>& doc) {
  return PitchSketch(doc, L"BasePlane0", gearParameter.d);
}

}  // namespace OVLib
