#pragma once
// A per-frame decoration of the object it sits on: a spin, a back-and-forth bob along its own z
// axis and a scale pulse, each switched on by its flag while `isAnimated`.
#include "engine/base/math.h"
#include "engine/scene/component.h"

class AnimationScript : public eng::Component {
 public:
  bool isAnimated = false;   // master switch
  bool isRotating = false;
  bool isFloating = false;
  bool isScaling = false;
  eng::Vec3 rotationAngle{0, 0, 0};  // spin axis and relative rates, degrees
  float rotationSpeed = 0;           // spin rate factor
  float floatSpeed = 0;              // bob step, units per frame along the local z axis; its sign is the direction
  bool goingUp = true;               // bob phase
  float floatRate = 0;               // bob phase length, seconds
  float floatTimer = 0;              // time in the current bob phase
  eng::Vec3 startScale{0, 0, 0};     // scale of the low phase
  eng::Vec3 endScale{0, 0, 0};       // scale of the high phase
  bool scalingUp = true;             // pulse phase
  float scaleSpeed = 0;              // approach rate towards the phase's scale, per second
  float scaleRate = 0;               // pulse phase length, seconds
  float scaleTimer = 0;              // time in the current pulse phase

  // With dt the scaled frame step: turn by rotationAngle x rotationSpeed x dt degrees in local
  // axes; move floatSpeed along the own z axis (per frame, not scaled by dt) and reverse once
  // floatTimer reaches floatRate; blend the local scale towards endScale (or startScale) by
  // scaleSpeed x dt, clamped to 0..1, and switch phase once scaleTimer reaches scaleRate.
  void Update() override;
};
