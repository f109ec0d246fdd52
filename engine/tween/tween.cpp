/*
 * Forwards each call on a weak handle to the core behind it, and does nothing or returns an empty
 * result when the core is gone. Options write to the core directly, with those that fix its length
 * or place held back by Shapeable. Control calls go through the core's Request methods, which act
 * at once or wait for a running update to finish.
 */
#include "engine/tween/tween.h"

#include <algorithm>

#include "engine/tween/tween_internal.h"

namespace eng {

using detail::TweenCore;

namespace {
// Options that shape the timeline can change only before the tween starts, and not at all once
// it is inside a sequence (its place there is fixed).
bool Shapeable(const TweenCore& c) { return !c.startedUp && !c.parent && !c.killed; }
}  // namespace

Tween& Tween::SetEase(Easing easing) {
  if (auto c = Lock()) c->ease = easing;
  return *this;
}

Tween& Tween::SetDelay(float seconds) {
  // Negative and NaN delays count as 0.
  if (auto c = Lock(); c && Shapeable(*c) && !c->delayDone) c->delay = seconds > 0 ? seconds : 0;
  return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
  if (auto c = Lock(); c && Shapeable(*c)) {
    // Anything below -1 also means endless: -5 becomes -1, while 3 stays 3.
    c->loops = loops == 0 ? 1 : std::max(-1, loops);
    c->loopType = type;
  }
  return *this;
}

Tween& Tween::SetRelative(bool relative) {
  // Still allowed inside a sequence, since it changes neither the item's place nor its length
  // there.
  if (auto c = Lock(); c && !c->startedUp) c->relative = relative;
  return *this;
}

Tween& Tween::From(bool relative) {
  // An earlier SetRelative counts here too, so the order of the two calls in a chain matters.
  if (auto c = Lock(); c && !c->killed) c->ApplyFrom(relative || c->relative);
  return *this;
}

Tween& Tween::SetUnscaledTime(bool unscaled) {
  if (auto c = Lock()) c->unscaled = unscaled;
  return *this;
}

Tween& Tween::SetSpeedBased(bool speedBased) {
  if (auto c = Lock(); c && Shapeable(*c)) c->speedBased = speedBased;
  return *this;
}

Tween& Tween::SetId(std::string id) {
  if (auto c = Lock()) c->id = std::move(id);
  return *this;
}

Tween& Tween::SetTarget(const Object& target) {
  if (auto c = Lock()) c->target = detail::TweenTarget::Of(target);
  return *this;
}

Tween& Tween::SetAutoKill(bool autoKill) {
  if (auto c = Lock()) c->autoKill = autoKill;
  return *this;
}

// Passing an empty function switches a callback off, because Fire tests it before calling.
#define ENG_TWEEN_CALLBACK(Name, moment)                 \
  Tween& Tween::Name(std::function<void()> action) {     \
    if (auto c = Lock()) c->callbacks[moment] = std::move(action); \
    return *this;                                        \
  }
ENG_TWEEN_CALLBACK(OnStart, detail::kOnStart)
ENG_TWEEN_CALLBACK(OnPlay, detail::kOnPlay)
ENG_TWEEN_CALLBACK(OnUpdate, detail::kOnUpdate)
ENG_TWEEN_CALLBACK(OnStepComplete, detail::kOnStepComplete)
ENG_TWEEN_CALLBACK(OnComplete, detail::kOnComplete)
ENG_TWEEN_CALLBACK(OnPause, detail::kOnPause)
ENG_TWEEN_CALLBACK(OnRewind, detail::kOnRewind)
ENG_TWEEN_CALLBACK(OnKill, detail::kOnKill)
#undef ENG_TWEEN_CALLBACK

void Tween::Pause() {
  if (auto c = Lock()) c->RequestPause();
}
void Tween::Play() {
  if (auto c = Lock()) c->RequestPlay();
}
void Tween::Restart() {
  if (auto c = Lock()) c->RequestRestart();
}
void Tween::Rewind() {
  if (auto c = Lock()) c->RequestRewind();
}
void Tween::Complete() {
  if (auto c = Lock()) c->RequestComplete();
}
void Tween::Kill(bool complete) {
  if (auto c = Lock()) c->RequestKill(complete);
}

bool Tween::IsActive() const {
  auto c = Lock();
  return c && !c->Stopped();
}

bool Tween::IsPlaying() const {
  auto c = Lock();
  // The pause flag is read from the root, as a nested tween cannot be paused by itself.
  return c && !c->Stopped() && !c->Root().paused && c->entered && !c->complete;
}

bool Tween::IsComplete() const {
  auto c = Lock();
  // Also false once a completed tween's core has been released, so after auto-kill this cannot
  // tell completion from a kill.
  return c && c->complete;
}

float Tween::Duration() const {
  auto c = Lock();
  return c ? float(c->duration) : 0.0f;
}

float Tween::Elapsed() const {
  auto c = Lock();
  return c ? float(c->elapsed) : 0.0f;
}

}  // namespace eng
