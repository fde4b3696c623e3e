// One gear part built by the library's part stage against the CAD stand-in,
// left open in the application, with the test's own reading of its
// sections.
#pragma once
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "cad_build_session.h"

namespace cad_view_test {

struct GearCase {
  double m, z, betaDeg, b;
};
inline std::string caseName(const GearCase& c) {
  char name[96];
  std::snprintf(name, sizeof name, "m%g_z%g_beta%g_b%g", c.m, c.z, c.betaDeg, c.b);
  std::string s = name;
  std::replace(s.begin(), s.end(), '.', '_');
  return s;
}

constexpr double kPi = 3.14159265358979323846;
using Outline = std::vector<std::array<double, 2>>;

// Shoelace formula (signed, counter-clockwise positive).
inline double shoelace(const Outline& p) {
  double a = 0;
  for (size_t i = 0; i < p.size(); ++i) {
    const auto& u = p[i];
    const auto& v = p[(i + 1) % p.size()];
    a += u[0] * v[1] - v[0] * u[1];
  }
  return a / 2;
}

// Even-odd point in polygon.
inline bool inside(const Outline& p, double x, double y) {
  bool in = false;
  for (size_t i = 0, j = p.size() - 1; i < p.size(); j = i++) {
    const auto& a = p[i];
    const auto& b = p[j];
    if ((a[1] > y) != (b[1] > y) && x < (b[0] - a[0]) * (y - a[1]) / (b[1] - a[1]) + a[0]) in = !in;
  }
  return in;
}

class BuiltPart : public cadbuild_test::CadBuildSession {
 protected:
  // Builds gear 1 of a pair of equal gears (no shift, alpha 20, ha* 1, c* 0.25).
  CComPtr<IModelDoc2> build(const GearCase& g) {
    workInFolder();
    object->loadGearParameter(OVLib::CHANGE_OTHER, g.m, g.z, 0, 20, 1, 0.25, g.b, g.m, g.z, 0, 20, 1, 0.25, g.b, 0,
                              g.betaDeg, 4e-5);
    object->gearParameter = object->gear1Parameter;
    EXPECT_FALSE(object->stratThread(1));
    EXPECT_TRUE(win32::WaitForRunningThreads(INFINITE));
    takeStageMessages();
    CComPtr<ISldWorks> app = cadbuild_test::attach(20);
    CComPtr<IModelDoc2> doc;
    // A failed stage saves under its failure name.
    for (const wchar_t* title : {L"高精度齿轮1", L"高精度齿轮1_失败"})
      if (app && !doc) app->GetOpenDocumentByName(CComBSTR(title), &doc);
    return doc;
  }
  // The solid's outline pieces at height z (within a nanometre of their
  // ends), as the test reads them.
  static std::vector<Outline> sections(IModelDoc2* doc, double z) {
    std::vector<Outline> out;
    for (const cad::SolidSection& s : cad::SolidSectionsForTest(doc, z))
      if (s.z0 - 1e-9 <= z && z <= s.z1 + 1e-9) out.push_back(s.outline);
    return out;
  }
  // Heights of the solid's ends.
  static std::pair<double, double> heights(IModelDoc2* doc) {
    double lo = 1e300, hi = -1e300;
    for (const cad::SolidSection& s : cad::SolidSectionsForTest(doc, 0)) {
      lo = std::min(lo, s.z0);
      hi = std::max(hi, s.z1);
    }
    return {lo, hi};
  }
};

}  // namespace cad_view_test
