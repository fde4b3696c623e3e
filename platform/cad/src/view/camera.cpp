#include "view/camera.h"

#include <algorithm>
#include <cmath>

#include "cad/swconst.h"

namespace cad::view {
namespace {
constexpr double kPi = 3.14159265358979323846;

// Turns v about the unit axis k by angle (right hand; Rodrigues' formula).
Vec3 turn(Vec3 v, Vec3 k, double angle) {
  const double c = std::cos(angle), s = std::sin(angle);
  return v * c + geo::cross(k, v) * s + k * (geo::dot(k, v) * (1 - c));
}
}  // namespace

Camera::Camera() { ShowStandardView(swIsometricView); }

bool Camera::ShowStandardView(long viewId) {
  // Directions towards the viewer and screen-up for each standard view.
  // Front looks at the XY plane from +z with +y up; the axonometric views
  // look from the front-right-top octant (see document-format.md).
  Vec3 eye, up{0, 1, 0};
  switch (viewId) {
    case swFrontView: eye = {0, 0, 1}; break;
    case swBackView: eye = {0, 0, -1}; break;
    case swLeftView: eye = {-1, 0, 0}; break;
    case swRightView: eye = {1, 0, 0}; break;
    case swTopView: eye = {0, 1, 0}; up = {0, 0, -1}; break;
    case swBottomView: eye = {0, -1, 0}; up = {0, 0, 1}; break;
    case swIsometricView: eye = {1, 1, 1}; break;
    case swTrimetricView: eye = {2, 1, 3}; break;
    case swDimetricView: eye = {2, 1, 2}; break;
    default: return false;
  }
  return LookFrom(eye, up);
}

bool Camera::LookFrom(Vec3 towardsEye, Vec3 up) {
  Vec3 b = geo::unit(towardsEye);
  Vec3 r = geo::cross(up, b);
  if (!(geo::norm(b) > 0) || !(geo::norm(r) > 1e-12)) return false;
  back_ = b;
  right_ = geo::unit(r);
  up_ = geo::cross(back_, right_);
  refit();
  return true;
}

void Camera::SetViewport(int width, int height) {
  width_ = std::max(1, width);
  height_ = std::max(1, height);
  refit();
}

void Camera::ZoomToFit(const Box& box, double aspect) {
  if (box.empty()) {
    fitted_.reset();
    follow_ = true;
    return;
  }
  follow_ = false;
  fitted_ = box;
  // The projected extent, about the projected centre.
  double lo[2] = {1e300, 1e300}, hi[2] = {-1e300, -1e300};
  for (Vec3 c : box.corners()) {
    double p[2] = {geo::dot(c, right_), geo::dot(c, up_)};
    for (int i = 0; i < 2; ++i) {
      lo[i] = std::min(lo[i], p[i]);
      hi[i] = std::max(hi[i], p[i]);
    }
  }
  const Vec3 centre = box.centre();
  // Keep the centre's depth; move it sideways onto the projected middle.
  const double mx = (lo[0] + hi[0]) / 2, my = (lo[1] + hi[1]) / 2;
  target_ = centre + right_ * (mx - geo::dot(centre, right_)) + up_ * (my - geo::dot(centre, up_));
  const double a = aspect > 0 ? aspect : 1.0;
  const double need = std::max((hi[1] - lo[1]) / 2, (hi[0] - lo[0]) / 2 / a);
  const double h = need / (1 - 2 * kFitMargin);
  halfHeight_ = h > 0 ? h : 1e-3;
}

void Camera::ModelChanged(const Box& bounds) {
  if (follow_ && !bounds.empty()) {
    ZoomToFit(bounds, aspect());
    follow_ = true;  // keeps following as the model grows
    fitted_.reset();
  }
}

void Camera::refit() {
  if (fitted_) ZoomToFit(*fitted_, aspect());
}

void Camera::Orbit(double dxPixels, double dyPixels) {
  fitted_.reset();
  follow_ = false;
  const double perPixel = kPi / std::max(1, std::min(width_, height_));
  // Dragging right turns the model to the right: the view turns about screen-up the other way.
  const double ax = -dxPixels * perPixel, ay = -dyPixels * perPixel;
  auto spin = [&](Vec3 axis, double angle) {
    right_ = turn(right_, axis, angle);
    up_ = turn(up_, axis, angle);
    back_ = turn(back_, axis, angle);
  };
  const Vec3 up = up_, right = right_;
  if (ax != 0) spin(up, ax);
  if (ay != 0) spin(right, ay);
  // Keep the frame orthonormal against rounding.
  back_ = geo::unit(back_);
  right_ = geo::unit(geo::cross(up_, back_));
  up_ = geo::cross(back_, right_);
}

void Camera::Pan(double dxPixels, double dyPixels) {
  fitted_.reset();
  follow_ = false;
  const double perPixel = 2 * halfHeight_ / height_;
  target_ = target_ - right_ * (dxPixels * perPixel) + up_ * (dyPixels * perPixel);
}

void Camera::Zoom(double factor, double xPixel, double yPixel) {
  if (!(factor > 0) || !std::isfinite(factor)) return;
  fitted_.reset();
  follow_ = false;
  const double perPixel = 2 * halfHeight_ / height_;
  const double ox = (xPixel - width_ / 2.0) * perPixel, oy = (height_ / 2.0 - yPixel) * perPixel;
  const Vec3 under = target_ + right_ * ox + up_ * oy;
  target_ = under - (right_ * ox + up_ * oy) * (1 / factor);
  halfHeight_ /= factor;
}

std::array<float, 16> Camera::ViewMatrix() const {
  // Rows right, up, back; translation by -target.
  const Vec3 rows[3] = {right_, up_, back_};
  std::array<float, 16> m{};
  for (int r = 0; r < 3; ++r) {
    m[0 * 4 + r] = float(rows[r].x);
    m[1 * 4 + r] = float(rows[r].y);
    m[2 * 4 + r] = float(rows[r].z);
    m[3 * 4 + r] = float(-geo::dot(rows[r], target_));
  }
  m[15] = 1;
  return m;
}

std::array<float, 16> Camera::ProjectionMatrix(const Box& scene) const {
  // Eye depth (along back) of the scene relative to the target, with room.
  double nearZ = -1, farZ = 1;
  if (!scene.empty()) {
    double lo = 1e300, hi = -1e300;
    for (Vec3 c : scene.corners()) {
      double d = geo::dot(c - target_, back_);
      lo = std::min(lo, d);
      hi = std::max(hi, d);
    }
    const double room = std::max(hi - lo, halfHeight_) * 0.05 + 1e-9;
    nearZ = lo - room;
    farZ = hi + room;
  }
  const double t = halfHeight_, r = halfHeight_ * aspect();
  // Orthographic: eye z in [nearZ, farZ] maps to depth [1, -1] (nearer smaller).
  std::array<float, 16> m{};
  m[0] = float(1 / r);
  m[5] = float(1 / t);
  m[10] = float(-2 / (farZ - nearZ));
  m[14] = float((farZ + nearZ) / (farZ - nearZ));
  m[15] = 1;
  return m;
}

Vec3 Camera::Project(Vec3 world) const {
  const Vec3 d = world - target_;
  const double perPixel = 2 * halfHeight_ / height_;
  return {width_ / 2.0 + geo::dot(d, right_) / perPixel, height_ / 2.0 - geo::dot(d, up_) / perPixel,
          geo::dot(d, back_)};
}

}  // namespace cad::view
