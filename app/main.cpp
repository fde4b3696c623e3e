// The program's start on this platform: the entry gets the program's
// instance handle; the command line is not read. The CAD program that the
// builds drive runs inside this process: it is started before the entry, so
// a build finds it running, and stopped after the windows are gone.
#include "AppEntry.h"
#include "cad/standin.h"

namespace {
constexpr int kEmbeddedCadVersion = 24;
}

int main() {
  cad::StartApplication(kEmbeddedCadVersion);
  const int code = wWinMain(GetModuleHandleW(nullptr), nullptr, nullptr, 1);
  cad::StopAllApplications();
  return code;
}
