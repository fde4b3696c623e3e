// One of several programs building in one folder at once. Arguments: the
// folder, z1, z2 of this program's pair (m 2, no shift, b 20), the number
// of builds, then the z1 and z2 of every pair built there (its own among
// them). After each stage that reports its file saved, the file is read at
// once: it must be a whole document of this pair, or, where another program
// has replaced it since, a whole document of one of the others' pairs.
// Prints "own N other M"; exit code 0 when every stage succeeded and every
// file read was whole, 1 when not (told on stderr), 2 on wrong arguments or
// no CAD application.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "cad/standin.h"
#include "swCOMFun0.h"
#include "win32/messages.h"
#include "win32/process.h"
#include "win32/strings.h"
#include "win32/threads.h"

namespace {
using Pair = std::pair<int, int>;

std::string folder;
std::vector<Pair> pairs;
int own = 0, other = 0;

nlohmann::json readNow(const std::string& name) {
  std::ifstream in(folder + "/" + name, std::ios::binary);
  return nlohmann::json::parse(in, nullptr, false);
}

// The pair a saved file belongs to, by the teeth it holds: a part's
// pattern (only its own gear's count is known), the assembly's gear mate.
bool holdsPair(const nlohmann::json& doc, int gear, const Pair& pair) {
  if (!doc.is_object() || doc.value("format", "") != "orvask-cad-document" || !doc["features"].is_array())
    return false;
  for (const auto& f : doc["features"]) {
    if (gear != 0 && f.value("name", "") == "GearCircularPattern")
      return f["parameters"]["instances"] == (gear == 1 ? pair.first : pair.second);
    if (gear == 0 && f.value("kind", "") == "mate" && f["mate"]["type"] == swMateGEAR)
      return doc["components"].size() == 2 && f["mate"]["gearNumerator"] == pair.first / 1000.0 &&
             f["mate"]["gearDenominator"] == pair.second / 1000.0;
  }
  return false;
}

bool check(const std::string& name, int gear, const Pair& mine) {
  const nlohmann::json doc = readNow(name);
  if (holdsPair(doc, gear, mine)) {
    ++own;
    return true;
  }
  for (const Pair& p : pairs)
    if (holdsPair(doc, gear, p)) {
      ++other;
      return true;
    }
  std::fprintf(stderr, "%s reported saved is no whole document of any pair (%s)\n", name.c_str(),
               doc.is_discarded() ? "not JSON" : "another content");
  return false;
}

std::vector<MSG> runStage(OVLib::swCOMFun0& object, HWND window, int kind) {
  object.stratThread(kind);
  win32::WaitForRunningThreads(INFINITE);
  std::vector<MSG> messages;
  MSG msg{};
  while (PeekMessageW(&msg, window, WM_BUILD_STAGE, WM_BUILD_STAGE, PM_REMOVE)) messages.push_back(msg);
  return messages;
}
}  // namespace

int main(int argc, char** argv) {
  if (argc < 5 || (argc - 5) % 2 != 0) return 2;
  folder = argv[1];
  const Pair mine{std::atoi(argv[2]), std::atoi(argv[3])};
  const int builds = std::atoi(argv[4]);
  for (int i = 5; i < argc; i += 2) pairs.push_back({std::atoi(argv[i]), std::atoi(argv[i + 1])});
  if (chdir(folder.c_str()) != 0) return 2;

  win32::SetSleepScaleForTest(0);
  CoInitialize(nullptr);
  if (!cad::StartApplication(20)) return 2;
  win32::SetModuleFileNameForTest(win32::WideFromUtf8(folder + "/gearapp"));
  HWND window = win32::RegisterMessageTarget([](HWND, UINT, WPARAM, LPARAM) -> LRESULT { return 0; });
  oldhwnd = window;
  auto object = std::make_unique<OVLib::swCOMFun0>();
  if (object->loadGearParameter(OVLib::CHANGE_OTHER, 2, mine.first, 0, 20, 1, 0.25, 20, 2, mine.second, 0, 20, 1,
                                0.25, 20, 0, 0, 4e-5) != 0)
    return 2;

  bool whole = true;
  const struct {
    int kind, gear;
    LPARAM done;
    const char* file;
  } stages[] = {{1, 1, BUILD_STAGE_GEAR1_DONE, "高精度齿轮1.SLDPRT"},
                {1, 2, BUILD_STAGE_GEAR2_DONE, "高精度齿轮2.SLDPRT"},
                {3, 0, BUILD_STAGE_END, "齿轮无侧隙装配体.SLDASM"}};
  for (int build = 0; build < builds; ++build) {
    for (const auto& stage : stages) {
      if (stage.gear == 1) object->gearParameter = object->gear1Parameter;
      if (stage.gear == 2) object->gearParameter = object->gear2Parameter;
      std::vector<MSG> messages = runStage(*object, window, stage.kind);
      if (messages.size() != 1) return 2;
      // The others' files are no reason for a stage to fail.
      if (messages[0].lParam != stage.done || messages[0].wParam != BUILD_STAGE_OK) {
        std::fprintf(stderr, "build %d: the stage of %s failed (%#lx)\n", build, stage.file,
                     static_cast<unsigned long>(messages[0].wParam));
        whole = false;
        break;
      }
      whole = check(stage.file, stage.gear, mine) && whole;
    }
  }
  std::printf("own %d other %d\n", own, other);
  object.reset();
  win32::UnregisterMessageTarget(window);
  cad::StopAllApplications();
  CoUninitialize();
  return whole ? 0 : 1;
}
