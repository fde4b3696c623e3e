/*
 * Draws curves through OVL_simulatedcurve with a small point library and checks the fitted points,
 * and that failed draws leave earlier results alone. SetUp seeds the static point list with two
 * points, hangs three step records on the static csdlist and puts sentinels into fields that a
 * draw overwrites, so a test changes one condition and looks for the marks. The point list,
 * csdlist and the module file name are shared by the whole process, which is why TearDown resets
 * them.
 */
#include <dlfcn.h>
#include <unistd.h>
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "OVL_simulatedcurve.h"
#include "win32/process.h"

using namespace OVLib;
namespace fs = std::filesystem;

namespace {
const RECT kRect{0, 0, 200, 100};
constexpr double kUntouchedScale = 7;
constexpr int kUntouchedCount = -1;

// Reads the real location from the Linux /proc link, so the name set by pretendExecutableIn has no
// influence on it.
fs::path executableFolder() { return fs::read_symlink("/proc/self/exe").parent_path(); }

// Makes the library believe the executable lives in folder.
void pretendExecutableIn(const fs::path& folder) {
  win32::SetModuleFileNameForTest((folder / "outside_library_tests").wstring());
}

// The count goes into the first bytes of libraryData, where CreateStepData copies it out again.
void request(CurveStepData* record, int n) { std::memcpy(record->libraryData, &n, sizeof n); }

std::vector<POINTDF> listPoints() {
  std::vector<POINTDF> v;
  for (POINTDFBLOCK* p = OVL_simulatedcurve::pointDataCurve.head; p; p = p->next) v.push_back(p->pt);
  return v;
}

class OutsideLibrary : public ::testing::Test {
 protected:
  void SetUp() override {
    OVL_list<POINTDFBLOCK>& l = OVL_simulatedcurve::pointDataCurve;
    l.LinksFree();
    for (POINTDF p : {POINTDF{1, 2, 3}, POINTDF{4, 5, 6}}) {
      l.LinksCreatAdd();
      l.tail->pt = p;
    }
    // The first record is never read; the second carries the range.
    for (int n : {99, 4, 6}) {
      records.LinksCreatAdd();
      request(records.tail, n);
      records.tail->pointCount = kUntouchedCount;
    }
    // With 4 + 6 = 10 points the step is (3 - 1) / 10 = 0.2.
    records.head->next->startValue = 1;
    records.head->next->endValue = 3;
    OVL_simulatedcurve::csdlist = &records;
    o.curveScale = kUntouchedScale;
    // The process id and the test name keep runs that share the temporary directory apart.
    temp = fs::path(::testing::TempDir()) /
           ("pellvane_" + std::to_string(getpid()) + "_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(temp);
    fs::create_directories(temp);
  }
  void TearDown() override {
    win32::SetModuleFileNameForTest(L"");
    // records is a member of the fixture, so the static pointer must not outlive it.
    OVL_simulatedcurve::csdlist = nullptr;
    OVL_simulatedcurve::pointDataCurve.LinksFree();
    fs::remove_all(temp);
  }

  // A size mismatch ends only this helper, before the list is indexed; the calling test goes on.
  void expectNothingChanged() {
    const std::vector<POINTDF> pts = listPoints();
    ASSERT_EQ(pts.size(), 2u);
    EXPECT_EQ(pts[0].x, 1);
    EXPECT_EQ(pts[1].z, 6);
    EXPECT_EQ(o.curveScale, kUntouchedScale);
    EXPECT_EQ(o.accuracyClass, 0.1);
  }
  void expectCountsUntouched() {
    for (CurveStepData* r = records.head; r; r = r->next) EXPECT_EQ(r->pointCount, kUntouchedCount);
  }

  OVL_simulatedcurve o;
  OVL_list<CurveStepData> records;
  fs::path temp;
};
}  // namespace

TEST_F(OutsideLibrary, PointsOfTheLibraryAreFittedIntoTheRectangle) {
  o.DrawCurve(kRect);

  EXPECT_EQ(records.head->pointCount, kUntouchedCount);
  EXPECT_EQ(records.head->next->pointCount, 4);
  EXPECT_EQ(records.tail->pointCount, 6);

  // Ten points from 1 in steps of 0.2, reported as (z, y, x) triples.
  EXPECT_EQ(o.xMin, 1);
  // The last point has index 9: 1 + 2 * 9 / 10 = 2.8, so the end value 3 itself is not reached.
  EXPECT_DOUBLE_EQ(o.xMax, 2.8);
  EXPECT_EQ(o.yMin, 1);
  EXPECT_DOUBLE_EQ(o.yMax, 2.8 * 2.8);
  EXPECT_EQ(o.accuracyClass, 0.5);
  const double s = o.curveScale;
  // The tighter side decides the scale: the height gives 100 / 6.84, about 14.6, while the width
  // would allow 200 / 1.8, about 111.
  EXPECT_DOUBLE_EQ(s, 100 / (2.8 * 2.8 - 1));
  const double cx = (o.xMin + o.xMax) / 2, cy = (o.yMin + o.yMax) / 2;
  EXPECT_DOUBLE_EQ(o.originX, -cx * s);
  EXPECT_DOUBLE_EQ(o.originY, cy * s);
  const std::vector<POINTDF> pts = listPoints();
  ASSERT_EQ(pts.size(), 10u);
  for (std::size_t i = 0; i < pts.size(); ++i) {
    const double x = 1 + 2.0 * static_cast<double>(i) / 10;
    EXPECT_NEAR(pts[i].x, (x - cx) * s, 1e-9) << i;
    // y is negated after centring, so larger values lie higher up: the first point, y = 1 with cy
    // = 4.42, lands at +50, half the height of the rectangle.
    EXPECT_NEAR(pts[i].y, -(x * x - cy) * s, 1e-9) << i;
    EXPECT_NEAR(pts[i].z, 0.5 * s, 1e-9) << i;
  }
}

TEST_F(OutsideLibrary, LibraryIsTakenFromTheExecutablesFolder) {
  fs::copy_file(executableFolder() / "Pellvane.dll", temp / "Pellvane.dll");
  pretendExecutableIn(temp);
  o.DrawCurve_BendSpring(kRect);
  // Ten points instead of the two seeded ones show that the copy in temp was loaded.
  EXPECT_EQ(listPoints().size(), 10u);
}

TEST_F(OutsideLibrary, MissingLibraryChangesNothing) {
  pretendExecutableIn(temp);
  o.DrawCurve_BendSpring(kRect);
  expectNothingChanged();
  expectCountsUntouched();
  o.DrawCurve(kRect);
  EXPECT_EQ(listPoints().size(), 2u);
}

TEST_F(OutsideLibrary, LibraryIsNeverLookedUpOutsideTheExecutablesFolder) {
  // Even with a library of that name already loaded, a folder without the
  // file gives nothing: the name alone is never opened.
  const std::string loaded = (executableFolder() / "Pellvane.dll").string();
  void* handle = dlopen(loaded.c_str(), RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(handle, nullptr) << dlerror();
  pretendExecutableIn(temp);
  o.DrawCurve_BendSpring(kRect);
  expectNothingChanged();
  expectCountsUntouched();
  dlclose(handle);
}

TEST_F(OutsideLibrary, LibraryWithoutItsExportsChangesNothing) {
  pretendExecutableIn(PELLVANE_WITHOUT_EXPORTS_DIR);
  // Without this check a missing file would pass the test for the wrong reason.
  ASSERT_TRUE(fs::exists(fs::path(PELLVANE_WITHOUT_EXPORTS_DIR) / "Pellvane.dll"));
  o.DrawCurve_BendSpring(kRect);
  expectNothingChanged();
  expectCountsUntouched();
}

TEST_F(OutsideLibrary, MissingOrShortStepListChangesNothing) {
  OVL_simulatedcurve::csdlist = nullptr;
  o.DrawCurve_BendSpring(kRect);
  expectNothingChanged();

  OVL_list<CurveStepData> empty;
  OVL_simulatedcurve::csdlist = &empty;
  o.DrawCurve_BendSpring(kRect);
  expectNothingChanged();

  // A lone record is the one that is never read, so nothing carries a range.
  OVL_list<CurveStepData> one;
  one.LinksCreatAdd();
  request(one.tail, 5);
  one.tail->pointCount = kUntouchedCount;
  OVL_simulatedcurve::csdlist = &one;
  o.DrawCurve_BendSpring(kRect);
  expectNothingChanged();
  EXPECT_EQ(one.head->pointCount, kUntouchedCount);
}

TEST_F(OutsideLibrary, NegativePointCountChangesNothing) {
  // The sum 4 - 3 = 1 is still positive, so checking only the total would not catch this.
  request(records.tail, -3);
  o.DrawCurve_BendSpring(kRect);
  expectNothingChanged();
}
