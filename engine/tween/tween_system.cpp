/*
 * Holds the root tweens in one list and advances them once a frame in Phase::Tweens. Add appends
 * to the list, Step drives it, and the target operations walk it through ForEachRoot, passing
 * requests to the matching cores. Killed tweens and those moved into a sequence stay listed until
 * the end of Step, so each walk has to skip them.
 */
#include "engine/tween/tween_system.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/render/material.h"
#include "engine/tween/tween_internal.h"

namespace eng {

const Clock& TweenSystem::clock() const { return engine_.clock(); }

using detail::TweenCore;

TweenSystem::TweenSystem(Engine& engine) : engine_(engine) {}

TweenSystem::~TweenSystem() = default;

void TweenSystem::OnPhase(Phase phase) {
  if (phase == Phase::Tweens) Step();
}

// A tween added in frame 10 is first advanced in frame 11, because Step skips cores whose
// armedFrame is not below the current frame. Settings chained on the new tween are therefore in
// place before it moves.
void TweenSystem::Add(const std::shared_ptr<TweenCore>& core) {
  core->clock = &engine_.clock();
  core->armedFrame = engine_.clock().frameCount();
  roots_.push_back(core);
}

void TweenSystem::Step() {
  const Clock& clock = engine_.clock();
  const long long frame = clock.frameCount();
  // Only this step erases from roots_, so the cores stay put while callbacks add tweens.
  const std::size_t n = roots_.size();
  // Walks by index up to the size taken beforehand: a callback may add a tween and reallocate the
  // vector, which would invalidate iterators.
  for (std::size_t i = 0; i < n; ++i) {
    TweenCore* t = roots_[i].get();
    // A tween with a parent is driven by its sequence, so stepping it here too would advance it
    // twice. A finished one that was not auto-killed idles in the list.
    if (t->killed || t->parent || t->paused || t->complete || t->armedFrame >= frame) continue;
    const double dt = t->unscaled ? clock.unscaledDeltaTime() : clock.deltaTime();
    // Written as a negation so that NaN is skipped along with zero and negative deltas. A lost
    // target is then noticed only once time moves again.
    if (!(dt > 0)) continue;
    // Must come before Step, since getters and setters may hold raw pointers to the target.
    if (!t->TargetsAlive()) {
      t->TargetLost();
      continue;
    }
    t->busy = true;
    // The callbacks are guarded one by one; this catches a throwing getter or setter.
    const bool ok = t->RunGuarded("tween update", [t, dt] { t->Step(dt); });
    t->busy = false;
    if (!ok) t->KillNow();  // it cannot go on without its property
    // Runs what callbacks requested while `busy` was set. The auto-kill test comes after it and so
    // judges the state the request leaves behind.
    t->RunPending();
    if (!t->killed && t->complete && t->autoKill) t->KillNow();
  }
  // A nested tween survives this, as its sequence's item holds its own shared_ptr.
  std::erase_if(roots_, [](const std::shared_ptr<TweenCore>& t) { return t->killed || t->parent; });
}

// Tweens added by a callback during the walk are not visited, so killing all ends even if OnKill
// starts new ones. The count is of tweens acted on, including those whose request is still
// waiting.
template <class Match, class Act>
int TweenSystem::ForEachRoot(Match match, Act act) {
  int count = 0;
  const std::size_t n = roots_.size();
  for (std::size_t i = 0; i < n; ++i) {
    TweenCore* t = roots_[i].get();
    if (t->killed || t->parent || !match(*t)) continue;
    act(*t);
    ++count;
  }
  return count;
}

int TweenSystem::KillTweens(const Object& target, bool complete) {
  return ForEachRoot([&](TweenCore& t) { return t.target.Matches(target); },
                     [&](TweenCore& t) { t.RequestKill(complete); });
}

int TweenSystem::KillTweens(const Material& target, bool complete) {
  // Materials are matched by shared ownership, not by address.
  const std::weak_ptr<const void> key = target.weak_from_this();
  return ForEachRoot([&](TweenCore& t) { return t.target.Matches(key); },
                     [&](TweenCore& t) { t.RequestKill(complete); });
}

int TweenSystem::KillTweensWithId(std::string_view id, bool complete) {
  return ForEachRoot([&](TweenCore& t) { return t.id == id; }, [&](TweenCore& t) { t.RequestKill(complete); });
}

int TweenSystem::KillAll(bool complete) {
  return ForEachRoot([](TweenCore&) { return true; }, [&](TweenCore& t) { t.RequestKill(complete); });
}

int TweenSystem::PauseTweens(const Object& target) {
  // Tweens already paused are left out, so the answer counts only those this call affects.
  return ForEachRoot([&](TweenCore& t) { return t.target.Matches(target) && !t.paused; },
                     [](TweenCore& t) { t.RequestPause(); });
}

int TweenSystem::PlayTweens(const Object& target) {
  return ForEachRoot([&](TweenCore& t) { return t.target.Matches(target) && t.paused; },
                     [](TweenCore& t) { t.RequestPlay(); });
}

int TweenSystem::CompleteTweens(const Object& target) {
  return ForEachRoot([&](TweenCore& t) { return t.target.Matches(target) && !t.complete; },
                     [](TweenCore& t) { t.RequestComplete(); });
}

// Paused tweens count as well, and so do finished ones kept because autoKill is off.
bool TweenSystem::IsTweening(const Object& target) const {
  return std::any_of(roots_.begin(), roots_.end(), [&](const std::shared_ptr<TweenCore>& t) {
    return !t->killed && !t->parent && t->target.Matches(target);
  });
}

bool TweenSystem::IsTweening(const Material& target) const {
  const std::weak_ptr<const void> key = target.weak_from_this();
  return std::any_of(roots_.begin(), roots_.end(), [&](const std::shared_ptr<TweenCore>& t) {
    return !t->killed && !t->parent && t->target.Matches(key);
  });
}

int TweenSystem::Count() const {
  return int(std::count_if(roots_.begin(), roots_.end(),
                           [](const std::shared_ptr<TweenCore>& t) { return !t->killed && !t->parent; }));
}

}  // namespace eng
