/*
 * Fades the cover from opaque to clear when the scene starts, then hides it.
 */
#include "game/ui/scene_fade_in.h"

#include "engine/scene/game_object.h"
#include "engine/tween/tweens.h"

void SceneFadeIn::Start() {
  eng::Image* image = cover.get();
  if (!image) return;
  image->gameObject().SetActive(true);
  image->SetAlpha(1);
  // Remembered so that the cover gets its own press setting back for later use.
  const bool blocked = image->raycastTarget;
  image->raycastTarget = false;  // the new level answers at once
  eng::Ref<eng::Image> ref(*image);
  eng::TweenFade(*image, 0, kDuration).OnComplete([ref, blocked] {
    eng::Image* i = ref.get();
    if (!i) return;
    i->raycastTarget = blocked;
    i->gameObject().SetActive(false);
  });
}
