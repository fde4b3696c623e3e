// What the user waits for in the CAD window of the largest gear (m 50,
// z 300, b 1000): the scene built from the document, the first frame (the
// scene, a context and the meshes' upload) and one frame while the mouse
// turns it, offscreen. The frames need OpenGL and a GUI application (run
// under a virtual X server); without them they report an error.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <cstdlib>
#include <memory>

#include "build_session.h"

namespace {
constexpr int kCadVersion = 20;
const bench_build::Pair kLargest{50, 300, 300, 0, 0, 1000, 0};
const bench_build::Pair kLargestHelical{50, 300, 300, 0, 0, 1000, 15};

QGuiApplication* gui() {
  static int argc = 1;
  static char name[] = "orvask_bench";
  static char* argv[] = {name, nullptr};
  if (!QCoreApplication::instance()) {
    if (!std::getenv("DISPLAY") && !std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    new QGuiApplication(argc, argv);
  }
  return qobject_cast<QGuiApplication*>(QCoreApplication::instance());
}

// Gear 1 of the pair built once; its document stays open.
struct BuiltGear {
  explicit BuiltGear(const bench_build::Pair& pair) {
    cad::StartApplication(kCadVersion);
    if (!session.load(pair) || !session.buildGear1()) return;
    CComPtr<IUnknown> unknown;
    CComPtr<ISldWorks> app;
    if (SUCCEEDED(GetActiveObject(cad::ApplicationClassId(kCadVersion), nullptr, &unknown)) &&
        SUCCEEDED(unknown.QueryInterface(&app)))
      app->GetOpenDocumentByName(CComBSTR(L"高精度齿轮1"), &doc);
    if (doc) {
      doc->ShowNamedView2(CComBSTR(L"*左右二等角轴测"), swDimetricView);
      doc->ViewZoomToFit();
    }
  }
  ~BuiltGear() {
    doc.Release();
    cad::StopApplication(kCadVersion);
  }
  bench_build::BuildSession session;
  CComPtr<IModelDoc2> doc;
};

void sceneOf(benchmark::State& state, const bench_build::Pair& pair) {
  BuiltGear gear(pair);
  if (!gear.doc) return state.SkipWithError("the gear was not built");
  std::size_t triangles = 0;
  for (auto _ : state) benchmark::DoNotOptimize(triangles = cad::BuildSceneForBenchmark(gear.doc));
  state.counters["triangles"] = double(triangles);
}
void BM_SceneOfLargestGear(benchmark::State& state) { sceneOf(state, kLargest); }
void BM_SceneOfLargestHelicalGear(benchmark::State& state) { sceneOf(state, kLargestHelical); }
BENCHMARK(BM_SceneOfLargestGear)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SceneOfLargestHelicalGear)->Unit(benchmark::kMillisecond);

void BM_FirstFrameOfLargestGear(benchmark::State& state) {
  if (!gui()) return state.SkipWithError("no GUI application");
  BuiltGear gear(kLargest);
  if (!gear.doc) return state.SkipWithError("the gear was not built");
  for (auto _ : state) {
    cad::OffscreenFramesForBenchmark frames(gear.doc, 1280, 960);
    if (!frames.ready() || !frames.drawFrame(0)) return state.SkipWithError("no OpenGL context");
  }
}
BENCHMARK(BM_FirstFrameOfLargestGear)->Unit(benchmark::kMillisecond);

void BM_TurningFrameOfLargestGear(benchmark::State& state) {
  if (!gui()) return state.SkipWithError("no GUI application");
  BuiltGear gear(kLargest);
  if (!gear.doc) return state.SkipWithError("the gear was not built");
  cad::OffscreenFramesForBenchmark frames(gear.doc, 1280, 960);
  if (!frames.ready() || !frames.drawFrame(0)) return state.SkipWithError("no OpenGL context");
  for (auto _ : state)
    if (!frames.drawFrame(4)) return state.SkipWithError("a frame failed");
}
BENCHMARK(BM_TurningFrameOfLargestGear)->Unit(benchmark::kMillisecond);
}  // namespace
