// A snapshot of what a document shows: its shaded solids, its visible
// sketches and curves as lines, and the box around them. A scene never
// changes once built, so the GUI thread may draw it while a worker goes on
// changing the document.
#pragma once
#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "geometry.h"

namespace cad {
class Document;
namespace view {
using geo::Vec3;

struct Box {
  Vec3 min{1e300, 1e300, 1e300}, max{-1e300, -1e300, -1e300};
  bool empty() const { return min.x > max.x; }
  void add(Vec3 p) {
    min = {std::min(min.x, p.x), std::min(min.y, p.y), std::min(min.z, p.z)};
    max = {std::max(max.x, p.x), std::max(max.y, p.y), std::max(max.z, p.z)};
  }
  void add(const Box& b) {
    if (b.empty()) return;
    add(b.min);
    add(b.max);
  }
  Vec3 centre() const { return (min + max) * 0.5; }
  std::array<Vec3, 8> corners() const {
    std::array<Vec3, 8> c;
    for (int i = 0; i < 8; ++i) c[i] = {i & 1 ? max.x : min.x, i & 2 ? max.y : min.y, i & 4 ? max.z : min.z};
    return c;
  }
};

struct Colour {
  float r = 0.6f, g = 0.6f, b = 0.6f;
};

// A rigid motion: p -> R p + t (R row-major).
struct Transform {
  double R[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  Vec3 t;
  Vec3 apply(Vec3 p) const;
  Transform then(const Transform& outer) const;  // outer after this
  static Transform turnAboutZ(double angle, double cx, double cy);
};

// Triangles in the mesh's own coordinates, three vertices each, with a
// normal per vertex (flat faces). Metres, as the model.
struct Mesh {
  std::vector<float> positions;  // x y z per vertex
  std::vector<float> normals;    // x y z per vertex
  Box bounds;
  // The distinct corners of the outline slices the mesh is made of: the
  // box of a turned copy is the box of these turned.
  std::vector<Vec3> corners;
  std::size_t vertexCount() const { return positions.size() / 3; }
  // What it was made from, for reuse by the next scene: the key names the
  // profile, which `keepsSource` keeps alive so that its address stays unique.
  std::vector<std::uint64_t> key;
  std::shared_ptr<const void> keepsSource;
};

// One mesh drawn once per placement: a tooth and its patterned copies, a
// part's body in each assembly component that holds it.
struct Solid {
  std::shared_ptr<const Mesh> mesh;
  std::vector<Transform> placements;
  Colour colour;
};

// Sketch entities and reference curves, each a strip of points (model
// coordinates).
struct Lines {
  std::vector<std::vector<Vec3>> strips;
  Colour colour;
};

class Scene {
 public:
  std::vector<Solid> solids;
  std::vector<Lines> lines;
  Box bounds;  // of everything drawn; empty for an empty model
  std::size_t triangleCount() const;
};

// What a scene is built from, copied from the document under its lock. The
// profiles are shared with the model (they never change), so the copy is
// quick; the triangulation happens after the lock is released.
struct SceneSource;

// Copies what the document shows. The caller holds the application's lock
// (every call into the application holds it; see com_base.h).
std::shared_ptr<const SceneSource> CollectScene(const Document& doc);
// Triangulates the copy. Meshes of `previous` are reused for the pieces
// that have not changed (a new feature costs only its own triangulation).
std::shared_ptr<const Scene> BuildScene(const SceneSource& source, const Scene* previous = nullptr);
// Both, holding `lock` only while copying. `lock` is the application's
// mutex (AppState::mutex); it may already be held by this thread.
std::shared_ptr<const Scene> BuildScene(std::recursive_mutex& lock, const Document& doc,
                                        const Scene* previous = nullptr);

// Telling when to rebuild: every call into an application counts one in
// AppState::changes (com_base.h), read without the lock. A window whose
// count differs from the one its scene was built at builds a new scene,
// passing the old one as `previous`; reads that changed nothing cost a copy.
// With the new scene it tells the document's camera, under the lock:
// doc.camera.ModelChanged(scene->bounds) (a following camera refits), then
// copies the camera to draw with. Mouse moves go to doc.camera (under the
// lock) too, so that SaveBMP shows what the window shows.

}  // namespace view
}  // namespace cad
