#pragma once
// A tween handle: drives one property of one target from its current value to an end value
// over a duration, shaped by an easing curve. Tweens are made by the functions in
// engine/tween/tweens.h and owned by the engine's TweenSystem (or by the sequence they were
// added to); a Tween is only a weak handle. Once the tween has ended (completed or killed)
// every call on its handle is a no-op and IsActive() is false.
//
// Timing. Tweens are updated in the tweens phase of the frame (after Update, before routines
// and delayed calls). A tween made during frame F counts time from frame F+1, so a 1 s tween
// made in frame F completes in frame F+60 at 60 frames per second, the same frame as a 1 s
// routine wait made in F. Time is scaled game time unless SetUnscaledTime() is set (then it
// also runs while the time scale is 0). A frame whose step is 0 leaves the tween untouched.
//
// Start and end values. The start value is read when the tween starts (after its delay; for a
// tween inside a sequence, when the sequence reaches it). When it completes the property is
// set exactly to the end value (a punch: exactly to its start value).
//
// Callbacks (one per moment; setting one again replaces it). All run inside the tweens phase,
// or at once inside the control call that causes them, each through eng::Guarded: an exception
// is logged naming the target and the moment, and the tween goes on.
//   OnStart        once, the first time the tween starts (after its delay), before OnPlay
//   OnPlay         each time it starts playing: at its start, after Restart, and at Play()
//                  after a Pause()
//   OnUpdate       after every update that moved it (the new value is already applied)
//   OnStepComplete after each completed loop (also the last one), after that frame's OnUpdate
//   OnComplete     once, when the last loop completes (or at Complete()), after OnStepComplete
//   OnPause        when a playing tween is paused
//   OnRewind       when Rewind() or Restart() sends a tween that had moved back to its start
//   OnKill         when the tween ends for any reason: after OnComplete, at Kill(), when its
//                  target's tweens are killed, or when its target is destroyed
// Inside a sequence a nested tween runs its callbacks as the sequence moves it: OnStart when it
// is first reached, OnPlay then and again after each restart of the sequence's loops, OnUpdate
// whenever it moves (backwards too, in a yoyo loop), OnStepComplete and OnComplete each time it
// reaches the end of a loop / its end going forwards.
//
// Killing. Kill() stops the tween where it stands: the property keeps its current value,
// OnComplete does not run, OnKill does. Kill(true) completes it first (OnComplete runs).
// Killing the tweens of a target (KillTweens in tweens.h) does the same to each of them.
//
// Target destroyed. A tween holds its target weakly. When the target object is destroyed (or
// marked for destruction) the tween ends at its next update, without touching the target and
// without completing; OnKill runs. A sequence ends the same way when a tween inside it finds
// its target gone.
//
// Options take effect when set before the tween starts (in practice: in the frame it is made,
// chained onto the call that made it); later they are ignored. Ease, unscaled time, id, target,
// auto-kill and callbacks may be changed at any time.
//
// A tween killed and made again every frame moves only if that happens after the tweens phase
// (in LateUpdate): one made in Update counts time from the next frame and would be killed first.
#include <functional>
#include <memory>
#include <string>

#include "engine/tween/easing.h"

namespace eng {

class Object;

enum class LoopType {
  Restart,      // each loop starts again from the start value
  Yoyo,         // every other loop runs backwards, from the end value to the start
  Incremental,  // each loop continues from where the last ended (the change adds up)
};

enum class RotateMode {
  Shortest,   // quaternion interpolation along the shortest path
  Beyond360,  // Euler angles interpolated axis by axis: 0 -> 720 on y turns twice
};

namespace detail {
class TweenCore;
}

class Tween {
 public:
  Tween() = default;  // an empty handle
  explicit Tween(std::weak_ptr<detail::TweenCore> core) : core_(std::move(core)) {}

  // --- options ---
  Tween& SetEase(Easing easing);                          // default OutQuad
  Tween& SetDelay(float seconds);                         // postpones the start
  Tween& SetLoops(int loops, LoopType type = LoopType::Restart);  // -1 = forever; 0 counts as 1
  Tween& SetRelative(bool relative = true);               // end = start + the given value
  // The property is set at once to the given value (relative: to the current value plus it)
  // and the tween runs from there back to the value the property had.
  Tween& From(bool relative = false);
  Tween& SetUnscaledTime(bool unscaled = true);           // ignores the time scale
  Tween& SetSpeedBased(bool speedBased = true);           // the duration is read as units (degrees) per second
  Tween& SetId(std::string id);                           // for KillTweens(id)
  Tween& SetTarget(const Object& target);                 // groups (and ties the life of) a tween to a target
  Tween& SetAutoKill(bool autoKill);                      // false: a completed tween stays, for Restart/Rewind

  // --- callbacks (see the top of this header for when each runs) ---
  Tween& OnStart(std::function<void()> action);
  Tween& OnPlay(std::function<void()> action);
  Tween& OnUpdate(std::function<void()> action);
  Tween& OnStepComplete(std::function<void()> action);
  Tween& OnComplete(std::function<void()> action);
  Tween& OnPause(std::function<void()> action);
  Tween& OnRewind(std::function<void()> action);
  Tween& OnKill(std::function<void()> action);

  // --- control (a tween inside a sequence is controlled through its sequence; these are
  //     ignored on it) ---
  void Pause();
  void Play();                   // resumes a paused tween
  void Restart();                // back to the start (delay included), playing, from the next frame
  void Rewind();                 // back to the start (delay included) and paused
  void Complete();               // jumps to the end, running its callbacks; no effect on endless loops
  void Kill(bool complete = false);

  // --- state ---
  bool IsActive() const;         // not yet ended (completed with auto-kill, or killed)
  bool IsPlaying() const;        // active, started (past its delay), not paused and not complete
  bool IsComplete() const;
  float Duration() const;        // one loop, seconds (speed-based: known once started)
  float Elapsed() const;         // seconds played, all loops, delay excluded

  explicit operator bool() const { return IsActive(); }
  friend bool operator==(const Tween& a, const Tween& b) {
    return !a.core_.owner_before(b.core_) && !b.core_.owner_before(a.core_);
  }

 protected:
  friend class Sequence;
  std::shared_ptr<detail::TweenCore> Lock() const { return core_.lock(); }
  std::weak_ptr<detail::TweenCore> core_;
};

}  // namespace eng
