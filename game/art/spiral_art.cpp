#include "game/art/spiral_art.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/physics/rigid_body.h"
#include "engine/render/animator.h"
#include "engine/render/material.h"
#include "engine/render/particle_system.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "game/scrape/mesh_generator.h"

namespace {

constexpr float kWidth = 1.3f;        // across the scraper's blade (x)
constexpr float kSize = 0.85f;        // the curled shaving's largest extent (y and z)
constexpr float kThickness = 0.045f;  // between the strip's outer and inner faces
constexpr float kFlatLength = 0.05f;  // the strip before it grows: barely started
constexpr float kTexLength = 6.0f;    // texture v along the whole strip
// The curl, grown the way the stand-alone spiral generator grows one: a turn of 6 degrees and
// an outward step that lengthens with time, once a frame for 1.4 s.
constexpr int kGrowFrames = 84;
constexpr float kTurnDegrees = 6.0f;
constexpr float kUnitLength = 0.04f;
constexpr float kExtrusionSpeed = 10.0f;

// The centre line of the generator's strip in its y-z plane, from the blade (the newest row, at
// the origin) to the free end (the oldest), scaled to kSize.
std::vector<eng::Vec2> GrownCurl() {
  MeshGenerator g;
  g.unitLength = kUnitLength;
  g.thickness = 0;
  g.CreateMesh();
  const eng::Quat turn = eng::Euler(kTurnDegrees, 0, 0);
  for (int frame = 0; frame < kGrowFrames; ++frame) {
    g.Rotate(turn, {0, 0, 0});
    g.Shift({0, kUnitLength + float(frame) / 60.0f / kExtrusionSpeed, 0});
    g.ExtrudeSpiral();
  }
  // Rows: vertex 0 (the first row), vertex 2 (the second), then the first of every four added.
  std::vector<eng::Vec2> line{{g.vertices[0].y, g.vertices[0].z}, {g.vertices[2].y, g.vertices[2].z}};
  for (std::size_t i = 8; i < g.vertices.size(); i += 4) line.push_back({g.vertices[i].y, g.vertices[i].z});
  std::reverse(line.begin(), line.end());
  eng::Vec2 lo(1e9f), hi(-1e9f);
  for (const eng::Vec2& p : line) lo = glm::min(lo, p), hi = glm::max(hi, p);
  const float scale = kSize / std::max({hi.x - lo.x, hi.y - lo.y, 1e-6f});
  // The generator turns its strip towards +z; ours rolls towards the viewer (-z).
  for (eng::Vec2& p : line) p = {p.x * scale, -p.y * scale};
  return line;
}

}  // namespace

eng::MeshPtr SpiralMesh() {
  auto mesh = std::make_shared<eng::Mesh>("Spiral");
  const std::vector<eng::Vec2> line = GrownCurl();
  const std::size_t rows = line.size();
  std::vector<eng::Vec3> curled;
  // Four vertices a row: the outer face's two edges, then the inner face's, so each face has
  // its own normals and is lit on its own.
  for (std::size_t i = 0; i < rows; ++i) {
    const float t = float(i) / float(rows - 1);  // 0 at the blade, 1 at the free end
    const eng::Vec2 a = line[i == 0 ? 0 : i - 1], b = line[i + 1 < rows ? i + 1 : i];
    eng::Vec2 along = b - a;
    along /= std::max(glm::length(along), 1e-6f);
    const eng::Vec2 across{-along.y, along.x};
    const float flatY = t * kFlatLength;
    for (int face = 0; face < 2; ++face) {
      const eng::Vec2 p = line[i] + across * (face == 0 ? 0.0f : kThickness);
      for (float x : {-kWidth / 2, kWidth / 2}) {
        mesh->vertices.emplace_back(x, flatY, face == 0 ? 0.0f : kThickness * 0.2f);
        mesh->uv.emplace_back(x > 0 ? 1.0f : 0.0f, t * kTexLength);
        curled.push_back(eng::Vec3(x, p.x, p.y) - mesh->vertices.back());
      }
    }
  }
  for (std::size_t i = 0; i + 1 < rows; ++i) {
    const auto r = std::uint32_t(4 * i), n = r + 4;
    mesh->indices.insert(mesh->indices.end(), {r, n, r + 1, r + 1, n, n + 1});              // the outer face
    mesh->indices.insert(mesh->indices.end(), {r + 2, r + 3, n + 2, r + 3, n + 3, n + 2});  // the inner face
  }
  // The curled shape's own normals, as the shape's normal deltas: the rolled strip is lit as a
  // roll, not as the flat strip it grew from.
  mesh->RecalculateNormals();
  eng::Mesh rolled;
  rolled.vertices = mesh->vertices;
  for (std::size_t i = 0; i < rolled.vertices.size(); ++i) rolled.vertices[i] += curled[i];
  rolled.indices = mesh->indices;
  rolled.RecalculateNormals();
  std::vector<eng::Vec3> normalDeltas(rolled.normals.size());
  for (std::size_t i = 0; i < normalDeltas.size(); ++i) normalDeltas[i] = rolled.normals[i] - mesh->normals[i];
  mesh->AddBlendShape("Curl", curled, normalDeltas);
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
  // Under the blade, and turned a little, so the curl's side shows and the scraper stays in
  // sight behind it.
  surface.SetLocalPosition({0, -0.45f, -0.1f});
  surface.SetLocalRotation(eng::Euler(0, -35, 0));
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
  // The count comes out over the 0.2 s of emission (a dozen frames) rather than all in the frame
  // that spawns it; the rate's carry keeps the total exact.
  ps.duration = 0.2f;
  ps.burstCount = 0;
  ps.emissionRate = float(count) / ps.duration;
  ps.startLifetime = 0.6f;
  ps.startSpeed = 4;
  ps.startSize = 0.2f;
  ps.coneAngle = 80;
  ps.gravityModifier = 1;
  ps.playOnAwake = true;
  return root;
}
