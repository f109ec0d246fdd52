#pragma once
// A perspective camera looking along its object's +z with +y up (left-handed: +x is to the
// right on screen). Screen points are pixels of the engine's screen, origin bottom-left; the
// camera draws to the whole screen, so its aspect is the screen's width over height.
//
// Matrices: viewMatrix() maps world space to camera space (x right, y up, z forward, built from
// the object's world position and rotation only; its scale is ignored). projectionMatrix() maps
// camera space to GL clip space (x right, y up, depth -1 at the near plane, +1 at the far one).
// Nothing is mirrored on the way, so a triangle wound clockwise as seen from the camera stays
// clockwise on screen (clockwise faces are the front faces in this left-handed world).
#include <cstdint>

#include "engine/base/math.h"
#include "engine/scene/component.h"

namespace eng {

class Engine;

// A half-line in world space. `direction` is unit length when made by the engine.
struct Ray {
  Vec3 origin{0, 0, 0};
  Vec3 direction{0, 0, 1};
  Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

// What the renderer clears the screen to before drawing this camera.
enum class ClearFlags { Skybox, SolidColor, Depth, Nothing };

class Camera : public Component {
 public:
  // The main camera is the first active, enabled camera whose object carries this tag.
  static constexpr const char* kMainTag = "MainCamera";

  float fieldOfView = 60;   // vertical, degrees; kept within [0.01, 179] when used
  // On a screen narrower than this (width / height) the vertical angle widens, so that what
  // shows across at minAspect still shows across; 0: the vertical angle holds on any screen.
  float minAspect = 0;
  float nearClip = 0.3f;    // kept above 1e-5 when used
  float farClip = 1000;     // kept beyond nearClip when used
  ClearFlags clearFlags = ClearFlags::Skybox;
  Color backgroundColor{0.192f, 0.302f, 0.475f, 0.0f};
  int depth = 0;            // drawing order among cameras, lowest first

  Vec2 screenSize() const;  // pixels, at least 1 x 1
  float aspect() const;     // width / height

  Mat4 viewMatrix() const;
  Mat4 projectionMatrix() const;
  Mat4 viewProjectionMatrix() const { return projectionMatrix() * viewMatrix(); }

  // World point -> (pixel x, pixel y, distance in front of the camera along its view axis).
  // A point behind the camera has z < 0 and its x and y are mirrored through the centre.
  Vec3 WorldToScreenPoint(Vec3 world) const;
  // (pixel x, pixel y, distance along the view axis) -> world point. Inverse of the above.
  Vec3 ScreenToWorldPoint(Vec3 screen) const;
  // World point -> (0-1 across, 0-1 up, distance along the view axis).
  Vec3 WorldToViewportPoint(Vec3 world) const;
  // Ray from the near plane through the pixel, directed away from the camera.
  Ray ScreenPointToRay(Vec2 screen) const;

  // First active, enabled camera tagged kMainTag in the current engine (null when none).
  static Camera* Main();
  static Camera* Main(Engine& engine);
  static Camera& RequireMain();  // MissingObjectError when there is none

  void Awake() final;            // joins the engine's camera list

 private:
  float TanHalfFov() const;
};

}  // namespace eng
