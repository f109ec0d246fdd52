#pragma once
// A mesh deformed by blend-shape weights: each shape adds weight/100 of its deltas.
// Weights are 0-100; SetBlendShapeWeight clamps to that range (NaN reads as 0), and an index
// outside the mesh's shapes is an IndexError. The deformed vertices and normals are computed on
// demand and cached until a weight or the mesh (its version) changes. A renderer that blends on
// the GPU reads weights() and redraws from deformStamp(), uploading nothing while they stay.
#include <cstdint>
#include <vector>

#include "engine/render/mesh.h"
#include "engine/render/renderer.h"

namespace eng {

class SkinnedMeshRenderer : public Renderer {
 public:
  SkinnedMeshRenderer() = default;
  SkinnedMeshRenderer(MeshPtr mesh, MaterialPtr material) : Renderer(std::move(material)) {
    SetMesh(std::move(mesh));
  }

  static constexpr float kMaxWeight = 100;

  const MeshPtr& sharedMesh() const { return mesh_; }
  void SetMesh(MeshPtr mesh);  // weights start at 0

  int blendShapeCount() const;
  void SetBlendShapeWeight(int index, float weight);
  float GetBlendShapeWeight(int index) const;

  const std::vector<float>& weights() const { return weights_; }  // one per shape set so far
  // Changes whenever a weight changes value or another mesh is set; a copy keeps the stamp of the
  // renderer it was copied from (it deforms alike). Mesh edits are told by the mesh's version.
  std::uint64_t deformStamp() const { return stamp_; }

  const std::vector<Vec3>& deformedVertices() const;
  const std::vector<Vec3>& deformedNormals() const;  // the mesh normals plus shape normal deltas

 private:
  void Refresh() const;
  void CheckIndex(int index) const;
  MeshPtr mesh_;
  void Restamp();
  std::vector<float> weights_;
  std::uint64_t stamp_ = 0;
  mutable std::vector<Vec3> vertices_, normals_;
  mutable bool dirty_ = true;
  mutable std::uint64_t meshVersion_ = 0;
  mutable const Mesh* cachedMesh_ = nullptr;
};

}  // namespace eng
