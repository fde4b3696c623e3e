#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <tuple>
#include <vector>

#include "cad_session.h"

namespace {
using Solids = CadSession;

double bodyVolume(IModelDoc2* doc, size_t index = 0) {
  nlohmann::json j = describe(doc);
  if (j["bodies"].size() <= index) return -1;
  return j["bodies"][index]["volume"].get<double>();
}

// An axis through the two datum planes' crossing (the z axis), and `count`
// copies of the named feature evenly about it.
bool patternAboutTheAxis(IModelDoc2* doc, const wchar_t* seed, int count) {
  selectById(doc, L"上视基准面", swSelDATUMPLANES, true);
  selectById(doc, L"右视基准面", swSelDATUMPLANES, true);
  VARIANT_BOOL ok = VARIANT_FALSE;
  doc->InsertAxis2(VARIANT_TRUE, &ok);
  if (ok != VARIANT_TRUE) return false;
  CadSession::renameLast(doc, L"Axis1");
  doc->ClearSelection2(VARIANT_TRUE);
  selectById(doc, seed, swSelBODYFEATURES, false, 4);
  selectById(doc, L"Axis1", swSelDATUMAXES, true, 1);
  CComPtr<IFeatureManager> fm;
  doc->get_FeatureManager(&fm);
  CComPtr<IFeature> pattern;
  fm->FeatureCircularPattern2(count, 2 * std::numbers::pi / count, VARIANT_FALSE, CComBSTR(L"GearCircularPattern"),
                              VARIANT_FALSE, &pattern);
  return pattern != nullptr;
}

// A disc of radius r about the z axis, extruded over b, and `teeth` copies
// of the feature "Tooth" about the axis.
bool discAndTeeth(IModelDoc2* doc, double r, double b, int teeth) {
  CComPtr<ISketchManager> sm = CadSession::openSketch(doc);
  CComPtr<ISketchSegment> circle;
  sm->CreateCircleByRadius(0, 0, 0, r, &circle);
  CadSession::closeAndName(doc, sm, L"Df_Sketch");
  return CadSession::extrudeMid(doc, L"Df_Sketch", b) && patternAboutTheAxis(doc, L"Tooth", teeth);
}

struct OutlineCase {
  const char* what;
  std::vector<std::pair<double, double>> corners;
  bool closedLoop;  // the polygon helper closes the loop; false: leave it open
  bool accepted;
};

TEST_F(Solids, OnlyOneClosedNonCrossingLoopExtrudes) {
  const OutlineCase cases[] = {
      {"rectangle", {{0, 0}, {0.02, 0}, {0.02, 0.01}, {0, 0.01}}, true, true},
      {"open chain", {{0, 0}, {0.02, 0}, {0.02, 0.01}, {0, 0.01}}, false, false},
      {"bow tie", {{0, 0}, {0.02, 0.01}, {0.02, 0}, {0, 0.01}}, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    CComPtr<IModelDoc2> doc = newDocument();
    CComPtr<ISketchManager> sm = openSketch(doc);
    size_t n = c.corners.size();
    for (size_t i = 0; i < (c.closedLoop ? n : n - 1); ++i) {
      CComPtr<ISketchSegment> s;
      sm->CreateLine(c.corners[i].first, c.corners[i].second, 0, c.corners[(i + 1) % n].first,
                     c.corners[(i + 1) % n].second, 0, &s);
    }
    closeAndName(doc, sm, L"Outline");
    CComPtr<IFeature> f = extrudeMid(doc, L"Outline", 0.004);
    EXPECT_EQ(static_cast<bool>(f), c.accepted);
    if (c.accepted) EXPECT_NEAR(bodyVolume(doc), 0.02 * 0.01 * 0.004, 1e-15);
    else EXPECT_EQ(bodyVolume(doc), -1);
  }
}

TEST_F(Solids, TwoSeparateLoopsAreRefused) {
  CComPtr<IModelDoc2> doc = newDocument();
  CComPtr<ISketchManager> sm = openSketch(doc);
  CComPtr<ISketchSegment> a, b;
  sm->CreateCircleByRadius(0, 0, 0, 0.01, &a);
  sm->CreateCircleByRadius(0.05, 0, 0, 0.01, &b);
  closeAndName(doc, sm, L"Two");
  EXPECT_FALSE(extrudeMid(doc, L"Two", 0.01));
}

TEST_F(Solids, BlindExtrusionStartsOnTheSketchPlane) {
  CComPtr<IModelDoc2> doc = newDocument();
  polygonSketch(doc, {{0, 0}, {0.01, 0}, {0.01, 0.01}, {0, 0.01}}, L"Square");
  selectById(doc, L"Square", swSelSKETCHES);
  CComPtr<IFeatureManager> fm;
  doc->get_FeatureManager(&fm);
  CComPtr<IFeature> f;
  VARIANT_BOOL F = VARIANT_FALSE, T = VARIANT_TRUE;
  fm->FeatureExtrusion2(T, F, F, swEndCondBlind, 0, 0.003, 0, F, F, F, F, 0, 0, F, F, F, F, T, T, T,
                        swStartSketchPlane, 0, F, &f);
  ASSERT_TRUE(f);
  EXPECT_NEAR(bodyVolume(doc), 3e-7, 1e-18);
  // Its edges lie on the faces z = 0 and z = depth.
  CComPtr<IPartDoc> part;
  doc.QueryInterface(&part);
  VARIANT bodies;
  part->GetBodies2(swSolidBody, T, &bodies);
  ASSERT_EQ(bodies.vt, VT_ARRAY | VT_UNKNOWN);
  LONG i = 0;
  CComPtr<IUnknown> unknown;
  SafeArrayGetElement(bodies.parray, &i, &unknown);
  VariantClear(&bodies);
  CComQIPtr<IBody2> body(unknown);
  VARIANT edges;
  body->GetEdges(&edges);
  LONG hi = -1;
  SafeArrayGetUBound(edges.parray, 1, &hi);
  EXPECT_EQ(hi, 7);
  CComPtr<IUnknown> e;
  i = 1;
  SafeArrayGetElement(edges.parray, &i, &e);
  VariantClear(&edges);
  CComQIPtr<IEdge> edge(e);
  CComPtr<IVertex> v;
  edge->GetStartVertex(&v);
  double x, y, z;
  v->GetPoint(&x, &y, &z);
  EXPECT_NEAR(z, 0.003, 1e-15);
  // Edges are found by their names too, and select as entities.
  CComBSTR name;
  edge->GetName(&name);
  CComPtr<IEntity> entity;
  part->GetEntityByName(name, swSelEDGES, &entity);
  ASSERT_TRUE(entity);
  VARIANT_BOOL ok = VARIANT_FALSE;
  doc->ClearSelection2(VARIANT_TRUE);
  entity->Select4(VARIANT_TRUE, nullptr, &ok);
  EXPECT_EQ(ok, VARIANT_TRUE);
  CComPtr<IEntity> none;
  part->GetEntityByName(CComBSTR(L"Edge99"), swSelEDGES, &none);
  EXPECT_FALSE(none);
}

TEST_F(Solids, EdgesRunCounterClockwiseAroundTheProfile) {
  CComPtr<IModelDoc2> doc = newDocument();
  polygonSketch(doc, {{0, 0}, {0, 0.01}, {0.01, 0.01}, {0.01, 0}}, L"Clockwise");
  ASSERT_TRUE(extrudeMid(doc, L"Clockwise", 0.002));
  CComQIPtr<IPartDoc> part(doc);
  VARIANT bodies;
  part->GetBodies2(swSolidBody, VARIANT_TRUE, &bodies);
  LONG i = 0;
  CComPtr<IUnknown> unknown;
  SafeArrayGetElement(bodies.parray, &i, &unknown);
  VariantClear(&bodies);
  CComQIPtr<IBody2> body(unknown);
  VARIANT edges;
  body->GetEdges(&edges);
  LONG hi = -1;
  SafeArrayGetUBound(edges.parray, 1, &hi);
  int leftEdges = 0;
  for (i = 0; i <= hi; ++i) {
    CComPtr<IUnknown> e;
    SafeArrayGetElement(edges.parray, &i, &e);
    CComQIPtr<IEdge> edge(e);
    CComPtr<IVertex> s, t;
    edge->GetStartVertex(&s);
    edge->GetEndVertex(&t);
    double sx, sy, sz, tx, ty, tz;
    s->GetPoint(&sx, &sy, &sz);
    t->GetPoint(&tx, &ty, &tz);
    if (sx == 0 && tx == 0) {
      ++leftEdges;
      EXPECT_GT(sy, ty);  // down the left side
    }
  }
  VariantClear(&edges);
  EXPECT_EQ(leftEdges, 2);  // one on each end face
}

// Teeth, straight or twisted about the gear axis, patterned about that axis
// and merged with the root cylinder: the part of each tooth inside the
// cylinder counts once.
TEST_F(Solids, PatternedTeethMergeWithTheRootCylinder) {
  const double r = 0.01, w = 0.001, y0 = 0.009, y1 = 0.012, b = 0.02;
  for (bool swept : {false, true}) {
    SCOPED_TRACE(swept ? "swept" : "extruded");
    CComPtr<IModelDoc2> doc = newDocument();
    polygonSketch(doc, {{-w, y0}, {w, y0}, {w, y1}, {-w, y1}}, L"GearCurvesSketch");
    CComPtr<IFeatureManager> fm;
    doc->get_FeatureManager(&fm);
    VARIANT_BOOL F = VARIANT_FALSE, T = VARIANT_TRUE;
    if (!swept) {
      ASSERT_TRUE(extrudeMid(doc, L"GearCurvesSketch", b));
    } else {
      std::vector<std::array<double, 3>> helix;
      const double twist = 0.4;
      for (int i = 0; i <= 200; ++i) {
        double t = twist * i / 200;
        helix.push_back({-y0 * std::sin(t), y0 * std::cos(t), -b / 2 + b * i / 200});
      }
      curve(doc, helix, L"Sin1");
      doc->ClearSelection2(VARIANT_TRUE);
      selectById(doc, L"Sin1", swSelREFCURVES, false, 4);
      selectById(doc, L"GearCurvesSketch", swSelSKETCHES, true, 1);
      CComPtr<IFeature> f;
      fm->InsertProtrusionSwept3(F, F, swTwistControlConstantTwistAlongPath, F, F, 0, 0, F, 0, 0, 0, 0, T, T, T,
                                 twist, T, &f);
      ASSERT_TRUE(f);
    }
    renameLast(doc, L"Tooth");
    const int z = 4;
    ASSERT_TRUE(discAndTeeth(doc, r, b, z));
    double inside = 0;
    const int n = 20000;
    for (int i = 0; i < n; ++i) {
      double x = -w + (i + 0.5) * 2 * w / n;
      inside += (std::sqrt(r * r - x * x) - y0) * 2 * w / n;
    }
    double expected = (std::numbers::pi * r * r + z * (2 * w * (y1 - y0) - inside)) * b;
    nlohmann::json j = describe(doc);
    ASSERT_EQ(j["bodies"].size(), 1u);
    EXPECT_NEAR(j["bodies"][0]["volume"].get<double>() / expected, 1.0, 1e-5);
  }
}

// Teeth turned copies of one another overlap the core alike only where the
// core is centred on their axis and a turn between them also carries the
// core's outline onto itself (a disc's polygon); off the axis, or on a
// square, each tooth's overlap is its own. Each tooth's overlap with the
// true core is integrated across its width, in the tooth's own frame.
TEST_F(Solids, EachPatternedToothOverlapsTheCoreAsItsPlaceGives) {
  struct Case {
    bool square;    // a square of half-side r, else a disc of radius r
    double cx, cy;  // the disc's centre; the pattern turns about the origin
    int teeth;
    // Overlaps with the core formed, and taken turned from an earlier tooth's:
    // a turn by 2 pi / 8 carries the disc's 1440-gon onto itself, 2 pi / 7 does not.
    long formed, reused;
  };
  const Case cases[] = {{false, 0, 0, 8, 1, 7},           {false, 0, 0, 7, 7, 0}, {false, 0.0015, 0, 6, 6, 0},
                        {false, 0.0008, -0.0011, 9, 9, 0}, {true, 0, 0, 5, 5, 0}};
  const double r = 0.01, w = 0.001, y0 = 0.0085, y1 = 0.013, b = 0.02;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.square ? "square" : "disc") << " at " << c.cx << ", " << c.cy << ", "
                                    << c.teeth << " teeth");
    CComPtr<IModelDoc2> doc = newDocument();
    polygonSketch(doc, {{-w, y0}, {w, y0}, {w, y1}, {-w, y1}}, L"GearCurvesSketch");
    ASSERT_TRUE(extrudeMid(doc, L"GearCurvesSketch", b));
    renameLast(doc, L"Tooth");
    if (c.square) {
      polygonSketch(doc, {{-r, -r}, {r, -r}, {r, r}, {-r, r}}, L"Df_Sketch");
    } else {
      CComPtr<ISketchManager> sm = openSketch(doc);
      CComPtr<ISketchSegment> circle;
      sm->CreateCircleByRadius(c.cx, c.cy, 0, r, &circle);
      closeAndName(doc, sm, L"Df_Sketch");
    }
    ASSERT_TRUE(extrudeMid(doc, L"Df_Sketch", b));
    ASSERT_TRUE(patternAboutTheAxis(doc, L"Tooth", c.teeth));

    double outside = 0;
    for (int k = 0; k < c.teeth; ++k) {
      // The core in the frame of tooth k, which stands at turn 2 pi k / teeth.
      const double a = 2 * std::numbers::pi * k / c.teeth, ca = std::cos(a), sa = std::sin(a);
      const double px = ca * c.cx + sa * c.cy, py = -sa * c.cx + ca * c.cy;
      // The core's extent along the line at x: the circle's chord, or the
      // turned square's four sides |ux| <= r and |uy| <= r, u the point turned back.
      auto across = [&](double x, double& lo, double& hi) {
        if (!c.square) {
          const double dx = x - px;
          if (std::fabs(dx) >= r) return false;
          const double half = std::sqrt(r * r - dx * dx);
          lo = py - half;
          hi = py + half;
          return true;
        }
        lo = -1;
        hi = 1;
        // u = (ca x - sa y, sa x + ca y): each |linear in y| <= r bounds y.
        for (auto [k0, k1] : {std::pair{ca * x, -sa}, std::pair{sa * x, ca}}) {
          if (std::fabs(k1) < 1e-15) {
            if (std::fabs(k0) > r) return false;
            continue;
          }
          const double e0 = (-r - k0) / k1, e1 = (r - k0) / k1;
          lo = std::max(lo, std::min(e0, e1));
          hi = std::min(hi, std::max(e0, e1));
        }
        return lo < hi;
      };
      const int n = 20000;
      double inside = 0;
      for (int i = 0; i < n; ++i) {
        const double x = -w + (i + 0.5) * 2 * w / n;
        double lo, hi;
        if (across(x, lo, hi)) inside += std::max(0.0, std::min(y1, hi) - std::max(y0, lo)) * 2 * w / n;
      }
      outside += 2 * w * (y1 - y0) - inside;
    }
    const double core = c.square ? 4 * r * r : std::numbers::pi * r * r;
    const cad::OverlapCounts before = cad::OverlapCountsForTest();
    EXPECT_NEAR(bodyVolume(doc) / ((core + outside) * b), 1.0, 1e-5);
    const cad::OverlapCounts after = cad::OverlapCountsForTest();
    EXPECT_EQ(after.formed - before.formed, c.formed);
    EXPECT_EQ(after.reused - before.reused, c.reused);
  }
}

// Wide teeth that overlap their neighbours: inside the core, where a point
// lies in two teeth and the core, or only outside it. The union's area is
// integrated across x, each line's union of the teeth's and the core's
// chords worked out in the test.
TEST_F(Solids, PatternedTeethOverlappingTheirNeighbours) {
  const double r = 0.01, w = 0.005, y1 = 0.013, b = 0.02;
  const int teeth = 8;
  for (double y0 : {0.0085, 0.0095}) {
    SCOPED_TRACE(testing::Message() << "teeth from " << y0);
    CComPtr<IModelDoc2> doc = newDocument();
    polygonSketch(doc, {{-w, y0}, {w, y0}, {w, y1}, {-w, y1}}, L"GearCurvesSketch");
    ASSERT_TRUE(extrudeMid(doc, L"GearCurvesSketch", b));
    renameLast(doc, L"Tooth");
    ASSERT_TRUE(discAndTeeth(doc, r, b, teeth));

    // Tooth k is the rectangle turned by 2 pi k / teeth: along the line at x,
    // the points whose turned-back coordinates lie in [-w, w] x [y0, y1].
    const int n = 40000;
    const double extent = 0.015;
    double area = 0;
    for (int i = 0; i < n; ++i) {
      const double x = -extent + (i + 0.5) * 2 * extent / n;
      std::vector<std::pair<double, double>> chords;
      if (std::fabs(x) < r) chords.push_back({-std::sqrt(r * r - x * x), std::sqrt(r * r - x * x)});
      for (int k = 0; k < teeth; ++k) {
        const double a = 2 * std::numbers::pi * k / teeth, ca = std::cos(a), sa = std::sin(a);
        // Turned back: (ca x + sa y, -sa x + ca y) within the rectangle.
        double lo = -1, hi = 1;
        bool empty = false;
        for (auto [k0, k1, from, to] : {std::tuple{ca * x, sa, -w, w}, std::tuple{-sa * x, ca, y0, y1}}) {
          if (std::fabs(k1) < 1e-15) {
            if (k0 < from || k0 > to) empty = true;
            continue;
          }
          const double e0 = (from - k0) / k1, e1 = (to - k0) / k1;
          lo = std::max(lo, std::min(e0, e1));
          hi = std::min(hi, std::max(e0, e1));
        }
        if (!empty && lo < hi) chords.push_back({lo, hi});
      }
      std::sort(chords.begin(), chords.end());
      double covered = 0, reach = -1;
      for (auto [lo, hi] : chords) {
        if (hi <= reach) continue;
        covered += hi - std::max(lo, reach);
        reach = hi;
      }
      area += covered * 2 * extent / n;
    }
    EXPECT_NEAR(bodyVolume(doc) / (area * b), 1.0, 1e-5);
  }
}

// Three bars that all cross one square: the union's area by inclusion and
// exclusion over the rectangles and their common parts.
TEST_F(Solids, WhereThreePrismsOverlapTheirCommonPartCountsOnce) {
  struct Rect {
    double x0, y0, x1, y1;
  };
  const Rect rects[] = {{0, 0, 0.003, 0.001}, {0.001, -0.001, 0.002, 0.002}, {0, 0.0005, 0.003, 0.0015}};
  auto area = [](Rect r) { return std::max(0.0, r.x1 - r.x0) * std::max(0.0, r.y1 - r.y0); };
  auto common = [](Rect a, Rect b) {
    return Rect{std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1), std::min(a.y1, b.y1)};
  };
  const double b = 0.004;
  CComPtr<IModelDoc2> doc = newDocument();
  const wchar_t* names[] = {L"BarA", L"BarB", L"BarC"};
  for (int i = 0; i < 3; ++i) {
    const Rect& r = rects[i];
    polygonSketch(doc, {{r.x0, r.y0}, {r.x1, r.y0}, {r.x1, r.y1}, {r.x0, r.y1}}, names[i]);
    ASSERT_TRUE(extrudeMid(doc, names[i], b));
  }
  const Rect& A = rects[0];
  const Rect& B = rects[1];
  const Rect& C = rects[2];
  const double expected = area(A) + area(B) + area(C) - area(common(A, B)) - area(common(A, C)) -
                          area(common(B, C)) + area(common(common(A, B), C));
  EXPECT_NEAR(bodyVolume(doc) / (expected * b), 1.0, 1e-12);
}

// A bar swept with a twist against the sense of its helix drifts off the
// axis; beside a cylinder that contains it wholly the union is the cylinder.
TEST_F(Solids, ATwistedBarInsideTheCylinderAddsNothing) {
  const double r = 0.01, b = 0.02, y0 = 0.004, twist = 0.4;
  CComPtr<IModelDoc2> doc = newDocument();
  polygonSketch(doc, {{-0.001, y0}, {0.001, y0}, {0.001, y0 + 0.002}, {-0.001, y0 + 0.002}}, L"Bar");
  std::vector<std::array<double, 3>> helix;
  for (int i = 0; i <= 100; ++i) {
    double t = twist * i / 100;
    helix.push_back({y0 * std::sin(t), y0 * std::cos(t), -b / 2 + b * i / 100});
  }
  curve(doc, helix, L"Helix");
  CComPtr<IFeatureManager> fm;
  doc->get_FeatureManager(&fm);
  VARIANT_BOOL F = VARIANT_FALSE, T = VARIANT_TRUE;
  doc->ClearSelection2(VARIANT_TRUE);
  selectById(doc, L"Helix", swSelREFCURVES, false, 4);
  selectById(doc, L"Bar", swSelSKETCHES, true, 1);
  CComPtr<IFeature> f;
  fm->InsertProtrusionSwept3(F, F, swTwistControlConstantTwistAlongPath, F, F, 0, 0, F, 0, 0, 0, 0, T, T, T, twist,
                             T, &f);
  ASSERT_TRUE(f);
  CComPtr<ISketchManager> sm = openSketch(doc);
  CComPtr<ISketchSegment> c;
  sm->CreateCircleByRadius(0, 0, 0, r, &c);
  closeAndName(doc, sm, L"Core");
  ASSERT_TRUE(extrudeMid(doc, L"Core", b));
  EXPECT_NEAR(bodyVolume(doc) / (std::numbers::pi * r * r * b), 1.0, 1e-9);
}

TEST_F(Solids, TwistedSweepKeepsTheProfileAreaAlongThePath) {
  CComPtr<IModelDoc2> doc = newDocument();
  polygonSketch(doc, {{-0.001, 0.02}, {0.001, 0.02}, {0.001, 0.024}, {-0.001, 0.024}}, L"GearCurvesSketch");
  std::vector<std::array<double, 3>> helix;
  const double twist = 0.3, rb = 0.02, len = 0.02;
  for (int i = 0; i <= 50; ++i) {
    double t = twist * i / 50;
    helix.push_back({-rb * std::sin(t), rb * std::cos(t), len * i / 50});
  }
  curve(doc, helix, L"Sin1");
  std::vector<std::array<double, 3>> flat{{{0, 0.02, 0}, {0.001, 0.02, 0}}};
  curve(doc, flat, L"Flat");
  CComPtr<IFeatureManager> fm;
  doc->get_FeatureManager(&fm);
  VARIANT_BOOL F = VARIANT_FALSE, T = VARIANT_TRUE;
  for (const wchar_t* path : {L"Flat", L"Sin1"}) {
    doc->ClearSelection2(VARIANT_TRUE);
    selectById(doc, path, swSelREFCURVES, false, 4);
    selectById(doc, L"GearCurvesSketch", swSelSKETCHES, true, 1);
    CComPtr<IFeature> f;
    fm->InsertProtrusionSwept3(F, F, swTwistControlConstantTwistAlongPath, F, F, 0, 0, F, 0, 0, 0, 0, T, T, T, twist,
                               T, &f);
    EXPECT_EQ(static_cast<bool>(f), std::wstring(path) == L"Sin1");
  }
  EXPECT_NEAR(bodyVolume(doc), 0.002 * 0.004 * len, 1e-14);
}

// Sweeps the profile sketch along the path curve with constant twist; null when refused.
CComPtr<IFeature> sweepWithTwist(IModelDoc2* doc, const wchar_t* profile, const wchar_t* path, double twist) {
  doc->ClearSelection2(VARIANT_TRUE);
  selectById(doc, path, swSelREFCURVES, false, 4);
  selectById(doc, profile, swSelSKETCHES, true, 1);
  CComPtr<IFeatureManager> fm;
  doc->get_FeatureManager(&fm);
  VARIANT_BOOL F = VARIANT_FALSE, T = VARIANT_TRUE;
  CComPtr<IFeature> f;
  fm->InsertProtrusionSwept3(F, F, swTwistControlConstantTwistAlongPath, F, F, 0, 0, F, 0, 0, 0, 0, T, T, T, twist, T,
                             &f);
  return f;
}

// A helix about the z axis from height z0 to z1, wound either way.
struct SweepCase {
  const char* what;
  double hand;  // +1 counter-clockwise seen from +z, -1 clockwise
  double z0, z1;
  double turnAtTop;  // how far the section at the top has turned about the axis, counter-clockwise
};

// The swept profile stands untwisted where the path crosses its plane and
// turns the way the path winds, whichever way the path runs.
TEST_F(Solids, ASweptProfileTurnsWithItsPathFromItsOwnPlane) {
  const double twist = 0.3, r = 0.02;
  const SweepCase cases[] = {
      {"counter-clockwise, rising", 1, -0.005, 0.005, twist / 2},
      {"clockwise, rising", -1, -0.005, 0.005, -twist / 2},
      {"clockwise, falling", -1, 0.005, -0.005, twist / 2},
      {"clockwise, from the profile up", -1, 0, 0.01, -twist},
  };
  for (const SweepCase& c : cases) {
    SCOPED_TRACE(c.what);
    CComPtr<IModelDoc2> doc = newDocument();
    polygonSketch(doc, {{-0.001, 0.02}, {0.001, 0.02}, {0.001, 0.024}, {-0.001, 0.024}}, L"Profile");
    // Wound by `hand` from its first point to its last, at angle 0 where it
    // crosses the profile's plane.
    const double crossing = -c.z0 / (c.z1 - c.z0);
    std::vector<std::array<double, 3>> helix;
    for (int i = 0; i <= 100; ++i) {
      const double s = i / 100.0, a = c.hand * twist * (s - crossing);
      helix.push_back({-r * std::sin(a), r * std::cos(a), c.z0 + (c.z1 - c.z0) * s});
    }
    curve(doc, helix, L"Path");
    ASSERT_TRUE(sweepWithTwist(doc, L"Profile", L"Path", twist));
    const double top = std::max(c.z0, c.z1);
    std::vector<cad::SolidSection> plane = cad::SolidSectionsForTest(doc, 0), high = cad::SolidSectionsForTest(doc, top);
    ASSERT_EQ(plane.size(), 1u);
    ASSERT_EQ(high.size(), 1u);
    EXPECT_NEAR(high[0].z0, std::min(c.z0, c.z1), 1e-15);
    EXPECT_NEAR(high[0].z1, top, 1e-15);
    // On its plane the profile is where it was drawn: its first corner is (±0.001, 0.02 or 0.024).
    const auto& p0 = plane[0].outline.at(0);
    EXPECT_NEAR(std::abs(p0[0]), 0.001, 1e-15);
    EXPECT_TRUE(std::abs(p0[1] - 0.02) < 1e-15 || std::abs(p0[1] - 0.024) < 1e-15);
    // At the top that corner has turned about the axis.
    const auto& p1 = high[0].outline.at(0);
    EXPECT_NEAR(std::atan2(p1[1], p1[0]) - std::atan2(p0[1], p0[0]), c.turnAtTop, 1e-12);
    EXPECT_NEAR(std::hypot(p1[0], p1[1]), std::hypot(p0[0], p0[1]), 1e-6 * r);
  }
}

TEST_F(Solids, ASweepWhosePathMissesTheProfilePlaneIsRefused) {
  CComPtr<IModelDoc2> doc = newDocument();
  polygonSketch(doc, {{-0.001, 0.02}, {0.001, 0.02}, {0.001, 0.024}, {-0.001, 0.024}}, L"Profile");
  curve(doc, {{{0, 0.02, 0.001}, {0.001, 0.02, 0.01}}}, L"Above");
  EXPECT_FALSE(sweepWithTwist(doc, L"Profile", L"Above", 0.1));
}

TEST_F(Solids, AxisAndAngledPlaneFromReferences) {
  CComPtr<IModelDoc2> doc = newDocument();
  selectById(doc, L"前视基准面", swSelDATUMPLANES, true);
  selectById(doc, L"右视基准面", swSelDATUMPLANES, true);
  doc->InsertAxis2(VARIANT_TRUE, nullptr);
  renameLast(doc, L"Axis0");
  doc->ClearSelection2(VARIANT_TRUE);
  selectById(doc, L"Axis0", swSelDATUMAXES, true, 0);
  selectById(doc, L"前视基准面", swSelDATUMPLANES, true, 1);
  CComPtr<IFeatureManager> fm;
  doc->get_FeatureManager(&fm);
  CComPtr<IFeature> plane;
  const double beta = 15 * std::numbers::pi / 180;
  fm->InsertRefPlane(swRefPlaneReferenceConstraint_Coincident, 0,
                     swRefPlaneReferenceConstraint_Angle | swRefPlaneReferenceConstraint_OptionFlip, beta, 0, 0, &plane);
  ASSERT_TRUE(plane);
  renameLast(doc, L"BasePlane0");
  nlohmann::json j = describe(doc);
  const auto& axis = (*featureNamed(j, "Axis0"))["axis"]["direction"];
  EXPECT_NEAR(std::abs(axis[1].get<double>()), 1.0, 1e-12);
  const auto& n = (*featureNamed(j, "BasePlane0"))["plane"]["normal"];
  EXPECT_NEAR(std::abs(n[1].get<double>()), 0.0, 1e-12);  // contains the y axis
  EXPECT_NEAR(n[2].get<double>(), std::cos(beta), 1e-12);  // turned by beta from the front plane
  EXPECT_EQ(selectById(doc, L"BasePlane0", swSelDATUMPLANES), VARIANT_TRUE);
  // Parallel planes have no common axis.
  doc->ClearSelection2(VARIANT_TRUE);
  selectById(doc, L"前视基准面", swSelDATUMPLANES, true);
  selectById(doc, L"前视基准面", swSelDATUMPLANES, true);
  VARIANT_BOOL ok = VARIANT_TRUE;
  doc->InsertAxis2(VARIANT_TRUE, &ok);
  EXPECT_EQ(ok, VARIANT_FALSE);
}
}  // namespace
