// The two reference sketches of every part: the tip, root and base circles,
// and the rack cutter rolling through the tooth spaces beside the tooth.
#include <cmath>

#include "cad_build_internal.h"
#include "swCOMFun0.h"

namespace OVLib {

namespace {
// Draws two closed reference sketches on the front plane: three fixed circles, and the outline of
// the rack cutter in a row of rolling positions. For each position the rack's corner and arc
// points are computed in the cutter's own frame, rolled to the gear, turned to the chosen tooth
// and only then drawn in metres. Both methods take the sketch manager afresh, toggle the sketch
// open and shut with InsertSketch, and name it through Fun_FeatureList once it is shut.
constexpr int kRollPositions = 41;
}  // namespace

bool swCOMFun0::swGDAF_SketchDrawing(CComPtr<IModelDoc2>& doc, CComPtr<IModelDocExtension>& ext,
                                     CComPtr<ISketchManager>& sketchManager, CComPtr<ISketchSegment>& segment) {
  const GearParameters& g = gearParameter;
  doc->SetAddToDB(VARIANT_TRUE);
  sketchManager.Release();
  doc->get_SketchManager(&sketchManager);

  // The sketch opens first, then the plane is selected.
  sketchManager->InsertSketch(VARIANT_TRUE);
  ClearSelection(doc);
  SelectById(ext, kFrontPlane, swSelDATUMPLANES);
  segment.Release();
  ClearSelection(doc);

  for (double diameter : {g.da, g.df, g.db}) {
    // A diameter in millimetres over 2000 is the radius in metres: 50 gives 0.025.
    sketchManager->CreateCircleByRadius(0, 0, 0, diameter / 2000, &segment);
    // The constraint goes to the current selection, so the selection is cleared after each circle
    // to keep the next one separate.
    doc->SketchAddConstraints(CComBSTR(sgFIXED));
    ClearSelection(doc);
    segment.Release();
  }

  sketchManager->InsertSketch(VARIANT_TRUE);
  sketchManager.Release();
  ClearSelection(doc);

  Fun_FeatureList(doc, L"DaDfSketch", nullptr);
  ClearSelection(doc);
  SelectById(ext, L"DaDfSketch", swSelSKETCHES);
  doc->HideSelectedSketch();
  ClearSelection(doc);
  return true;
}

bool swCOMFun0::swTrajectory_SketchDrawing(CComPtr<IModelDoc2>& doc, CComPtr<IModelDocExtension>& ext,
                                           CComPtr<ISketchManager>& sketchManager,
                                           CComPtr<ISketchSegment>& segment) {
  const GearParameters g = gearParameter;
  segment.Release();
  doc->SetAddToDB(VARIANT_TRUE);
  sketchManager.Release();
  doc->get_SketchManager(&sketchManager);
  ClearSelection(doc);

  VARIANT_BOOL planeFound = SelectById(ext, kFrontPlane, swSelDATUMPLANES);
  sketchManager->InsertSketch(VARIANT_TRUE);
  ClearSelection(doc);

  // Two markers at the trajectory's extent, so the view fits it; they are
  // deleted again before the outline is drawn.
  POINTDF p1{}, p2{};
  GetMinPoint(p1, p2);
  ClearSelection(doc);
  double s = std::fabs(p1.x) > std::fabs(p2.x) ? p1.x : -p2.x;
  CComPtr<ISketchPoint> marker1, marker2;
  sketchManager->CreatePoint(s / 1000, p1.y / 1000, 0, &marker1);
  sketchManager->CreatePoint(-s / 1000, p2.y / 1000, 0, &marker2);
  ClearSelection(doc);
  doc->ViewZoomToFit();
  VARIANT_BOOL deleted = VARIANT_FALSE;
  SeletSketchPoint(doc, marker1, 0, planeFound);
  doc->DeleteSelection(&deleted);
  SeletSketchPoint(doc, marker2, 0, planeFound);
  doc->DeleteSelection(&deleted);
  ClearSelection(doc);

  const double m = g.m, alpha = g.alpha, hax = g.hax, rhox = g.rhox, z = g.z;
  // The tip land is drawn only where it has length.
  const bool tipLand = TL1_Equation(m, alpha, hax, rhox) == 1;
  const double t0 = g.transTipParam1 <= g.invTipParam ? g.transTipParam1 : g.invTipParam;
  const double step = 2 * (g.pai / z - t0) / 40;
  const double h = (z / 2 + g.x) * m;

  // Only the first and the last tooth of the loop over i < z are drawn.
  double teeth[2];
  int toothCount = 0;
  if (z > 0) teeth[toothCount++] = 0;
  if (z - 1 > 0 && std::floor(z - 1) == z - 1) teeth[toothCount++] = z - 1;

  for (int k = 0; k < toothCount; ++k) {
    const double phi = 2 * g.pai * teeth[k] / z;
    for (int j = 0; j < kRollPositions; ++j) {
      const double t = t0 + j * step;
      POINTDF rack[10];
      InvL1_Equation(-m * hax, rack[0], m, alpha, hax);
      InvL1_Equation(m * hax, rack[1], m, alpha, hax);
      InvL2_Equation(-m * hax, rack[2], m, alpha, hax);
      InvL2_Equation(m * hax, rack[3], m, alpha, hax);
      const double mid = (g.pai / 2 - alpha) / 2 + alpha;
      TC1_Equation(alpha, rack[4], m, alpha, hax, rhox);
      TC1_Equation(g.pai / 2, rack[5], m, alpha, hax, rhox);
      TC1_Equation(mid, rack[6], m, alpha, hax, rhox);
      TC2_Equation(alpha, rack[7], m, alpha, hax, rhox);
      TC2_Equation(g.pai / 2, rack[8], m, alpha, hax, rhox);
      TC2_Equation(mid, rack[9], m, alpha, hax, rhox);
      POINTDF q[10];
      for (int i = 0; i < 10; ++i) {
        POINTDF rolled = InvTransitionMatrix(t, rack[i], m, z, h, hax);
        POINTDF turned = InvTransitionRotateMatrix(phi, rolled);
        q[i] = {turned.x / 1000, turned.y / 1000, 0};
      }
      const POINTDF &f1a = q[0], &f1b = q[1], &f2a = q[2], &f2b = q[3];
      const POINTDF &t1s = q[4], &t1e = q[5], &t1m = q[6], &t2s = q[7], &t2e = q[8], &t2m = q[9];
      segment.Release();
      sketchManager->CreateLine(f1a.x, f1a.y, 0, f1b.x, f1b.y, 0, &segment);
      segment.Release();
      sketchManager->CreateLine(f2a.x, f2a.y, 0, f2b.x, f2b.y, 0, &segment);
      segment.Release();
      sketchManager->Create3PointArc(t1s.x, t1s.y, 0, t1e.x, t1e.y, 0, t1m.x, t1m.y, 0, &segment);
      segment.Release();
      sketchManager->Create3PointArc(t2s.x, t2s.y, 0, t2e.x, t2e.y, 0, t2m.x, t2m.y, 0, &segment);
      if (tipLand) {
        segment.Release();
        sketchManager->CreateLine(t1e.x, t1e.y, 0, t2e.x, t2e.y, 0, &segment);
      }
    }
  }

  ClearSelection(doc);
  segment.Release();
  sketchManager->InsertSketch(VARIANT_TRUE);
  sketchManager.Release();
  ClearSelection(doc);
  doc->ViewZoomToFit();
  ClearSelection(doc);

  Fun_FeatureList(doc, L"TrajectorySketch", nullptr);
  ClearSelection(doc);
  ClearSelection(doc);
  marker1.Release();
  marker2.Release();
  return true;
}

}  // namespace OVLib
