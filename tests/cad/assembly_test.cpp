/*
 * Builds two gear-like parts, places them in an assembly with the sequence of mates a gear pair
 * needs, and checks the resulting positions numerically. gear() makes and saves a part whose named
 * axis, circle and point the mates later refer to; mate() selects two such entities and joins
 * them. The order matters: parts before assembly, the first component released before it is mated,
 * and the positions read only after the rebuild. Saved files are collected in savedFiles and
 * deleted in TearDown.
 */
#include <cmath>
#include <cstdio>

#include "cad_session.h"

namespace {
class Assembly : public CadSession {
 protected:
  // A gear-like part: axis "Axis1" (z), pitch circle "Arc1" and pitch point
  // "Point3" in "PitchDiameter"; saved so that its title is the name.
  CComPtr<IModelDoc2> gear(const std::wstring& title, double pitchRadius) {
    CComPtr<IModelDoc2> doc = newDocument();
    CComPtr<ISketchManager> sm = openSketch(doc);
    CComPtr<ISketchSegment> circle;
    sm->CreateCircleByRadius(0, 0, 0, pitchRadius, &circle);
    CComPtr<ISketchPoint> p;
    // Starts 1 mm outside the circle and 0.3 mm off the y axis; the coincidence added below pulls
    // it onto the circle.
    sm->CreatePoint(0.0003, pitchRadius + 0.001, 0, &p);
    circle->Select(VARIANT_FALSE, nullptr);
    // Appends to the selection that the circle's Select has just replaced, so the relation gets
    // exactly these two.
    p->Select(VARIANT_TRUE, nullptr);
    doc->SketchAddConstraints(CComBSTR(sgCOINCIDENT));
    closeAndName(doc, sm, L"PitchDiameter");
    doc->ClearSelection2(VARIANT_TRUE);
    // The axis is the line where the two selected planes meet.
    selectById(doc, L"上视基准面", swSelDATUMPLANES, true);
    selectById(doc, L"右视基准面", swSelDATUMPLANES, true);
    doc->InsertAxis2(VARIANT_TRUE, nullptr);
    renameLast(doc, L"Axis1");
    CComPtr<IModelDocExtension> ext;
    doc->get_Extension(&ext);
    LONG errors = 0, warnings = 0;
    std::wstring path = title + L".SLDPRT";
    ext->SaveAs(CComBSTR(path.c_str()), 0, 1, nullptr, &errors, &warnings, nullptr);
    EXPECT_EQ(errors, 0);
    // The file was saved under a bare name, so the path is read back for the later removal.
    CComBSTR saved;
    doc->GetPathName(&saved);
    savedFiles.push_back(saved.str());
    return doc;
  }

  // Joins entities a and b, selected by name and type under one mark. d serves as the distance and
  // as both of its limits, and num and den are the gear ratio. A refused mate comes back null,
  // which the callers test themselves.
  CComPtr<IMate2> mate(IModelDoc2* doc, const std::wstring& a, const wchar_t* ta, const std::wstring& b,
                       const wchar_t* tb, LONG mark, LONG type, LONG align, double d = 0, double num = 0,
                       double den = 0) {
    doc->ClearSelection2(VARIANT_TRUE);
    selectById(doc, a, ta, true, mark);
    selectById(doc, b, tb, true, mark);
    CComQIPtr<IAssemblyDoc> as(doc);
    CComPtr<IMate2> m;
    LONG error = 0;
    as->AddMate3(type, align, VARIANT_FALSE, d, d, d, num, den, 0, 0, 0, VARIANT_FALSE, &error, &m);
    doc->ClearSelection2(VARIANT_TRUE);
    // The error code must agree with the returned pointer in both directions, so refused mates are
    // checked here too.
    EXPECT_EQ(error, m ? swAddMateError_NoError : swAddMateError_IncorrectSelections);
    return m;
  }

  void TearDown() override {
    for (const auto& f : savedFiles) std::remove(narrow(f).c_str());
    CadSession::TearDown();
  }
  std::vector<std::wstring> savedFiles;
};

TEST_F(Assembly, MatesPlaceTheSecondGearInMeshAtTheCentreDistance) {
  const double r1 = 0.02, r2 = 0.03, a = r1 + r2;
  gear(L"高精度齿轮1", r1);
  gear(L"高精度齿轮2", r2);
  CComPtr<IModelDoc2> doc = newDocument(swDefaultTemplateAssembly);
  ASSERT_TRUE(doc);
  CComQIPtr<IAssemblyDoc> as(doc);
  ASSERT_TRUE(as);
  CComPtr<IComponent2> c1, c2, missing;
  as->AddComponent4(CComBSTR(L"高精度齿轮1"), CComBSTR(L"Default"), 0, 0, 0, &c1);
  as->AddComponent4(CComBSTR(L"高精度齿轮2"), CComBSTR(L"Default"), 0, 0, 0, &c2);
  as->AddComponent4(CComBSTR(L"不存在"), CComBSTR(L"Default"), 0, 0, 0, &missing);
  ASSERT_TRUE(c1 && c2);
  EXPECT_FALSE(missing);
  CComBSTR title;
  doc->GetTitle(&title);
  // A component is selected as title, instance number and assembly title. The new assembly's title
  // is not known beforehand, so it is read first.
  const std::wstring T = title.str(), g1 = L"高精度齿轮1-1@" + T, g2 = L"高精度齿轮2-1@" + T;
  VARIANT_BOOL fixed = VARIANT_FALSE;
  c1->IsFixed(&fixed);
  // The first component arrives fixed and could not be moved by mates until it is released.
  EXPECT_EQ(fixed, VARIANT_TRUE);
  doc->ClearSelection2(VARIANT_TRUE);
  EXPECT_EQ(selectById(doc, g1, swSelCOMPONENTS), VARIANT_TRUE);
  as->UnfixComponent();
  c1->IsFixed(&fixed);
  EXPECT_EQ(fixed, VARIANT_FALSE);

  // Two planes hold gear 1's axis on the assembly's z axis, one plane keeps gear 2's axis level,
  // and the front planes fix both along z. What stays open is gear 2's x position and the rotation
  // of each gear.
  ASSERT_TRUE(mate(doc, L"Axis1@" + g1, swSelDATUMAXES, L"右视基准面", swSelDATUMPLANES, 1, swMateCOINCIDENT, 1));
  mate(doc, L"Axis1@" + g1, swSelDATUMAXES, L"上视基准面", swSelDATUMPLANES, 1, swMateCOINCIDENT, 1);
  mate(doc, L"Axis1@" + g2, swSelDATUMAXES, L"上视基准面", swSelDATUMPLANES, 1, swMateCOINCIDENT, 1);
  mate(doc, L"前视基准面@" + g1, swSelDATUMPLANES, L"前视基准面", swSelDATUMPLANES, 1, swMateCOINCIDENT, 0);
  mate(doc, L"前视基准面@" + g2, swSelDATUMPLANES, L"前视基准面", swSelDATUMPLANES, 1, swMateCOINCIDENT, 0);
  CComPtr<IMate2> m6 = mate(doc, L"Axis1@" + g1, swSelDATUMAXES, L"Axis1@" + g2, swSelDATUMAXES, 1, swMateDISTANCE, 1, a);
  // Turns the gears until their pitch points meet. This can be solved only because the radii add
  // up to the distance: 0.02 + 0.03 = 0.05.
  CComPtr<IMate2> m7 = mate(doc, L"Point3@PitchDiameter@" + g1, swSelEXTSKETCHPOINTS, L"Point3@PitchDiameter@" + g2,
                            swSelEXTSKETCHPOINTS, 0, swMateCOINCIDENT, 1);
  ASSERT_TRUE(m6 && m7);
  CComQIPtr<IFeature> f6(m6), f7(m7);
  f6->Select(VARIANT_TRUE, nullptr);
  VARIANT_BOOL ok = VARIANT_FALSE;
  doc->DeleteSelection(&ok);
  EXPECT_EQ(ok, VARIANT_TRUE);
  // The point mate is suppressed rather than deleted: it stops holding the gears' rotation, which
  // the gear mate is to couple, but remains in the feature list.
  f7->Select(VARIANT_TRUE, nullptr);
  doc->EditSuppress(&ok);
  EXPECT_EQ(ok, VARIANT_TRUE);
  mate(doc, L"Axis1@" + g1, swSelDATUMAXES, L"Axis1@" + g2, swSelDATUMAXES, 1, swMateDISTANCE, 1, a);
  EXPECT_TRUE(mate(doc, L"Arc1@PitchDiameter@" + g1, swSelEXTSKETCHSEGS, L"Arc1@PitchDiameter@" + g2,
                   swSelEXTSKETCHSEGS, 0, swMateGEAR, 1, 0, 0.02, 0.03));
  // A gear mate needs circles; a distance needs a non-negative value.
  EXPECT_FALSE(mate(doc, L"Axis1@" + g1, swSelDATUMAXES, L"前视基准面", swSelDATUMPLANES, 0, swMateGEAR, 1, 0, 1, 1));
  doc->EditRebuild3(&ok);

  // Elements 0 to 8 are the rotation and 9 to 11 the position, in metres.
  double t1[12], t2[12];
  c1->GetTransform(t1);
  c2->GetTransform(t2);
  EXPECT_NEAR(std::hypot(t1[9], t1[10]), 0, 1e-12);  // gear 1 on the assembly's axis
  EXPECT_NEAR(t2[10], 0, 1e-12);                     // gear 2's axis in the top plane
  EXPECT_NEAR(t2[9], a, 1e-12);                      // at the centre distance, out along its x
  EXPECT_NEAR(t1[11], 0, 1e-12);
  EXPECT_NEAR(t2[11], 0, 1e-12);
  // The pitch points touch: both lie on the line of centres.
  nlohmann::json j = describe(doc);
  // Repeats the radial move from gear() and carries the point into the assembly. For r = 0.02, d
  // is about 0.021002, which gives px of about 0.000286 and py of about 0.019998.
  auto pitchPoint = [&](const double* t, double r) {
    double d = std::hypot(0.0003, r + 0.001);  // the relation moved it radially onto the circle
    double px = 0.0003 * r / d, py = (r + 0.001) * r / d;
    return std::array<double, 2>{t[0] * px + t[1] * py + t[9], t[3] * px + t[4] * py + t[10]};
  };
  auto p1 = pitchPoint(t1, r1), p2 = pitchPoint(t2, r2);
  EXPECT_NEAR(p1[0], p2[0], 1e-9);
  EXPECT_NEAR(p1[1], p2[1], 1e-9);
  size_t mates = 0;
  for (const auto& f : j["features"]) mates += f["kind"] == "mate";
  // Five plane mates, two distances, the points and the gear pair make nine. The suppressed one
  // still counts; the refused one never became a feature.
  EXPECT_EQ(mates, 8u);  // 9 made, 1 deleted
  ASSERT_EQ(j["components"].size(), 2u);
  EXPECT_EQ(j["components"][1]["name"], "高精度齿轮2-1");
  EXPECT_EQ(j["components"][1]["configuration"], "Default");
}
}  // namespace
