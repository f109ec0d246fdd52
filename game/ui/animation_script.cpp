/*
 * Applies each enabled motion to the object once per frame, independently of the others, keeping
 * bob and pulse phases in fields between frames.
 */
#include "game/ui/animation_script.h"

#include "engine/core/engine.h"
#include "engine/scene/game_object.h"

void AnimationScript::Update() {
  if (!isAnimated) return;
  eng::GameObject& go = gameObject();
  const float dt = eng::Engine::Current().clock().deltaTime();
  if (isRotating) go.SetLocalRotation(go.localRotation() * eng::Euler(rotationAngle * rotationSpeed * dt));
  if (isFloating) {
    floatTimer += dt;
    go.SetPosition(go.position() + go.TransformDirection({0, 0, floatSpeed}));
    if (floatTimer >= floatRate) {
      floatSpeed = -floatSpeed;
      goingUp = !goingUp;
      // Time past floatRate is dropped, not carried into the next phase.
      floatTimer = 0;
    }
  }
  if (isScaling) {
    scaleTimer += dt;
    // Blends from the current scale, so the approach slows down: scaleSpeed 2 with dt 0.1 covers
    // 20% of what remains.
    go.SetLocalScale(eng::Lerp(go.localScale(), scalingUp ? endScale : startScale, eng::Clamp01(scaleSpeed * dt)));
    if (scaleTimer >= scaleRate) {
      scalingUp = !scalingUp;
      scaleTimer = 0;
    }
  }
}
