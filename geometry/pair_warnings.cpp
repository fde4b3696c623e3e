// Faults of a loaded pair that the load accepts but the user must be told of.
#include "swCOMFun0.h"

namespace OVLib {

unsigned swCOMFun0::PairWarnings() const { return swCOM_WARN_NONE; }

}  // namespace OVLib
