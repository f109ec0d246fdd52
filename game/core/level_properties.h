#pragma once
// The level's type and its chest goal.
#include <cstdint>

#include "engine/scene/mono_singleton.h"

class LevelProperties : public eng::MonoSingleton<LevelProperties> {
 public:
  enum class LevelType : std::int32_t { Normal = 0, Hard = 1, Boss = 2 };

  LevelType type = LevelType::Normal;  // written by the level generator before Start
  int chestGoal = 2;
  // The level number's factors on block damage and boss health, and on block coins (written by
  // the level generator with the type).
  float damageScale = 1;
  float coinScale = 1;

  void Start() override;

  // The chests a level of `type` needs: two on a hard level, one otherwise.
  static int ChestGoalOf(LevelType type) { return type == LevelType::Hard ? 2 : 1; }
};

const char* LevelTypeName(LevelProperties::LevelType type);  // "Normal", "Hard", "Boss"
