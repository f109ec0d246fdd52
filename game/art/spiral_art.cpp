#include "game/art/spiral_art.h"

#include <cmath>
#include <memory>
#include <vector>

#include "engine/physics/rigid_body.h"
#include "engine/render/animator.h"
#include "engine/render/material.h"
#include "engine/render/particle_system.h"
#include "engine/render/skinned_mesh_renderer.h"

namespace {

constexpr int kSegments = 48;
constexpr float kWidth = 1.6f;      // across the scraper's blade (x)
constexpr float kLength = 6.0f;     // the strip's length once peeled, along the curl
constexpr float kTurns = 3.0f;
constexpr float kOuterRadius = 0.6f;
constexpr float kFlatLength = 0.05f;  // the strip before it grows: barely started

}  // namespace

eng::MeshPtr SpiralMesh() {
  auto mesh = std::make_shared<eng::Mesh>("Spiral");
  std::vector<eng::Vec3> curled;
  for (int i = 0; i <= kSegments; ++i) {
    const float t = float(i) / float(kSegments);  // 0 at the blade, 1 at the free end
    // Flat: a tiny strip standing up from the blade. Curled: an Archimedean spiral in the y-z
    // plane, the free end innermost, rolled forward over the blade.
    const float flatY = t * kFlatLength;
    const float angle = t * kTurns * 2 * float(M_PI);
    const float radius = kOuterRadius * (1 - 0.8f * t);
    const eng::Vec3 spiral(0, radius * (1 - std::cos(angle)), -radius * std::sin(angle));
    for (float x : {-kWidth / 2, kWidth / 2}) {
      mesh->vertices.emplace_back(x, flatY, 0);
      mesh->uv.emplace_back(x > 0 ? 1.0f : 0.0f, t * kLength);
      curled.emplace_back(spiral - eng::Vec3(0, flatY, 0));
    }
  }
  for (int i = 0; i < kSegments; ++i) {
    const auto a = std::uint32_t(2 * i), b = a + 1, c = a + 2, d = a + 3;
    mesh->indices.insert(mesh->indices.end(), {a, c, b, b, c, d});  // the outer face
    mesh->indices.insert(mesh->indices.end(), {a, b, c, b, d, c});  // the inner face
  }
  mesh->AddBlendShape("Curl", curled);
  mesh->RecalculateNormals();
  mesh->RecalculateBounds();
  return mesh;
}

eng::GameObject& BuildSpiralTemplate(eng::Scene& scene, eng::GameObject* parent) {
  auto& root = scene.CreateObject("Spiral", parent);
  auto& body = scene.CreateObject("Body", &root);
  auto& rb = body.AddComponent<eng::RigidBody>();
  rb.isKinematic = true;  // rides the scraper until thrown
  rb.useGravity = false;
  auto& surface = scene.CreateObject("Surface", &body);
  auto material = std::make_shared<eng::Material>("Spiral", "Spiral");
  material->SetFloat("_BlendAmount", 0);
  material->SetVector("_MainTexTiling", {0.6f, 0, 0, 0});
  material->SetVector("_SecondTexTiling", {0.6f, 0, 0, 0});
  material->SetFloat("_Speed", 1);
  surface.AddComponent<eng::SkinnedMeshRenderer>(SpiralMesh(), material);
  auto& animator = surface.AddComponent<eng::Animator>();
  eng::AnimatorState& grow = animator.AddState("Grow", kSpiralGrowSeconds, false);
  eng::AnimatorTrack curl;
  curl.kind = eng::AnimatorTrack::Kind::BlendShape;
  curl.blendShape = 0;
  curl.from = {0, 0, 0};
  curl.to = {eng::SkinnedMeshRenderer::kMaxWeight, 0, 0};
  grow.tracks.push_back(curl);
  animator.SetDefaultState("Grow");
  return root;
}

eng::GameObject& BuildBurstTemplate(eng::Scene& scene, eng::GameObject* parent, const char* name, eng::Color color,
                                    int count) {
  auto& root = scene.CreateObject(name, parent);
  auto& ps = root.AddComponent<eng::ParticleSystem>();
  ps.startColor = color;
  ps.burstCount = count;
  ps.emissionRate = 0;
  ps.duration = 0.2f;
  ps.startLifetime = 0.6f;
  ps.startSpeed = 4;
  ps.startSize = 0.2f;
  ps.coneAngle = 80;
  ps.gravityModifier = 1;
  ps.playOnAwake = true;
  return root;
}
