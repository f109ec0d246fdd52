#include "game/ui/animation_gift.h"

#include "engine/scene/game_object.h"
#include "engine/tween/tweens.h"

void AnimationGift::Start() {
  eng::GameObject& go = gameObject();
  const eng::Vec3 s = go.localScale();
  seq = eng::Sequence::Create();
  seq.Append(eng::TweenLocalRotation(go, eng::Vec3{0, 360, 0}, 2.0f).SetRelative().SetEase(eng::Easing::Linear));
  // Started together with the spin all four would drive the scale at once and cancel out, so
  // they are staggered across the turn to make the pulse visible.
  seq.Insert(0.0f, eng::TweenScale(go, s * 1.1f, 0.5f));
  seq.Insert(0.5f, eng::TweenScale(go, s, 0.5f));
  seq.Insert(1.0f, eng::TweenScale(go, s * 1.1f, 0.5f));
  seq.Insert(1.5f, eng::TweenScale(go, s, 0.5f));
  seq.SetLoops(-1, eng::LoopType::Restart);
}
