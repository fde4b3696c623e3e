// A host that loads the library at run time, as a plug-in host would, draws
// the splash's frames a few times and ends. argv[1]: the library; argv[2]:
// "close" closes it before the end, "keep" ends the process with it loaded.
// Exit code 0 when the frames were drawn and the end went quietly; 2 when
// the library or one of its members is missing, 3 when a draw left other
// than 820 nodes.
#include <dlfcn.h>

#include <cstdio>
#include <cstring>
#include <new>

#include "OVL_simulatedcurve.h"

using OVLib::OVL_simulatedcurve;

int main(int argc, char** argv) {
  if (argc != 3) return 2;
  void* library = dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
  if (!library) {
    std::fprintf(stderr, "%s\n", dlerror());
    return 2;
  }
  using Construct = void (*)(OVL_simulatedcurve*);
  using SetGear = void (*)(OVL_simulatedcurve*, double, double, double, double, double, double, double, double);
  using Draw = void (*)(OVL_simulatedcurve*, RECT);
  auto construct = reinterpret_cast<Construct>(dlsym(library, "_ZN5OVLib18OVL_simulatedcurveC1Ev"));
  auto setGear = reinterpret_cast<SetGear>(dlsym(library, "_ZN5OVLib18OVL_simulatedcurve16SetGearParameterEdddddddd"));
  auto draw = reinterpret_cast<Draw>(dlsym(library, "_ZN5OVLib18OVL_simulatedcurve10DrawCurve2E4RECT"));
  auto* frames = static_cast<OVLib::OVL_list<OVLib::POINTDFBLOCK>*>(
      dlsym(library, "_ZN5OVLib18OVL_simulatedcurve14pointDataCurveE"));
  if (!construct || !setGear || !draw || !frames) return 2;

  alignas(OVL_simulatedcurve) unsigned char storage[sizeof(OVL_simulatedcurve)];
  std::memset(storage, 0, sizeof storage);
  auto* curve = reinterpret_cast<OVL_simulatedcurve*>(storage);
  construct(curve);
  setGear(curve, 2, 20, 0.2, 20, 1, 0.25, -0.35, -0.30);
  for (int paint = 0; paint < 3; ++paint) {
    draw(curve, RECT{0, 0, 400, 300});
    long nodes = 0;
    for (const OVLib::POINTDFBLOCK* p = frames->head; p; p = p->next) ++nodes;
    if (nodes != 820) return 3;
  }
  // The object has no destructor of its own; the frames stay in the list.
  if (std::strcmp(argv[2], "close") == 0 && dlclose(library) != 0) return 2;
  return 0;
}
