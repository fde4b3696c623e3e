// One record of the step list handed to the outside point library. The
// library owns the meaning of most of it; this side reads the two parameters
// of the second record and writes each record's point count back.
#pragma once
#include <cstddef>
#include <cstdint>

namespace OVLib {

struct CurveStepData {
  CurveStepData* prev;
  CurveStepData* next;
  unsigned char libraryData[32];
  double startValue;
  double endValue;
  unsigned char moreLibraryData[112];
  std::int32_t pointCount;
  std::int32_t reserved;
};

static_assert(offsetof(CurveStepData, startValue) == 48);
static_assert(offsetof(CurveStepData, endValue) == 56);
static_assert(offsetof(CurveStepData, pointCount) == 176);

}  // namespace OVLib
