#pragma once
// Vector and rotation types of the whole engine. World axes: +x right, +y up, +z forward.
// Angles in the public API are degrees; rotations are quaternions.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace eng {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  friend bool operator==(const Color&, const Color&) = default;
};

inline const Quat kIdentity{1, 0, 0, 0};

// Rotation from Euler angles in degrees, applied z, then x, then y.
Quat Euler(Vec3 degrees);
inline Quat Euler(float x, float y, float z) { return Euler(Vec3{x, y, z}); }
// Euler angles in degrees (each in [0, 360)) that Euler() turns back into q.
Vec3 EulerAngles(Quat q);

float Lerp(float a, float b, float t);
Vec3 Lerp(Vec3 a, Vec3 b, float t);
Color Lerp(Color a, Color b, float t);
float Clamp01(float v);

// 32-bit sums held to the int range: coin balances and counters stop at the end, never wrap.
int SaturatingAdd(int a, int b);
int SaturatingSub(int a, int b);

}  // namespace eng
