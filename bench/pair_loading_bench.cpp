// Cost of loading and checking a pair, and of the polyline junction search,
// with the number of tooth-curve evaluations each call makes: the time per
// evaluation shows how much of a call is curve arithmetic.
#include <benchmark/benchmark.h>

#include "CurveEvaluationCount.h"
#include "swCOMFun0.h"

using namespace OVLib;

namespace {
struct Pair {
  double m, z1, z2, x1, x2, b;
};
// 0: the form's default pair; 1: the standard pair 20/20; 2, 3: the form's extremes.
const Pair kPairs[] = {
    {2.1, 31, 53, 0.2, -0.2, 10}, {1, 20, 20, 0, 0, 30}, {50, 300, 300, 0, 0, 1000}, {0.1, 12, 13, 0.3, 0.2, 0.1}};

int loadPair(swCOMFun0& o, const Pair& p) {
  return o.loadGearParameter(CHANGE_OTHER, p.m, p.z1, p.x1, 20, 1, 0.25, p.b, p.m, p.z2, p.x2, 20, 1, 0.25, p.b, 0, 0,
                             4e-5);
}

// Both gear records as a load leaves them before they are checked.
void deriveGears(swCOMFun0& o, const Pair& p) {
  o.loadGear1Parameter(p.m, p.z1, p.x1, 20, 1, 0.25, p.b, 0, 4e-5);
  o.loadGear2Parameter(p.m, p.z2, p.x2, 20, 1, 0.25, p.b, 0);
  o.loadGear12Parameter(false);
}

// Evaluations per iteration, and seconds per evaluation (shown with an SI prefix).
void reportEvaluations(benchmark::State& state, unsigned long long evaluations) {
  const double perCall = static_cast<double>(evaluations) / static_cast<double>(state.iterations());
  state.counters["evaluations"] = perCall;
  state.counters["time_per_evaluation"] =
      benchmark::Counter(perCall, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_loadGearParameter(benchmark::State& state) {
  const Pair& p = kPairs[state.range(0)];
  swCOMFun0 o;
  const unsigned long long before = CurveEvaluationCount().total();
  for (auto _ : state) benchmark::DoNotOptimize(loadPair(o, p));
  reportEvaluations(state, CurveEvaluationCount().total() - before);
}
BENCHMARK(BM_loadGearParameter)->DenseRange(0, 3)->ArgName("pair")->Unit(benchmark::kMicrosecond);

void BM_CheckGearParameter(benchmark::State& state) {
  const Pair& p = kPairs[state.range(0)];
  swCOMFun0 o;
  deriveGears(o, p);
  const swCOMFun0 loaded = o;
  unsigned long long evaluations = 0;
  for (auto _ : state) {
    // Each check starts from the freshly loaded records.
    state.PauseTiming();
    o.gear1Parameter = loaded.gear1Parameter;
    o.gear2Parameter = loaded.gear2Parameter;
    const unsigned long long before = CurveEvaluationCount().total();
    state.ResumeTiming();
    benchmark::DoNotOptimize(o.CheckGearParameter());
    evaluations += CurveEvaluationCount().total() - before;
  }
  reportEvaluations(state, evaluations);
}
BENCHMARK(BM_CheckGearParameter)->DenseRange(0, 3)->ArgName("pair")->Unit(benchmark::kMicrosecond);

// The junction search on gear 1 of a pair, from its tip and root crossings;
// the flanks of pairs 0 and 1 only touch their fillets, so nothing is found
// after every segment pair that could meet is compared, twice; the undercut
// gear z = 10 (pair 4) crosses its fillet and the crossing is refined; pair
// 5 (m 50, z 6, x 5 beside z 60, which loads) samples long curves.
void BM_BrokenLineCross2(benchmark::State& state) {
  swCOMFun0 o;
  const Pair more[] = {{1, 10, 10, 0, 0, 30}, {50, 6, 60, 5, 0, 30}};
  deriveGears(o, state.range(0) < 4 ? kPairs[state.range(0)] : more[state.range(0) - 4]);
  o.gearParameter = o.gear1Parameter;
  o.Thetamaxmin();
  const GearParameters crossings = o.gearParameter;
  unsigned long long evaluations = 0;
  bool found = false;
  for (auto _ : state) {
    state.PauseTiming();
    o.gearParameter = crossings;
    const unsigned long long before = CurveEvaluationCount().total();
    state.ResumeTiming();
    found = o.BrokenLineCross2();
    benchmark::DoNotOptimize(found);
    evaluations += CurveEvaluationCount().total() - before;
  }
  reportEvaluations(state, evaluations);
  state.counters["found"] = found;
  state.counters["involute_points"] = static_cast<double>(o.involuteList.GetLinksNumber());
  state.counters["fillet_points"] = static_cast<double>(o.transitList.GetLinksNumber());
}
BENCHMARK(BM_BrokenLineCross2)->Arg(0)->Arg(1)->Arg(4)->Arg(5)->ArgName("pair")->Unit(benchmark::kMicrosecond);
}  // namespace
