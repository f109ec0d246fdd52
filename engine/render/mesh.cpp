/*
 * Checks that a mesh's arrays agree, derives normals and bounds from the vertices, and adds and
 * finds blend shapes. The arrays are public and can be written without a check, so
 * RecalculateNormals validates before it reads them, while RecalculateBounds needs only the
 * vertices. Moving vertices makes both results stale until each is called again.
 */
#include "engine/render/mesh.h"

#include <algorithm>
#include <cmath>

#include "engine/base/errors.h"

namespace eng {

namespace {
void CheckLength(const std::string& mesh, const char* what, std::size_t got, std::size_t want, bool optional) {
  if ((optional && got == 0) || got == want) return;
  throw DataError("mesh '" + mesh + "': " + what + " has " + std::to_string(got) + " entries for " +
                  std::to_string(want) + " vertices");
}
}  // namespace

void Mesh::Validate() const {
  const std::size_t n = vertices.size();
  if (indices.size() % 3 != 0)
    throw DataError("mesh '" + name + "': " + std::to_string(indices.size()) +
                    " indices is not a whole number of triangles");
  // RecalculateNormals subscripts the vertices with these indices unchecked and relies on this
  // test.
  for (std::size_t i = 0; i < indices.size(); ++i)
    if (indices[i] >= n)
      throw DataError("mesh '" + name + "': index " + std::to_string(indices[i]) + " at position " +
                      std::to_string(i) + " is past the " + std::to_string(n) + " vertices");
  CheckLength(name, "uv", uv.size(), n, true);
  CheckLength(name, "normals", normals.size(), n, true);
  CheckLength(name, "colors", colors.size(), n, true);
  for (const BlendShape& s : blendShapes) {
    CheckLength(name, ("blend shape '" + s.name + "' vertices").c_str(), s.deltaVertices.size(), n, false);
    CheckLength(name, ("blend shape '" + s.name + "' normals").c_str(), s.deltaNormals.size(), n, true);
  }
}

void Mesh::RecalculateNormals() {
  Validate();
  std::vector<Vec3> sum(vertices.size(), Vec3{0, 0, 0});
  for (std::size_t t = 0; t + 2 < indices.size(); t += 3) {
    // Corners (0,0,0), (0,1,0), (1,0,0) run clockwise seen from the -z side and give (0,0,-1), a
    // normal pointing to that side.
    const std::uint32_t a = indices[t], b = indices[t + 1], c = indices[t + 2];
    // The cross product's length is twice the triangle's area: larger faces weigh more.
    const Vec3 n = glm::cross(vertices[b] - vertices[a], vertices[c] - vertices[a]);
    sum[a] += n;
    sum[b] += n;
    sum[c] += n;
  }
  for (Vec3& n : sum) {
    const float len = glm::length(n);
    // Faces that cancel out leave a sum near zero too, and dividing by its length would give
    // meaningless values.
    n = len > 1e-12f ? n / len : Vec3{0, 0, 0};
  }
  normals = std::move(sum);
  ++version_;
}

void Mesh::RecalculateBounds() {
  if (vertices.empty()) {
    bounds_ = {};
  } else {
    // Starting from a real vertex, not from zero, keeps a mesh far from the origin from getting a
    // box that reaches back to it.
    Vec3 lo = vertices.front(), hi = vertices.front();
    for (const Vec3& v : vertices) {
      lo = glm::min(lo, v);
      hi = glm::max(hi, v);
    }
    bounds_ = Bounds::FromMinMax(lo, hi);
  }
  ++version_;
}

int Mesh::AddBlendShape(std::string shapeName, std::vector<Vec3> deltaVertices, std::vector<Vec3> deltaNormals) {
  // Both checks come before the push, so a failed call leaves the shapes and the version as they
  // were.
  CheckLength(name, ("blend shape '" + shapeName + "' vertices").c_str(), deltaVertices.size(), vertices.size(), false);
  CheckLength(name, ("blend shape '" + shapeName + "' normals").c_str(), deltaNormals.size(), vertices.size(), true);
  blendShapes.push_back({std::move(shapeName), std::move(deltaVertices), std::move(deltaNormals)});
  ++version_;
  return blendShapeCount() - 1;
}

// Names may repeat, since AddBlendShape does not compare them; the earliest shape wins.
int Mesh::GetBlendShapeIndex(const std::string& shapeName) const {
  for (std::size_t i = 0; i < blendShapes.size(); ++i)
    if (blendShapes[i].name == shapeName) return static_cast<int>(i);
  return -1;
}

}  // namespace eng
