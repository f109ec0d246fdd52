/*
 * Uses a tween's completion as a timer; an empty action is refused before any tween is made.
 */
#include "game/ui/delay_extensions.h"

#include "engine/base/errors.h"
#include "engine/tween/tweens.h"

void DelayExtensions::DELAY(const eng::Component&, float seconds, std::function<void()> action) {
  if (!action) throw eng::MissingObjectError("DELAY needs an action");
  eng::TweenValue(0, 1, seconds).OnComplete(std::move(action));
}
