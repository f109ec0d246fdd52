#pragma once
// What a ray cast struck. The pointers stay valid until the end of the frame (destroys are
// carried out then); keep a Ref to hold on to the object longer.
#include "engine/base/math.h"

namespace eng {

class Collider;
class GameObject;

struct RaycastHit {
  Collider* collider = nullptr;
  GameObject* gameObject = nullptr;  // the collider's object
  Vec3 point{0, 0, 0};               // world point where the ray entered the collider
  Vec3 normal{0, 0, 0};              // the collider's outward surface normal there
  float distance = 0;                // from the ray's origin
};

}  // namespace eng
