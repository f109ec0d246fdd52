#pragma once
// The remembered instance of every MonoSingleton type, one registry per engine: two engines alive
// at once never answer each other's managers.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/scene/object.h"

namespace eng {

class Component;

class SingletonRegistry {
 public:
  // What is remembered for T: its instance once found, and when a search last found none.
  template <class T>
  struct Found {
    Ref<T> instance;
    std::uint64_t missedAt = 0;  // the scene's findableStamp() then; 0: never missed
  };
  template <class T>
  Found<T>& Slot();
  // Keeps each slot of `newer` that remembers a live object, and each of its own otherwise.
  void Prefer(SingletonRegistry&& newer);

 private:
  struct SlotBase {
    virtual ~SlotBase() = default;
    virtual bool alive() const = 0;
  };
  template <class T>
  struct TypedSlot final : SlotBase {
    Found<T> found;
    bool alive() const override { return found.instance.get() != nullptr; }
  };
  // Type ids name types, not objects: they are the same for every engine.
  static std::size_t NextTypeId();
  template <class T>
  static std::size_t TypeId() {
    static const std::size_t id = NextTypeId();
    return id;
  }

  std::vector<std::unique_ptr<SlotBase>> slots_;  // by type id
};

namespace detail {
// The current engine's registry, or null when no engine is alive.
SingletonRegistry* CurrentSingletons();
// The current engine's scene's findableStamp() (0 when no engine is alive).
std::uint64_t CurrentFindableStamp();
// The first component on an active object of the current engine's scene, in creation order, that
// `matches`.
Component* FindFirstActive(bool (*matches)(const Component&));
}  // namespace detail

template <class T>
SingletonRegistry::Found<T>& SingletonRegistry::Slot() {
  const std::size_t id = TypeId<T>();
  if (slots_.size() <= id) slots_.resize(id + 1);
  if (!slots_[id]) slots_[id] = std::make_unique<TypedSlot<T>>();
  return static_cast<TypedSlot<T>&>(*slots_[id]).found;
}

}  // namespace eng
