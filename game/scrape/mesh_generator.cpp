/*
 * Builds a curling strip by repeating one cycle each frame: turn all existing vertices, push them
 * along y, then append a row at the origin. The working arrays on the component are the source,
 * and each frame copies them to the mesh before texture coordinates are computed from the same
 * positions. Awake must run first, since Update uses the renderer, mesh and start time it sets.
 * Release ends the growth and starts the countdown to destruction.
 */
#include "game/scrape/mesh_generator.h"

#include <cmath>

#include "engine/core/engine.h"
#include "engine/log/log.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"

namespace {

constexpr float kDeg2Rad = 0.01745329f;
constexpr float kPi = 3.14159265f;

// Degrees to a rotation, applied z, then x, then y.
eng::Quat EulerRadiansOf(eng::Vec3 degrees) {
  const eng::Vec3 r = degrees * kDeg2Rad;
  const eng::Quat qx = glm::angleAxis(r.x, eng::Vec3{1, 0, 0});
  const eng::Quat qy = glm::angleAxis(r.y, eng::Vec3{0, 1, 0});
  const eng::Quat qz = glm::angleAxis(r.z, eng::Vec3{0, 0, 1});
  return glm::normalize(qy * qx * qz);
}

}  // namespace

float MeshGenerator::Now() { return static_cast<float>(eng::Engine::Current().clock().time()); }

void MeshGenerator::Awake() {
  gameObject().SetRotation(eng::Euler(startingEulerAngles));

  mesh = std::make_shared<eng::Mesh>("Spiral");
  auto* holder = gameObject().GetComponent<eng::MeshRenderer>();
  if (!holder) holder = &gameObject().AddComponent<eng::MeshRenderer>();
  holder->mesh = mesh;
  // Looked up after the holder is ensured, so a renderer exists even when it was just added.
  rend = eng::Ref<eng::Renderer>(gameObject().GetComponent<eng::Renderer>());

  CreateMesh();
  UpdateMesh();

  scrape = true;
  tZero = Now();
  rotation = EulerRadiansOf(rotationEulerAngles);
}

void MeshGenerator::Update() {
  const float now = Now();
  eng::MaterialPtr material = rend->material();
  // Tiling in x and y is kept; only the offset is replaced. It is computed from the clock rather
  // than accumulated, so frame rate does not change the scroll.
  eng::Vec4 st = material->GetVector(kBaseMapST, {1, 1, 0, 0});
  st.z = 0;
  st.w = now * scrollSpeed;
  material->SetVector(kBaseMapST, st);

  if (scrape) {
    Rotate(rotation, {0, 0, 0});
    // The step grows with age: with unitLength 1 and extrusionSpeed 10, a spiral 2 seconds old
    // moves 1.2 units this frame. Longer steps widen the later turns.
    Shift({0, unitLength + (now - tZero) / extrusionSpeed, 0});
    ExtrudeSpiral();
    UpdateMesh();
    GenerateUV();
  } else if (now - tEnd > spiralLifeSpan && !gameObject().destroyPending()) {
    scene().Destroy(gameObject());
  }
}

void MeshGenerator::CreateMesh() {
  const float L = unitLength, t = thickness;
  vertices = {
      {0, L, 0}, {1, L, 0}, {0, 0, 0}, {1, 0, 0},  // front face, z = 0
      {0, L, t}, {1, L, t}, {0, 0, t}, {1, 0, t},  // back face, z = thickness
  };
  triangles = {3, 2, 0, 3, 0, 1, 7, 4, 6, 7, 5, 4};
  uv.clear();
}

void MeshGenerator::UpdateMesh() {
  mesh->vertices = vertices;
  mesh->indices.assign(triangles.begin(), triangles.end());
  // The texture coordinates follow in GenerateUV; until then the old ones are kept, padded, so
  // the per-vertex arrays agree.
  mesh->uv.resize(mesh->uv.empty() ? 0 : vertices.size());
  mesh->normals.clear();
  mesh->RecalculateNormals();
  mesh->RecalculateBounds();
}

void MeshGenerator::Rotate(eng::Quat byRotation, eng::Vec3 center) {
  for (eng::Vec3& v : vertices) v = center + byRotation * (v - center);
}

void MeshGenerator::Shift(eng::Vec3 offset) {
  for (eng::Vec3& v : vertices) v += offset;
}

void MeshGenerator::ExtrudeSpiral() {
  // The count before the new row, so n - 4 to n - 1 are the previous four vertices. With n = 12
  // the front triangles are 12, 9, 13 and 12, 8, 9, and the back ones 14, 15, 11 and 14, 11, 10.
  const auto n = static_cast<std::int32_t>(vertices.size());
  const float t = thickness;
  vertices.push_back({0, 0, 0});
  vertices.push_back({1, 0, 0});
  vertices.push_back({0, 0, t});
  vertices.push_back({1, 0, t});
  // Front face between the last old row and the new one, then the back face.
  const std::int32_t added[12] = {n,     n - 3, n + 1, n,     n - 4, n - 3,
                                  n + 2, n + 3, n - 1, n + 2, n - 1, n - 2};
  triangles.insert(triangles.end(), std::begin(added), std::end(added));
}

void MeshGenerator::GenerateUV() {
  // For example, 24 vertices give k = 3 and a divisor of 2 x unitLength.
  const int k = static_cast<int>(vertices.size()) / 8;
  // Below 16 vertices k - 1 is 0; the first growing frame then maps like the second.
  const float divisor = unitLength * static_cast<float>(k - 1 < 1 ? 1 : k - 1);
  uv.resize(vertices.size());
  for (std::size_t i = 0; i < vertices.size(); ++i) {
    const eng::Vec3& p = vertices[i];
    // atan2 returns -pi to pi, shifted and scaled to 0..1: a vertex at x = 1, z = 0 gets 0.75.
    uv[i].x = (std::atan2(p.x, p.z) + kPi) / (2 * kPi);
    uv[i].y = divisor != 0 ? p.y / divisor : 0;
  }
  mesh->uv = uv;
  mesh->MarkChanged();
}

void MeshGenerator::StopScraping() {
  eng::LogInfo("stopscraping");
  gameObject().SetParent(nullptr, true);
  // Also stops FollowScraper on the same object, which would otherwise hold the body in place.
  scrape = false;
  tEnd = Now();

  const std::size_t n = vertices.size();
  // Vertex counts are 8 plus 4 per growing frame, so n > 49 means at least 52 and index 49 exists.
  // A shorter strip uses the middle of its first edge instead. The radius reaches a corner of the
  // row before the last, less 0.05; n - 5 is valid because the strip starts with 8 vertices.
  if (auto* capsule = gameObject().GetComponent<eng::CapsuleCollider>()) {
    const eng::Vec3 center =
        n > 49 ? (vertices[0] + vertices[49]) * 0.5f : (vertices[0] + vertices[1]) * 0.5f;
    capsule->center = center;
    capsule->radius = glm::distance(center, vertices[n - 5]) - 0.05f;
    capsule->SetEnabled(true);
  } else {
    eng::LogError("MeshGenerator '" + gameObject().name() + "' has no CapsuleCollider: the spiral is released without one");
  }

  if (auto* body = gameObject().GetComponent<eng::RigidBody>()) {
    body->useGravity = true;
    body->constraints = 0;
    body->AddRelativeTorque({0, 0, -50});
    body->velocity = {10, 0, 0};
  } else {
    eng::LogError("MeshGenerator '" + gameObject().name() + "' has no RigidBody: the spiral is released without one");
  }
}
