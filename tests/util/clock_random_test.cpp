/*
 * Checks the stopwatch against the process clock and the random numbers against their range and
 * step size. Fixed seeds make the random draws repeatable.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "OVLibFile.h"
#include "win32/clock.h"
#include "win32/process.h"

namespace {

// Each test runs in its own process, so this one sees no earlier start.
TEST(Stopwatch, WithoutAStartMeasuresFromProcessStart) {
  // The reading is taken between two reads of the same clock, so it must lie between them once
  // milliseconds are divided by 1000.
  const long before = win32::ProcessClockMs();
  const double seconds = OVLib::OV_clockEnd();
  const long after = win32::ProcessClockMs();
  EXPECT_GE(seconds, before / 1000.0);
  EXPECT_LE(seconds, after / 1000.0);
}

TEST(Stopwatch, MeasuresFromTheLastStart) {
  const long started = win32::ProcessClockMs();
  OVLib::OV_clockStart();
  const double seconds = OVLib::OV_clockEnd();
  const long ended = win32::ProcessClockMs();
  EXPECT_GE(seconds, 0.0);
  EXPECT_LE(seconds, (ended - started) / 1000.0);
}

TEST(Stopwatch, CountsTheSecondsTheClockMoved) {
  win32::TestClockScope clock;
  OVLib::OV_clockStart();
  // 1500 ms must read as 1.5 s, a value a double holds exactly, so plain equality works.
  win32::AdvanceTestClock(1500);
  EXPECT_EQ(OVLib::OV_clockEnd(), 1.5);
}

TEST(Random, LiesInTheHalfOpenRangeInSteps) {
  std::srand(12345);
  bool sawLowHalf = false, sawHighHalf = false;
  for (int i = 0; i < 20000; ++i) {
    const double v = OVLib::random(2, 4);
    ASSERT_GE(v, 2.0);
    ASSERT_LT(v, 4.0);
    // A range of 2 is cut into 32768 steps, so v = 3 is step 16384. A fractional count would mean
    // a value off that grid.
    const double steps = (v - 2) / (2.0 / 32768);
    ASSERT_EQ(steps, std::floor(steps)) << v;
    (v < 3 ? sawLowHalf : sawHighHalf) = true;
  }
  EXPECT_TRUE(sawLowHalf);
  EXPECT_TRUE(sawHighHalf);
}

TEST(Random, DrawsAtMost32768DistinctValues) {
  // With steps of 1 the value is the drawn integer itself: 0 to 32767.
  std::srand(7);
  for (int i = 0; i < 20000; ++i) {
    const double v = OVLib::random(0, 32768);
    ASSERT_GE(v, 0.0);
    ASSERT_LE(v, 32767.0);
    ASSERT_EQ(v, std::floor(v));
  }
}

}  // namespace
