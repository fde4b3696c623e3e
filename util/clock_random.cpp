// The stopwatch over the process clock and the uniform random helper.
#include <atomic>
#include <cstdlib>

#include "OVLibFile.h"
#include "win32/process.h"

namespace OVLib {

namespace {
// Zero until started, so an unstarted stopwatch measures from process start.
std::atomic<long> clockStartMs{0};
}  // namespace

void OV_clockStart() { clockStartMs = win32::ProcessClockMs(); }

double OV_clockEnd() { return static_cast<double>(win32::ProcessClockMs() - clockStartMs.load()) / 1000.0; }

double random(double a, double b) {
  // rand() may reach far beyond 32767 here; the steps stay (b - a) / 32768.
  const int r = std::rand() % 32768;
  return r * (b - a) / 32768 + a;
}

}  // namespace OVLib
