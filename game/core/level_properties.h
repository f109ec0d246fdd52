#pragma once
// The level's type and its chest goal.
#include <cstdint>

#include "engine/scene/mono_singleton.h"

class LevelProperties : public eng::MonoSingleton<LevelProperties> {
 public:
  enum class LevelType : std::int32_t { Normal = 0, Hard = 1, Boss = 2 };

  LevelType type = LevelType::Normal;  // written by the level generator before Start
  int chestGoal = 2;
  // The level number's factors (LevelScriptable::FactorsOf, written by the level generator with
  // the type): on every block kind's damage and the boss's health, and on block and chest coins.
  float difficulty = 1;
  float coinFactor = 1;
  // What the blocks deal at now: `difficulty` eased for the level's failed drops so far (the
  // boss's health keeps `difficulty`: its damage already carries over from drop to drop).
  float easedDifficulty = 1;

  void Start() override;

  // The chests a level of `type` needs: two on a hard level, one otherwise.
  static int ChestGoalOf(LevelType type) { return type == LevelType::Hard ? 2 : 1; }
};

const char* LevelTypeName(LevelProperties::LevelType type);  // "Normal", "Hard", "Boss"
