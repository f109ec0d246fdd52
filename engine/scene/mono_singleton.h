#pragma once
// Base of every manager. Ins() answers the first active object of type T in the scene and
// remembers it; it searches again once the remembered one was destroyed, and it never creates
// one. When none exists the answer is an absent handle (using it is a MissingObjectError).
#include "engine/core/engine.h"
#include "engine/scene/component.h"
#include "engine/scene/object.h"

namespace eng {

template <class T>
class MonoSingleton : public Component {
 public:
  static const Ref<T>& Ins() {
    if (!instance.get() && Engine::HasCurrent()) instance = Ref<T>(Engine::Current().scene().template FindFirst<T>());
    return instance;
  }

 protected:
  static inline Ref<T> instance;
};

}  // namespace eng
