#include "game/core/level_properties.h"

#include "game/ui/menu_manager.h"

void LevelProperties::Start() {
  MenuManager* menus = MenuManager::Ins().get();
  switch (type) {
    case LevelType::Boss:
      chestGoal = 1;
      if (menus) menus->LevelOnboardUI(1);
      break;
    case LevelType::Hard:
      chestGoal = 2;
      if (menus) menus->LevelOnboardUI(0);
      break;
    case LevelType::Normal:
      chestGoal = 1;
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
