#include "engine/base/math.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace eng {

Quat Euler(Vec3 d) {
  const Vec3 r = glm::radians(d);
  const Quat qx = glm::angleAxis(r.x, Vec3{1, 0, 0});
  const Quat qy = glm::angleAxis(r.y, Vec3{0, 1, 0});
  const Quat qz = glm::angleAxis(r.z, Vec3{0, 0, 1});
  return glm::normalize(qy * qx * qz);
}

static float Wrap360(float a) {
  a = std::fmod(a, 360.0f);
  if (a < 0) a += 360.0f;
  if (a >= 360.0f) a = 0;  // fmod of a tiny negative can round up to 360
  return a;
}

Vec3 EulerAngles(Quat q) {
  q = glm::normalize(q);
  // Rotation matrix of R = Ry * Rx * Rz; read the angles back from its entries.
  const glm::mat3 m = glm::mat3_cast(q);
  // glm is column-major: m[col][row].
  const float m12 = m[2][1];  // row 1, col 2 = -sin(x)
  const float sx = std::clamp(-m12, -1.0f, 1.0f);
  float x = std::asin(sx);
  float y, z;
  if (std::fabs(sx) < 0.99999f) {
    y = std::atan2(m[2][0], m[2][2]);  // r02, r22
    z = std::atan2(m[0][1], m[1][1]);  // r10, r11
  } else {
    // Gimbal lock: fold the z turn into y.
    y = std::atan2(-m[0][2], m[0][0]);
    z = 0;
  }
  return {Wrap360(glm::degrees(x)), Wrap360(glm::degrees(y)), Wrap360(glm::degrees(z))};
}

float Lerp(float a, float b, float t) { return a + (b - a) * t; }
Vec3 Lerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }
Color Lerp(Color a, Color b, float t) {
  return {Lerp(a.r, b.r, t), Lerp(a.g, b.g, t), Lerp(a.b, b.b, t), Lerp(a.a, b.a, t)};
}
float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

int SaturatingAdd(int a, int b) {
  return static_cast<int>(std::clamp<long long>(static_cast<long long>(a) + b, INT_MIN, INT_MAX));
}

int SaturatingSub(int a, int b) {
  return static_cast<int>(std::clamp<long long>(static_cast<long long>(a) - b, INT_MIN, INT_MAX));
}

}  // namespace eng
