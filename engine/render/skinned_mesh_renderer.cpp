/*
 * Blends a mesh's shapes into cached vertices and normals on the CPU. Setting a mesh or changing a
 * weight goes through Restamp, which marks the cache stale, and the deformed getters call Refresh
 * to rebuild it only when needed. The returned references point at that cache, so a later rebuild
 * changes what they show.
 */
#include "engine/render/skinned_mesh_renderer.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "engine/base/errors.h"

namespace eng {

// Stamps are unique across renderers and engines, so a new renderer at a freed one's address
// never reads as unchanged.
void SkinnedMeshRenderer::Restamp() {
  static std::atomic<std::uint64_t> next{0};
  // fetch_add returns the old value, so the first stamp is 1 and 0 is left for a renderer never
  // given a mesh. Relaxed order is enough because only uniqueness matters.
  stamp_ = next.fetch_add(1, std::memory_order_relaxed) + 1;
  dirty_ = true;
}

void SkinnedMeshRenderer::SetMesh(MeshPtr mesh) {
  mesh_ = std::move(mesh);
  // Weights go back to 0 even when the same mesh is set again.
  weights_.assign(mesh_ ? mesh_->blendShapes.size() : 0, 0.0f);
  Restamp();
}

int SkinnedMeshRenderer::blendShapeCount() const { return mesh_ ? mesh_->blendShapeCount() : 0; }

void SkinnedMeshRenderer::CheckIndex(int index) const {
  const int count = blendShapeCount();
  if (index < 0 || index >= count)
    throw IndexError("blend shape " + std::to_string(index) + " out of range (mesh '" +
                     (mesh_ ? mesh_->name : std::string("none")) + "' has " + std::to_string(count) + ")");
}

void SkinnedMeshRenderer::SetBlendShapeWeight(int index, float weight) {
  // Without a mesh the count is 0 and every index throws, so mesh_ is not null below.
  CheckIndex(index);
  // Shapes added to the mesh after it was set start at 0.
  if (weights_.size() < mesh_->blendShapes.size()) weights_.resize(mesh_->blendShapes.size(), 0.0f);
  // Must come before the clamp, which lets NaN through because its comparisons are all false.
  if (std::isnan(weight)) weight = 0;
  float& slot = weights_[static_cast<std::size_t>(index)];
  weight = std::clamp(weight, 0.0f, kMaxWeight);
  if (slot == weight) return;  // the same look: nothing to recompute or redraw
  slot = weight;
  Restamp();
}

float SkinnedMeshRenderer::GetBlendShapeWeight(int index) const {
  CheckIndex(index);
  const auto i = static_cast<std::size_t>(index);
  return i < weights_.size() ? weights_[i] : 0.0f;
}

void SkinnedMeshRenderer::Refresh() const {
  if (!mesh_) {
    vertices_.clear();
    normals_.clear();
    cachedMesh_ = nullptr;
    dirty_ = false;
    return;
  }
  if (!dirty_ && cachedMesh_ == mesh_.get() && meshVersion_ == mesh_->version() &&
      vertices_.size() == mesh_->vertices.size())
    return;
  const Mesh& m = *mesh_;
  m.Validate();
  // Each rebuild starts from the undeformed mesh, so deltas never pile up from one rebuild to the
  // next.
  vertices_ = m.vertices;
  normals_ = m.normals;
  for (std::size_t s = 0; s < m.blendShapes.size() && s < weights_.size(); ++s) {
    // A weight of 50 gives 0.5, so a delta of 2 moves the vertex by 1.
    const float w = weights_[s] / kMaxWeight;
    if (w == 0) continue;
    const BlendShape& shape = m.blendShapes[s];
    for (std::size_t v = 0; v < vertices_.size(); ++v) vertices_[v] += shape.deltaVertices[v] * w;
    if (!normals_.empty() && !shape.deltaNormals.empty())
      for (std::size_t v = 0; v < normals_.size(); ++v) normals_[v] += shape.deltaNormals[v] * w;
  }
  for (Vec3& n : normals_) {
    const float len = glm::length(n);
    // Added deltas change a normal's length; one that has shrunk to almost nothing is left alone
    // to avoid dividing by zero.
    if (len > 1e-12f) n /= len;
  }
  cachedMesh_ = mesh_.get();
  meshVersion_ = m.version();
  dirty_ = false;
}

const std::vector<Vec3>& SkinnedMeshRenderer::deformedVertices() const {
  Refresh();
  return vertices_;
}

const std::vector<Vec3>& SkinnedMeshRenderer::deformedNormals() const {
  Refresh();
  return normals_;
}

}  // namespace eng
