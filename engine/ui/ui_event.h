#pragma once
// A list of listeners ("on click", "on value changed"). Invoke runs each one guarded: an
// exception is logged naming the owner and the step and the next listener still runs.
// Listeners added or removed during Invoke take effect from the next Invoke.
#include <cstdint>
#include <functional>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/scene/guard.h"

namespace eng {

class Component;

template <class... Args>
class UiEvent {
 public:
  using Listener = std::function<void(Args...)>;
  using Handle = std::uint64_t;

  Handle AddListener(Listener listener) {
    listeners_.push_back({next_, std::move(listener)});
    return next_++;
  }
  void RemoveListener(Handle handle) {
    std::erase_if(listeners_, [handle](const Entry& e) { return e.handle == handle; });
  }
  void RemoveAllListeners() { listeners_.clear(); }
  int listenerCount() const { return static_cast<int>(listeners_.size()); }

  void Invoke(const Component* owner, std::string_view step, Args... args) const {
    const std::vector<Entry> snapshot = listeners_;
    for (const Entry& e : snapshot)
      if (e.listener) Guarded(owner, step, [&] { e.listener(args...); });
  }

 private:
  struct Entry {
    Handle handle;
    Listener listener;
  };
  std::vector<Entry> listeners_;
  Handle next_ = 1;
};

}  // namespace eng
