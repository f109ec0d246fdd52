#pragma once
// The scene's sky and ambient light: the material the renderer draws behind everything.
// Reach it with Engine::Current().Get<Sky>(); it lasts for the engine, across scene loads.
#include "engine/core/service.h"
#include "engine/render/material.h"

namespace eng {

class Sky : public Service {
 public:
  explicit Sky(Engine&) {}

  void SetSkybox(MaterialPtr material) { skybox_ = std::move(material); }
  const MaterialPtr& skybox() const { return skybox_; }  // null: clear to clearColor
  Color clearColor{0.19f, 0.30f, 0.47f, 1};
  Color ambientLight{0.5f, 0.5f, 0.5f, 1};

 private:
  MaterialPtr skybox_;
};

}  // namespace eng
