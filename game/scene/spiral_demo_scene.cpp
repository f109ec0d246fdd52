#include "game/scene/spiral_demo_scene.h"

#include <cmath>
#include <memory>

#include "engine/physics/capsule_collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/texture.h"
#include "game/art/primitives.h"
#include "game/scrape/click_listener.h"
#include "game/scrape/follow_scraper.h"
#include "game/scrape/mesh_generator.h"
#include "game/scrape/scraper_movement.h"

namespace {

// Wood grain for the shaving: light and dark bands along its length, so the scroll shows.
std::shared_ptr<eng::Texture> MakeGrain() {
  auto t = std::make_shared<eng::Texture>("ShavingGrain", 4, 32);
  for (int y = 0; y < t->height; ++y) {
    const float shade = (y / 4) % 2 == 0 ? 0.85f : 0.65f;
    for (int x = 0; x < t->width; ++x) t->SetPixel(x, y, {shade, shade * 0.78f, shade * 0.52f, 1});
  }
  return t;
}

// Degrees that turn the camera's forward (+z) along `d`.
eng::Vec3 LookAlong(eng::Vec3 d) {
  const float len = glm::length(d);
  const float pitch = glm::degrees(std::asin(-d.y / len));
  const float yaw = glm::degrees(std::atan2(d.x, d.z));
  return {pitch, yaw, 0};
}

}  // namespace

void BuildSpiralDemoScene(eng::Scene& scene) {
  const eng::MeshPtr cube = MakeCube();

  auto& surface = scene.CreateObject("Surface");
  surface.SetPosition({0, -0.25f, 95});
  surface.SetLocalScale({6, 0.5f, 200});
  surface.AddComponent<eng::MeshRenderer>(cube, MakeMaterial("Surface", {0.76f, 0.60f, 0.42f, 1}));

  // The scraper hovers one unit above its working depth; a press lowers it onto the surface.
  auto& scraper = scene.CreateObject("Scraper");
  scraper.SetPosition({0, 1.5f, 0});
  scraper.SetLocalScale({1.2f, 1, 0.2f});
  scraper.AddComponent<eng::MeshRenderer>(cube, MakeMaterial("Scraper", {0.55f, 0.58f, 0.62f, 1}));
  auto& body = scraper.AddComponent<eng::RigidBody>();
  body.useGravity = false;
  body.constraints = eng::RigidBody::FreezeRotation;
  auto& movement = scraper.AddComponent<ScraperMovement>();
  movement.scraper = eng::Ref<eng::RigidBody>(body);
  movement.velocity = {0, 0, 2};

  // The spiral template, kept switched off: its collider and body wait for the release.
  auto& spiral = scene.CreateObject("SpiralGenerator");
  spiral.SetActive(false);
  auto material = std::make_shared<eng::Material>("Shaving");
  material->SetTexture(MeshGenerator::kBaseMap, MakeGrain());
  material->SetVector(MeshGenerator::kBaseMapST, {1, 1, 0, 0});
  spiral.AddComponent<eng::MeshRenderer>(nullptr, material);
  auto& capsule = spiral.AddComponent<eng::CapsuleCollider>();
  capsule.direction = 0;  // along the strip's width
  capsule.height = 1;
  capsule.SetEnabled(false);
  auto& spiralBody = spiral.AddComponent<eng::RigidBody>();
  spiralBody.useGravity = false;
  spiralBody.constraints = eng::RigidBody::FreezeAll;
  auto& generator = spiral.AddComponent<MeshGenerator>();
  generator.unitLength = 0.04f;
  generator.thickness = 0.015f;
  generator.extrusionSpeed = 10;
  generator.startingEulerAngles = {0, 0, 0};
  generator.rotationEulerAngles = {6, 0, 0};  // one curl a second at 60 frames a second
  generator.spiralLifeSpan = 3;
  generator.scrollSpeed = 0.5f;
  // The strip is 1 wide from its origin: centre it on the blade, at the surface, just ahead.
  spiral.AddComponent<FollowScraper>().offset = {-0.5f, -0.5f, 0.15f};

  auto& listener = scene.CreateObject("ClickListener").AddComponent<ClickListener>();
  listener.scraper = eng::Ref<eng::GameObject>(scraper);
  listener.spiralGeneratorPrefab = eng::Ref<eng::GameObject>(spiral);

  auto& camera = scene.CreateObject("Main Camera");
  camera.SetTag(eng::Camera::kMainTag);
  const eng::Vec3 cameraOffset{2.5f, 2.5f, -3.5f};
  camera.SetPosition(scraper.position() + cameraOffset);
  camera.SetEulerAngles(LookAlong(-cameraOffset));
  camera.AddComponent<eng::Camera>().fieldOfView = 50;
  auto& follow = camera.AddComponent<FollowScraper>();
  follow.scraper = eng::Ref<eng::GameObject>(scraper);
  follow.offset = cameraOffset;
}
