/*
 * Turns pointer drags into sideways motion of a steered node, frame by frame. Start puts the
 * spline follower on the level's path and sets the target from the node. Update casts a ray under
 * the pointer, converts the hit to the target's parent space, moves and clamps the target, then
 * tweens the node towards it. The gap between finger and target lives in localDifferenceX and
 * localDifferenceY: a press sets it, and CheckDirectionChange resets it on a reversal. That test
 * runs last in Update, so a new gap takes effect on the next held frame.
 */
#include "game/runner/runner.h"

#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/log/log.h"
#include "engine/physics/layer_mask.h"
#include "engine/physics/physics_world.h"
#include "engine/render/camera.h"
#include "engine/spline/spline.h"
#include "engine/tween/tweens.h"
#include "game/core/game_manager.h"
#include "game/core/level_system.h"

namespace {

// Bounds applied minimum first, on purpose: below the minimum gives the minimum, else above the
// maximum gives the maximum, so reversed bounds (a designer's slip) still answer one of them
// where std::clamp would be undefined.
float ClampTo(float v, float lo, float hi) {
  if (v < lo) return lo;
  if (v > hi) return hi;
  return v;
}

// One axis of the direction test: a reversal re-anchors the finger's offset to where the target
// stands now, so a target held at a bound starts back at once instead of waiting for the finger
// to return past the bound.
void FollowDirection(float now, float before, int& direction, float& difference, float target) {
  // Example: with a gap of 0 the finger reaches 5 while the target is held at 3. Moving back to
  // 4.8 flips direction 1 to 2 and makes the gap 1.8, so a finger at 4.6 next puts the target at
  // 2.8. Equal values change nothing, and the first move (from 3) sets no gap.
  if (now > before) {
    if (direction == 2) difference = now - target;
    direction = 1;
  } else if (now < before) {
    if (direction == 1) difference = now - target;
    direction = 2;
  }
}

}  // namespace

void Runner::Start() {
  layerMask = eng::LayerMask::Of(kRayLayer);

  pathFollow = pathFollower ? pathFollower->GetComponent<eng::SplineFollower>() : nullptr;
  const eng::Ref<LevelSystem>& levels = LevelSystem::Ins();
  eng::Spline* path = nullptr;
  if (levels && levels->LevelParent) path = levels->LevelParent->GetComponentInChildren<eng::Spline>();
  if (!pathFollow) {
    eng::LogError("Runner: pathFollower carries no spline follower; nothing travels along the path");
  } else if (!path) {
    eng::LogError("Runner: no spline under the level parent; the path follower is not started");
  } else {
    pathFollow->SetSpline(path);
    const float length = path->Length();
    // The distance becomes a fraction of the path: on a spline 200 long, 5 / 200 = 0.025. A zero
    // length would divide by zero, so it starts at 0.
    pathFollow->SetPercent(length > 0 ? kStartDistance / length : 0);
  }

  if (moveTransform && inputReference) {
    const eng::Vec3 m = moveTransform->localPosition();
    const eng::Vec3 t = inputReference->localPosition();
    inputReference->SetLocalPosition({m.x, m.z, t.z});
  }
}

void Runner::Update() {
  const eng::Ref<GameManager>& game = GameManager::Ins();
  if (!game) {
    if (!gameReported_) eng::LogError("Runner: no GameManager in the scene; steering waits for one");
    gameReported_ = true;
    return;
  }
  if (!game->isGamePlaying || !canMove) return;
  // Must stay ahead of the steering code below, which dereferences the three rig nodes without
  // testing them.
  if (!RigComplete()) return;

  const eng::Input& input = eng::Engine::Current().input();
  const eng::Vec2 pointer = input.pointerPosition();
  const std::optional<eng::RaycastHit> hit = CastFromCamera(pointer);

  // Press (or a finger already down when steering was handed over): take the anchor.
  if (input.pointerDown() || (input.pointerHeld() && firstButtonUpdate)) {
    firstButtonUpdate = false;
    eng::Vec3 target = inputReference->localPosition();
    target.x = moveTransform->localPosition().x;
    inputReference->SetLocalPosition(target);
    rayPosition->SetPosition({pointer.x, pointer.y, 0});
    // Makes the held step of this same frame see no movement, so the pointer node stays exactly
    // under the finger on a press.
    oldMousePosition = pointer;
    if (hit) {
      const eng::Vec2 local = GetHitPositionLocal(hit->point);
      const eng::Vec3 t = inputReference->localPosition();
      localDifferenceX = local.x - t.x;
      localDifferenceY = local.y - t.y;
    }
  }

  if (input.pointerHeld()) {
    const eng::Vec3 p = rayPosition->position();
    const eng::Vec2 moved = (pointer - oldMousePosition) * mouseSensitivity;
    rayPosition->SetPosition({p.x + moved.x, p.y + moved.y, 0});
    oldMousePosition = pointer;
    if (hit) {
      const eng::Vec2 local = GetHitPositionLocal(hit->point);
      const float z = inputReference->localPosition().z;
      inputReference->SetLocalPosition({local.x - localDifferenceX, local.y - localDifferenceY, z});
      ClampInputReference();
      const eng::Vec3 target = inputReference->localPosition();
      if (rotateWhileMoving) {
        // The turn follows how far the node lags behind its target: node at 1, target at 1.5 and a
        // factor of 20 give 10 degrees, then the bounds apply. It shrinks to 0 as the node catches
        // up.
        const float turn = ClampTo(-(moveTransform->localPosition().x - target.x) * yAxisFactor, yAxisMin, yAxisMax);
        const eng::Vec3 e = moveTransform->localEulerAngles();
        eng::TweenLocalRotation(*moveTransform, eng::Vec3{e.x, turn, e.z}, 0.2f).SetEase(eng::Easing::Linear);
      }
      const eng::Vec3 m = moveTransform->localPosition();
      eng::TweenLocalPosition(*moveTransform, {target.x, m.y, m.z}, 0.05f).SetEase(eng::Easing::Linear);
    }
  }

  if (input.pointerUp()) ResetMoveTransformRotation();

  CheckDirectionChange();
}

std::optional<eng::RaycastHit> Runner::CastFromCamera(eng::Vec2 screenPoint) const {
  eng::Camera* camera = eng::Camera::Main();
  if (!camera) {
    if (!cameraReported_) {
      eng::LogError("Runner: no main camera; drags cannot be followed");
      cameraReported_ = true;
    }
    return std::nullopt;
  }
  return eng::PhysicsWorld::Current().RaycastFromCamera(*camera, screenPoint, kRayLength, layerMask);
}

// The target node itself does the conversion: it is moved to the world point, its local position
// is read, then its x and y are put back. Its z comes back as 0 whatever it was before.
eng::Vec2 Runner::GetHitPositionLocal(eng::Vec3 worldPoint) {
  const eng::Vec3 before = inputReference->localPosition();
  inputReference->SetPosition(worldPoint);
  const eng::Vec3 local = inputReference->localPosition();
  inputReference->SetLocalPosition({before.x, before.y, 0});
  return {local.x, local.y};
}

void Runner::ClampInputReference() {
  const eng::Vec3 t = inputReference->localPosition();
  inputReference->SetLocalPosition(
      {ClampTo(t.x, -horizontalClamp, horizontalClamp), ClampTo(t.y, 1.0f, verticalClamp), t.z});
}

void Runner::ResetMoveTransformRotation() {
  const eng::Vec3 e = moveTransform->localEulerAngles();
  eng::TweenLocalRotation(*moveTransform, eng::Vec3{e.x, 0, e.z}, 0.3f).SetEase(eng::Easing::InOutSine);
}

// Casts from the pointer node, which carries the sensitivity-scaled drag, not from the raw
// pointer. A miss leaves the directions, gaps and last hit as they were.
void Runner::CheckDirectionChange() {
  const eng::Vec3 p = rayPosition->position();
  const std::optional<eng::RaycastHit> hit = CastFromCamera({p.x, p.y});
  if (!hit) return;
  const eng::Vec2 local = GetHitPositionLocal(hit->point);
  const eng::Vec3 target = inputReference->localPosition();
  FollowDirection(local.x, oldHitPosition.x, localDirectionX, localDifferenceX, target.x);
  FollowDirection(local.y, oldHitPosition.y, localDirectionY, localDifferenceY, target.y);
  oldHitPosition = {local.x, local.y, 0};
}

bool Runner::RigComplete() {
  if (moveTransform && rayPosition && inputReference) return true;
  if (!rigReported_) {
    eng::LogError("Runner: moveTransform, rayPosition and inputReference must all be set; steering is off");
    rigReported_ = true;
  }
  return false;
}
