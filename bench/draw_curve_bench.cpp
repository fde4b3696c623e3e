// Cost of one DrawCurve2, which the splash animation runs on every paint
// (every 40 ms): all 82 frames recomputed and the 820-node list rebuilt,
// for each of the splash's 13 sample gears.
#include <benchmark/benchmark.h>

#include "OVL_simulatedcurve.h"
#include "swCOMFun0.h"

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
  // Start angles as the splash computes them: the flank's and the fillet's
  // parameters at the tip circle.
  swCOMFun0 gear;
  gear.loadGear1Parameter(g.m, g.z, g.x, 20, 1, 0.25, 30, 0, 4e-5);
  gear.loadGear12Parameter(false);
  gear.gearParameter = gear.gear1Parameter;
  gear.TransitSignSelect();
  POINTDF p{0, 0, 0}, q{0, 0, 0};
  const double involuteAtTip = gear.IDaCrossPoint(p);
  const double filletAtTip = gear.TDaCrossPoint(q, true);
  OVL_simulatedcurve sim;
  sim.SetGearParameter(g.m, g.z, g.x, 20, 1, 0.25, involuteAtTip, filletAtTip);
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
