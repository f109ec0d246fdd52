#pragma once
// HealthBarFlash: a hit shows on the boss's health bar. Whenever the boss's health drops, the
// bar flashes white and punches, and the health it lost lingers as a pale trail that follows the
// bar down a moment later, so the player reads how much the strike took. It only watches the
// boss: the bar's own fill and label stay the boss's.
#include "engine/scene/component.h"
#include "engine/scene/object.h"
#include "engine/ui/image.h"

class Boss;

class HealthBarFlash : public eng::Component {
 public:
  eng::Ref<Boss> boss;
  eng::Ref<eng::Image> flash;  // a white cover of the bar, clear while no hit shows
  eng::Ref<eng::Image> trail;  // the health just lost, drawn under the bar's fill
  eng::Ref<eng::GameObject> body;  // what punches: the bar's pictures (the bar itself shrinks away with the boss)

  static constexpr float kFlashAlpha = 0.85f, kFlashOut = 0.3f;
  static constexpr float kPunch = 0.08f, kPunchSeconds = 0.25f;
  static constexpr float kTrailWait = 0.35f, kTrailDown = 0.3f;

  void OnEnable() override;    // takes the boss's health as the one already shown
  void LateUpdate() override;  // a drop in health since the last frame is a hit

 private:
  void Hit(float fraction);
  float seen_ = 0;
};
