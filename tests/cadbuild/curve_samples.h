// What the sampler gives for a record, and the points of a saved curve, for
// comparing drawn curves with the samples they came from.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <vector>

#include "swCOMFun0.h"

namespace cadbuild_test {

// The points GearCurvesEquation samples for that type over the record's
// ranges; with cutLoop, after the self-intersection check has cut its loop.
inline std::vector<OVLib::POINTDF> sampled(const OVLib::GearParameters& record, OVLib::swCOM_GearCurves_TYPE type,
                                           bool cutLoop = false) {
  auto probe = std::make_unique<OVLib::swCOMFun0>();
  probe->gearParameter = record;
  OVLib::OVL_list<OVLib::POINTDFBLOCK> list;
  probe->GearCurvesEquation(&list, type);
  if (cutLoop) probe->cvxCheckPolygonSelfIntersect(&list);
  std::vector<OVLib::POINTDF> points;
  for (auto* n = list.head; n; n = n->next) points.push_back(n->pt);
  return points;
}

// A saved curve's points, in millimetres.
inline std::vector<OVLib::POINTDF> curvePoints(const nlohmann::json& curve) {
  std::vector<OVLib::POINTDF> points;
  for (const auto& p : curve["points"])
    points.push_back({p[0].get<double>() * 1000, p[1].get<double>() * 1000, p[2].get<double>() * 1000});
  return points;
}

// Same points within rounding of the metre conversion; mirrored negates x.
inline void expectSamePoints(const std::vector<OVLib::POINTDF>& drawn, const std::vector<OVLib::POINTDF>& expected,
                             bool mirrored = false) {
  ASSERT_EQ(drawn.size(), expected.size());
  const double s = mirrored ? -1 : 1;
  for (std::size_t i = 0; i < drawn.size(); ++i) {
    EXPECT_NEAR(drawn[i].x, s * expected[i].x, 1e-12) << i;
    EXPECT_NEAR(drawn[i].y, expected[i].y, 1e-12) << i;
    EXPECT_NEAR(drawn[i].z, expected[i].z, 1e-12) << i;
  }
}

inline void expectSamePoint(const OVLib::POINTDF& a, const OVLib::POINTDF& b, double tolerance = 1e-15) {
  EXPECT_NEAR(a.x, b.x, tolerance);
  EXPECT_NEAR(a.y, b.y, tolerance);
  EXPECT_NEAR(a.z, b.z, tolerance);
}

}  // namespace cadbuild_test
