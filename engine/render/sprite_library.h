#pragma once
// The pictures that sprite names stand for: each name maps to a rectangle of an in-memory
// texture (usually one shared atlas). The game fills it at start-up; the renderer resolves an
// image's or material's named texture through it. Lasts for the engine, across scene loads.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/service.h"
#include "engine/render/texture.h"

namespace eng {

struct Sprite {
  std::shared_ptr<Texture> texture;
  Vec2 uvMin{0, 0};  // the picture's rectangle in the texture, 0-1, v up
  Vec2 uvMax{1, 1};
};

class SpriteLibrary : public Service {
 public:
  explicit SpriteLibrary(Engine&) {}

  // Adds or replaces a name. A sprite without a texture is a DataError naming it.
  void Add(const std::string& name, Sprite sprite);
  bool Has(const std::string& name) const { return sprites_.count(name) > 0; }
  // The named sprite, or null.
  const Sprite* Find(const std::string& name) const;
  // What a handle shows: its own texture whole, else its named sprite; null for an empty
  // handle or a name that is not here.
  const Sprite* Resolve(const TextureHandle& handle) const;
  std::vector<std::string> Names() const;

 private:
  std::map<std::string, Sprite> sprites_;
  mutable Sprite whole_;  // Resolve's answer for a handle with its own texture
};

}  // namespace eng
