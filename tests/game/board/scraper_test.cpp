// A scraper's level and everything that follows from it.
#include "game/art/board_art.h"
#include "game/core/game_manager.h"
#include "tests/game/board/board_fixture.h"

namespace {
using ScraperLevels = BoardGame;
}  // namespace

TEST_F(ScraperLevels, ALevelPastTheModelsShowsAndSavesTheHighestWithItsTuning) {
  LaunchWith(1, "0|0|0|0|0|");
  Scraper& s = board().InstantiateScraperToGrid(cell(0), kScraperModelCount + 1);
  const DataOfScrapers& tuning = GameManager::Ins()->dataOfScrapers;
  EXPECT_EQ(s.highestLevel(), kScraperModelCount);
  EXPECT_EQ(s.level, kScraperModelCount);
  EXPECT_EQ(s.tmpLevel->text(), std::to_string(kScraperModelCount));
  EXPECT_EQ(s.healt, tuning.scraperHealts[kScraperModelCount - 1]);
  EXPECT_EQ(s.scrapeSpeed, tuning.scrapeSpeeds[kScraperModelCount - 1]);
  EXPECT_EQ(s.damageToBoss, tuning.damagesToBoss[kScraperModelCount - 1]);
  EXPECT_EQ(Cells()[0], kScraperModelCount);
  // Exactly the level's model is shown, and the outline is that model's.
  const auto& models = s.levelsParent->children();
  for (std::size_t k = 0; k < models.size(); ++k)
    EXPECT_EQ(models[k]->activeSelf(), int(k) == kScraperModelCount - 1) << k;
  EXPECT_EQ(s.model.get(), models.back());
  EXPECT_EQ(&s.outline->gameObject(), models.back());
}

TEST_F(ScraperLevels, EachLevelChangeRederivesModelLabelAndTuningAndCurvesContinuePastTheirEntries) {
  auto data = std::make_shared<GameData>(*RealData());
  data->tuning.dataOfScrapers.scraperHealts = InfList<int>(InfList<int>::Mode::FarkaGore, {10, 25, 40});
  Launch({}, data);
  Scraper& s = board().InstantiateScraperToGrid(cell(0), 3);
  for (int level : {5, 2, 7}) {
    s.level = level;
    s.LevelChanged();
    EXPECT_EQ(s.tmpLevel->text(), std::to_string(level));
    EXPECT_EQ(s.model.get(), &s.levelsParent->child(level - 1));
    EXPECT_EQ(s.healt, 10 + 15 * (level - 1)) << level;  // by difference past the third entry
  }
  s.OutlineOpen();
  EXPECT_TRUE(s.outline->shown());
  s.level = 4;
  s.LevelChanged();  // the new model's outline is the one switched from now on
  EXPECT_FALSE(s.outline->shown());
  s.OutlineOpen();
  EXPECT_TRUE(s.outline->shown());
  s.OutlineClose();
  EXPECT_FALSE(s.outline->shown());
}
