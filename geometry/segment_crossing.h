// Plane tests of two segments, shared by the polyline checks; internal to the
// library. All work on x and y only.
#pragma once
#include "OVL_list.h"

namespace OVLib {

// Whether segment p1p2 and segment p3p4 meet. An end point within 1e-14 of
// cross product of the other segment's line and inside its bounding box
// widened by 1e-12 counts as meeting, so touching and overlapping segments do.
bool segmentsIntersect(const POINTDF& p1, const POINTDF& p2, const POINTDF& p3, const POINTDF& p4);

// As segmentsIntersect, but reports how they meet: 1 to 4 when that end point
// (p1, p2, p3, p4) lies on the other segment, 0 for a proper crossing (compared
// against 0, not against the 1e-14 slack). On true writes the code and, when
// `meet` is given, the meeting point: the end point itself, or for a proper
// crossing the intersection of the lines in x and y (z left as it was).
bool segmentsCross(const POINTDF& p1, const POINTDF& p2, const POINTDF& p3, const POINTDF& p4, unsigned* code,
                   POINTDF* meet = nullptr);

// Whether the segments nearly touch at an end: some pair of end points lies
// closer than 1e-4, and an end point lies within 5e-4 of the other segment's
// line (tested p1, p2 against p3p4, then p3, p4 against p1p2; code 1 to 4).
bool segmentsNearTouch(const POINTDF& p1, const POINTDF& p2, const POINTDF& p3, const POINTDF& p4, unsigned* code);

}  // namespace OVLib
