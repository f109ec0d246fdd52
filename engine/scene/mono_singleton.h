#pragma once
// Base of every manager. Ins() answers the first active object of type T in the current engine's
// scene and remembers it (in that engine: each engine remembers its own); it searches again once
// the remembered one was destroyed, and it never creates one. When none exists the answer is an
// absent handle (using it is a MissingObjectError).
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
    Ref<T>& instance = registry->template Slot<T>();
    if (!instance.get())
      if (Component* found = detail::FindFirstActive([](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; }))
        instance = Ref<T>(dynamic_cast<T*>(found));
    return instance;
  }
};

}  // namespace eng
