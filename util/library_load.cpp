// The animation list lives from the library's load to its unload. Its own
// destructor is the unload's clean-up: it frees whatever frames the last
// paint left, once, whether the library is closed or the process ends with
// it loaded. A second hook freeing the list after that destructor would free
// the nodes twice, since the destructor's clearing of the list's pointers is
// dead to the optimiser once the object's life has ended.
#include "OVL_simulatedcurve.h"

namespace OVLib {

OVL_list<POINTDFBLOCK> OVL_simulatedcurve::pointDataCurve;
OVL_list<CurveStepData>* OVL_simulatedcurve::csdlist = nullptr;

namespace {
__attribute__((constructor)) void onLibraryLoad() {
  OVL_list<POINTDFBLOCK>& list = OVL_simulatedcurve::pointDataCurve;
  list.head = list.tail = list.cur = nullptr;
}
}  // namespace

}  // namespace OVLib
