#pragma once
// A triangle mesh: vertex positions, texture coordinates, normals, triangle indices and blend
// shapes. Meshes are shared assets (std::shared_ptr<Mesh>). Arrays are plain data: after
// writing them, Validate() checks they agree and RecalculateNormals/Bounds refresh the rest.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/math.h"
#include "engine/render/blend_shape.h"
#include "engine/render/bounds.h"

namespace eng {

class Mesh {
 public:
  explicit Mesh(std::string name = "Mesh") : name(std::move(name)) {}

  std::string name;
  std::vector<Vec3> vertices;
  std::vector<Vec2> uv;          // empty, or one per vertex
  std::vector<Vec3> normals;     // empty, or one per vertex
  std::vector<Color> colors;     // empty, or one per vertex
  std::vector<std::uint32_t> indices;  // three per triangle, clockwise seen from the front (left-handed world)
  std::vector<BlendShape> blendShapes;

  int vertexCount() const { return static_cast<int>(vertices.size()); }
  int triangleCount() const { return static_cast<int>(indices.size() / 3); }

  // Throws DataError naming the problem: an index past the vertices, an index count that is not
  // a multiple of 3, or a per-vertex array (uv, normals, colours, shape deltas) of the wrong length.
  void Validate() const;

  // Smooth normals: each vertex gets the normalised sum of the (area-weighted) normals of the
  // triangles using it; a vertex in no triangle, or only in degenerate ones, gets (0, 0, 0).
  // Validates first.
  void RecalculateNormals();
  void RecalculateBounds();
  const Bounds& bounds() const { return bounds_; }

  // Adds a shape (deltas must have one entry per vertex, else DataError); answers its index.
  int AddBlendShape(std::string shapeName, std::vector<Vec3> deltaVertices, std::vector<Vec3> deltaNormals = {});
  int blendShapeCount() const { return static_cast<int>(blendShapes.size()); }
  int GetBlendShapeIndex(const std::string& shapeName) const;  // -1 when absent

  // Bumped by the calls above and by MarkChanged(); the renderer re-uploads on a change.
  std::uint64_t version() const { return version_; }
  void MarkChanged() { ++version_; }  // after editing the arrays directly

 private:
  Bounds bounds_;
  std::uint64_t version_ = 0;
};

using MeshPtr = std::shared_ptr<Mesh>;

}  // namespace eng
