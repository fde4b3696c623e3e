// Numbers no gear can be derived from, as a caller of the library may pass
// them (the form's checks are off in the test-data mode): a load refuses
// them before it derives anything.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "record_bytes.h"
#include "swCOMFun0.h"

using namespace OVLib;
using gear_test::recordBytes;

namespace {
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// The form's seventeen numbers, a sound pair: index as loadGearParameter's.
struct Numbers {
  double v[17] = {2.1, 31, 0.2, 20, 1, 0.25, 10, 2.1, 53, -0.2, 20, 1, 0.25, 10, 0, 15, 4e-5};
  int load(swCOMFun0& o, int change) const {
    return o.loadGearParameter(change, v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8], v[9], v[10], v[11],
                               v[12], v[13], v[14], v[15], v[16]);
  }
};

struct BadNumber {
  const char* what;
  int index;   // into Numbers::v
  int change;  // the change code that makes the library read it
  std::vector<double> values;
};

const BadNumber kBad[] = {
    {"module", 0, CHANGE_OTHER, {kNaN, kInf, -kInf, 0, -2, 1e300}},
    {"teeth of gear 1", 1, CHANGE_OTHER, {kNaN, kInf, -kInf, 0, -31, 1e300}},
    {"shift of gear 1", 2, CHANGE_OTHER, {kNaN, kInf, -kInf, 1e300, -1e300}},
    {"pressure angle of gear 1", 3, CHANGE_OTHER, {kNaN, kInf, -kInf, 0, -20, 90, 1e300}},
    {"addendum coefficient", 4, CHANGE_OTHER, {kNaN, kInf, -kInf, 0, -1, 1e300}},
    {"clearance coefficient", 5, CHANGE_OTHER, {kNaN, kInf, -kInf, 0, -0.25, 1e300}},
    {"face width of gear 1", 6, CHANGE_OTHER, {kNaN, kInf, -kInf, 0, -10, 1e300}},
    {"teeth of gear 2", 8, CHANGE_OTHER, {kNaN, kInf, -kInf, 0, -53, 1e300}},
    {"shift of gear 2", 9, CHANGE_X2, {kNaN, kInf, -kInf, 1e300}},
    {"pressure angle of gear 2", 10, CHANGE_OTHER, {kNaN, kInf, -kInf, 0, -20, 90, 1e300}},
    {"addendum coefficient of gear 2", 11, CHANGE_HAX2, {kNaN, kInf, 0, -1, 1e300}},
    {"clearance coefficient of gear 2", 12, CHANGE_CX2, {kNaN, kInf, 0, -0.25, 1e300}},
    {"face width of gear 2", 13, CHANGE_OTHER, {kNaN, kInf, 0, -10, 1e300}},
    {"helix angle", 15, CHANGE_OTHER, {kNaN, kInf, -kInf, -15, 90, 1e300}},
};

}  // namespace

TEST(UnusableNumbers, APairLoadRefusesThemAndKeepsTheRecords) {
  for (const BadNumber& bad : kBad) {
    for (double value : bad.values) {
      swCOMFun0 o;
      ASSERT_EQ(Numbers{}.load(o, bad.change), 0) << bad.what;
      const std::vector<unsigned char> before = recordBytes(o);
      Numbers n;
      n.v[bad.index] = value;
      EXPECT_EQ(n.load(o, bad.change), 7) << bad.what << " " << value;
      EXPECT_EQ(recordBytes(o), before) << bad.what << " " << value;
    }
  }
}

TEST(UnusableNumbers, NumbersThatAreNotReadChangeNothing) {
  // Gear 2's typed module, and its cutter coefficients unless its own edit
  // makes them the pair's, play no part.
  for (int index : {7, 11, 12}) {
    Numbers n;
    n.v[index] = kNaN;
    swCOMFun0 o;
    EXPECT_EQ(n.load(o, CHANGE_OTHER), 0) << index;
  }
}

TEST(UnusableNumbers, ASingleGearLoadMarksTheGearUnusable) {
  for (const BadNumber& bad : kBad) {
    if (bad.index > 6 && bad.index != 15) continue;  // the numbers of one gear
    for (double value : bad.values) {
      double v[9] = {2.1, 31, 0.2, 20, 1, 0.25, 10, 15, 4e-5};
      v[bad.index == 15 ? 7 : bad.index] = value;
      swCOMFun0 o;
      o.loadGear1Parameter(2.1, 31, 0.2, 20, 1, 0.25, 10, 15, 4e-5);
      o.gear1Parameter.status = 0;
      o.gear2Parameter.status = 0;
      const double tip = o.gear1Parameter.daT;
      o.loadGear1Parameter(v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8]);
      o.loadGear2Parameter(v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7]);
      EXPECT_EQ(o.gear1Parameter.status, 6) << bad.what << " " << value;
      EXPECT_EQ(o.gear2Parameter.status, 6) << bad.what << " " << value;
      EXPECT_EQ(o.gear1Parameter.daT, tip) << "nothing derived from " << bad.what;
    }
  }
}
