#pragma once
// Spins the object it sits on once about its vertical axis every 2 s, for as long as the object
// lives, with a small scale pulse on the way.
#include "engine/scene/component.h"
#include "engine/tween/sequence.h"

class AnimationGift : public eng::Component {
 public:
  AnimationGift() = default;
  AnimationGift(const AnimationGift& other) : eng::Component(other) {}  // a copy builds its own sequence

  eng::Sequence seq;  // the looping sequence built at start

  // Builds `seq`: a relative local turn of (0, 360, 0) over 2 s (linear) and, together with it,
  // four 0.5 s scale tweens: to 1.1 x the scale at start, back, to 1.1 x and back. They are laid
  // one after another (at 0, 0.5, 1 and 1.5 s), so each turn shows two pulses. Loops forever,
  // restarting; it ends when the object is destroyed.
  void Start() override;
};
