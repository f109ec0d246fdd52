#pragma once
// Inside the tween module: the state of one tween and the kinds of tween. Not for game code;
// use engine/tween/tweens.h.
//
// Every tween is a TweenCore with a timeline: an optional delay, then `loops` loops of
// `duration` seconds. Goto(t) puts the tween at t seconds of that timeline (delay excluded) and
// runs the callbacks passed on the way; a sequence moves its nested tweens with Goto too, so a
// nested tween behaves exactly as a root one, driven by its sequence's time.
#include <array>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/math.h"
#include "engine/scene/guard.h"
#include "engine/scene/object.h"
#include "engine/tween/tween.h"

namespace eng {

class Clock;
class Component;
class GameObject;

namespace detail {

enum Moment { kOnStart, kOnPlay, kOnUpdate, kOnStepComplete, kOnComplete, kOnPause, kOnRewind, kOnKill, kMoments };

// Same slack as the routines' waits: 60 steps of 1/60 s summed in floating point end a 1 s
// tween on the 60th frame.
constexpr double kTimeSlack = 1e-5;
// Most loops one update walks through one by one (a tiny looped tween after a long frame).
constexpr int kMaxLoopsPerUpdate = 10000;

// What a tween acts on, held weakly: a scene object or component, or a shared asset (a material).
struct TweenTarget {
  Ref<Object> object;
  const GameObject* gameObject = nullptr;  // the object itself or the component's object; valid while `object` is alive
  const Component* component = nullptr;    // when the target is a component
  std::weak_ptr<const void> asset;
  bool isObject = false;
  bool isAsset = false;

  static TweenTarget Of(const Object& o);
  static TweenTarget OfAsset(std::weak_ptr<const void> asset);

  bool set() const { return isAsset || isObject; }
  // False once the target is destroyed or marked for destruction. True when none was set.
  bool Alive() const;
  bool Matches(const Object& o) const { return isObject && object.get() == &o; }
  bool Matches(const std::weak_ptr<const void>& a) const {
    return isAsset && !asset.owner_before(a) && !a.owner_before(asset);
  }
};

class TweenCore {
 public:
  virtual ~TweenCore() = default;

  // --- settings ---
  Easing ease = kDefaultEasing;
  double delay = 0;
  double duration = 0;  // one loop
  int loops = 1;        // -1 forever
  LoopType loopType = LoopType::Restart;
  bool relative = false;
  bool unscaled = false;
  bool speedBased = false;
  bool autoKill = true;
  std::string id;
  TweenTarget target;   // what target operations match (SetTarget changes it)
  TweenTarget subject;  // whose property the getter and setter touch; never changed
  std::array<std::function<void()>, kMoments> callbacks;

  // --- state ---
  const Clock* clock = nullptr;
  TweenCore* parent = nullptr;  // the sequence holding it
  long long armedFrame = 0;     // counts time only in later frames
  double delayElapsed = 0;
  bool delayDone = false;
  double elapsed = 0;           // seconds into the timeline, delay excluded
  int completedLoops = 0;
  bool complete = false;
  bool startedUp = false;       // start values read
  bool entered = false;         // OnPlay ran for this run
  bool playedOnce = false;      // OnStart ran
  bool paused = false;
  bool killed = false;
  bool busy = false;            // inside its own update
  enum class Pending { None, Complete, CompleteAndKill, Restart, Rewind } pending = Pending::None;

  TweenCore& Root() { return parent ? parent->Root() : *this; }
  bool Stopped() { return Root().killed; }
  int EffectiveLoops() const { return duration <= 0 ? 1 : loops; }
  double TotalDuration() const;
  // How far one whole run moves the value, in loops' worth of change (for incremental parents).
  int NetLoops() const;
  bool TargetsAlive() const { return target.Alive() && subject.Alive(); }

  // Runs the callback of a moment, guarded. False when the tween (or its sequence) has been
  // killed meanwhile, so the caller stops.
  bool Fire(Moment m);
  // Runs an action guarded, naming the tween's target (or its subject) when it is alive.
  template <class F>
  bool RunGuarded(const char* step, F&& action) {
    const TweenTarget& who = target.set() ? target : subject;
    if (who.object.get() && who.component) return Guarded(who.component, step, action);
    if (who.object.get() && who.gameObject) return Guarded(who.gameObject, step, action);
    return Guarded(static_cast<const GameObject*>(nullptr), step, action);
  }

  // --- driving ---
  void Step(double dt);                        // a root's update: delay, then Goto
  virtual void Goto(double to, bool silent) = 0;
  virtual void ResetToStart();                 // silently back to the start values and state
  virtual void Startup() {}                    // reads the start values
  virtual void ApplyFrom(bool /*relative*/) {}
  virtual void Shift(int /*runs*/) {}          // incremental parents: move by whole runs
  virtual void KillChildren() {}
  virtual bool IsSequence() const { return false; }

  // --- control of a root (ignored on nested tweens); a request made while the tween is
  //     inside its own update waits until that update is over ---
  void RequestPause();
  void RequestPlay();
  void RequestComplete();
  void RequestKill(bool completeFirst);
  void RequestRestart();
  void RequestRewind();
  void KillNow();                              // marks killed; OnKill runs
  void TargetLost();                           // the root ends: its target (or a nested one) is gone
  void DoComplete();
  void DoRestart();
  void DoRewind();
  void RunPending();

 protected:
  bool Enter(bool silent);                     // startup, OnStart, OnPlay
  void ResetState();
};

// Shared by the single-property kinds: the timeline is evaluated at one point.
class Tweener : public TweenCore {
 public:
  void Goto(double to, bool silent) override;
  void ResetToStart() override;

 protected:
  // Sets the property for loop `loopIndex` at `fraction` (0..1) of it (yoyo already applied).
  virtual void Apply(int loopIndex, double fraction) = 0;
};

// ---- value arithmetic per type ----

template <class T>
struct ValueMath {
  static T Add(const T& a, const T& d) { return a + d; }
  static T Sub(const T& b, const T& a) { return b - a; }
  static T Scale(const T& d, float k) { return d * k; }
  static T Lerp(const T& a, const T& b, float u) { return a + (b - a) * u; }
  static float Distance(const T& a, const T& b) {
    if constexpr (std::is_same_v<T, float>) return std::fabs(b - a);
    else return glm::length(b - a);
  }
};

template <>
struct ValueMath<Color> {
  static Color Add(const Color& a, const Color& d) { return {a.r + d.r, a.g + d.g, a.b + d.b, a.a + d.a}; }
  static Color Sub(const Color& b, const Color& a) { return {b.r - a.r, b.g - a.g, b.b - a.b, b.a - a.a}; }
  static Color Scale(const Color& d, float k) { return {d.r * k, d.g * k, d.b * k, d.a * k}; }
  static Color Lerp(const Color& a, const Color& b, float u) { return eng::Lerp(a, b, u); }
  static float Distance(const Color& a, const Color& b) {
    return glm::length(Vec4{b.r - a.r, b.g - a.g, b.b - a.b, b.a - a.a});
  }
};

// Rotations: a change is the turn from start to end (start * change = end).
template <>
struct ValueMath<Quat> {
  static Quat Add(const Quat& a, const Quat& d) { return glm::normalize(a * d); }
  static Quat Sub(const Quat& b, const Quat& a) { return glm::normalize(glm::inverse(a) * b); }
  static Quat Scale(const Quat& d, float k);
  static Quat Lerp(const Quat& a, const Quat& b, float u) { return glm::normalize(glm::slerp(a, b, u)); }
  static float Distance(const Quat& a, const Quat& b) { return glm::degrees(glm::angle(Sub(b, a))); }
};

// A property of type T read and written through a getter and a setter.
template <class T>
class ValueTweener : public Tweener {
 public:
  using M = ValueMath<T>;
  std::function<T()> get;
  std::function<void(const T&)> set;
  T endValue{};                 // as given (relative: the change)
  T start{}, end{}, change{};
  T firstStart{}, firstEnd{};   // before any Shift
  bool fromApplied = false;

  void Startup() override {
    if (!fromApplied) {
      start = get();
      end = relative ? M::Add(start, endValue) : endValue;
    }
    change = M::Sub(end, start);
    firstStart = start;
    firstEnd = end;
    if (speedBased && !parent) duration = duration > 0 ? M::Distance(start, end) / duration : 0;
  }

  void ApplyFrom(bool rel) override {
    if (startedUp || fromApplied || !TargetsAlive()) return;
    const T current = get();
    start = rel ? M::Add(current, endValue) : endValue;
    end = current;
    fromApplied = true;
    set(start);
  }

  void Shift(int runs) override {
    if (!startedUp) return;
    const T offset = M::Scale(change, float(runs * NetLoops()));
    start = M::Add(start, offset);
    end = M::Add(end, offset);
  }

  void ResetToStart() override {
    if (startedUp) {
      start = firstStart;
      end = firstEnd;
    }
    Tweener::ResetToStart();
  }

 protected:
  void Apply(int loopIndex, double fraction) override {
    const float u = fraction <= 0 ? 0.0f : fraction >= 1 ? 1.0f : Ease(ease, float(fraction));
    T a = start, b = end;
    if (loopType == LoopType::Incremental && loopIndex > 0) {
      a = M::Add(start, M::Scale(change, float(loopIndex)));
      b = M::Add(a, change);
    }
    set(u == 0 ? a : u == 1 ? b : M::Lerp(a, b, u));
  }
};

// A rotation, either along the shortest path (quaternions) or axis by axis in Euler angles
// (turns beyond 360 degrees; relative Euler rotations always turn this way).
class RotationTweener : public Tweener {
 public:
  std::function<Quat()> get;
  std::function<void(const Quat&)> set;
  bool eulerGiven = true;       // the end was given as Euler angles
  Vec3 endEuler{0, 0, 0};
  Quat endQuat = kIdentity;
  RotateMode mode = RotateMode::Shortest;

  void Startup() override;
  void ApplyFrom(bool rel) override;
  void Shift(int runs) override;
  void ResetToStart() override;

 protected:
  void Apply(int loopIndex, double fraction) override;

 private:
  bool useEuler_ = false;
  bool fromApplied_ = false;
  Quat startQ_ = kIdentity, endQ_ = kIdentity, firstStartQ_ = kIdentity, firstEndQ_ = kIdentity;
  Vec3 startE_{0, 0, 0}, endE_{0, 0, 0}, firstStartE_{0, 0, 0}, firstEndE_{0, 0, 0};
};

// A punch: the value swings away by `punch` and oscillates back, ending exactly at its start.
// A rotation punch (getRotation / setRotation set) turns about the object's own axes by the
// offset as Euler angles.
class PunchTweener : public Tweener {
 public:
  std::function<Vec3()> get;
  std::function<void(const Vec3&)> set;
  std::function<Quat()> getRotation;
  std::function<void(const Quat&)> setRotation;
  Vec3 punch{0, 0, 0};
  int vibrato = 10;
  float elasticity = 1;

  void Startup() override;
  void ResetToStart() override;

  // The offset, as a multiple of the punch, at eased fraction u (0..1).
  static float Wave(float u, int vibrato, float elasticity);

 protected:
  void Apply(int loopIndex, double fraction) override;

 private:
  Vec3 start_{0, 0, 0};
  Quat startRotation_ = kIdentity;
};

class SequenceCore : public TweenCore {
 public:
  struct Item {
    double at = 0;       // where it begins on the sequence's timeline
    double length = 0;   // the nested tween's whole run
    std::shared_ptr<TweenCore> tween;   // or:
    std::function<void()> callback;
  };

  std::vector<Item> items;   // in insertion order: later items win when they drive the same property
  double lastInsert = 0;

  void Add(double at, const std::shared_ptr<TweenCore>& tween);
  void AddCallback(double at, std::function<void()> callback);
  void Prepend(double seconds);

  void Goto(double to, bool silent) override;
  void ResetToStart() override;
  void Shift(int runs) override;
  void KillChildren() override;
  bool IsSequence() const override { return true; }

 private:
  bool BackLoop(int loop) const { return loopType == LoopType::Yoyo && loop % 2 == 1; }
  bool MoveLocal(double to, bool silent);   // the play head from local_ to `to` within one loop
  bool MoveChild(Item& item, double local, bool silent);
  void BeginLoopForward();
  bool BeginLoopBackward();
  double local_ = 0;          // play head within the current loop
  bool includeStart_ = true;  // callbacks exactly at the play head run on the next forward move
};

}  // namespace detail
}  // namespace eng
