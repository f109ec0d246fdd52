/*
 * Hands out the type ids that index every registry's slots, merges one registry into another, and
 * answers the detail lookups from the current engine, or with null or 0 when there is none.
 */
#include "engine/scene/singleton_registry.h"

#include <atomic>

#include "engine/core/engine.h"

namespace eng {

std::size_t SingletonRegistry::NextTypeId() {
  static std::atomic<std::size_t> next{0};
  return next++;
}

void SingletonRegistry::Prefer(SingletonRegistry&& newer) {
  if (slots_.size() < newer.slots_.size()) slots_.resize(newer.slots_.size());
  // A live newer instance replaces even a live one here; a dead one only fills an empty or dead
  // slot, bringing its missedAt along.
  for (std::size_t i = 0; i < newer.slots_.size(); ++i)
    if (newer.slots_[i] && (newer.slots_[i]->alive() || !slots_[i] || !slots_[i]->alive()))
      slots_[i] = std::move(newer.slots_[i]);
  newer.slots_.clear();
}

SingletonRegistry* detail::CurrentSingletons() {
  Engine* engine = Engine::CurrentOrNull();
  return engine ? &engine->singletons() : nullptr;
}

std::uint64_t detail::CurrentFindableStamp() {
  Engine* engine = Engine::CurrentOrNull();
  return engine ? engine->scene().findableStamp() : 0;
}

Component* detail::FindFirstActive(bool (*matches)(const Component&)) {
  Engine* engine = Engine::CurrentOrNull();
  return engine ? engine->scene().FindFirstMatching(matches) : nullptr;
}

}  // namespace eng
