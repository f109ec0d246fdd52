#include "game/core/level_properties.h"

#include "game/ui/menu_manager.h"

void LevelProperties::Start() {
  // The goal panel and the onboarding banners (MenuManager.OpenLevelGoal / LevelOnboardUI) join
  // these branches with the menus.
  switch (type) {
    case LevelType::Boss: chestGoal = 1; break;
    case LevelType::Hard: chestGoal = 2; break;
    case LevelType::Normal: chestGoal = 1; break;
  }
}

const char* LevelTypeName(LevelProperties::LevelType type) {
  switch (type) {
    case LevelProperties::LevelType::Normal: return "Normal";
    case LevelProperties::LevelType::Hard: return "Hard";
    case LevelProperties::LevelType::Boss: return "Boss";
  }
  return "Normal";
}
