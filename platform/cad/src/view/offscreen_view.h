// A context of its own with a framebuffer object, for drawing scenes
// without a window: images (SaveBMP) and benchmarks that draw frame after
// frame. Make, use and destroy it on the GUI application's thread.
#pragma once
#include <QImage>
#include <memory>
#include <string>

#include "view/camera.h"
#include "view/scene.h"

namespace cad::view {

class OffscreenView {
 public:
  OffscreenView();  // check ready(); problem() tells why not
  ~OffscreenView();
  OffscreenView(const OffscreenView&) = delete;
  OffscreenView& operator=(const OffscreenView&) = delete;

  bool ready() const { return problem_.empty(); }
  const std::string& problem() const { return problem_; }
  // Draws a frame of width x height and waits until it is finished.
  bool draw(const Scene& scene, const Camera& camera, int width, int height);
  // The last frame drawn.
  QImage image();

 private:
  struct Parts;
  std::unique_ptr<Parts> parts_;
  std::string problem_;
};

}  // namespace cad::view
