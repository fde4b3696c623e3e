// How a document is looked at: an orthographic camera, as CAD programs show
// models, turned to the standard views, fitted to a box, and moved by the
// mouse. World units are the model's (metres); screen units are pixels of
// the viewport, from its top-left corner, y downwards.
#pragma once
#include <array>
#include <optional>

#include "view/scene.h"

namespace cad::view {

class Camera {
 public:
  // The share of the viewport left free on each side of a fitted box.
  static constexpr double kFitMargin = 0.05;

  // Isometric, following the model (fitted to whatever it holds, as it grows).
  Camera();

  // The standard views by their swStandardViews_e ids 1..9 (front, back,
  // left, right, top, bottom, isometric, trimetric, dimetric); false for any
  // other id. A fitted camera stays fitted to its box.
  bool ShowStandardView(long viewId);
  // Looks against `towardsEye` with `up` upwards on the screen (a plane's
  // normal view); false when the two are parallel or zero.
  bool LookFrom(Vec3 towardsEye, Vec3 up);

  // The viewport the camera draws into; a fitted camera refits to its aspect.
  void SetViewport(int width, int height);
  int width() const { return width_; }
  int height() const { return height_; }

  // Fits the box, seen in the current direction, into a viewport of that
  // aspect (width / height) with kFitMargin on each side, and stays fitted to
  // it when the viewport or the direction changes. An empty box makes the
  // camera follow the model instead (the next non-empty bounds fit).
  void ZoomToFit(const Box& box, double aspect);
  void ZoomToFit(const Box& box) { ZoomToFit(box, aspect()); }
  // The model's bounds after a change: a camera that follows the model fits
  // them; any other camera stays as it is.
  void ModelChanged(const Box& bounds);
  bool followsModel() const { return follow_; }

  // Mouse operations; each ends fitting and following.
  // Turns the model about the view centre, as a ball under the pointer:
  // a drag across the viewport's smaller side turns by half a turn.
  void Orbit(double dxPixels, double dyPixels);
  // Moves the model with the pointer.
  void Pan(double dxPixels, double dyPixels);
  // Magnifies by `factor` (> 1 nearer), keeping the point under the pointer.
  void Zoom(double factor, double xPixel, double yPixel);

  // Screen directions in world coordinates: right, up, and towards the viewer.
  Vec3 right() const { return right_; }
  Vec3 up() const { return up_; }
  Vec3 towardsEye() const { return back_; }
  Vec3 target() const { return target_; }    // the world point at the viewport's centre
  double halfHeight() const { return halfHeight_; }  // world units from centre to top edge
  double aspect() const { return height_ > 0 ? double(width_) / height_ : 1.0; }

  // OpenGL matrices (column-major). The depth range covers `scene`.
  std::array<float, 16> ViewMatrix() const;
  std::array<float, 16> ProjectionMatrix(const Box& scene) const;
  // Where a world point lands: x, y in viewport pixels, z towards the viewer.
  Vec3 Project(Vec3 world) const;

 private:
  void refit();
  Vec3 right_, up_, back_;
  Vec3 target_;
  double halfHeight_ = 0.1;
  int width_ = 800, height_ = 600;
  std::optional<Box> fitted_;
  bool follow_ = true;
};

}  // namespace cad::view
