// Cost of the fillet's self-crossing check on the lists a drawing hands it:
// the fillet of a gear sampled over the whole range its curve variants draw
// (one pitch angle beyond both tip crossings), normal and fine.
#include <benchmark/benchmark.h>

#include <vector>

#include "swCOMFun0.h"

using namespace OVLib;

namespace {
struct Gear {
  double m, z, x;
};
// 0: the form's default gear; 1: m 50, z 6, x 5 (it loads beside z 60);
// 2: the form's largest gear.
const Gear kGears[] = {{2.1, 31, 0.2}, {50, 6, 5}, {50, 300, 0}};

std::vector<POINTDFBLOCK> sampledFillet(const Gear& gear, swCOM_GearCurves_TYPE type) {
  swCOMFun0 o;
  o.loadGear1Parameter(gear.m, gear.z, gear.x, 20, 1, 0.25, 30, 0, 4e-5);
  o.loadGear12Parameter(false);
  o.gearParameter = o.gear1Parameter;
  o.Thetamaxmin();
  GearParameters& g = o.gearParameter;
  g.transStart = g.transTipParam1 - g.pitchAngle;
  g.transEnd = g.transTipParam2 + g.pitchAngle;
  OVL_list<POINTDFBLOCK> list;
  o.GearCurvesEquation(&list, type);
  std::vector<POINTDFBLOCK> nodes;
  for (const POINTDFBLOCK* n = list.head; n; n = n->next) nodes.push_back(*n);
  return nodes;
}

void BM_SelfCrossingCheck(benchmark::State& state) {
  const std::vector<POINTDFBLOCK> nodes =
      sampledFillet(kGears[state.range(0)], state.range(1) ? swCOM_TransitFine : swCOM_Transit);
  swCOMFun0 o;
  OVL_list<POINTDFBLOCK> list;
  bool found = false;
  for (auto _ : state) {
    state.PauseTiming();
    list.LinksFree();
    for (const POINTDFBLOCK& n : nodes) {
      list.LinksCreatAdd();
      list.tail->pt = n.pt;
      list.tail->t = n.t;
    }
    state.ResumeTiming();
    found = o.cvxCheckPolygonSelfIntersect(&list);
    benchmark::DoNotOptimize(found);
  }
  state.counters["points"] = static_cast<double>(nodes.size());
  state.counters["found"] = found;
}
BENCHMARK(BM_SelfCrossingCheck)
    ->ArgsProduct({{0, 1, 2}, {0, 1}})
    ->ArgNames({"gear", "fine"})
    ->Unit(benchmark::kMillisecond);
}  // namespace
