#pragma once
// LevelGenerator: turns the player's level number into the level on screen. When the scene's
// objects are created it fixes the table to play (level numbers past the unique levels play the
// cycle's tables, LevelScriptable::TableOf), sets the level type (boss before hard), shows the
// boss on boss levels and spawns one block per table cell into the columns, stacked from the top
// of each column down. A table that cannot be loaded (or made) is not played, nor any other in
// its place: LevelLoadFailure says why and offers Retry and Next.
//
// It wakes after LevelSystem (which loads the level number) and before LevelProperties starts
// (which reads the type). A table that does not fit the scene is logged and trimmed, never
// fatal: a table column without a scene column, or a cell whose texture is not one of the block
// kinds, is an error naming the level, the column and the row, and is left out. A left-out cell
// still takes one block unit of height, so the rest of its column stays level with the others.
#include <vector>

#include "engine/scene/game_object.h"
#include "engine/scene/mono_singleton.h"
#include "engine/scene/object.h"
#include "game/level/level_scriptable.h"
#include "game/level/texture_collection.h"
#include "game/scrape/stun_scrape_controller.h"

class LevelGenerator : public eng::MonoSingleton<LevelGenerator> {
 public:
  LevelScriptable levelScriptable;        // the level asset: table, level lists, level number
  eng::Ref<eng::GameObject> blockPrefab;  // the block template copied for every table cell
  eng::Ref<eng::GameObject> bossTrns;     // the boss: inactive in the scene, shown on boss levels
  TextureCollection textureCollection;    // the block textures in BlockType order
  std::vector<eng::Ref<StunScrapeController>> stunScrapeControllers;  // entry c receives table column c

  // The start-up step: level number, table, type, boss, then SpawnLevel().
  void Awake() override;
  // Removes each column's placeholder, then spawns the table in hand into the columns.
  void SpawnLevel();
  // Sets the difficulty the blocks deal at after the level's `failedDrops` failed drops and gives
  // every block in the columns its damage at it (their kind's HASAR times the eased difficulty).
  void EaseFor(int failedDrops);

  static constexpr float kHeightPerLength = 2;  // world units of column per block length unit

 private:
  // LevelProperties' easedDifficulty: its difficulty eased for `failedDrops` failed drops.
  void SetEasedDifficulty(int failedDrops);
};
