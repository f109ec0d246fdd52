#include "game/scene/finish_demo_scene.h"

#include <memory>
#include <vector>

#include "engine/physics/box_collider.h"
#include "engine/physics/sphere_collider.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/spline/spline.h"
#include "engine/spline/spline_follower.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_node.h"
#include "engine/ui/text_label.h"
#include "game/art/mesh_builder.h"
#include "game/core/game_manager.h"
#include "game/core/level_system.h"
#include "game/encounters/finish.h"
#include "game/encounters/finish_bullet.h"
#include "game/encounters/finish_gun.h"
#include "game/encounters/finish_object.h"
#include "game/encounters/object_pool.h"
#include "game/runner/runner.h"
#include "game/scene/menu_builder.h"
#include "game/ui/menu_manager.h"

namespace {

constexpr eng::Color kWhite{1, 1, 1, 1};

eng::MaterialPtr MakeMaterial(const char* name, eng::Color color) {
  auto m = std::make_shared<eng::Material>(name);
  m->SetColor(color);
  return m;
}

eng::GameObject& MakeMesh(eng::Scene& scene, const char* name, eng::GameObject* parent, eng::MeshPtr mesh,
                          eng::Color color, eng::Vec3 position = {0, 0, 0}) {
  auto& o = scene.CreateObject(name, parent);
  o.SetLocalPosition(position);
  o.AddComponent<eng::MeshRenderer>(std::move(mesh), MakeMaterial(name, color));
  return o;
}

// The block template, kept switched off: the crate that flies off (child 0), the spot it drops
// to (child 1), the tagged trigger the bullets and the gun touch (child 2), the number label.
eng::GameObject& MakeBlockTemplate(eng::Scene& scene) {
  auto& block = scene.CreateObject("FinishObject");
  block.SetActive(false);
  const eng::MeshPtr crate = MeshBuilder()
                                 .AddBox({0, 0, 0}, {2.6f, 1.8f, 1.0f}, kWhite)
                                 .AddBox({0, 0, -0.52f}, {2.2f, 1.4f, 0.05f}, {0.85f, 0.85f, 0.9f, 1})
                                 .Build("FinishBlock");
  MakeMesh(scene, "Crate", &block, crate, {0.35f, 0.55f, 0.95f, 1});
  scene.CreateObject("CrateDrop", &block).SetLocalPosition({0, -3, 1.5f});
  auto& body = scene.CreateObject("Body", &block);
  body.SetTag(FinishObject::kTag);
  auto& box = body.AddComponent<eng::BoxCollider>();
  box.size = {2.6f, 1.8f, 1.0f};
  box.isTrigger = true;
  auto& labelNode = scene.CreateObject("Value", &block);
  labelNode.SetLocalPosition({0, 0, -0.6f});
  auto& label = labelNode.AddComponent<eng::TextLabel>("0");
  label.fontSize = 8;
  label.color = {0.1f, 0.1f, 0.15f, 1};
  block.AddComponent<FinishObject>().valueTMP = eng::Ref<eng::TextLabel>(label);
  return block;
}

// A money pickup: a trigger tagged "Money" whose first child is the coin the diamond leaves from.
void MakeMoney(eng::Scene& scene, eng::GameObject& parent, eng::Vec3 position, const eng::MeshPtr& coin) {
  auto& money = scene.CreateObject("Money", &parent);
  money.SetTag(FinishGun::kMoneyTag);
  money.SetLocalPosition(position);
  money.AddComponent<eng::SphereCollider>().isTrigger = true;
  MakeMesh(scene, "Coin", &money, coin, {1.0f, 0.8f, 0.2f, 1});
}

// Just enough of the board's menu for the menus to join: a main menu with a Drop control,
// switched off once the menus are built (nothing is dropped here).
eng::GameObject& MakeMainMenu(eng::Scene& scene, eng::GameObject& canvas, MenuManager& menus) {
  auto& menu = scene.CreateObject("MainMenu", &canvas);
  menu.AddComponent<eng::RectNode>().Stretch();
  auto& drop = scene.CreateObject("Drop", &menu);
  auto& rect = drop.AddComponent<eng::RectNode>();
  rect.anchorMin = rect.anchorMax = {0.5f, 0};
  rect.anchoredPosition = {0, 150};
  rect.sizeDelta = {200, 150};
  drop.AddComponent<eng::Image>();
  drop.AddComponent<eng::Button>();
  menus.dropBTN = eng::Ref<eng::GameObject>(drop);
  return menu;
}

}  // namespace

void BuildFinishDemoScene(eng::Scene& scene) {
  // The managers the run reaches: the level parent (holding the runner's path) and its skies,
  // the playing flag the runner needs, the menus with the coin counter.
  auto& managers = scene.CreateObject("Managers");
  auto& levels = scene.CreateObject("LevelSystem", &managers).AddComponent<LevelSystem>();
  for (int i = 0; i < 5; ++i) levels.Skyboxes.push_back(std::make_shared<eng::Material>());
  auto& level = scene.CreateObject("Level");
  levels.LevelParent = eng::Ref<eng::GameObject>(level);
  scene.CreateObject("GameManager", &managers).AddComponent<GameManager>().isGamePlaying = true;

  auto& canvas = scene.CreateObject("Canvas");
  canvas.AddComponent<eng::Canvas>();
  canvas.AddComponent<eng::RectNode>();
  auto& menus = scene.CreateObject("MenuManager", &managers).AddComponent<MenuManager>();
  auto& mainMenu = MakeMainMenu(scene, canvas, menus);
  BuildMenus(scene, canvas, menus);
  mainMenu.SetActive(false);

  auto& bulletsNode = scene.CreateObject("BulletsLeft", &canvas);
  auto& bulletsRect = bulletsNode.AddComponent<eng::RectNode>();
  bulletsRect.anchorMin = bulletsRect.anchorMax = {0.5f, 0};
  bulletsRect.anchoredPosition = {0, 120};
  bulletsRect.sizeDelta = {300, 90};
  auto& bulletsLabel = bulletsNode.AddComponent<eng::TextLabel>();
  bulletsLabel.fontSize = 64;

  // The runner's path: it only has to exist, the run drives the gun itself.
  scene.CreateObject("Path", &level).AddComponent<eng::Spline>(
      std::vector<eng::Vec3>{{0, 0, 0}, {0, 0, 20}, {0, 0, 40}});
  auto& pathFollower = scene.CreateObject("PathFollower");
  pathFollower.AddComponent<eng::SplineFollower>().follow = false;

  // The bullets, from a pool large enough for every bullet in flight (1.25 s, five a second).
  auto& bullet = scene.CreateObject("FinishBullet");
  bullet.SetActive(false);
  MakeMesh(scene, "Shot", &bullet, MeshBuilder().AddBox({0, 0, 0}, {0.25f, 0.25f, 0.5f}, kWhite).Build("Bullet"),
           {1.0f, 0.45f, 0.15f, 1});
  auto& bulletCollider = bullet.AddComponent<eng::SphereCollider>();
  bulletCollider.radius = 0.2f;
  bulletCollider.isTrigger = true;
  bullet.AddComponent<FinishBullet>();
  auto& pools = scene.CreateObject("ObjectPool").AddComponent<ObjectPool>();
  Pool bullets;
  bullets.name = Finish::kBulletPool;
  bullets.objectPrefab = eng::Ref<eng::GameObject>(bullet);
  bullets.poolSize = 10;
  pools.pools.push_back(std::move(bullets));

  // The lane. Everything the run moves sits under the Finish, so the gun finds it above itself.
  auto& lane = scene.CreateObject("Finish");
  auto& finish = lane.AddComponent<Finish>();
  auto& objects = scene.CreateObject("Objects", &lane);
  objects.SetLocalPosition({0, 0.9f, 8});
  auto& floor = MakeMesh(scene, "Floor", &lane,
                         MeshBuilder().AddBox({0, 0, 0}, {30, 0.2f, 10}, kWhite).Build("FinishFloor"),
                         {0.45f, 0.62f, 0.40f, 1}, {0, -0.1f, 8});
  floor.SetLocalEulerAngles({0, -90, 0});  // its long side (local x) runs down the lane

  auto& going = scene.CreateObject("Going", &lane);
  auto& camera = scene.CreateObject("Main Camera", &going);
  camera.SetTag(eng::Camera::kMainTag);
  camera.SetLocalPosition({0, 7, -8});
  camera.SetLocalEulerAngles({30, 0, 0});
  camera.AddComponent<eng::Camera>().fieldOfView = 60;
  auto& surface = scene.CreateObject("DragSurface", &going);
  surface.SetLocalPosition({0, 1.5f, 0});
  surface.SetLayer(Runner::kRayLayer);
  surface.AddComponent<eng::BoxCollider>().size = {60, 30, 0.02f};
  auto& target = scene.CreateObject("InputReference", &going);
  auto& slide = scene.CreateObject("GunSlide", &going);
  auto& gun = MakeMesh(scene, "Gun", &slide,
                       MeshBuilder()
                           .AddBox({0, 0.4f, 0}, {0.9f, 0.8f, 1.2f}, {0.3f, 0.32f, 0.38f, 1})
                           .AddBox({0, 0.55f, 0.9f}, {0.25f, 0.25f, 0.8f}, {0.15f, 0.15f, 0.18f, 1})
                           .Build("FinishGun"),
                       kWhite);
  auto& gunCollider = gun.AddComponent<eng::BoxCollider>();
  gunCollider.center = {0, 0.4f, 0};
  gunCollider.size = {0.9f, 0.8f, 1.2f};
  gunCollider.isTrigger = true;
  gun.AddComponent<FinishGun>();
  auto& shootPoint = scene.CreateObject("ShootPoint", &gun);
  shootPoint.SetLocalPosition({0, 0.55f, 1.4f});

  auto& runner = scene.CreateObject("Runner").AddComponent<Runner>();
  runner.moveTransform = eng::Ref<eng::GameObject>(slide);
  runner.pathFollower = eng::Ref<eng::GameObject>(pathFollower);
  runner.rayPosition = eng::Ref<eng::GameObject>(scene.CreateObject("RayPosition"));
  runner.inputReference = eng::Ref<eng::GameObject>(target);

  finish.objectsParent = eng::Ref<eng::GameObject>(objects);
  finish.floorPlatform = eng::Ref<eng::GameObject>(floor);
  finish.objePrefab = eng::Ref<eng::GameObject>(MakeBlockTemplate(scene));
  finish.colors = {{0.35f, 0.55f, 0.95f, 1}, {0.95f, 0.45f, 0.35f, 1}};
  // Rows far enough apart for the gun to break through a few before it meets one standing; small
  // numbers so a run of 200 bullets breaks some of them.
  finish.rowsOffset = 6;
  finish.rowCount = 5;
  finish.valuesIncrease = 4;
  finish.goingObject = eng::Ref<eng::GameObject>(going);
  finish.runnerMovingObject = eng::Ref<eng::GameObject>(slide);
  finish.shootPoint = eng::Ref<eng::GameObject>(shootPoint);
  finish.tmpValue = eng::Ref<eng::TextLabel>(bulletsLabel);
  // The lane as authored: its rows generated once, as the editor does, each row's crates coloured
  // by its band.
  finish.Refresh();
  for (int row = 0; row < objects.childCount(); ++row)
    for (auto* renderer : objects.child(row).GetComponentsInChildren<eng::MeshRenderer>(true))
      finish.SetColorByIndex(row, *renderer);

  const eng::MeshPtr coin = MeshBuilder().AddBox({0, 0, 0}, {0.6f, 0.6f, 0.15f}, kWhite).Build("Coin");
  for (int i = 0; i < 4; ++i) MakeMoney(scene, lane, {0, 0.6f, 4.5f + 6.0f * static_cast<float>(i)}, coin);
}
