// The spur gear's solid: the extruded tooth, the pitch circle with its
// pitch point, the root cylinder, the gear axis and the pattern of teeth.
#include "cad_build_internal.h"
#include "swCOMFun0.h"

namespace OVLib {

namespace {
// Turns the tooth sketch into a solid gear: one tooth is extruded, a root cylinder is made from
// its own sketch, and the tooth is repeated about Axis1. As in the helical steps, each result is
// found again by the name given to it, so a sketch must be named before its extrusion and tooth
// and axis before the pattern. InsertNamedAxis, PitchSketch and PatternTooth also serve the
// helical gear. gearParameter.featureFailed carries the tooth's outcome on to PitchSketch.
constexpr VARIANT_BOOL T = VARIANT_TRUE;
constexpr VARIANT_BOOL F = VARIANT_FALSE;
constexpr LONG kPreferenceTooth = 3;
constexpr LONG kFrontViewId = 1;
constexpr LONG kIsometricViewId = 7;

// z truncated to an integer; a count the integer cannot hold gives 0.
LONG instanceCount(double z) {
  // The test is written so that NaN fails it as well, since converting such a value to LONG is
  // undefined. 19.9 gives 19.
  if (!(z > -2147483648.0 && z < 2147483648.0)) return 0;
  return static_cast<LONG>(z);
}
}  // namespace

bool swCOMFun0::swGearCurves_Extrusion(CComPtr<IModelDoc2>& doc, CComPtr<IFeature>&) {
  ClearSelection(doc);
  VARIANT_BOOL ok = VARIANT_FALSE;
  if (swApp) swApp->SetUserPreferenceIntegerValue(kPrefInteger95, kPreferenceTooth, &ok);
  CComPtr<IModelDocExtension> ext;
  doc->get_Extension(&ext);
  gearParameter.featureFailed = false;
  SelectById(ext, L"GearCurvesSketch", swSelSKETCHES);
  CComPtr<IFeatureManager> features;
  doc->get_FeatureManager(&features);
  const double depth = gearParameter.faceWidth / 1000;
  CComPtr<IFeature> tooth;
  if (features)
    features->FeatureExtrusion(T, F, F, swEndCondMidPlane, swEndCondBlind, depth, depth, F, F, F, F, 0, 0, F, F, F, F,
                               T, T, T, &tooth);
  return EndToothSolid(*this, doc, tooth, L"GearCurves_Extrusion");
}

bool EndToothSolid(swCOMFun0& o, CComPtr<IModelDoc2>& doc, IFeature* tooth, const wchar_t* name) {
  ClearSelection(doc);
  if (tooth) {
    o.gearParameter.featureFailed = false;
    ClearSelection(doc);
    o.Fun_FeatureList(doc, name, nullptr);
  } else {
    o.gearParameter.featureFailed = true;
  }
  ClearSelection(doc);
  return !o.gearParameter.featureFailed;
}

bool swCOMFun0::PitchSketch(CComPtr<IModelDoc2>& doc, const wchar_t* plane, double diameter) {
  CComPtr<IModelDocExtension> ext;
  doc->get_Extension(&ext);
  ClearSelection(doc);
  doc->SetAddToDB(VARIANT_TRUE);
  doc->ShowNamedView2(CComBSTR(plane), kFrontViewId);
  doc->ViewZoomToFit();
  CComPtr<ISketchManager> sketchManager;
  doc->get_SketchManager(&sketchManager);
  ClearSelection(doc);
  SelectById(ext, plane, swSelDATUMPLANES, false, 1, 1);
  sketchManager->InsertSketch(VARIANT_TRUE);
  ClearSelection(doc);

  VARIANT_BOOL ok = VARIANT_FALSE;
  CComPtr<ISketchSegment> circle;
  sketchManager->CreateCircleByRadius(0, 0, 0, diameter / 2000, &circle);
  if (circle) {
    circle->put_Style(swLineCENTER);
    circle->Select(VARIANT_FALSE, &ok);
  }
  doc->SketchAddConstraints(CComBSTR(sgFIXED));
  ClearSelection(doc);

  bool placed = true;
  if (!gearParameter.featureFailed) {
    // The assembly meshes the gears at this point, so it must lie on the
    // flank's involute itself. The drawn flank is a chain of sampled points
    // that need not reach the pitch circle (large shifts put the pitch
    // point above the tip or below the form circle) and lies off the
    // involute between its points, so the point is computed, not related
    // to the drawn flank.
    POINTDF onFlank{};
    placed = FlankPointOnCircle(gearParameter, diameter, onFlank);
    ClearSelection(doc);
    ClearSelection(doc);
    CComPtr<ISketchPoint> point;
    if (placed) sketchManager->CreatePoint(onFlank.x / 1000, onFlank.y / 1000, onFlank.z / 1000, &point);
    ClearSelection(doc);
    ClearSelection(doc);
    placed = circle && point;
    if (circle) circle->Select(VARIANT_FALSE, &ok);
    if (point) point->Select(VARIANT_TRUE, &ok);
    if (doc->SketchAddConstraints(CComBSTR(sgCOINCIDENT)) != S_OK) placed = false;
    ClearSelection(doc);
    ClearSelection(doc);
    point.Release();
  }

  ClearSelection(doc);
  sketchManager->InsertSketch(VARIANT_TRUE);
  circle.Release();
  sketchManager.Release();
  ClearSelection(doc);
  Fun_FeatureList(doc, L"PitchDiameter", nullptr);
  ClearSelection(doc);
  SelectById(ext, L"PitchDiameter", swSelSKETCHES);
  doc->HideSelectedSketch();
  ClearSelection(doc);
  flankSegment.Release();
  return placed;
}

bool swCOMFun0::swPointCircular(CComPtr<IModelDoc2>& doc) { return PitchSketch(doc, kFrontPlane, gearParameter.dw); }

// Leaves the root circle as a closed sketch named Df_Sketch, the name swDf_Extrusion selects.
bool swCOMFun0::swGDf_SketchDrawing(CComPtr<IModelDoc2>& doc, CComPtr<IModelDocExtension>& ext,
                                    CComPtr<ISketchManager>& sketchManager, CComPtr<ISketchSegment>& segment) {
  doc->SetAddToDB(VARIANT_TRUE);
  doc->ViewZoomToFit();
  sketchManager.Release();
  doc->get_SketchManager(&sketchManager);
  sketchManager->InsertSketch(VARIANT_TRUE);
  ClearSelection(doc);
  SelectById(ext, kFrontPlane, swSelDATUMPLANES);
  segment.Release();
  ClearSelection(doc);

  VARIANT_BOOL ok = VARIANT_FALSE;
  sketchManager->CreateCircleByRadius(0, 0, 0, gearParameter.df / 2000, &segment);
  if (segment) segment->Select(VARIANT_FALSE, &ok);
  doc->SketchAddConstraints(CComBSTR(sgFIXED));
  segment.Release();
  ClearSelection(doc);

  sketchManager->InsertSketch(VARIANT_TRUE);
  ClearSelection(doc);
  Fun_FeatureList(doc, L"Df_Sketch", nullptr);
  ClearSelection(doc);
  ClearSelection(doc);
  return true;
}

bool swCOMFun0::swDf_Extrusion(CComPtr<IModelDoc2>& doc, CComPtr<IFeature>&) {
  CComPtr<IModelDocExtension> ext;
  doc->get_Extension(&ext);
  ClearSelection(doc);
  ClearSelection(doc);
  CComPtr<IFeatureManager> features;
  doc->get_FeatureManager(&features);
  SelectById(ext, L"Df_Sketch", swSelSKETCHES);
  // The same width and mid-plane condition as the spur tooth, so cylinder and tooth end level.
  const double depth = gearParameter.faceWidth / 1000;
  CComPtr<IFeature> cylinder;
  if (features)
    features->FeatureExtrusion2(T, F, F, swEndCondMidPlane, swEndCondBlind, depth, depth, F, F, F, F, 0, 0, F, F, F,
                                F, T, T, T, swStartSketchPlane, 0, F, &cylinder);
  bool made = cylinder;
  if (made) {
    ClearSelection(doc);
    Fun_FeatureList(doc, L"Df_Extrusion", nullptr);
  }
  ClearSelection(doc);
  ClearSelection(doc);
  return made;
}

// Makes the axis where the two planes meet. Success is judged by selecting the axis under its new
// name, not by what InsertAxis2 reports: if no new feature appeared, Fun_FeatureList renames
// nothing and the name is not found.
bool InsertNamedAxis(swCOMFun0& o, CComPtr<IModelDoc2>& doc, IModelDocExtension* ext, const wchar_t* plane1,
                     const wchar_t* plane2, const wchar_t* name, CComPtr<IFeature>& feature) {
  ClearSelection(doc);
  SelectById(ext, plane1, swSelDATUMPLANES, true);
  SelectById(ext, plane2, swSelDATUMPLANES, true);
  VARIANT_BOOL ok = VARIANT_FALSE;
  doc->InsertAxis2(VARIANT_TRUE, &ok);
  ClearSelection(doc);
  feature = o.Fun_FeatureList(doc, name, nullptr);
  ClearSelection(doc);
  const VARIANT_BOOL found = SelectById(ext, name, swSelDATUMAXES);
  doc->HideSelectedRefGeometry();
  ClearSelection(doc);
  return found != VARIANT_FALSE;
}

bool swCOMFun0::swInsertAxis(CComPtr<IModelDoc2>& doc, CComPtr<IFeature>& feature) {
  CComPtr<IModelDocExtension> ext;
  doc->get_Extension(&ext);
  // The top and right planes meet in the line through the origin square to the front plane, on
  // which the circles are drawn; PatternTooth turns the tooth about it.
  const bool found = InsertNamedAxis(*this, doc, ext, kTopPlane, kRightPlane, L"Axis1", feature);
  ClearSelection(doc);
  ClearSelection(doc);
  return found;
}

bool swCOMFun0::PatternTooth(CComPtr<IModelDoc2>& doc, const wchar_t* toothFeature) {
  CComPtr<IModelDocExtension> ext;
  doc->get_Extension(&ext);
  ClearSelection(doc);
  // Mark 4 is for the feature to repeat and mark 1 for the axis to turn about.
  SelectById(ext, toothFeature, swSelBODYFEATURES, false, 4);
  SelectById(ext, L"Axis1", swSelDATUMAXES, true, 1);
  CComPtr<IFeatureManager> features;
  doc->get_FeatureManager(&features);
  const GearParameters& g = gearParameter;
  CComPtr<IFeature> pattern;
  if (features)
    features->FeatureCircularPattern2(instanceCount(g.z), 2 * g.pai / g.z, F, CComBSTR(L"GearCircularPattern"), F,
                                      &pattern);
  const bool made = pattern;
  pattern.Release();
  ClearSelection(doc);
  // Naming a refused pattern would rename the newest feature before it.
  if (made) Fun_FeatureList(doc, L"GearCircularPattern", nullptr);
  ClearSelection(doc);
  ClearSelection(doc);
  VARIANT_BOOL found = SelectById(ext, L"TrajectorySketch", swSelSKETCHES);
  doc->HideSelectedSketch();
  ClearSelection(doc);
  doc->ViewZoomToFit();
  doc->ShowNamedView2(CComBSTR(L"*等轴测"), kIsometricViewId);
  doc->ViewZoomToFit();
  // A pattern that was made still counts as failed when TrajectorySketch cannot be selected, so
  // that sketch has to be drawn earlier.
  return made && found != VARIANT_FALSE;
}

bool swCOMFun0::swCircularPatternFeature(CComPtr<IModelDoc2>& doc, CComPtr<IFeature>&) {
  return PatternTooth(doc, L"GearCurves_Extrusion");
}

bool swCOMFun0::swInsertTextFile(CComPtr<IModelDoc2>& doc) {
  VARIANT_BOOL ok = VARIANT_FALSE;
  doc->InsertObjectFromFile(CComBSTR(L"D:/test.xlsx"), VARIANT_FALSE, 0, 0, 0, &ok);
  return ok != VARIANT_FALSE;
}

}  // namespace OVLib
