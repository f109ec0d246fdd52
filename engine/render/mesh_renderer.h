#pragma once
// Draws a mesh at its object's transform with the renderer's materials (one per sub-mesh;
// meshes here have one, so slot 0).
#include "engine/render/mesh.h"
#include "engine/render/renderer.h"

namespace eng {

class MeshRenderer : public Renderer {
 public:
  MeshRenderer() = default;
  MeshRenderer(MeshPtr mesh, MaterialPtr material) : Renderer(std::move(material)), mesh(std::move(mesh)) {}

  MeshPtr mesh;
};

}  // namespace eng
