// The camera's views, fit and mouse moves, checked against the test's own
// projections.
#include <gtest/gtest.h>

#include <cmath>

#include "cad/swconst.h"
#include "view/camera.h"

using cad::view::Box;
using cad::view::Camera;
using cad::view::Vec3;

namespace {
constexpr double kPi = 3.14159265358979323846;
Vec3 unitOf(Vec3 v) { return v * (1 / std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z)); }
double dotOf(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
Vec3 crossOf(Vec3 a, Vec3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
void expectNear(Vec3 a, Vec3 b, double tol = 1e-12) {
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
  EXPECT_NEAR(a.z, b.z, tol);
}
Box box(Vec3 lo, Vec3 hi) {
  Box b;
  b.add(lo);
  b.add(hi);
  return b;
}

struct ViewCase {
  long id;
  Vec3 towardsEye, up;
};
class StandardViews : public ::testing::TestWithParam<ViewCase> {};

TEST_P(StandardViews, LookAlongTheirAxesWithTheirUp) {
  Camera c;
  ASSERT_TRUE(c.ShowStandardView(GetParam().id));
  const Vec3 back = unitOf(GetParam().towardsEye);
  expectNear(c.towardsEye(), back);
  const Vec3 up = GetParam().up - back * dotOf(GetParam().up, back);
  expectNear(c.up(), unitOf(up));
  expectNear(crossOf(c.right(), c.up()), back);  // a right-handed screen
}

// The dimetric view as the format notes give it: azimuth 45 degrees about
// +y from the front, elevation asin(1/3) above the horizontal.
const double kElevation = std::asin(1.0 / 3);
INSTANTIATE_TEST_SUITE_P(
    Ids, StandardViews,
    ::testing::Values(ViewCase{swFrontView, {0, 0, 1}, {0, 1, 0}}, ViewCase{swBackView, {0, 0, -1}, {0, 1, 0}},
                      ViewCase{swLeftView, {-1, 0, 0}, {0, 1, 0}}, ViewCase{swRightView, {1, 0, 0}, {0, 1, 0}},
                      ViewCase{swTopView, {0, 1, 0}, {0, 0, -1}}, ViewCase{swBottomView, {0, -1, 0}, {0, 0, 1}},
                      ViewCase{swIsometricView, {1, 1, 1}, {0, 1, 0}},
                      ViewCase{swDimetricView,
                               {std::cos(kElevation) * std::sin(kPi / 4), std::sin(kElevation),
                                std::cos(kElevation) * std::cos(kPi / 4)},
                               {0, 1, 0}},
                      ViewCase{swTrimetricView, {2, 1, 3}, {0, 1, 0}}));

TEST(StandardViews, OtherIdsAreRefused) {
  Camera c;
  EXPECT_FALSE(c.ShowStandardView(0));
  EXPECT_FALSE(c.ShowStandardView(10));
}

// Fitting: the box's projection spans the viewport less the margin in the
// limiting direction and is centred.
struct FitCase {
  long view;
  int width, height;
  Vec3 lo, hi;
};
class Fit : public ::testing::TestWithParam<FitCase> {};

TEST_P(Fit, PutsTheBoxInsideTheMargin) {
  const FitCase& f = GetParam();
  Camera c;
  c.ShowStandardView(f.view);
  c.SetViewport(f.width, f.height);
  c.ZoomToFit(box(f.lo, f.hi));
  double x0 = 1e300, x1 = -1e300, y0 = 1e300, y1 = -1e300;
  for (Vec3 corner : box(f.lo, f.hi).corners()) {
    Vec3 p = c.Project(corner);
    x0 = std::min(x0, p.x), x1 = std::max(x1, p.x), y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
  }
  const double mx = Camera::kFitMargin * f.width, my = Camera::kFitMargin * f.height;
  EXPECT_NEAR((x0 + x1) / 2, f.width / 2.0, 1e-9);
  EXPECT_NEAR((y0 + y1) / 2, f.height / 2.0, 1e-9);
  EXPECT_GE(x0, mx - 1e-9);
  EXPECT_GE(y0, my - 1e-9);
  // One direction is the limiting one.
  const bool wide = std::abs(x0 - mx) < 1e-6 && std::abs(x1 - (f.width - mx)) < 1e-6;
  const bool tall = std::abs(y0 - my) < 1e-6 && std::abs(y1 - (f.height - my)) < 1e-6;
  EXPECT_TRUE(wide || tall) << x0 << " " << x1 << " " << y0 << " " << y1;
}

INSTANTIATE_TEST_SUITE_P(Boxes, Fit,
                         ::testing::Values(FitCase{swFrontView, 800, 600, {-1, -1, 0}, {1, 1, 0.2}},
                                           FitCase{swFrontView, 300, 900, {-0.01, -0.02, 0}, {0.03, 0.02, 0.01}},
                                           FitCase{swDimetricView, 640, 480, {-7.5, -7.5, -0.5}, {7.5, 7.5, 0.5}},
                                           FitCase{swIsometricView, 1000, 400, {2, 3, 4}, {2.5, 3.1, 9}},
                                           FitCase{swTopView, 500, 500, {-1, -1, 0}, {1, 1, 5}}));

TEST(Fit, StaysFittedWhenTheViewportOrDirectionChanges) {
  Camera c;
  c.ShowStandardView(swFrontView);
  c.SetViewport(800, 600);
  const Box b = box({-1, -2, 0}, {1, 2, 1});
  c.ZoomToFit(b);
  c.SetViewport(400, 1000);
  // Height 4 in 90 % of 1000 pixels or width 2 in 90 % of 400: the width limits.
  EXPECT_NEAR(c.Project({1, 0, 0}).x - c.Project({-1, 0, 0}).x, 0.9 * 400, 1e-9);
  c.ShowStandardView(swRightView);  // now depth 1 across, height 4 up
  EXPECT_NEAR(c.Project({0, 2, 0}).y - c.Project({0, -2, 0}).y, -0.9 * 1000, 1e-9);
}

TEST(Fit, AnEmptyBoxFollowsTheModel) {
  Camera c;
  c.ShowStandardView(swFrontView);
  c.ZoomToFit(Box{});
  EXPECT_TRUE(c.followsModel());
  c.ModelChanged(box({0, 0, 0}, {2, 2, 0}));
  EXPECT_NEAR(c.target().x, 1, 1e-12);
  EXPECT_NEAR(c.target().y, 1, 1e-12);
  c.ModelChanged(box({0, 0, 0}, {4, 4, 0}));
  EXPECT_NEAR(c.target().x, 2, 1e-12);
  c.Pan(10, 0);
  EXPECT_FALSE(c.followsModel());
}

TEST(Mouse, PanMovesTheModelWithThePointer) {
  Camera c;
  c.ShowStandardView(swFrontView);
  c.SetViewport(800, 600);
  c.ZoomToFit(box({-1, -1, 0}, {1, 1, 0}));
  const Vec3 p{0.3, -0.2, 0};
  const Vec3 before = c.Project(p);
  c.Pan(25, -40);
  const Vec3 after = c.Project(p);
  EXPECT_NEAR(after.x - before.x, 25, 1e-9);
  EXPECT_NEAR(after.y - before.y, -40, 1e-9);
}

TEST(Mouse, ZoomKeepsThePointUnderThePointer) {
  Camera c;
  c.ShowStandardView(swIsometricView);
  c.SetViewport(640, 480);
  c.ZoomToFit(box({-1, -1, -1}, {1, 1, 1}));
  const Vec3 p{0.4, 0.1, -0.3};
  const Vec3 at = c.Project(p);
  const Vec3 q{-0.2, 0.5, 0.1};
  const double before = std::hypot(c.Project(q).x - at.x, c.Project(q).y - at.y);
  c.Zoom(2.5, at.x, at.y);
  EXPECT_NEAR(c.Project(p).x, at.x, 1e-9);
  EXPECT_NEAR(c.Project(p).y, at.y, 1e-9);
  EXPECT_NEAR(std::hypot(c.Project(q).x - at.x, c.Project(q).y - at.y), 2.5 * before, 1e-9);
}

TEST(Mouse, OrbitTurnsAboutTheScreenAxes) {
  Camera c;
  c.ShowStandardView(swFrontView);
  c.SetViewport(600, 400);
  // A drag across the smaller side (400 pixels) turns half a turn; 200 pixels right a quarter.
  c.Orbit(200, 0);
  // The model turned right: its +z face (once towards the viewer) now faces right,
  // so the viewer looks from -x.
  expectNear(c.towardsEye(), {-1, 0, 0}, 1e-12);
  expectNear(c.up(), {0, 1, 0}, 1e-12);
  c.Orbit(0, 200);  // dragged down a quarter: the top now faces the viewer
  expectNear(c.towardsEye(), {0, 1, 0}, 1e-12);
  expectNear(crossOf(c.right(), c.up()), c.towardsEye(), 1e-12);
}
}  // namespace
