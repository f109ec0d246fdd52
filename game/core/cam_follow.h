#pragma once
// Moves the main camera (the object it sits on; its rotation never changes). At rest it stands
// on its board view: as it wakes (after the board and the level) the camera slides down along its own up axis so that the level's
// chests sit just above `frameBelow` (the controls along the bottom), but never so far that the
// board's far edge (or the trash beyond it) rises past the lowest of `frameAbove` (the heads-up
// panels) and a boss's health bar; a board too tall for that keeps the view the board gave the
// camera. A screen that changes size while the board is being built (the window attached after
// start-up, a rotated tablet) is framed again. From Dropped() it trails the lowest falling
// scraper, at the board view's
// height above the board, never looking lower than the first column's lowest block + 5; a
// failed drop glides it back to the board view (FallingEnd), a won one closes in on a chest
// (CloseUpOn).
#include <vector>

#include "engine/base/math.h"
#include "engine/scene/game_object.h"
#include "engine/scene/mono_singleton.h"
#include "engine/scene/object.h"
#include "engine/ui/rect_node.h"
#include "game/tuning/drop_feel.h"

class CamFollow : public eng::MonoSingleton<CamFollow> {
 public:
  eng::Ref<eng::GameObject> gridPoint;       // the board view, "CameraGridPoint"
  eng::Ref<eng::GameObject> camTargetPoint;  // where the camera heads while following, "CameraTargetPoint"
  eng::Vec3 diff{0, 0, 0};                   // board view minus board position; only y is used
  float minTargetYpos = 0;                   // lowest height the followed point may take this drop
  bool CamPosTakipEt = false;                // following is on
  std::vector<eng::Ref<eng::RectNode>> frameAbove;  // the heads-up panels over the board; none: no framing
  eng::Ref<eng::RectNode> frameBelow;        // the highest bottom control panel
  eng::Vec3 frameSlide{0, 0, 0};             // how far the framing moved the camera

  void Dropped();
  void FallingEnd(float duration, float delay);
  // A small turn of the view that dies away over the shake's seconds (a stronger one under way
  // is kept). Turning leaves the follow and the framing, which move the camera, alone.
  void Shake(const ::Shake& shake);
  // A won level: the following stops and the view moves in on `point` (a reached chest), which
  // comes to the middle of the screen, keeping closeUp.distance of its distance to it, the lens
  // back at rest. Nothing happens with closeUp.seconds 0 or a point behind the camera.
  void CloseUpOn(eng::Vec3 point);
  ::CloseUp closeUp;  // from DropFeel.winCloseUp
  float shakeDegrees() const;  // the turn now, 0 at rest

  void Awake() override;       // the framing
  void Start() override;       // the board view, after the board raised the camera
  void LateUpdate() override;  // the follow step, or the framing again for a new screen size

  // The framing of Start; the camera's world points of the board's far edge and the chests' foot.
  void FrameBoard();

  static constexpr float kFloorMargin = 5;
  // While the scrapers fall the lens closes in kDropZoom times, towards where they are, and
  // opens again over their last kZoomOutHeight above the floor (the chests come into view).
  static constexpr float kDropZoom = 1.8f, kZoomOutHeight = 2.5f;
  float dropZoom() const { return dropZoom_; }  // 0 at rest, 1 all the way in
 private:
  int framedWidth_ = 0, framedHeight_ = 0;  // the screen the framing was for
  float restFov_ = 50;
  float dropZoom_ = 0;
  eng::Quat restRotation_{1, 0, 0, 0};
  ::Shake shake_;
  float shakeTime_ = 0;  // seconds into the shake; past its seconds: none
  void Follow();         // the follow step, or the framing again for a new screen size
  void ApplyShake();
  void LensToRest(float duration, float delay);  // the drop's zoom undone
 public:
  static constexpr float kFrameMargin = 0.015f;  // of the screen's height, kept clear at each end
  static constexpr float kMostPullBack = 0.35f;  // of the camera's distance to the chests
  static constexpr float kTrail = 0.2f;  // the per-frame move towards the target
};
