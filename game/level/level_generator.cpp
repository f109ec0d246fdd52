#include "game/level/level_generator.h"

#include <algorithm>
#include <exception>
#include <string>

#include "engine/core/engine.h"
#include "engine/log/log.h"
#include "game/core/game_manager.h"
#include "game/core/level_properties.h"
#include "game/core/level_system.h"
#include "game/level/level_load_failure.h"
#include "game/scrape/block.h"

namespace {

std::string Where(int level, int column) {
  return "level " + std::to_string(level) + ", column " + std::to_string(column);
}
std::string Where(int level, int column, int row) { return Where(level, column) + ", row " + std::to_string(row); }

}  // namespace

void LevelGenerator::Awake() {
  levelScriptable.seviyeNumarasi = LevelSystem::Ins()->levelNo;
  try {
    levelScriptable.SeviyeNumarasiDegisti(eng::Engine::Current().random());
  } catch (const std::exception& e) {
    // Synthesis over a broken asset raises: a failed load like any other.
    levelScriptable.loadError = "Level " + std::to_string(levelScriptable.seviyeNumarasi) + ": the table could not be made (" +
                                e.what() + ")";
    eng::LogError(levelScriptable.loadError);
  }

  // The table's number decides the type, so a level past the unique ones takes its table's type;
  // the player's own number sets how hard and how rich it is.
  const int n = levelScriptable.seviyeNumarasi;
  LevelProperties& properties = *LevelProperties::Ins();
  const int played = LevelSystem::Ins()->levelNo;
  if (levelScriptable.IsBossLevel(n))
    properties.type = LevelProperties::LevelType::Boss;
  else if (levelScriptable.IsHardLevel(n))
    properties.type = LevelProperties::LevelType::Hard;
  else
    properties.type = LevelProperties::LevelType::Normal;
  // The factors before the boss wakes, which reads them for its health.
  const economy::LevelFactors factors = levelScriptable.FactorsOf(played);
  properties.difficulty = static_cast<float>(factors.difficulty);
  properties.coinFactor = static_cast<float>(factors.coins);
  // Failed drops are saved, so a level left and played again stays as eased as it was.
  const int failedDrops = eng::Engine::Current().tamperStore().GetInt(GameManager::kFailedDropsKey, 0);
  SetEasedDifficulty(failedDrops);
  // A table that did not load is not played, nor any other in its place: the player is told.
  if (!levelScriptable.loadError.empty()) {
    LevelLoadFailure::Show(gameObject().scene(), played, levelScriptable.loadError);
    return;
  }
  if (properties.type == LevelProperties::LevelType::Boss) bossTrns->SetActive(true);
  SpawnLevel();
}

void LevelGenerator::SpawnLevel() {
  eng::Scene& scene = gameObject().scene();
  for (const eng::Ref<StunScrapeController>& column : stunScrapeControllers) {
    eng::GameObject& o = column->gameObject();
    if (o.childCount() > 0) scene.Destroy(o.child(0), /*detachNow=*/true);
  }

  const int level = levelScriptable.seviyeNumarasi;
  if (!levelScriptable.BLOKLAR) {
    eng::LogError("Level " + std::to_string(level) + ": there is no table to spawn; the columns stay empty");
    return;
  }
  const Table2D<Texture>& table = *levelScriptable.BLOKLAR;
  const int sceneColumns = static_cast<int>(stunScrapeControllers.size());
  const eng::GameObject& prefab = *blockPrefab;

  for (int c = 0; c < table.columns(); ++c) {
    if (c >= sceneColumns) {
      eng::LogError("Level table " + Where(level, c) + ": the scene has only " + std::to_string(sceneColumns) +
                    " columns; the column's " + std::to_string(table.rows()) + " blocks are left out");
      continue;
    }
    eng::GameObject& columnObject = stunScrapeControllers[static_cast<std::size_t>(c)]->gameObject();
    float y = 0;
    for (int r = 0; r < table.rows(); ++r) {
      const Texture& texture = table.at(c, r);
      const int type = textureCollection.IndexOf(texture);
      if (!IsBlockType(type)) {
        eng::LogError("Level table " + Where(level, c, r) + ": \"" + texture + "\" is not a block kind (type " +
                      std::to_string(type) + "); the cell is left out");
        y -= kHeightPerLength;
        continue;
      }
      eng::GameObject& copy = scene.Instantiate(prefab, prefab.position(), prefab.rotation());
      try {
        Block& block = copy.RequireComponent<Block>();
        block.type = static_cast<BlockType>(type);
        copy.SetParent(&columnObject, /*keepWorld=*/true);
        block.TypeChanged();
        block.damage = economy::BlockDamage(block.damage, LevelProperties::Ins()->easedDifficulty);
        copy.SetLocalPosition({0, y, 0});
        y -= kHeightPerLength * static_cast<float>(block.blockLength);
      } catch (const std::exception& e) {
        // A look or record the scene lacks: the copy goes, the rest of the table still spawns.
        eng::LogError("Level table " + Where(level, c, r) + ": the " + BlockTypeName(type) +
                      " block cannot be placed (" + e.what() + "); the cell is left out");
        scene.Destroy(copy, /*detachNow=*/true);
        y -= kHeightPerLength;
      }
    }
  }
}

void LevelGenerator::SetEasedDifficulty(int failedDrops) {
  LevelProperties& properties = *LevelProperties::Ins();
  properties.easedDifficulty = static_cast<float>(
      economy::EasedDifficulty(properties.difficulty, levelScriptable.failedDropEasing, std::max(failedDrops, 0)));
}

void LevelGenerator::EaseFor(int failedDrops) {
  SetEasedDifficulty(failedDrops);
  const LevelProperties& properties = *LevelProperties::Ins();
  const DataOfBlocks& kinds = GameManager::Ins()->dataOfBlocks;
  for (const eng::Ref<StunScrapeController>& ref : stunScrapeControllers)
    if (const StunScrapeController* column = ref.get())
      for (eng::GameObject* child : column->gameObject().children())
        if (Block* block = child->GetComponent<Block>())
          block->damage = economy::BlockDamage(kinds.Of(block->type).HASAR, properties.easedDifficulty);
}
