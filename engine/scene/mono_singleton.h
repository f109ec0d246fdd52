#pragma once
// Base of every manager. Ins() answers the first active object of type T in the current engine's
// scene and remembers it (in that engine: each engine remembers its own); it searches again once
// the remembered one was destroyed, and it never creates one. That none exists is remembered too,
// until a component is added or an object becomes active. When none exists the answer is an
// absent handle (using it is a MissingObjectError).
//
// The rule for callers, one of three forms by what the manager's absence means:
// - `if (auto* m = T::Ins().get())` where a scene the code runs in may lack the manager (the
//   tutorial and demo scenes, a test's partial scene, a load in progress): it is then simply
//   not involved;
// - the same with an error logged where its absence is a fault the game can play through (a
//   column with no GameManager to report to, a purchase with no balance to pay from): the step
//   is skipped and the log says which manager was missing;
// - `T::Ins()->` (or `*T::Ins()`) where its absence means the scene is broken: the
//   MissingObjectError names the type, which a null pointer would not.
// Never `T::Ins().get()->`: that is the third form without its error.
#include "engine/scene/component.h"
#include "engine/scene/object.h"
#include "engine/scene/singleton_registry.h"

namespace eng {

template <class T>
class MonoSingleton : public Component {
 public:
  static const Ref<T>& Ins() {
    SingletonRegistry* registry = detail::CurrentSingletons();
    if (!registry) {
      static const Ref<T> none;
      return none;
    }
    auto& slot = registry->template Slot<T>();
    if (slot.instance.get()) return slot.instance;
    // A search that found none is not repeated until something could have become findable:
    // managers a scene lacks (no boss on this level) are asked for every frame.
    const std::uint64_t stamp = detail::CurrentFindableStamp();
    if (slot.missedAt == stamp) return slot.instance;
    if (Component* found = detail::FindFirstActive([](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; }))
      slot.instance = Ref<T>(dynamic_cast<T*>(found));
    else
      slot.missedAt = stamp;
    return slot.instance;
  }
};

}  // namespace eng
