#pragma once
// Moves the main camera (the object it sits on; its rotation never changes). At rest it stands
// on its board view; from Dropped() it trails the lowest falling scraper, at the board view's
// height above the board, never looking lower than the first column's lowest block + 5; a
// failed drop glides it back to the board view (FallingEnd).
#include "engine/base/math.h"
#include "engine/scene/game_object.h"
#include "engine/scene/mono_singleton.h"
#include "engine/scene/object.h"

class CamFollow : public eng::MonoSingleton<CamFollow> {
 public:
  eng::Ref<eng::GameObject> gridPoint;       // the board view, "CameraGridPoint"
  eng::Ref<eng::GameObject> camTargetPoint;  // where the camera heads while following, "CameraTargetPoint"
  eng::Vec3 diff{0, 0, 0};                   // board view minus board position; only y is used
  float minTargetYpos = 0;                   // lowest height the followed point may take this drop
  bool CamPosTakipEt = false;                // following is on

  void Dropped();
  void FallingEnd(float duration, float delay);

  void Start() override;       // the board view, after the board raised the camera
  void LateUpdate() override;  // the follow step

  static constexpr float kFloorMargin = 5;
  static constexpr float kTrail = 0.2f;  // the per-frame move towards the target
};
