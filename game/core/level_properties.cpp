/*
 * Sets the chest goal from the level's type at start, has the menu present the level, and gives
 * the types their names as text.
 */
#include "game/core/level_properties.h"

#include "game/ui/menu_manager.h"

void LevelProperties::Start() {
  MenuManager* menus = MenuManager::Ins().get();
  // Set outside the menu checks, so the goal holds in a scene without a menu too.
  chestGoal = ChestGoalOf(type);
  switch (type) {
    case LevelType::Boss:
      if (menus) menus->LevelOnboardUI(1);
      break;
    case LevelType::Hard:
      if (menus) menus->LevelOnboardUI(0);
      break;
    case LevelType::Normal:
      if (menus) menus->OpenLevelGoal(type);
      break;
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
