#pragma once
// Builds flat-shaded meshes out of boxes and quads, each part in its own vertex colour (the
// material's main colour tints them all). Faces are wound clockwise seen from outside, the
// front-face rule of this left-handed world, so the recomputed normals point outwards.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/math.h"
#include "engine/render/mesh.h"

class MeshBuilder {
 public:
  // A box centred at `center`, turned by `rotation` about that centre.
  MeshBuilder& AddBox(eng::Vec3 center, eng::Vec3 size, eng::Color color, eng::Quat rotation = eng::kIdentity);
  // A flat quad facing -z, towards a camera looking along +z.
  MeshBuilder& AddQuad(eng::Vec3 center, eng::Vec2 size, eng::Color color);

  // The mesh so far, with normals and bounds computed.
  eng::MeshPtr Build(std::string name) const;

 private:
  // Four corners clockwise as seen from the side the face looks to.
  void AddFace(eng::Vec3 a, eng::Vec3 b, eng::Vec3 c, eng::Vec3 d, eng::Color color);

  std::vector<eng::Vec3> vertices_;
  std::vector<eng::Vec2> uv_;
  std::vector<eng::Color> colors_;
  std::vector<std::uint32_t> indices_;
};
