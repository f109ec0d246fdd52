#pragma once
// What every drawn thing has: materials and an on/off switch (the component's enabled flag).
//
// Materials: the renderer holds shared materials (assets several renderers use). material()
// gives this renderer its own copy of slot 0 the first time it is called, so changing it
// changes only this object; later calls return that same copy. sharedMaterial() always answers
// what is in the slot (the copy, once one was made). Assigning a shared material drops the copy.
// A copied object (Instantiate) starts out sharing the original's materials, copies included,
// and makes its own copy on its own first material() call.
#include <memory>
#include <vector>

#include "engine/render/material.h"
#include "engine/scene/component.h"

namespace eng {

class Renderer : public Component {
 public:
  Renderer() = default;
  explicit Renderer(MaterialPtr material) { SetSharedMaterial(std::move(material)); }
  Renderer(const Renderer& other);

  bool castShadows = true;
  int sortingOrder = 0;  // among transparent renderers, higher draws later

  MaterialPtr sharedMaterial() const;  // slot 0, or null
  void SetSharedMaterial(MaterialPtr material);
  const std::vector<MaterialPtr>& sharedMaterials() const { return materials_; }
  void SetSharedMaterials(std::vector<MaterialPtr> materials);

  // This object's own copy of slot 0 (made on the first call; a new default material when the
  // slot is empty).
  MaterialPtr material();
  // Own copies of every slot.
  std::vector<MaterialPtr> materials();
  bool HasOwnMaterial(int slot = 0) const;

  // Whether the renderer draws: enabled and on an active object.
  bool visible() const { return isActiveAndEnabled(); }

 private:
  MaterialPtr OwnCopy(std::size_t slot);
  std::vector<MaterialPtr> materials_;
  std::vector<bool> owned_;  // slot holds a copy made by this renderer
};

}  // namespace eng
