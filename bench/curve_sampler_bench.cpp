// Cost of sampling the tooth curves, per curve and per point, next to the
// cost of one equation evaluation (the floor of any sampler).
#include <benchmark/benchmark.h>

#include "swCOMFun0.h"

using namespace OVLib;

namespace {
void loadGear(swCOMFun0& o, double m, double z, double beta) {
  o.loadGear1Parameter(m, z, 0, 20, 1, 0.25, 30, beta, 4e-5);
  o.loadGear12Parameter(false);
  o.gearParameter = o.gear1Parameter;
}

void BM_GearCurvesEquation(benchmark::State& state) {
  const auto type = static_cast<swCOM_GearCurves_TYPE>(state.range(0));
  const double m = static_cast<double>(state.range(1));
  const double z = static_cast<double>(state.range(2));
  swCOMFun0 o;
  loadGear(o, m, z, type == swCOM_Sin ? 15 : 0);
  OVL_list<POINTDFBLOCK> list;
  long points = 0;
  for (auto _ : state) {
    points = o.GearCurvesEquation(&list, type);
    benchmark::DoNotOptimize(points);
  }
  state.counters["points"] = static_cast<double>(points);
  // Seconds per point (shown with an SI prefix, e.g. 85n).
  state.counters["time_per_point"] = benchmark::Counter(
      static_cast<double>(points), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void SamplerArgs(benchmark::internal::Benchmark* b) {
  for (int type : {1, 3, 5, 6, 7}) {
    b->Args({type, 1, 20});
    b->Args({type, 10, 100});
  }
  b->ArgNames({"type", "m", "z"});
}
BENCHMARK(BM_GearCurvesEquation)->Apply(SamplerArgs)->Unit(benchmark::kMicrosecond);

void BM_OneEquationEvaluation(benchmark::State& state) {
  swCOMFun0 o;
  loadGear(o, 1, 20, 15);
  const swCOMFun0::CurveEquation equations[] = {&swCOMFun0::Involute1Equation, &swCOMFun0::TransitEquation,
                                                &swCOMFun0::Sin1Equation};
  const swCOMFun0::CurveEquation e = equations[state.range(0)];
  POINTDF p{};
  double phi = 0, t = 0.1;
  for (auto _ : state) {
    (o.*e)(t, 1e-3, p, phi);
    benchmark::DoNotOptimize(p);
    benchmark::DoNotOptimize(phi);
  }
}
BENCHMARK(BM_OneEquationEvaluation)->Arg(0)->Arg(1)->Arg(2)->ArgName("involute_fillet_helix");
}  // namespace
