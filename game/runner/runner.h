#pragma once
// Drag-to-steer movement along a path: while the finger is held, a sideways drag moves the steered
// node within fixed bounds (and, optionally, turns it into the drag). The forward travel is the
// spline follower's own; the runner only attaches it to the level's path, 5 units in.
//
// Rig: `inputReference` (the steering target) and `moveTransform` usually share a parent that
// travels with the follower, together with the camera and a drag surface whose collider sits on
// the "RayForSagSol" layer, the only layer the runner's rays hit. `rayPosition` is a root node
// whose world x and y are screen pixels: the pointer as the drag sees it.
//
// It moves only while GameManager's isGamePlaying and its own canMove are both true; the finish
// run writes moveTransform, rotateWhileMoving, firstButtonUpdate and canMove.
#include <cstdint>
#include <optional>

#include "engine/base/math.h"
#include "engine/physics/raycast_hit.h"
#include "engine/scene/game_object.h"
#include "engine/scene/mono_singleton.h"
#include "engine/spline/spline_follower.h"

class Runner : public eng::MonoSingleton<Runner> {
 public:
  // The engine numbers layers only; this is the number the scenes give the layer "RayForSagSol".
  static constexpr const char* kRayLayerName = "RayForSagSol";
  static constexpr int kRayLayer = 8;
  static constexpr float kRayLength = 500;
  static constexpr float kStartDistance = 5;  // units along the path the follower starts at

  eng::Ref<eng::GameObject> moveTransform;    // the node steered sideways
  eng::Ref<eng::GameObject> pathFollower;     // carries the spline follower
  eng::Ref<eng::GameObject> rayPosition;      // the drag's pointer node (screen pixels)
  eng::Ref<eng::GameObject> inputReference;   // the steering target, in its parent's space
  eng::Ref<eng::SplineFollower> pathFollow;   // found on pathFollower at start
  float horizontalClamp = 3.0f;               // the target's local x stays within +-this
  float verticalClamp = 3.0f;                 // upper bound of its local y (the lower is 1)
  float mouseSensitivity = 1.0f;              // pointer-node motion per pixel of drag
  bool rotateWhileMoving = false;
  eng::Vec2 oldMousePosition{0, 0};           // last frame's pointer, pixels
  eng::Vec3 oldHitPosition{0, 0, 0};          // last direction-test hit, local (z kept 0)
  int localDirectionX = 3;                    // last drag direction: 1 up, 2 down, 3 none yet
  int localDirectionY = 3;
  float localDifferenceX = 0;                 // finger hit minus target, kept while dragging
  float localDifferenceY = 0;
  float yAxisFactor = 0;                      // degrees of turn per unit of sideways lag
  float yAxisMin = 0;                         // bounds of the turn, degrees
  float yAxisMax = 0;
  bool firstButtonUpdate = true;              // the next held frame counts as a fresh press
  bool canMove = true;
  std::uint32_t layerMask = 0;                // set at start: the "RayForSagSol" layer

  void Start() override;
  void Update() override;

 private:
  std::optional<eng::RaycastHit> CastFromCamera(eng::Vec2 screenPoint) const;
  eng::Vec2 GetHitPositionLocal(eng::Vec3 worldPoint);
  void ClampInputReference();
  void ResetMoveTransformRotation();
  void CheckDirectionChange();
  bool RigComplete();  // logs once what is missing

  bool rigReported_ = false;
  bool gameReported_ = false;
  mutable bool cameraReported_ = false;
};
