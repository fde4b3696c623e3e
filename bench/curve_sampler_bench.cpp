// Cost of sampling the tooth curves over the ranges their callers sample
// them on (the flank and the fillet as a part build draws "InvCurveR" and
// "TransitCurveR"), per curve and per point, next to the cost of one
// equation evaluation and of the bare formula behind it (the floor of any
// sampler).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>

#include "CurveEvaluationCount.h"
#include "swCOMFun0.h"

using namespace OVLib;

namespace {
struct Gear {
  double m, z1, z2, x1, x2, betaDeg;
};
// 0: the form's default pair; 1: it helical at 15 degrees; 2: the standard
// pair 20/20; 3: the form's largest gears.
const Gear kGears[] = {
    {2.1, 31, 53, 0.2, -0.2, 0}, {2.1, 31, 53, 0.2, -0.2, 15}, {1, 20, 20, 0, 0, 0}, {50, 300, 300, 0, 0, 0}};

// Gear 1 of the pair as a part build samples it: loaded and checked as the
// form does, then the build's own checks before the flank is drawn.
void prepareForBuild(swCOMFun0& o, const Gear& g) {
  o.loadGearParameter(CHANGE_OTHER, g.m, g.z1, g.x1, 20, 1, 0.25, 30, g.m, g.z2, g.x2, 20, 1, 0.25, 30, 0, g.betaDeg,
                      4e-5);
  o.gearParameter = o.gear1Parameter;
  o.swCheckPolygonSelfCrossPoint();
  o.swCheckPoint();
}

// The range each type is sampled on where it is drawn: the flank from its
// tip crossing to the tangency and the fillet from the tangency to the root
// crossing, as a part build draws them (the fine types over the same
// ranges); the opposite flank as the curve variants draw it; the first half
// of the tip-line path; the helix over its twist, which the sampler takes
// itself.
void setDrawnRange(GearParameters& g, swCOM_GearCurves_TYPE type) {
  switch (type) {
    case swCOM_Involute1:
    case swCOM_Involute1Fine:
      g.invStart = g.invTipParam;
      g.invEnd = g.status == 6 ? g.invPhiLimit : g.tangentInvParam;
      break;
    case swCOM_Transit:
    case swCOM_TransitFine:
      g.transStart = std::min(g.tangentTransParam, g.transRootParam);
      g.transEnd = std::max(g.tangentTransParam, g.transRootParam);
      break;
    case swCOM_Involute2:
      g.invStart = g.invPhiLimit2;
      g.invEnd = g.invPhiLimit2 + std::fabs(g.invPhiLimit - g.invTipParam) + g.pitchAngle;
      break;
    case swCOM_LinePoint:
      g.transStart = std::min(g.transTipParam1, g.invTipParam);
      g.transEnd = g.pai / g.z;
      break;
    default:
      break;
  }
}

void BM_GearCurvesEquation(benchmark::State& state) {
  const auto type = static_cast<swCOM_GearCurves_TYPE>(state.range(0));
  const Gear& gear = kGears[state.range(1)];
  swCOMFun0 o;
  prepareForBuild(o, gear);
  setDrawnRange(o.gearParameter, type);
  OVL_list<POINTDFBLOCK> list;
  long points = 0;
  const unsigned long long before = CurveEvaluationCount().total();
  for (auto _ : state) {
    points = o.GearCurvesEquation(&list, type);
    benchmark::DoNotOptimize(points);
  }
  const double calls = static_cast<double>(state.iterations());
  state.counters["evaluations"] = static_cast<double>(CurveEvaluationCount().total() - before) / calls;
  state.counters["points"] = static_cast<double>(points);
  // Seconds per point (shown with an SI prefix, e.g. 85n).
  state.counters["time_per_point"] = benchmark::Counter(
      static_cast<double>(points), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void SamplerArgs(benchmark::internal::Benchmark* b) {
  // Flank, opposite flank, fillet, tip-line path, fine flank and fillet on
  // the spur gears; the helix on the helical one.
  for (int type : {1, 2, 3, 4, 5, 6})
    for (int gear : {0, 2, 3}) b->Args({type, gear});
  for (int type : {7, 8}) b->Args({type, 1});
  b->ArgNames({"type", "gear"});
}
BENCHMARK(BM_GearCurvesEquation)->Apply(SamplerArgs)->Unit(benchmark::kMicrosecond);

// The helix as a helical part build draws "Sin1": the uniform sampler over its twist.
void BM_GearCurvesEquation2Helix(benchmark::State& state) {
  swCOMFun0 o;
  prepareForBuild(o, kGears[1]);
  OVL_list<POINTDFBLOCK> list;
  long points = 0;
  for (auto _ : state) {
    points = o.GearCurvesEquation2(&list, swCOM_Sin);
    benchmark::DoNotOptimize(points);
  }
  state.counters["points"] = static_cast<double>(points);
}
BENCHMARK(BM_GearCurvesEquation2Helix)->Unit(benchmark::kMicrosecond);

void BM_OneEquationEvaluation(benchmark::State& state) {
  swCOMFun0 o;
  prepareForBuild(o, kGears[1]);
  const swCOMFun0::CurveEquation equations[] = {&swCOMFun0::Involute1Equation, &swCOMFun0::TransitEquation,
                                                &swCOMFun0::Sin1Equation};
  const swCOMFun0::CurveEquation e = equations[state.range(0)];
  POINTDF p{};
  double phi = 0, t = 0.1;
  for (auto _ : state) {
    benchmark::DoNotOptimize(t);
    (o.*e)(t, 1e-3, p, phi);
    benchmark::DoNotOptimize(p);
    benchmark::DoNotOptimize(phi);
  }
}
BENCHMARK(BM_OneEquationEvaluation)->Arg(0)->Arg(1)->Arg(2)->ArgName("involute_fillet_helix");

// The flank and fillet formulas alone, with everything that depends only on
// the gear worked out beforehand: the least an evaluation can cost.
void BM_BareFormula(benchmark::State& state) {
  swCOMFun0 o;
  prepareForBuild(o, kGears[1]);
  const GearParameters& g = o.gearParameter;
  const double T = std::tan(g.alpha), r = g.z * g.m / 2, zm = g.z * g.m, D = T * T + 1;
  const double quarter = g.pai * g.m / 4, datumT = g.datumRadius * T;
  const double h = g.hax * g.m, rho = g.rhox * g.m;
  const double Gx = T * h + g.pai * g.m / 4 + rho * std::cos(g.alpha);
  const double Gy = rho * std::sin(g.alpha) + g.datumRadius - h;
  const bool fillet = state.range(0) == 1;
  POINTDF p{};
  double t = 0.1;
  for (auto _ : state) {
    benchmark::DoNotOptimize(t);
    const double f = t + 1e-3;
    const double s = std::sin(f), c = std::cos(f);
    if (!fillet) {
      const double L = quarter - zm * f / 2 + datumT;
      const double P = s * T + c, Q = c * T - s;
      p.x = (L * P - r * Q) / D;
      p.y = (L * Q + r * P) / D;
    } else {
      const double Xc = s * Gy + (Gx - r * f) * c, Yc = (r * f - Gx) * s + c * Gy;
      const double Dn = (Gy - r) * c - s * (Gx - r * f), En = (r - Gy) * s - (Gx - r * f) * c;
      const double F = std::sqrt(En * En + Dn * Dn);
      p.x = Xc - En * rho / F;
      p.y = Yc + Dn * rho / F;
    }
    p.z = 0;
    benchmark::DoNotOptimize(p);
  }
}
BENCHMARK(BM_BareFormula)->Arg(0)->Arg(1)->ArgName("involute_fillet");
}  // namespace
