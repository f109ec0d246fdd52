/*
 * Turns a camera's settings and its object's pose into matrices, point conversions and rays, and
 * finds an engine's main camera. The projection matrix and the point conversions share TanHalfFov
 * and aspect, so they agree on where a point lands on screen. Awake adds the camera to a list kept
 * per engine, which Main prunes and then searches in waking order.
 */
#include "engine/render/camera.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <glm/ext/matrix_clip_space.hpp>

#include "engine/core/engine.h"
#include "engine/scene/game_object.h"

namespace eng {

namespace {

// Every camera that has woken in an engine, in waking order, so finding the main camera does
// not walk the whole scene.
class CameraList : public Service {
 public:
  explicit CameraList(Engine&) {}
  std::vector<Ref<Camera>> cameras;
};

// A point exactly on the camera plane would divide by zero; nudge it to a tiny depth instead.
float SafeDepth(float z) {
  constexpr float kTiny = 1e-7f;
  if (std::fabs(z) >= kTiny) return z;
  return z < 0 ? -kTiny : kTiny;
}

}  // namespace

Vec2 Camera::screenSize() const {
  const Screen& s = scene().engine().input().screen;
  // A screen of zero size counts as one pixel, so aspect never divides by zero.
  return {static_cast<float>(std::max(1, s.width)), static_cast<float>(std::max(1, s.height))};
}

float Camera::aspect() const {
  const Vec2 size = screenSize();
  return size.x / size.y;
}

float Camera::TanHalfFov() const {
  const float fov = std::clamp(std::isfinite(fieldOfView) ? fieldOfView : 60.0f, 0.01f, 179.0f);
  // Scaling the tangent keeps the visible width: with minAspect 1.6 on a screen of aspect 0.8 it
  // doubles, and 2 x 0.8 equals 1 x 1.6.
  const float widen = std::isfinite(minAspect) && minAspect > aspect() ? minAspect / aspect() : 1.0f;
  // Capped where the angle would reach 179 degrees.
  return std::min(std::tan(glm::radians(fov) * 0.5f) * widen, std::tan(glm::radians(179.0f) * 0.5f));
}

Mat4 Camera::viewMatrix() const {
  const GameObject& o = gameObject();
  const Quat inv = glm::conjugate(o.rotation());
  Mat4 view = glm::mat4_cast(inv);
  // The inverse pose moves by -position first and rotates second, so the translation column holds
  // the rotated offset.
  view[3] = Vec4(inv * -o.position(), 1);
  return view;
}

Mat4 Camera::projectionMatrix() const {
  const float n = std::max(nearClip, 1e-5f);
  // A far plane at or before the near one is pushed just past it, since the projection divides by
  // their distance.
  const float f = std::max(farClip, n * 1.0001f + 1e-5f);
  const float fovy = 2.0f * std::atan(TanHalfFov());
  return glm::perspectiveLH_NO(fovy, aspect(), n, f);
}

Vec3 Camera::WorldToViewportPoint(Vec3 world) const {
  const GameObject& o = gameObject();
  const Vec3 local = glm::conjugate(o.rotation()) * (world - o.position());
  const float t = TanHalfFov();
  const float z = SafeDepth(local.z);
  const float ndcX = local.x / (z * t * aspect());
  const float ndcY = local.y / (z * t);
  // The depth goes out as measured, without the nudge, which serves only the divisions above.
  return {(ndcX + 1) * 0.5f, (ndcY + 1) * 0.5f, local.z};
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
  const Vec3 v = WorldToViewportPoint(world);
  const Vec2 size = screenSize();
  return {v.x * size.x, v.y * size.y, v.z};
}

Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
  const Vec2 size = screenSize();
  const float ndcX = screen.x / size.x * 2 - 1;
  const float ndcY = screen.y / size.y * 2 - 1;
  const float t = TanHalfFov();
  const float d = screen.z;
  // Multiplying by the depth undoes the perspective division; at depth 0 every pixel gives the
  // camera's own position.
  const Vec3 local{ndcX * t * aspect() * d, ndcY * t * d, d};
  const GameObject& o = gameObject();
  return o.position() + o.rotation() * local;
}

Ray Camera::ScreenPointToRay(Vec2 screen) const {
  // The same lower limit as in projectionMatrix, so the ray starts on the near plane that is drawn
  // with.
  const float n = std::max(nearClip, 1e-5f);
  const Vec3 origin = ScreenToWorldPoint({screen.x, screen.y, n});
  Vec3 dir = origin - gameObject().position();
  const float len = glm::length(dir);
  dir = len > 0 && std::isfinite(len) ? dir / len : gameObject().forward();
  return {origin, dir};
}

void Camera::Awake() {
  Engine* engine = nullptr;
  try {
    engine = &scene().engine();
  } catch (const MissingObjectError&) {
    return;  // a scene without an engine (a tool's scratch scene) has no main camera to find
  }
  engine->Get<CameraList>().cameras.push_back(Ref<Camera>(this));
}

Camera* Camera::Main(Engine& engine) {
  auto& list = engine.Get<CameraList>().cameras;
  // Empty references go first, so the loop below can use each pointer without a null test.
  list.erase(std::remove_if(list.begin(), list.end(), [](const Ref<Camera>& c) { return !c; }), list.end());
  for (const Ref<Camera>& ref : list) {
    Camera* c = ref.get();
    const GameObject& o = c->gameObject();
    if (c->isActiveAndEnabled() && !o.destroyPending() && o.CompareTag(kMainTag)) return c;
  }
  return nullptr;
}

Camera* Camera::Main() { return Main(Engine::Current()); }

Camera& Camera::RequireMain() {
  if (Camera* c = Main()) return *c;
  throw MissingObjectError("no active camera tagged \"MainCamera\"");
}

}  // namespace eng
