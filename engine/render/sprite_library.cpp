/*
 * Stores sprites by name and turns texture handles into sprites. Find returns a pointer into the
 * map, which stays valid while other names are added.
 */
#include "engine/render/sprite_library.h"

#include "engine/base/errors.h"

namespace eng {

void SpriteLibrary::Add(const std::string& name, Sprite sprite) {
  if (!sprite.texture) throw DataError("sprite \"" + name + "\" has no texture");
  sprites_[name] = std::move(sprite);
}

const Sprite* SpriteLibrary::Find(const std::string& name) const {
  auto it = sprites_.find(name);
  return it == sprites_.end() ? nullptr : &it->second;
}

const Sprite* SpriteLibrary::Resolve(const TextureHandle& handle) const {
  if (handle.texture) {
    // Handles with their own texture all share this one slot, so the next such call overwrites the
    // earlier answer.
    whole_ = {handle.texture, {0, 0}, {1, 1}};
    return &whole_;
  }
  if (handle.assetName.empty()) return nullptr;
  return Find(handle.assetName);
}

std::vector<std::string> SpriteLibrary::Names() const {
  std::vector<std::string> names;
  names.reserve(sprites_.size());
  for (const auto& [name, sprite] : sprites_) names.push_back(name);
  return names;
}

}  // namespace eng
