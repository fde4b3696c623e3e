// The animation list lives from the library's load to its unload; the
// unload hook frees whatever frames the last paint left in it.
#include "OVL_simulatedcurve.h"

namespace OVLib {

OVL_list<POINTDFBLOCK> OVL_simulatedcurve::pointDataCurve;
OVL_list<CurveStepData>* OVL_simulatedcurve::csdlist = nullptr;

namespace {
__attribute__((constructor)) void onLibraryLoad() {
  OVL_list<POINTDFBLOCK>& list = OVL_simulatedcurve::pointDataCurve;
  list.head = list.tail = list.cur = nullptr;
}

__attribute__((destructor)) void onLibraryUnload() { OVL_simulatedcurve::pointDataCurve.LinksFree(); }
}  // namespace

}  // namespace OVLib
