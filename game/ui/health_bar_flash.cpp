#include "game/ui/health_bar_flash.h"

#include "engine/tween/tweens.h"
#include "game/encounters/boss.h"

namespace {

float FractionOf(const Boss& boss) { return boss.maxHealth > 0 ? boss.health / boss.maxHealth : 0.0f; }

}  // namespace

void HealthBarFlash::OnEnable() {
  const Boss* b = boss.get();
  seen_ = b ? b->health : 0;
  if (auto* f = flash.get()) f->SetAlpha(0);
  if (auto* t = trail.get()) t->SetFillAmount(b ? FractionOf(*b) : 0.0f);
}

void HealthBarFlash::LateUpdate() {
  const Boss* b = boss.get();
  if (!b) return;
  // A new boss (or a health read again) above what was shown is no hit: the trail just follows.
  if (b->health < seen_) Hit(FractionOf(*b));
  else if (b->health > seen_ && trail)
    trail->SetFillAmount(FractionOf(*b));
  seen_ = b->health;
}

void HealthBarFlash::Hit(float fraction) {
  if (auto* f = flash.get()) {
    eng::KillTweens(*f);
    f->SetAlpha(kFlashAlpha);
    eng::TweenFade(*f, 0, kFlashOut).SetEase(eng::Easing::OutQuad);
  }
  if (auto* punched = body.get()) {
    eng::KillTweens(*punched);
    punched->SetLocalScale(eng::Vec3(1));
    eng::PunchScale(*punched, eng::Vec3(kPunch, kPunch, 0), kPunchSeconds, 6, 0.5f);
  }
  if (auto* t = trail.get()) {
    // The trail starts where the bar stood before the strike and catches up after a moment.
    eng::KillTweens(*t);
    eng::TweenFillAmount(*t, fraction, kTrailDown).SetDelay(kTrailWait).SetEase(eng::Easing::InQuad);
  }
}
