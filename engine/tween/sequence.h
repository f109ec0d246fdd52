#pragma once
// A sequence: tweens, waits and callbacks laid on one timeline, itself a tween (loops,
// callbacks, control). Tweens added to it belong to it: they leave the engine's own list and
// run only as the sequence moves over them. Add items in the frame the sequence is made (it
// starts counting time from the next frame, like any tween); a tween can join one sequence
// only, before it has started.
//
//   Sequence s = Sequence::Create();
//   s.Append(TweenScale(go, 1.2f, 0.2f));          // 0.0 - 0.2
//   s.Join(TweenPositionY(go, 2, 0.4f));            // 0.0 - 0.4, with the item before
//   s.AppendInterval(0.1f);                         // sequence now 0.5 s long
//   s.AppendCallback([] { ... });                   // at 0.5
//   s.SetLoops(-1, LoopType::Yoyo);
//
// A nested tween's delay shifts its place in the sequence; its own loops play inside it
// (endless loops run once there); its unscaled-time option is the sequence's. A sequence runs
// its own time linearly. Callbacks on the timeline run each time the play head crosses them
// (forwards, or backwards in a yoyo loop); one at time 0 runs when the sequence starts.
// Restart loops send the nested tweens back to their start values, latest first.
#include <functional>

#include "engine/tween/tween.h"

namespace eng {

class Sequence : public Tween {
 public:
  Sequence() = default;  // an empty handle; use Create()
  static Sequence Create();

  Sequence& Append(const Tween& tween);                  // at the end of the sequence
  Sequence& Join(const Tween& tween);                    // at the start time of the item added before
  Sequence& Insert(float atSeconds, const Tween& tween); // at a given time
  Sequence& AppendInterval(float seconds);               // a wait at the end
  Sequence& PrependInterval(float seconds);              // a wait at the start (moves every item later)
  Sequence& AppendCallback(std::function<void()> action);
  Sequence& InsertCallback(float atSeconds, std::function<void()> action);

 private:
  explicit Sequence(std::weak_ptr<detail::TweenCore> core) : Tween(std::move(core)) {}
};

}  // namespace eng
