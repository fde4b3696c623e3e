// How many times the calling thread has evaluated each tooth curve: the cost
// measure of the samplers and the crossing and tangency searches.
#pragma once
#include "OVLibExport.h"

namespace OVLib {

struct CurveEvaluationCounts {
  unsigned long long involute;  // flank 1
  unsigned long long opposite;  // the opposite flank
  unsigned long long fillet;
  unsigned long long tipLine;
  unsigned long long helix;

  unsigned long long total() const { return involute + opposite + fillet + tipLine + helix; }
};

// Counts since the thread started; take differences around the call to measure.
OVLIB_API CurveEvaluationCounts CurveEvaluationCount();

}  // namespace OVLib
