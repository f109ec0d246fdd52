#include "game/core/game_manager.h"

#include "engine/analytics/analytics.h"
#include "game/core/level_properties.h"
#include "game/core/level_system.h"

void GameManager::Start() {
  auto& analytics = eng::Engine::Current().Get<eng::Analytics>();
  if (analytics.IsReady()) analytics.LevelStarted(LevelSystem::Ins()->levelNo);
}

void GameManager::NoMoreScrapersAtStun() {
  --activeStunsCount;
  if (activeStunsCount != 0) return;
  auto& analytics = eng::Engine::Current().Get<eng::Analytics>();
  const int level = LevelSystem::Ins()->levelNo;
  if (openedChestCount < LevelProperties::Ins()->chestGoal) {
    if (analytics.IsReady()) analytics.LevelFailed(level);
    lastOutcome_ = Outcome::Failed;  // ReturnToGrid follows with the board and the columns
  } else {
    if (analytics.IsReady()) analytics.LevelCompleted(level);
    lastOutcome_ = Outcome::Won;  // LevelWin follows with the columns and the chests
  }
}
