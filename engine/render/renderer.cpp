/*
 * Tracks, slot by slot, which materials are shared and which are this renderer's own clones. The
 * setters put shared materials in and clear the ownership flag, and OwnCopy replaces a shared one
 * with a clone on first demand. materials_ and owned_ must keep the same length, so any change to
 * one is matched in the other.
 */
#include "engine/render/renderer.h"

namespace eng {

Renderer::Renderer(const Renderer& other)
    : Component(other),
      castShadows(other.castShadows),
      sortingOrder(other.sortingOrder),
      materials_(other.materials_),
      owned_(other.materials_.size(), false) {}  // the copy owns nothing yet

MaterialPtr Renderer::sharedMaterial() const { return materials_.empty() ? nullptr : materials_.front(); }

void Renderer::SetSharedMaterial(MaterialPtr material) {
  if (materials_.empty()) {
    materials_.push_back(std::move(material));
    owned_.push_back(false);
  } else {
    materials_[0] = std::move(material);
    owned_[0] = false;
  }
}

void Renderer::SetSharedMaterials(std::vector<MaterialPtr> materials) {
  materials_ = std::move(materials);
  owned_.assign(materials_.size(), false);
}

MaterialPtr Renderer::OwnCopy(std::size_t slot) {
  if (slot >= materials_.size()) {
    materials_.resize(slot + 1);
    owned_.resize(slot + 1, false);
  }
  // The flag makes the clone happen once; without it each call would clone again and earlier
  // returned pointers would no longer be the one in the slot.
  if (!owned_[slot]) {
    materials_[slot] = materials_[slot] ? materials_[slot]->Clone() : std::make_shared<Material>("Default-Material");
    owned_[slot] = true;
  }
  return materials_[slot];
}

MaterialPtr Renderer::material() { return OwnCopy(0); }

std::vector<MaterialPtr> Renderer::materials() {
  // A renderer with no slots gets a default material first, so the result is never empty.
  if (materials_.empty()) OwnCopy(0);
  for (std::size_t i = 0; i < materials_.size(); ++i) OwnCopy(i);
  return materials_;
}

bool Renderer::HasOwnMaterial(int slot) const {
  return slot >= 0 && static_cast<std::size_t>(slot) < owned_.size() && owned_[static_cast<std::size_t>(slot)];
}

}  // namespace eng
