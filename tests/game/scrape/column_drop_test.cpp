// One column's drop on the real MainScene: damage and the pile, the scrape timing, the payout,
// line killers, chests and the column's single end report.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "column_fixture.h"
#include "engine/log/log.h"
#include "engine/render/particle_system.h"
#include "engine/scene/instance_pool.h"
#include "game/board/buy_button.h"
#include "game/board/trash.h"
#include "engine/render/camera.h"
#include "game/core/cam_follow.h"
#include "game/encounters/chest.h"
#include "game/core/effect_grantor.h"
#include "game/level/level_generator.h"
#include "game/rules/economy_rules.h"
#include "game/encounters/boss.h"
#include "game/scrape/block_type.h"

namespace {

using T = BlockType;

// Steps frames until `done` holds; false after `limit` frames.
template <class F>
bool FramesUntil(eng::Engine& e, F done, int limit = 1200) {
  for (int i = 0; i < limit; ++i) {
    if (done()) return true;
    e.Frame();
  }
  return done();
}

TEST_F(ColumnGame, HealthFiveOnDamageTwoScrapesTwoBlocksAndTheNextScraperTakesTheThird) {
  LaunchLevel();
  std::vector<Block*> b = Shape(0, {T::Tahta, T::Tahta, T::Tahta, T::Tahta, T::Sandik}, 2);
  std::vector<Scraper*> pile = Pile(0, {1, 1}, 5);
  Drop();
  StunScrapeController& c = column(0);
  ASSERT_EQ(c.scrapers.size(), 2u);

  ASSERT_TRUE(FramesUntil(*engine, [&] { return !pile[0]->gameObject().activeSelf(); }));
  EXPECT_FALSE(b[0]->isActive);
  EXPECT_FALSE(b[1]->isActive);
  EXPECT_TRUE(b[2]->isActive) << "the third block is still whole";
  EXPECT_EQ(c.nowBlock.get(), b[2]);
  EXPECT_EQ(c.nowScraper.get(), pile[1]);
  ASSERT_EQ(c.scrapers.size(), 1u);
  EXPECT_FALSE(c.ended());

  // The pile slides down one cell over 0.5 s; the next scraper starts 0.5 s later on block 2.
  engine->Frames(29);
  EXPECT_GT(pile[1]->gameObject().localPosition().y, 0.01f);
  EXPECT_EQ(pile[1]->healt, 5);
  engine->Frames(2);
  EXPECT_NEAR(pile[1]->gameObject().localPosition().y, 0.0f, 1e-4f);
  EXPECT_EQ(pile[1]->healt, 3) << "took block 2's damage";
  EXPECT_EQ(c.nowBlock.get(), b[2]);
}

// Exactly nothing left is worn down: a scraper of health 4 passes one block of damage 2, not two.
TEST_F(ColumnGame, AScraperLeftWithExactlyNoHealthIsLost) {
  LaunchLevel();
  std::vector<Block*> b = Shape(0, {T::Tahta, T::Tahta, T::Sandik}, 2);
  std::vector<Scraper*> pile = Pile(0, {1}, 4);
  Drop();
  ASSERT_TRUE(FramesUntil(*engine, [&] { return column(0).ended(); }));
  EXPECT_FALSE(b[0]->isActive);
  EXPECT_TRUE(b[1]->isActive) << "the block that took its last point stays whole";
  EXPECT_EQ(game().openedChestCount, 0);
}

TEST_F(ColumnGame, ALengthOneBlockWithUnitFactorsTakesOnePointFourSeconds) {
  LaunchLevel();
  std::vector<Block*> b = Shape(0, {T::Tahta, T::Tahta, T::Sandik});
  Pile(0, {1}, 100);
  Drop();
  StunScrapeController& c = column(0);
  engine->Frames(30);  // the 0.5 s start: the scrape begins, the holder on the block's top
  EXPECT_EQ(c.nowBlock.get(), b[0]);
  ASSERT_NE(c.currentSpiralAnimator.get(), nullptr);
  EXPECT_FLOAT_EQ(c.currentSpiralAnimator->speed, 1.5f / 1.4f);
  engine->Frames(83);
  EXPECT_TRUE(b[0]->isActive);
  engine->Frames(1);
  EXPECT_FALSE(b[0]->isActive) << "moved on 1.4 s after the scrape began";
  EXPECT_FALSE(b[0]->blockRefs->smrFront->enabled()) << "the peeled face is gone";
}

TEST_F(ColumnGame, ThreeWoodBlocksOfFiveCoinsThenAChestPayFifteenInOnePopUp) {
  LaunchLevel();
  game().dataOfBlocks.list[0].PARA = 5;
  Shape(0, {T::Tahta, T::Tahta, T::Tahta, T::Sandik});
  Pile(0, {1}, 100);
  // A slow second column keeps the level undecided, so only the column's own payout moves coins.
  Shape(1, {T::Tahta, T::Sandik});
  Pile(1, {1}, 100, 0.01f);
  Drop();
  eng::GameObject& popups = *Trash::Ins()->canvas;
  const int coinsBefore = levels().Coin();
  const int popupsBefore = popups.childCount();
  std::vector<int> seen;
  ASSERT_TRUE(FramesUntil(*engine, [&] {
    if (seen.empty() || seen.back() != levels().Coin()) seen.push_back(levels().Coin());
    return column(0).ended();
  }));
  EXPECT_EQ(seen, (std::vector<int>{coinsBefore, coinsBefore + 15})) << "one payment";
  EXPECT_EQ(popups.childCount(), popupsBefore + 1);
  EXPECT_EQ(menus().CoinTXTyeni->text().empty(), false);
  EXPECT_EQ(column(0).verilecekPara, 0);
  EXPECT_EQ(game().openedChestCount, 1);
  EXPECT_FALSE(column(1).ended());
}

TEST_F(ColumnGame, TheLevelsCoinFactorScalesWhatABlockPaysButNeverBelowWhatItIsAuthoredFor) {
  struct Case {
    float coinFactor;
    int paid;  // for three wood blocks of 5 coins
  };
  for (const Case c : {Case{0.5f, 15}, Case{1, 15}, Case{2.5f, 36}}) {
    LaunchLevel();
    LevelProperties::Ins()->coinFactor = c.coinFactor;
    game().dataOfBlocks.list[0].PARA = 5;
    Shape(0, {T::Tahta, T::Tahta, T::Tahta, T::Sandik});
    Pile(0, {1}, 100);
    Shape(1, {T::Tahta, T::Sandik});
    Pile(1, {1}, 100, 0.01f);  // keeps the level undecided
    Drop();
    const int coinsBefore = levels().Coin();
    ASSERT_TRUE(FramesUntil(*engine, [&] { return column(0).ended(); }));
    EXPECT_EQ(levels().Coin() - coinsBefore, c.paid) << "coin factor " << c.coinFactor;
  }
}

TEST_F(ColumnGame, ALineKillerClearsItsRowInEveryColumnAndTheColumnScrapingItMovesOn) {
  LaunchLevel();
  game().dataOfBlocks.list[0].PARA = 7;
  std::vector<Block*> a = Shape(0, {T::Tahta, T::Tahta, T::Tahta, T::LineKiller, T::Tahta, T::Sandik});
  Pile(0, {1}, 100);
  // Column 1 goes straight to row 3 and scrapes it slowly.
  std::vector<Block*> b = Shape(1, {T::Tahta, T::Tahta, T::Tahta, T::Tahta, T::Tahta, T::Sandik});
  for (int i = 0; i < 3; ++i) b[std::size_t(i)]->CloseBlock();
  b[3]->scrapeSpeed = 0.02f;
  Pile(1, {1}, 100);
  std::vector<Block*> idle = Shape(2, {T::Tahta, T::Tahta, T::Tahta, T::Tahta, T::Sandik});
  Drop();
  ASSERT_TRUE(FramesUntil(*engine, [&] { return column(0).nowBlock.get() == a[3]; }));
  ASSERT_TRUE(FramesUntil(*engine, [&] { return column(1).nowBlock.get() == b[3] && column(1).currentSpiral.get(); }));
  const int coins = levels().Coin();
  ASSERT_TRUE(FramesUntil(*engine, [&] { return !a[3]->isActive; }));
  EXPECT_FALSE(b[3]->isActive);
  EXPECT_FALSE(idle[3]->isActive);
  EXPECT_TRUE(idle[2]->isActive && idle[4]->isActive) << "only row 3";
  EXPECT_EQ(column(1).currentSpiral.get(), nullptr) << "column 1 threw its spiral";
  EXPECT_EQ(levels().Coin(), coins + 7) << "and was paid for row 3";
  ASSERT_TRUE(FramesUntil(*engine, [&] { return column(1).nowBlock.get() == b[4]; }, 10)) << "and moved on";
  ASSERT_TRUE(FramesUntil(*engine, [&] { return column(0).nowBlock.get() == a[4]; }, 10));
}

TEST_F(ColumnGame, TheStackAboveAClearedRowFallsIntoTheGapAndItsPileMeetsTheNextBlock) {
  LaunchLevel();
  std::vector<Block*> a = Shape(0, {T::Tahta, T::Tahta, T::Tahta, T::LineKiller, T::Tahta, T::Sandik});
  Pile(0, {1}, 100);
  // Column 1 is still peeling row 1, slowly, when row 3 goes; column 2 has no pile at all.
  std::vector<Block*> b = Shape(1, {T::Tahta, T::Tahta, T::Tahta, T::Tahta, T::Tahta, T::Sandik});
  b[1]->scrapeSpeed = 0.1f;
  std::vector<Scraper*> pile = Pile(1, {1}, 100);
  std::vector<Block*> idle = Shape(2, {T::Tahta, T::Tahta, T::Tahta, T::Tahta, T::Tahta, T::Sandik});
  std::vector<float> homes;
  for (Block* blk : idle) homes.push_back(blk->gameObject().position().y);
  Drop();
  ASSERT_TRUE(FramesUntil(*engine, [&] { return column(1).nowBlock.get() == b[1] && column(1).currentSpiral.get(); }));
  float holderBefore = 0, lookBefore = 0;
  eng::GameObject& model = *pile[0]->model;
  ASSERT_TRUE(FramesUntil(*engine, [&] {
    if (!a[3]->isActive) return true;
    holderBefore = HolderY(1);
    lookBefore = model.position().y;
    return false;
  }));
  // At once: every block above row 3 stands one block lower, those below where they were, and
  // the pile peeling row 1 went down with its block; only the looks take their time.
  for (int i = 0; i < 3; ++i) {
    EXPECT_NEAR(idle[std::size_t(i)]->gameObject().position().y, homes[std::size_t(i)] - 2, 1e-4f) << "row " << i;
    EXPECT_NEAR(idle[std::size_t(i)]->typesParent->position().y, homes[std::size_t(i)], 0.1f) << "its look not yet";
  }
  EXPECT_NEAR(idle[4]->gameObject().position().y, homes[4], 1e-4f);
  EXPECT_NEAR(HolderY(1), holderBefore - 2, 0.05f);
  EXPECT_NEAR(model.position().y, lookBefore, 0.05f) << "the scraper does not jump";
  EXPECT_GT(CamFollow::Ins()->shakeDegrees(), 0) << "the blast is felt";
  engine->Frames(int(column(1).feel.stackFall * 60) + 2);
  EXPECT_NEAR(idle[0]->typesParent->position().y, homes[0] - 2, 1e-4f) << "the look has landed";
  EXPECT_NEAR(column(1).pileLook()->localPosition().y, 0, 1e-4f);
  // The peel of row 1 ends on the fallen row 2, whose end is now row 4's top: no approach there.
  ASSERT_TRUE(FramesUntil(*engine, [&] { return column(1).nowBlock.get() == b[2]; }));
  EXPECT_NEAR(HolderY(1), b[2]->gameObject().position().y, 0.15f);
  ASSERT_TRUE(FramesUntil(*engine, [&] { return column(1).nowBlock.get() == b[4]; }));
  EXPECT_NEAR(HolderY(1), b[4]->gameObject().position().y, 0.15f) << "met the next block where it stands";
  ASSERT_TRUE(FramesUntil(*engine, [&] { return column(1).ended(); }));
  EXPECT_FALSE(b[4]->isActive);
  // A replay puts the column back as it was built.
  for (Block* blk : idle) blk->ReSpawn();
  for (std::size_t i = 0; i < idle.size(); ++i) {
    EXPECT_NEAR(idle[i]->gameObject().position().y, homes[i], 1e-4f) << "row " << i;
    EXPECT_NEAR(idle[i]->typesParent->localPosition().y, 0, 1e-4f);
  }
}

TEST_F(ColumnGame, ABigHitAndAReachedChestShakeTheViewAndPunchTheChestThenLeaveBothAtRest) {
  LaunchLevel();
  CamFollow& cam = *CamFollow::Ins();
  const eng::Quat rest = cam.gameObject().rotation();
  // Damage 6 of health 10 is a big hit (the authored share is a half); the chest then punches.
  std::vector<Block*> b = Shape(0, {T::Tahta, T::Sandik}, 6);
  game().dataOfBlocks.list[int(T::Sandik)].HASAR = 0;
  b[1]->damage = 0;
  Pile(0, {1}, 10);
  Drop();
  ASSERT_TRUE(FramesUntil(*engine, [&] { return cam.shakeDegrees() > 0; }, 120)) << "the big hit";
  ASSERT_TRUE(FramesUntil(*engine, [&] { return column(0).ended(); }));
  eng::GameObject& chest = b[1]->blockRefs->chest->gameObject();
  const eng::Vec3 size = chest.localScale();
  EXPECT_GT(cam.shakeDegrees(), 0) << "the chest";
  engine->Frames(2);
  EXPECT_GT(std::fabs(cam.gameObject().rotation().x - rest.x) + std::fabs(cam.gameObject().rotation().y - rest.y), 0)
      << "the view turns";
  EXPECT_NE(chest.localScale(), size) << "and the chest swells";
  engine->Frames(60);
  EXPECT_EQ(cam.shakeDegrees(), 0);
  EXPECT_EQ(cam.gameObject().rotation(), rest);
  EXPECT_EQ(chest.localScale(), size);
}

TEST_F(ColumnGame, AWonLevelsViewClosesInOnTheOpenedChestInTheMiddleOfTheScreen) {
  LaunchLevel();
  LevelProperties::Ins()->chestGoal = 1;
  // The chest at the edge of the board: the view has to move across to it, not only in.
  Shape(4, {T::Tahta, T::Sandik});
  Pile(4, {3}, 100);
  CamFollow& cam = *CamFollow::Ins();
  Drop();
  ASSERT_TRUE(FramesUntil(*engine, [&] { return game().lastOutcome() == GameManager::Outcome::Won; }));
  const Chest& chest = *game().reachedChests.at(0);
  const eng::Vec3 at = chest.gameObject().position();
  const eng::Vec3 forward = cam.gameObject().forward();
  const float before = glm::dot(at - cam.gameObject().position(), forward);
  engine->Frames(int(cam.closeUp.seconds * 60) + 2);
  EXPECT_NEAR(glm::dot(at - cam.gameObject().position(), forward), before * cam.closeUp.distance, 0.05f);
  const eng::Camera& lens = eng::Camera::RequireMain();
  const eng::Vec3 onScreen = lens.WorldToScreenPoint(at);
  const eng::Screen& screen = engine->input().screen;
  EXPECT_NEAR(onScreen.x, screen.width * 0.5f, screen.width * 0.02f);
  EXPECT_NEAR(onScreen.y, screen.height * 0.5f, screen.height * 0.02f);
  EXPECT_TRUE(chest.animator->IsInState("Open"));
}

TEST_F(ColumnGame, TheChestReachedWithThreeScrapersLeftRemovesThemAndWins) {
  LaunchLevel();
  ASSERT_EQ(game().openedChestCount, 0);
  Shape(0, {T::Sandik});
  std::vector<Scraper*> pile = Pile(0, {1, 2, 3}, 100);
  const int level = levels().levelNo;
  const int goal = LevelProperties::Ins()->chestGoal;
  Drop();
  ASSERT_TRUE(FramesUntil(*engine, [&] { return column(0).ended(); }));
  EXPECT_TRUE(column(0).scrapers.empty());
  for (Scraper* s : pile) EXPECT_FALSE(s->gameObject().activeSelf());
  EXPECT_EQ(game().openedChestCount, 1);
  ASSERT_EQ(game().reachedChests.size(), 1u);
  EXPECT_EQ(game().decisions(), 1);
  if (goal == 1) {
    EXPECT_STREQ(game().phase(), "won");
    EXPECT_EQ(levels().levelNo, level + 1);
    EXPECT_EQ(engine->store().GetInt("LevelNo"), level + 1);
  } else {
    EXPECT_STREQ(game().phase(), "returning");
  }
}

// The holes: a column that runs out of blocks, and the last scraper worn down on a chest block,
// still end their column exactly once.
TEST_F(ColumnGame, AColumnWhoseBlocksRunOutWithoutAChestEndsOnceAndLetsThePileGo) {
  LaunchLevel();
  game().dataOfBlocks.list[0].PARA = 4;
  generator().levelScriptable.failedDropConsolation = 0;  // only the blocks pay
  Shape(0, {T::Tahta, T::Tahta});
  std::vector<Scraper*> pile = Pile(0, {1, 1}, 100);
  const int coins = levels().Coin();
  eng::LogCapture logs;
  Drop();
  ASSERT_TRUE(FramesUntil(*engine, [&] { return column(0).ended(); }));
  EXPECT_EQ(game().decisions(), 1);
  EXPECT_EQ(game().openedChestCount, 0);
  EXPECT_STREQ(game().phase(), "returning");
  EXPECT_TRUE(column(0).scrapers.empty());
  for (Scraper* s : pile) EXPECT_FALSE(s->gameObject().activeSelf());
  EXPECT_EQ(levels().Coin(), coins + 8) << "the spiral of both blocks is paid";
  engine->Frames(120);
  EXPECT_FALSE(logs.Contains(eng::LogLevel::Warning, "already reported"));
  EXPECT_EQ(game().decisions(), 1);
}

// A failed drop keeps what its blocks paid and adds the level's consolation: a share of what its
// chests would pay, smaller for every further failed drop of the level (the count is saved, so a
// restart does not start it again), the same whatever the board held and whatever the payout
// upgrade, so weakening the board or buying in between raises nothing.
TEST_F(ColumnGame, AFailedDropKeepsWhatItsBlocksPaidAndAShrinkingConsolation) {
  LaunchLevel();
  game().dataOfBlocks.list[0].PARA = 5;
  LevelScriptable& asset = generator().levelScriptable;
  asset.failedDropConsolation = 0.4f;
  asset.consolationDecay = 0.5f;
  const double chests = game().ChestCoinsOfLevel();
  ASSERT_GT(chests, 0);
  struct Case {
    int pile;  // scrapers in column 0: a weaker board scrapes less, and earns no more consolation
    int scraped;
  };
  int failed = 0;
  for (const Case c : {Case{2, 10}, Case{1, 5}, Case{2, 10}}) {
    Shape(0, {T::Tahta, T::Tahta, T::Tahta, T::Sandik}, 1);
    ClearBoard();
    Pile(0, std::vector<int>(std::size_t(c.pile), 1), 2);  // each scraper peels one block and is lost on the next
    const int coins = levels().Coin();
    Drop();
    ASSERT_TRUE(FramesUntil(*engine, [&] { return game().lastOutcome() == GameManager::Outcome::Failed; }));
    ++failed;
    const int consolation = economy::Consolation(asset.Consolation(), failed, chests);
    EXPECT_EQ(game().lastPay().scraped, c.scraped) << failed;
    EXPECT_EQ(game().lastPay().consolation, consolation) << failed;
    EXPECT_EQ(levels().Coin(), coins + c.scraped + consolation) << failed;
    EXPECT_LT(consolation, chests);
    ASSERT_TRUE(FramesUntil(*engine, [&] { return !game().isDropping; }));
    engine->Frames(30);
  }
  EXPECT_EQ(engine->tamperStore().GetInt(GameManager::kFailedDropsKey), 3);
  EXPECT_EQ(game().lastPay().consolation, int(std::floor(0.4 * 0.25 * chests)));
}

// Every failed drop eases the level: its blocks deal their kind's damage at the difficulty times
// the easing once more, and a level left and played again stays as eased (the count is saved).
TEST_F(ColumnGame, EveryFailedDropEasesTheLevelsBlocksAndTheEasingOutlivesARestart) {
  LaunchLevel();
  generator().levelScriptable.failedDropEasing = 0.5f;
  for (auto& kind : game().dataOfBlocks.list) kind.HASAR = 40;
  const Block& untouched = *Blocks(1).at(0);
  const int hasar = 40;
  for (int failed = 1; failed <= 2; ++failed) {
    Shape(0, {T::Tahta, T::Tahta, T::Tahta, T::Sandik}, 1);
    ClearBoard();
    Pile(0, {1}, 1);  // lost on the first block
    Drop();
    ASSERT_TRUE(FramesUntil(*engine, [&] { return game().lastOutcome() == GameManager::Outcome::Failed; }));
    const double eased = std::pow(0.5, failed);
    EXPECT_FLOAT_EQ(LevelProperties::Ins()->easedDifficulty, float(eased));
    EXPECT_EQ(untouched.damage, economy::BlockDamage(hasar, eased)) << failed;
    ASSERT_TRUE(FramesUntil(*engine, [&] { return !game().isDropping; }));
    engine->Frames(30);
  }
  engine->LoadSceneNow(kMainScene);
  engine->Frame();
  const LevelProperties& properties = *LevelProperties::Ins();
  const LevelScriptable& shipped = LevelGenerator::Ins()->levelScriptable;
  ASSERT_LT(shipped.failedDropEasing, 1.0f);
  EXPECT_FLOAT_EQ(properties.easedDifficulty,
                  float(economy::EasedDifficulty(properties.difficulty, shipped.failedDropEasing, 2)));
  EXPECT_LT(properties.easedDifficulty, properties.difficulty);
}

// Quitting in the middle of a drop gives back what its blocks paid on the way, as the board
// comes back whole: the next start holds the coins of the drop's start.
TEST_F(ColumnGame, ADropAbandonedByQuittingGivesItsCoinsBack) {
  LaunchLevel();
  game().dataOfBlocks.list[0].PARA = 7;
  Shape(0, {T::Tahta, T::Sandik}, 1);  // reaches its chest at once and pays there
  Pile(0, {1}, 100);
  Shape(1, {T::Tahta, T::Tahta, T::Tahta, T::Tahta, T::Tahta, T::Sandik}, 1);
  Pile(1, {1}, 100, 0.05f);  // slow: the drop is still under way
  const int coins = levels().Coin();
  Drop();
  ASSERT_TRUE(FramesUntil(*engine, [&] { return levels().Coin() > coins; })) << "a block paid";
  ASSERT_STREQ(game().phase(), "dropping");
  engine->LoadSceneNow(kMainScene);  // the game is closed and opened again
  engine->Frame();
  EXPECT_EQ(LevelSystem::Ins()->Coin(), coins);
  EXPECT_EQ(engine->tamperStore().GetInt(GameManager::kCoinsAtDropKey, 0), -1);
}

TEST_F(ColumnGame, TheLastScraperLostOnAChestBlockEndsTheColumnOnceWithoutTheChest) {
  LaunchLevel();
  Shape(0, {T::Tahta, T::Sandik}, 3);
  Pile(0, {1}, 5);
  Drop();
  ASSERT_TRUE(FramesUntil(*engine, [&] { return column(0).ended(); }));
  EXPECT_EQ(game().decisions(), 1);
  EXPECT_EQ(game().openedChestCount, 0);
  EXPECT_TRUE(game().reachedChests.empty());
  EXPECT_STREQ(game().phase(), "returning");
}

TEST_F(ColumnGame, TheLastScraperLostOnAnOrdinaryBlockReportsTheEnd) {
  LaunchLevel();
  std::vector<Block*> b = Shape(0, {T::Tahta, T::Tahta, T::Sandik}, 3);
  Pile(0, {1}, 5);
  Drop();
  ASSERT_TRUE(FramesUntil(*engine, [&] { return column(0).ended(); }));
  EXPECT_FALSE(b[0]->isActive);
  EXPECT_TRUE(b[1]->isActive);
  EXPECT_EQ(game().decisions(), 1);
  EXPECT_FALSE(column(0).scrapeRunning());
  EXPECT_FALSE(column(0).moveOnRunning());
}

TEST_F(ColumnGame, AnOpenGiftBoxGoesToAFreeCellAndIsMarkedTaken) {
  LaunchLevel();
  std::vector<Block*> b = Shape(0, {T::HediyeKutusu, T::Tahta, T::Sandik});
  ASSERT_TRUE(b[0]->blockRefs->gift.get());
  b[0]->blockRefs->gift->Open();
  Pile(0, {1}, 100);
  eng::LogCapture logs;
  Drop();
  ASSERT_TRUE(FramesUntil(*engine, [&] { return column(0).nowBlock.get() == b[1]; }));
  // The gift's way back is traced by two fixed info lines.
  EXPECT_EQ(logs.Find(eng::LogLevel::Info, "ARANAN DEBUG"), (std::vector<std::string>{"ARANAN DEBUG  2", "ARANAN DEBUG  3"}));
  EXPECT_EQ(engine->store().GetInt(b[0]->GetGiftPlayerPref(), 1), 0);
  EXPECT_FALSE(b[0]->blockRefs->gift->isOpenNow);
  int gifts = 0;
  for (int v : board().ScrapersData()) gifts += v == -1;
  EXPECT_EQ(gifts, 1);
}

TEST_F(ColumnGame, ABlockIndexOutsideTheColumnIsIgnored) {
  LaunchLevel();
  Shape(0, {T::Tahta, T::Sandik});
  Pile(0, {1}, 100);
  Drop();
  column(0).RemoveBlockAtIndex(-1);
  column(0).RemoveBlockAtIndex(99);
  EXPECT_EQ(column(0).blocks.size(), Blocks(0).size());
}

}  // namespace

namespace {

TEST_F(ColumnGame, TheBossHoldsThePileUntilAHitKillsItThenTheColumnGoesOn) {
  LaunchLevel(10);
  ASSERT_EQ(LevelProperties::Ins()->type, LevelProperties::LevelType::Boss);
  Boss* boss = Boss::Ins().get();
  ASSERT_NE(boss, nullptr);
  boss->health = 15;
  std::vector<Block*> b = Shape(0, {T::Tahta, T::Boss, T::Sandik});
  std::vector<Scraper*> pile = Pile(0, {1, 1, 1}, 100);
  for (Scraper* s : pile) s->damageToBoss = 10;
  Drop();
  ASSERT_TRUE(FramesUntil(*engine, [&] { return !pile[0]->gameObject().activeSelf(); }));
  EXPECT_FLOAT_EQ(boss->health, 5) << "the first hit, and its scraper lost";
  EXPECT_TRUE(boss->isAlive);
  EXPECT_EQ(column(0).nowBlock.get(), b[1]) << "the living boss keeps the pile";
  ASSERT_TRUE(FramesUntil(*engine, [&] { return column(0).ended(); }));
  EXPECT_FALSE(boss->isAlive);
  EXPECT_TRUE(pile[1]->healt > 0) << "the killing hit keeps its scraper";
  EXPECT_EQ(game().openedChestCount, 1) << "the chest below the boss was reached";
}

}  // namespace

namespace {

TEST_F(ColumnGame, AnOpenGiftBoxOnAFullBoardIsClosedAndNothingIsWritten) {
  LaunchLevel();
  std::vector<Block*> b = Shape(0, {T::HediyeKutusu, T::Tahta, T::Sandik});
  b[0]->blockRefs->gift->Open();
  const std::string key = b[0]->GetGiftPlayerPref();
  engine->store().SetInt(key, 1);
  for (int c = 0; c < 5; ++c) Pile(c, {1, 1, 1, 1}, 100);
  ASSERT_EQ(board().GetEmptyGrid(), nullptr);
  eng::LogCapture logs;
  Drop();
  ASSERT_TRUE(FramesUntil(*engine, [&] { return column(0).nowBlock.get() == b[1]; }));
  EXPECT_EQ(logs.Find(eng::LogLevel::Info, "ARANAN DEBUG"), std::vector<std::string>{"ARANAN DEBUG  2"}) << "no cell found";
  EXPECT_FALSE(b[0]->blockRefs->gift->isOpenNow);
  EXPECT_EQ(engine->store().GetInt(key), 1);
  for (int v : board().ScrapersData()) EXPECT_NE(v, -1);
}

}  // namespace

// The column's effects come out of its pools: a spent copy reads as gone to every handle and the
// next spawn makes it anew, emitting its whole count again over its duration from its new place.
TEST_F(ColumnGame, AColumnBurstEmitsItsWholeCountOverItsDurationFromWhereItIsAndIsMadeAnewWhenReused) {
  LaunchLevel();
  eng::InstancePool pool;
  const eng::GameObject& original = *column(0).particleDinamit;
  const int count = int(std::lround(original.RequireComponent<eng::ParticleSystem>().emissionRate *
                                    original.RequireComponent<eng::ParticleSystem>().duration));
  ASSERT_GT(count, 0);
  for (const eng::Vec3 at : {eng::Vec3{3, -4, 0}, eng::Vec3{-2, -9, 1}}) {
    eng::GameObject& burst = pool.Spawn(original, at, eng::kIdentity);
    eng::Ref<eng::GameObject> ref(burst);
    const auto& ps = burst.RequireComponent<eng::ParticleSystem>();
    EXPECT_EQ(ps.particleCount(), 0) << "nothing in the spawning frame";
    engine->Frame();
    EXPECT_GT(ps.particleCount(), 0);
    EXPECT_LT(ps.particleCount(), count / 2) << "spread over the emission";
    for (const eng::Particle& p : ps.particles()) EXPECT_LT(glm::length(p.position - at), 0.5f);
    engine->Frames(11);
    EXPECT_EQ(ps.particleCount(), count) << "the whole count by the end of its 0.2 s";
    EXPECT_FALSE(ps.isPlaying());
    pool.Despawn(burst);
    EXPECT_FALSE(ref.Alive());
    EXPECT_EQ(pool.parkedCount(), 1);
  }
}