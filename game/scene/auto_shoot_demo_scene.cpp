/*
 * Assembles a small scene around one AutoShoot component: the gun with its two muzzle points, the
 * holders for idle and flying projectiles, the projectile template, and finally a lane and a
 * camera. The objects that AutoShoot refers to are created before its fields are filled, because
 * each field takes a Ref to an existing object.
 */
#include "game/scene/auto_shoot_demo_scene.h"

#include <memory>

#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "game/art/primitives.h"
#include "game/encounters/auto_shoot.h"


void BuildAutoShootDemoScene(eng::Scene& scene) {
  // One mesh is shared by the gun body, the projectile and the lane; scale and material tell them
  // apart.
  const eng::MeshPtr cube = MakeCube();

  auto& gun = scene.CreateObject("Gun");
  gun.SetPosition({0, 1, 0});
  auto& body = scene.CreateObject("Body", &gun);
  // The scale sits on this child rather than on the gun, so the muzzle points and the reload
  // holder are not stretched with it.
  body.SetLocalScale({1.6f, 0.5f, 0.8f});
  body.AddComponent<eng::MeshRenderer>(cube, MakeMaterial("Gun", {0.25f, 0.27f, 0.32f, 1}));

  auto& left = scene.CreateObject("ShootPointLeft", &gun);
  left.SetLocalPosition({-0.5f, 0, 0.5f});
  auto& right = scene.CreateObject("ShootPointRight", &gun);
  // With the gun unrotated at height 1, the muzzle points stand at (-0.5, 1, 0.5) and (0.5, 1,
  // 0.5) in the world.
  right.SetLocalPosition({0.5f, 0, 0.5f});

  // Idle projectiles wait under the gun; flying ones move in the lane's space (forward = +z).
  auto& reload = scene.CreateObject("BulletReload", &gun);
  // A root object, unlike the reload holder, so what is placed in it does not inherit the gun's
  // transform.
  auto& pool = scene.CreateObject("ShootPool");

  // The projectile template, kept switched off; it grows in from nothing.
  auto& bullet = scene.CreateObject("Bullet");
  bullet.SetActive(false);
  bullet.SetLocalScale({0, 0, 0});
  bullet.AddComponent<eng::MeshRenderer>(cube, MakeMaterial("Bullet", {1.0f, 0.75f, 0.15f, 1}));

  auto& shoot = gun.AddComponent<AutoShoot>();
  shoot.shootPoint = {eng::Ref<eng::GameObject>(left), eng::Ref<eng::GameObject>(right)};
  shoot.bulletReload = eng::Ref<eng::GameObject>(reload);
  shoot.shootPool = eng::Ref<eng::GameObject>(pool);
  shoot.bullet = eng::Ref<eng::GameObject>(bullet);
  shoot.autoshoot = true;
  shoot.dualHand = true;
  shoot.shootSpeed = 2;
  shoot.dualHandDelay = 10;
  shoot.destroySpeed = 5;
  shoot.shootDelay = 0.05f;
  shoot.spawnTime = 0.1f;
  shoot.shootRange = 12;
  shoot.poolSize = 6;

  auto& lane = scene.CreateObject("Lane");
  lane.SetPosition({0, 0, 7});
  lane.SetLocalScale({4, 0.2f, 16});
  lane.AddComponent<eng::MeshRenderer>(cube, MakeMaterial("Lane", {0.45f, 0.62f, 0.40f, 1}));

  auto& camera = scene.CreateObject("Main Camera");
  camera.SetTag(eng::Camera::kMainTag);
  camera.SetPosition({9, 6, 2});
  // From x = 9 the negative yaw turns the view back across the lane, which is centred on x = 0,
  // and the pitch tilts it down from height 6.
  camera.SetEulerAngles({25, -70, 0});
  camera.AddComponent<eng::Camera>().fieldOfView = 55;
}
