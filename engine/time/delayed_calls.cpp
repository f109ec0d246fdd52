/*
 * Keeps the waiting calls in one list, which Step counts down by the clock's current deltas,
 * running the due ones in the order they were added. Cancel, CancelAll and a dead or inactive
 * owner only set an entry's done flag. Step erases flagged entries after its loop, so the indexes
 * hold while a running call adds or cancels others.
 */
#include "engine/time/delayed_calls.h"

#include <algorithm>

#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "engine/scene/guard.h"
#include "engine/time/clock.h"

namespace eng {

namespace {
constexpr double kTimeSlack = 1e-5;  // same slack as the routines' waits
}

DelayedCallHandle DelayedCalls::Add(Component& owner, float seconds, std::function<void()> call, bool unscaled) {
  Entry e{nextId_++, Ref<Component>(owner), owner.anchor().get(), seconds, unscaled, clock_.frameCount(),
          std::move(call)};
  entries_.push_back(std::move(e));
  return DelayedCallHandle{entries_.back().id};
}

void DelayedCalls::Cancel(DelayedCallHandle handle) {
  for (Entry& e : entries_)
    if (e.id == handle.id) e.done = true;
}

void DelayedCalls::CancelAll(const Component& owner) {
  const Anchor* key = owner.anchor().get();
  for (Entry& e : entries_)
    if (e.ownerKey == key) e.done = true;
}

bool DelayedCalls::HasPending(const Component& owner) const {
  const Anchor* key = owner.anchor().get();
  return std::any_of(entries_.begin(), entries_.end(), [&](const Entry& e) { return !e.done && e.ownerKey == key; });
}

int DelayedCalls::Count() const {
  return int(std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.done; }));
}

void DelayedCalls::Step() {
  const long long frame = clock_.frameCount();
  // Calls added by a running call land past n and are first looked at in the next Step.
  const std::size_t n = entries_.size();
  for (std::size_t i = 0; i < n; ++i) {
    Entry& e = entries_[i];
    if (e.done) continue;
    Component* owner = e.owner.get();
    if (!owner || owner->gameObject().destroyPending() || !owner->gameObject().activeInHierarchy()) {
      e.done = true;
      continue;
    }
    // The frame of the Add does not count, so even a call after 0 seconds waits for a later frame.
    if (e.addedFrame >= frame) continue;
    e.remaining -= e.unscaled ? clock_.unscaledDeltaTime() : clock_.deltaTime();
    if (e.remaining > kTimeSlack) continue;
    // Set before the call runs: HasPending and Count no longer see it from inside, and e is not
    // touched after a push_back may have moved it.
    e.done = true;
    auto call = std::move(e.call);  // entries_ may grow while it runs
    Guarded(owner, "delayed call", call);
  }
  entries_.erase(std::remove_if(entries_.begin(), entries_.end(), [](const Entry& e) { return e.done; }),
                 entries_.end());
}

void DelayedCalls::Clear() { entries_.clear(); }

}  // namespace eng
