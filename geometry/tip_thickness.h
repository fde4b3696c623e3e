// The tooth's thickness at its tip circle (ISO 21771), from a gear record's
// transverse values: whether the tooth is pointed, and where its flanks end.
#pragma once
#include "GearParameters.h"

namespace OVLib {

// s_at / d_a: the tooth's thickness at the tip circle as an angle; at or
// below 0 the two flanks meet in a point inside the tip circle.
double tipThicknessAngle(const GearParameters& g);

// tan of the transverse pressure angle where the flanks end: at the tip
// circle, or where they meet when the tooth is pointed inside it.
double flankEndTan(const GearParameters& g);

}  // namespace OVLib
