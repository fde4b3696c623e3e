// Construction, destruction and copying of the library object.
#include <cstring>

#include "cad/sldworks.h"
#include "swCOMFun0.h"

namespace OVLib {

swCOMFun0::swCOMFun0()
    : swApp(),
      swAppUnknown(nullptr),
      flankSegment(),
      tolerance(0),
      pointCount(0),
      saveErrors(0),
      saveWarnings(0),
      selfCrossCursor(nullptr),
      invTipPoint{0, 0, 0},
      invEndPoint{0, 0, 0},
      invMidPoint{0, 0, 0},
      transRootPoint{0, 0, 0},
      curveFunc(nullptr) {
  // The records start all zero: every number 0, every flag false.
  std::memset(static_cast<void*>(&gearParameter), 0, sizeof(GearParameters));
  std::memset(static_cast<void*>(&gear1Parameter), 0, sizeof(GearParameters));
  std::memset(static_cast<void*>(&gear2Parameter), 0, sizeof(GearParameters));
}

swCOMFun0::~swCOMFun0() {
  featureList.LinksFree();
  curveList.LinksFree();
  transitList.LinksFree();
  involuteList.LinksFree();
  flankSegment.Release();
  swApp.Release();
}

// The lists are duplicated node by node, so the copy and the source never
// free the same nodes; the self-crossing cursor of a copy points at nothing.
// Each interface pointer of the copy holds its own reference, the running
// object's too, so releasing it in both objects stays balanced.
swCOMFun0::swCOMFun0(const swCOMFun0& o)
    : swApp(o.swApp),
      swAppUnknown(o.swAppUnknown),
      flankSegment(o.flankSegment),
      tolerance(o.tolerance),
      pointCount(o.pointCount),
      saveErrors(o.saveErrors),
      saveWarnings(o.saveWarnings),
      gearParameter(o.gearParameter),
      gear1Parameter(o.gear1Parameter),
      gear2Parameter(o.gear2Parameter),
      involuteList(o.involuteList),
      transitList(o.transitList),
      curveList(o.curveList),
      selfCrossCursor(nullptr),
      featureList(o.featureList),
      invTipPoint(o.invTipPoint),
      invEndPoint(o.invEndPoint),
      invMidPoint(o.invMidPoint),
      transRootPoint(o.transRootPoint),
      curveFunc(o.curveFunc) {
  if (swAppUnknown) swAppUnknown->AddRef();
}

swCOMFun0& swCOMFun0::operator=(const swCOMFun0& o) {
  if (this == &o) return *this;
  swApp = o.swApp;
  if (swAppUnknown != o.swAppUnknown) {
    if (o.swAppUnknown) o.swAppUnknown->AddRef();
    IUnknown* old = swAppUnknown;
    swAppUnknown = o.swAppUnknown;
    if (old) old->Release();
  }
  flankSegment = o.flankSegment;
  tolerance = o.tolerance;
  pointCount = o.pointCount;
  saveErrors = o.saveErrors;
  saveWarnings = o.saveWarnings;
  gearParameter = o.gearParameter;
  gear1Parameter = o.gear1Parameter;
  gear2Parameter = o.gear2Parameter;
  involuteList = o.involuteList;
  transitList = o.transitList;
  curveList = o.curveList;
  selfCrossCursor = nullptr;
  featureList = o.featureList;
  invTipPoint = o.invTipPoint;
  invEndPoint = o.invEndPoint;
  invMidPoint = o.invMidPoint;
  transRootPoint = o.transRootPoint;
  curveFunc = o.curveFunc;
  return *this;
}

}  // namespace OVLib
