// A load that fails, whatever its code, leaves the three records byte for
// byte as the last good load left them: nothing shown or built afterwards
// mixes the refused numbers with a pair that was loaded.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "record_bytes.h"
#include "swCOMFun0.h"

using namespace OVLib;
using gear_test::recordBytes;

namespace {
// The form's seventeen numbers; the defaults are the form's default pair.
struct Form {
  double m1 = 2.1, z1 = 31, x1 = 0.2, alpha1 = 20, hax1 = 1, cx1 = 0.25, b1 = 10;
  double m2 = 2.1, z2 = 53, x2 = -0.2, alpha2 = 20, hax2 = 1, cx2 = 0.25, b2 = 10;
  double centre = 0, beta = 0, tol = 4e-5;
  int load(swCOMFun0& o, int change) const {
    return o.loadGearParameter(change, m1, z1, x1, alpha1, hax1, cx1, b1, m2, z2, x2, alpha2, hax2, cx2, b2, centre,
                               beta, tol);
  }
};


struct Failing {
  const char* what;
  int change;
  Form form;
  int code;
};

Form with(void (*edit)(Form&)) {
  Form f;
  edit(f);
  return f;
}

const Failing kFailing[] = {
    {"tip land below zero", CHANGE_OTHER, with([](Form& f) { f.cx1 = 0.4; }), 1},
    {"gear 1's root circle below zero", CHANGE_OTHER, with([](Form& f) { f.z1 = 2, f.x1 = 0; }), 2},
    {"gear 1's tip inside its base circle", CHANGE_OTHER, with([](Form& f) { f.z1 = 20, f.x1 = -1.7; }), 3},
    {"gear 2's tip inside its base circle", CHANGE_OTHER, with([](Form& f) { f.z2 = 20, f.x2 = -1.7; }), 3},
    {"gear 2's cutter at 25 degrees without a tip land", CHANGE_OTHER, with([](Form& f) { f.alpha2 = 25; }), 1},
    {"centre distance 400: shift sum above 10", CHANGE_CENTRE_DISTANCE, with([](Form& f) { f.centre = 400; }), 4},
    {"centre distance inside the base circles", CHANGE_CENTRE_DISTANCE, with([](Form& f) { f.centre = 80; }), 5},
    {"shifts -1 and -1: no working pressure angle", CHANGE_OTHER, with([](Form& f) { f.x1 = f.x2 = -1; }), 5},
    {"tip circles leaving no path of contact", CHANGE_OTHER, with([](Form& f) {
       f.m1 = f.m2 = 1, f.z1 = 10, f.z2 = 100, f.x1 = 2.5, f.x2 = -1.2, f.alpha1 = f.alpha2 = 10;
       f.hax1 = f.hax2 = 0.6;
     }),
     8},
    {"helical gears of two pressure angles", CHANGE_OTHER, with([](Form& f) { f.alpha2 = 22, f.beta = 15; }), 9},
    {"a module that is not a number", CHANGE_OTHER, with([](Form& f) { f.m1 = std::nan(""); }), 7},
};
}  // namespace

TEST(FailedLoad, KeepsTheRecordsOfTheLastGoodLoad) {
  // The last good load differs from every failing one in most values.
  Form good;
  good.m1 = good.m2 = 3;
  good.z1 = 20;
  good.z2 = 60;
  good.x1 = 0.3;
  good.x2 = 0.1;
  good.b1 = good.b2 = 20;
  good.beta = 12;
  for (const Failing& f : kFailing) {
    SCOPED_TRACE(f.what);
    swCOMFun0 o;
    ASSERT_EQ(good.load(o, CHANGE_OTHER), 0);
    // As the program leaves it before a build: gear 1 in the working record.
    o.gearParameter = o.gear1Parameter;
    const std::vector<unsigned char> before = recordBytes(o);
    const double tolerance = o.tolerance;
    EXPECT_EQ(f.form.load(o, f.change), f.code);
    EXPECT_EQ(recordBytes(o), before);
    EXPECT_EQ(o.tolerance, tolerance);
    // The object still loads.
    EXPECT_EQ(Form{}.load(o, CHANGE_OTHER), 0);
    EXPECT_NEAR(o.gear1Parameter.centreDistance, 88.2, 1e-9);
  }
}

TEST(FailedLoad, BeforeAnyGoodLoadLeavesTheRecordsEmpty) {
  for (const Failing& f : kFailing) {
    swCOMFun0 o;
    const std::vector<unsigned char> before = recordBytes(o);
    EXPECT_EQ(f.form.load(o, f.change), f.code) << f.what;
    EXPECT_EQ(recordBytes(o), before) << f.what;
  }
}
