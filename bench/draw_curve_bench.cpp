// Cost of one DrawCurve2, which the splash animation runs on every paint
// (every 40 ms): all 82 frames recomputed and the 820-node list rebuilt,
// for each of the splash's 13 sample gears.
#include <benchmark/benchmark.h>

#include "OVL_simulatedcurve.h"

using namespace OVLib;

namespace {
struct SampleGear {
  double m, z, x;
};
// Pressure angle 20 degrees, ha* 1, c* 0.25 for all of them.
constexpr SampleGear kSampleGears[13] = {{1, 3, 0.5},  {1, 4, 0.5},  {1, 5, 0.5}, {1, 6, 0.5},  {1, 7, 0.5},
                                         {1, 11, 0.5}, {1, 4, 1.0},  {1, 8, 1.0}, {1, 10, 1.0}, {1, 12, 1.0},
                                         {2, 3, 0.7},  {2, 3, 1.0},  {2, 5, 0.7}};

void BM_DrawCurve2(benchmark::State& state) {
  const SampleGear& g = kSampleGears[state.range(0)];
  OVL_simulatedcurve sim;
  // The frame count and the work per frame do not depend on the start
  // angles; one tooth pitch before the tooth centre stands in for the
  // tip-circle crossings that the splash computes.
  const double start = -PAI / g.z;
  sim.SetGearParameter(g.m, g.z, g.x, 20, 1, 0.25, start, start);
  // The splash control of 480 x 270 draws at double size, 5 pixels inside.
  const RECT r{5, 5, 935, 515};
  for (auto _ : state) {
    sim.DrawCurve2(r);
    benchmark::DoNotOptimize(OVL_simulatedcurve::pointDataCurve.head);
  }
  OVL_simulatedcurve::pointDataCurve.LinksFree();
}
BENCHMARK(BM_DrawCurve2)->DenseRange(0, 12)->ArgName("sample_gear")->Unit(benchmark::kMicrosecond);
}  // namespace
