#include "game/scene/column_builder.h"

#include <string>

#include "engine/render/mesh_renderer.h"
#include "game/art/block_art.h"
#include "game/art/spiral_art.h"
#include "game/core/game_manager.h"
#include "game/art/encounter_art.h"
#include "game/level/level_generator.h"
#include "game/scrape/block.h"
#include "game/scrape/stun_scrape_controller.h"

namespace {

constexpr int kColumns = 5;           // one under each board column
constexpr float kColumnPitch = 2;     // the board's gridWidth
constexpr float kColumnsTop = -1.5f;  // the first row of cells ends at y = -1; a small gap below it
constexpr float kBossZ = -0.8f;       // the boss stands in front of the blocks

eng::GameObject& BuildBlockTemplate(eng::Scene& scene, eng::GameObject& holder, const GameData& data) {
  // The looks are made once, beside the template; each copy takes the ones it shows.
  auto& looks = scene.CreateObject("BlockLooks", &holder);
  BuildBlockLooks(scene, looks, data.dataOfBlocks, data.levelScriptable.texturKoleksiyonu);
  auto& root = scene.CreateObject("Block", &holder);
  auto& types = scene.CreateObject("Types", &root);
  BuildBlockLookPlaces(scene, types);
  auto& block = root.AddComponent<Block>();
  block.typesParent = eng::Ref<eng::GameObject>(types);
  block.lookTemplates = eng::Ref<eng::GameObject>(looks);
  return root;
}

// The boss across the columns, shown on boss levels; its bar goes to the heads-up canvas, inside
// its safe area when it has one.
eng::GameObject& BuildBossObject(eng::Scene& scene, const GameData& data) {
  auto& boss = scene.CreateObject("Boss");
  boss.SetPosition({0, kColumnsTop, kBossZ});
  boss.SetActive(false);
  eng::GameObject* hud = scene.FindByName("SafeArea");
  if (!hud) hud = scene.FindByName("Canvas");
  if (!hud) throw eng::MissingObjectError("the boss needs the heads-up canvas, built before the columns");
  BuildBoss(scene, boss, *hud, data.tuning.dataOfBoss, kColumnPitch * float(kColumns) - 0.4f);
  return boss;
}

}  // namespace

void BuildColumns(eng::Scene& scene, const GameData& data) {
  auto& templates = scene.CreateObject("ColumnTemplates");
  templates.SetActive(false);  // templates are copied, never woken
  eng::GameObject& blockTemplate = BuildBlockTemplate(scene, templates, data);

  auto& columns = scene.CreateObject("Columns");
  columns.SetPosition({0, kColumnsTop, 0});
  // The spiral and the two effects every column spawns.
  eng::GameObject& spiral = BuildSpiralTemplate(scene, &templates);
  eng::GameObject& dinamit = BuildBurstTemplate(scene, &templates, "ParticleDinamit", {1.0f, 0.55f, 0.1f, 1}, 40);
  eng::GameObject& scraperBurst = BuildBurstTemplate(scene, &templates, "ParticleScraperDestroy", {0.85f, 0.85f, 0.9f, 1}, 24);
  std::vector<eng::Ref<StunScrapeController>> controllers;
  for (int c = 0; c < kColumns; ++c) {
    auto& column = scene.CreateObject("Column" + std::to_string(c), &columns);
    column.SetLocalPosition({kColumnPitch * float(c - kColumns / 2), 0, 0});
    scene.CreateObject("Placeholder", &column);
    auto& controller = column.AddComponent<StunScrapeController>();
    controller.spiralPrefab = eng::Ref<eng::GameObject>(spiral);
    controller.particleDinamit = eng::Ref<eng::GameObject>(dinamit);
    controller.particleScraperDestroy = eng::Ref<eng::GameObject>(scraperBurst);
    controller.feel = data.dropFeel;
    controllers.emplace_back(controller);
  }
  // The level flow runs the drop over the same columns, in the same order.
  if (GameManager* gm = GameManager::Ins().get()) gm->stunScrapeControllers = controllers;

  eng::GameObject& boss = BuildBossObject(scene, data);

  eng::GameObject* managers = scene.FindByName("Managers");
  auto& generator = scene.CreateObject("LevelGenerator", managers).AddComponent<LevelGenerator>();
  generator.levelScriptable = data.levelScriptable;
  generator.textureCollection = data.levelScriptable.texturKoleksiyonu;
  generator.blockPrefab = eng::Ref<eng::GameObject>(blockTemplate);
  generator.bossTrns = eng::Ref<eng::GameObject>(boss);
  generator.stunScrapeControllers = std::move(controllers);
}
