/*
 * Carries a tween from its delay to its end and turns elapsed time into values on the target. Step
 * uses up the delay and calls Goto, which starts the tween on first entry, splits the time into a
 * loop and a fraction, lets Apply write the value and then fires callbacks. Most control requests
 * made while busy is set wait in pending for RunPending, so a callback cannot reset the state
 * halfway through an update. After each callback the code checks whether the tween was stopped
 * before going on.
 */
#include <algorithm>
#include <climits>
#include <numbers>

#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "engine/scene/guard.h"
#include "engine/time/clock.h"
#include "engine/tween/tween_internal.h"

namespace eng::detail {

namespace {

constexpr const char* kStepNames[kMoments] = {
    "tween OnStart", "tween OnPlay",  "tween OnUpdate", "tween OnStepComplete",
    "tween OnComplete", "tween OnPause", "tween OnRewind", "tween OnKill",
};

// Capped before the cast, because converting a double too large for int is undefined.
int LoopCount(double n) { return n >= double(INT_MAX - 1) ? INT_MAX - 1 : int(n); }

}  // namespace

// ---- TweenTarget ----

TweenTarget TweenTarget::Of(const Object& o) {
  TweenTarget t;
  t.object = Ref<Object>(const_cast<Object&>(o));
  t.isObject = true;
  if (auto* g = dynamic_cast<const GameObject*>(&o)) {
    t.gameObject = g;
  } else if (auto* c = dynamic_cast<const Component*>(&o)) {
    t.component = c;
    // Keeping the owner as well ends a component's tween as soon as its game object is marked for
    // destruction.
    t.gameObject = &c->gameObject();
  }
  return t;
}

TweenTarget TweenTarget::OfAsset(std::weak_ptr<const void> asset) {
  TweenTarget t;
  t.asset = std::move(asset);
  t.isAsset = true;
  return t;
}

bool TweenTarget::Alive() const {
  if (isAsset) return !asset.expired();
  // A tween with no target counts as alive and runs to its own end.
  if (!isObject) return true;
  if (!object.get()) return false;
  return !gameObject || !gameObject->destroyPending();
}

// ---- TweenCore ----

double TweenCore::TotalDuration() const {
  // Tested before the endless case, so a tween of no length totals 0 even with endless loops.
  if (duration <= 0) return 0;
  if (loops < 0) return std::numeric_limits<double>::infinity();
  return duration * loops;
}

// Tells how many times the start-to-end change remains after a full run: 3 incremental loops leave
// 3, 3 yoyo loops leave 1 and 4 leave 0. Shift multiplies by this.
int TweenCore::NetLoops() const {
  const int l = std::max(1, EffectiveLoops());
  switch (loopType) {
    case LoopType::Restart: return 1;
    case LoopType::Yoyo: return l % 2;
    case LoopType::Incremental: return l;
  }
  return 1;
}

// Runs the callback even on a killed tween, which is how OnKill gets through; the result only
// tells the caller whether to go on.
bool TweenCore::Fire(Moment m) {
  if (callbacks[m]) {
    const std::function<void()> action = callbacks[m];  // the callback may replace itself
    RunGuarded(kStepNames[m], action);
  }
  return !Stopped();
}

// startedUp survives a reset while entered does not, so a restart fires OnPlay again without
// reading new start values. A silent entry leaves playedOnce unset, and OnStart can still run at a
// later entry.
bool TweenCore::Enter(bool silent) {
  if (entered) return true;
  if (!startedUp) {
    if (!TargetsAlive()) {
      TargetLost();
      return false;
    }
    startedUp = true;
    Startup();
  }
  entered = true;
  if (silent) return true;
  if (!playedOnce) {
    playedOnce = true;
    if (!Fire(kOnStart)) return false;
  }
  return Fire(kOnPlay);
}

void TweenCore::Step(double dt) {
  if (!delayDone) {
    delayElapsed += dt;
    if (delayElapsed < delay - kTimeSlack) return;
    // Time beyond the delay is played at once: delay 0.5 with 0.48 passed and a step of 0.05 moves
    // the tween by 0.03.
    dt = std::max(0.0, delayElapsed - delay);
    delayDone = true;
  }
  Goto(elapsed + dt, false);
}

void TweenCore::ResetState() {
  elapsed = 0;
  completedLoops = 0;
  complete = false;
  entered = false;
}

void TweenCore::ResetToStart() { ResetState(); }

void TweenCore::KillNow() {
  if (killed) return;
  // Set before the callbacks, so a kill made from OnKill returns at once.
  killed = true;
  KillChildren();
  Fire(kOnKill);
}

// A lost target ends the outermost sequence, not just the nested tween.
void TweenCore::TargetLost() { Root().KillNow(); }

void TweenCore::DoComplete() {
  if (killed || complete) return;
  if (loops < 0 && duration > 0) return;  // endless: there is no end to jump to
  delayDone = true;
  const bool wasBusy = busy;
  busy = true;
  Goto(std::numeric_limits<double>::max(), false);  // clamped to the end once started up
  busy = wasBusy;
  // If an update was already running, its caller handles pending requests and auto-kill.
  if (wasBusy) return;
  RunPending();
  if (!killed && complete && autoKill) KillNow();
}

void TweenCore::DoRestart() {
  if (killed) return;
  // Must be read before the reset clears these fields.
  const bool moved = startedUp && (elapsed > 0 || completedLoops > 0 || complete);
  ResetToStart();
  delayElapsed = 0;
  delayDone = false;
  paused = false;
  armedFrame = clock ? clock->frameCount() : 0;
  if (moved) Fire(kOnRewind);
}

void TweenCore::DoRewind() {
  if (killed) return;
  const bool moved = startedUp && (elapsed > 0 || completedLoops > 0 || complete);
  ResetToStart();
  delayElapsed = 0;
  delayDone = false;
  paused = true;
  if (moved) Fire(kOnRewind);
}

void TweenCore::RunPending() {
  while (pending != Pending::None && !killed) {
    const Pending p = pending;
    // Cleared before acting, because a callback may park a new request, which the loop then picks
    // up. There is one slot, so a later request replaces an earlier one.
    pending = Pending::None;
    switch (p) {
      case Pending::None: break;
      case Pending::Complete: DoComplete(); break;
      case Pending::CompleteAndKill:
        DoComplete();
        // Needed when auto-kill is off or the loops are endless; after an auto-kill it returns at
        // once.
        KillNow();
        break;
      case Pending::Restart: DoRestart(); break;
      case Pending::Rewind: DoRewind(); break;
    }
  }
}

void TweenCore::RequestPause() {
  if (parent || killed || paused) return;
  paused = true;
  if (!complete) Fire(kOnPause);
}

void TweenCore::RequestPlay() {
  if (parent || killed || !paused) return;
  paused = false;
  if (entered && !complete) Fire(kOnPlay);
}

void TweenCore::RequestComplete() {
  if (parent || killed) return;
  if (busy) pending = Pending::Complete;
  else DoComplete();
}

void TweenCore::RequestKill(bool completeFirst) {
  if (parent || killed) return;
  if (!completeFirst) {
    // A plain kill need not wait for a running update, since the next check after a callback ends
    // it.
    KillNow();
  } else if (busy) {
    pending = Pending::CompleteAndKill;
  } else {
    DoComplete();
    KillNow();
  }
}

void TweenCore::RequestRestart() {
  if (parent || killed) return;
  if (busy) pending = Pending::Restart;
  else DoRestart();
}

void TweenCore::RequestRewind() {
  if (parent || killed) return;
  if (busy) pending = Pending::Rewind;
  else DoRewind();
}

// ---- Tweener ----

void Tweener::Goto(double to, bool silent) {
  if (!Enter(silent)) return;
  if (!TargetsAlive()) {
    TargetLost();
    return;
  }
  const int loopsTotal = EffectiveLoops();
  const double total = TotalDuration();
  to = std::clamp(to, 0.0, total);
  const bool done = loopsTotal > 0 && to >= total - kTimeSlack;
  const bool wasComplete = complete;
  const int before = completedLoops;
  int loopIndex;
  double fraction;
  if (done) {
    to = total;
    completedLoops = loopsTotal;
    // The end belongs to the last loop, not to the start of a next one. With duration 1 and 3
    // loops, 3 gives loop 2 at fraction 1, and 2.25 gives loop 2 at 0.25.
    loopIndex = loopsTotal - 1;
    fraction = 1;
  } else {
    const double n = std::floor((to + kTimeSlack) / duration);
    completedLoops = LoopCount(n);
    loopIndex = completedLoops;
    fraction = std::clamp((to - n * duration) / duration, 0.0, 1.0);
  }
  elapsed = to;
  complete = done;
  // Odd loops run backwards, so 0.25 into loop 1 becomes 0.75, and two yoyo loops finish on the
  // start value.
  if (loopType == LoopType::Yoyo && loopIndex % 2 == 1) fraction = 1 - fraction;
  Apply(loopIndex, fraction);
  if (silent) return;
  if (!Fire(kOnUpdate)) return;
  // One call for each loop end passed going forwards, up to the cap; a backward move makes none
  // because before is then not below the new count.
  for (int i = before, n = 0; i < completedLoops && n < kMaxLoopsPerUpdate; ++i, ++n)
    if (!Fire(kOnStepComplete)) return;
  if (complete && !wasComplete) Fire(kOnComplete);
}

void Tweener::ResetToStart() {
  // A tween that never started has no start value to write back.
  if (startedUp && TargetsAlive()) Apply(0, 0);
  ResetState();
}

// ---- rotations ----

Quat ValueMath<Quat>::Scale(const Quat& d, float k) {
  Quat q = d.w < 0 ? -d : d;  // the short way round
  const float angle = glm::angle(q);
  // A rotation this small has no dependable axis to scale around.
  if (angle < 1e-7f) return kIdentity;
  return glm::angleAxis(angle * k, glm::axis(q));
}

void RotationTweener::Startup() {
  if (!fromApplied_) {
    startQ_ = get();
    // Euler angles keep full turns: as quaternions, 0 and 720 degrees are the same rotation and
    // nothing would move.
    useEuler_ = eulerGiven && (relative || mode == RotateMode::Beyond360);
    if (useEuler_) {
      startE_ = EulerAngles(startQ_);
      endE_ = relative ? startE_ + endEuler : endEuler;
    } else {
      const Quat e = eulerGiven ? Euler(endEuler) : endQuat;
      endQ_ = relative ? glm::normalize(startQ_ * e) : e;
    }
  }
  // Kept aside because Shift moves the working values; ResetToStart goes back to these.
  firstStartQ_ = startQ_;
  firstEndQ_ = endQ_;
  firstStartE_ = startE_;
  firstEndE_ = endE_;
  if (speedBased && !parent) {
    const float degrees = useEuler_ ? glm::length(endE_ - startE_) : ValueMath<Quat>::Distance(startQ_, endQ_);
    // Until now duration held a speed: 90 degrees at 45 per second becomes 2 seconds. Inside a
    // sequence the length is already fixed, so this is skipped.
    duration = duration > 0 ? degrees / duration : 0;
  }
}

void RotationTweener::ApplyFrom(bool rel) {
  if (startedUp || fromApplied_ || !TargetsAlive()) return;
  const Quat current = get();
  useEuler_ = eulerGiven && (rel || relative || mode == RotateMode::Beyond360);
  if (useEuler_) {
    const Vec3 e = EulerAngles(current);
    startE_ = rel ? e + endEuler : endEuler;
    endE_ = e;
    startQ_ = Euler(startE_);
  } else {
    const Quat e = eulerGiven ? Euler(endEuler) : endQuat;
    startQ_ = rel ? glm::normalize(current * e) : e;
    endQ_ = current;
  }
  // Stops Startup from reading the property again, which by then holds the starting value set
  // here.
  fromApplied_ = true;
  set(startQ_);
}

void RotationTweener::Shift(int runs) {
  if (!startedUp) return;
  const int k = runs * NetLoops();
  if (useEuler_) {
    // With 3 incremental loops from 0 to 90 degrees, one run moves both ends by 270.
    const Vec3 offset = (endE_ - startE_) * float(k);
    startE_ += offset;
    endE_ += offset;
  } else {
    const Quat offset = ValueMath<Quat>::Scale(ValueMath<Quat>::Sub(endQ_, startQ_), float(k));
    startQ_ = glm::normalize(startQ_ * offset);
    endQ_ = glm::normalize(endQ_ * offset);
  }
}

void RotationTweener::ResetToStart() {
  if (startedUp) {
    // Restored before the base reset, which writes the start value to the target.
    startQ_ = firstStartQ_;
    endQ_ = firstEndQ_;
    startE_ = firstStartE_;
    endE_ = firstEndE_;
  }
  Tweener::ResetToStart();
}

void RotationTweener::Apply(int loopIndex, double fraction) {
  // Both ends bypass the curve, so the exact start and end are written whatever the easing
  // returns.
  const float u = fraction <= 0 ? 0.0f : fraction >= 1 ? 1.0f : Ease(ease, float(fraction));
  const bool incremental = loopType == LoopType::Incremental && loopIndex > 0;
  if (useEuler_) {
    Vec3 a = startE_, b = endE_;
    if (incremental) {
      const Vec3 d = b - a;
      // Loop 2 of a 0 to 90 tween runs from 180 to 270.
      a += d * float(loopIndex);
      b = a + d;
    }
    set(Euler(u == 0 ? a : u == 1 ? b : a + (b - a) * u));
  } else {
    using M = ValueMath<Quat>;
    Quat a = startQ_, b = endQ_;
    if (incremental) {
      const Quat d = M::Sub(b, a);
      a = M::Add(a, M::Scale(d, float(loopIndex)));
      b = M::Add(a, d);
    }
    set(u == 0 ? a : u == 1 ? b : M::Lerp(a, b, u));
  }
}

// ---- punch ----

float PunchTweener::Wave(float u, int vibrato, float elasticity) {
  if (!(u > 0) || u >= 1) return 0;
  // `vibrato` oscillations are 2 * vibrato half swings, alternating sides, each smaller than
  // the last; a swing to the far side reaches `elasticity` of the near one. No vibrato: one
  // swing out and back.
  const int swings = vibrato <= 0 ? 1 : 2 * vibrato;
  // With vibrato 2 there are 4 swings; u = 0.375 gives x = 1.5, the middle of swing 1, with
  // amplitude 0.75 on the far side, so the result is -0.75 times elasticity.
  const float x = u * float(swings);
  // The minimum keeps a product rounded up to swings within the last swing.
  const int j = std::min(int(x), swings - 1);
  const float local = x - float(j);
  const float amplitude = float(swings - j) / float(swings);
  const float side = j % 2 == 0 ? 1.0f : -Clamp01(elasticity);
  return side * amplitude * std::sin(std::numbers::pi_v<float> * local);
}

void PunchTweener::Startup() {
  if (setRotation) startRotation_ = getRotation();
  else start_ = get();
}

void PunchTweener::Apply(int, double fraction) {
  const bool atEnd = fraction <= 0 || fraction >= 1;  // exactly the start, at both ends
  const Vec3 offset = atEnd ? Vec3{0, 0, 0} : punch * Wave(Clamp01(Ease(ease, float(fraction))), vibrato, elasticity);
  // The offset is applied to the stored start, not the current value, so updates do not add up.
  if (setRotation) setRotation(atEnd ? startRotation_ : glm::normalize(startRotation_ * Euler(offset)));
  else set(atEnd ? start_ : start_ + offset);
}

void PunchTweener::ResetToStart() { Tweener::ResetToStart(); }

}  // namespace eng::detail
