#pragma once
// Delayed calls: run an owner's operation after N seconds. A call is dropped, never run, once its
// owner's object is disabled or destroyed. Calls run in the routines step, after the routines.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/scene/object.h"
#include "engine/time/routine.h"

namespace eng {

class Component;
class Clock;

class DelayedCalls {
 public:
  explicit DelayedCalls(const Clock& clock) : clock_(clock) {}

  DelayedCallHandle Add(Component& owner, float seconds, std::function<void()> call, bool unscaled = false);
  void Cancel(DelayedCallHandle handle);
  void CancelAll(const Component& owner);
  bool HasPending(const Component& owner) const;
  int Count() const;
  void Step();
  void Clear();

 private:
  struct Entry {
    std::uint64_t id;
    Ref<Component> owner;
    const Anchor* ownerKey;
    double remaining;
    bool unscaled;
    long long addedFrame;
    std::function<void()> call;
    bool done = false;
  };
  const Clock& clock_;
  std::vector<Entry> entries_;
  std::uint64_t nextId_ = 1;
};

}  // namespace eng
