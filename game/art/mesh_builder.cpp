/*
 * Works out corner positions and collects them in growing arrays that are copied into a mesh on
 * request. AddBox and AddQuad both pass their corners to AddFace, which gives each face four
 * vertices of its own; neighbouring faces share none, so the recomputed normals stay flat. Build
 * leaves the arrays as they are, so a builder can be extended and built again.
 */
#include "game/art/mesh_builder.h"

MeshBuilder& MeshBuilder::AddBox(eng::Vec3 center, eng::Vec3 size, eng::Color color, eng::Quat rotation) {
  const eng::Vec3 h = size * 0.5f;
  auto p = [&](float sx, float sy, float sz) { return center + rotation * eng::Vec3{sx * h.x, sy * h.y, sz * h.z}; };
  // Each face: top-left, top-right, bottom-right, bottom-left as seen from outside.
  AddFace(p(-1, 1, -1), p(1, 1, -1), p(1, -1, -1), p(-1, -1, -1), color);  // front (-z)
  AddFace(p(1, 1, 1), p(-1, 1, 1), p(-1, -1, 1), p(1, -1, 1), color);      // back (+z)
  AddFace(p(1, 1, -1), p(1, 1, 1), p(1, -1, 1), p(1, -1, -1), color);      // right (+x)
  AddFace(p(-1, 1, 1), p(-1, 1, -1), p(-1, -1, -1), p(-1, -1, 1), color);  // left (-x)
  AddFace(p(-1, 1, 1), p(1, 1, 1), p(1, 1, -1), p(-1, 1, -1), color);      // top (+y)
  AddFace(p(1, -1, 1), p(-1, -1, 1), p(-1, -1, -1), p(1, -1, -1), color);  // bottom (-y)
  return *this;
}

MeshBuilder& MeshBuilder::AddQuad(eng::Vec3 center, eng::Vec2 size, eng::Color color) {
  const eng::Vec2 h = size * 0.5f;
  AddFace(center + eng::Vec3{-h.x, h.y, 0}, center + eng::Vec3{h.x, h.y, 0}, center + eng::Vec3{h.x, -h.y, 0},
          center + eng::Vec3{-h.x, -h.y, 0}, color);
  return *this;
}

void MeshBuilder::AddFace(eng::Vec3 a, eng::Vec3 b, eng::Vec3 c, eng::Vec3 d, eng::Color color) {
  // Read before the insert, so the indices point at the four new corners: the second face gets
  // base 4 and the triangles 4, 5, 6 and 4, 6, 7.
  const auto base = static_cast<std::uint32_t>(vertices_.size());
  vertices_.insert(vertices_.end(), {a, b, c, d});
  uv_.insert(uv_.end(), {{0, 1}, {1, 1}, {1, 0}, {0, 0}});
  colors_.insert(colors_.end(), {color, color, color, color});
  indices_.insert(indices_.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

eng::MeshPtr MeshBuilder::Build(std::string name) const {
  auto mesh = std::make_shared<eng::Mesh>(std::move(name));
  mesh->vertices = vertices_;
  mesh->uv = uv_;
  mesh->colors = colors_;
  mesh->indices = indices_;
  mesh->RecalculateNormals();
  mesh->RecalculateBounds();
  return mesh;
}
