// What the player is told at the end of a drop: why a failed drop failed, and the win's coins
// counted up and flown to the screen's counter.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/audio/audio.h"
#include "engine/audio/recording_audio_device.h"
#include "engine/ui/group_fader.h"
#include "engine/ui/text_label.h"
#include "game/ui/fail_reason.h"
#include "game/ui/win_coin_count.h"
#include "tests/game/scrape/column_fixture.h"

namespace {

// The arguments are the chests reached, the goal and whether the level is a boss level. The plural
// follows the goal, not the number reached, and a boss changes only the first line.
TEST(FailReasonText, SaysWhatWasMissingInTheGamesVoice) {
  EXPECT_EQ(FailReason::Text(1, 2, false), "NEED 2 CHESTS!\n1/2 REACHED");
  EXPECT_EQ(FailReason::Text(0, 1, false), "NEED 1 CHEST!\n0/1 REACHED");
  EXPECT_EQ(FailReason::Text(0, 1, true), "BREAK THE BOSS!\n0/1 REACHED");
}

struct LevelEnd : ColumnGame {
  // Counts starts since the engine was launched, so a test interested in one stretch subtracts an
  // earlier count.
  long Heard(const std::string& clip) {
    const auto names = engine->Get<eng::Audio>().deviceAs<eng::RecordingAudioDevice>()->names();
    return long(std::count(names.begin(), names.end(), clip));
  }
  // Passes true to the searches so that hidden objects are found as well: FailMessage is inactive
  // when the test first asks for it. Faders are searched before labels, and an unknown name throws
  // because a reference cannot be empty.
  eng::GameObject& Named(const char* name) {
    for (eng::GroupFader* f : engine->scene().FindAll<eng::GroupFader>(true))
      if (f->name() == name) return f->gameObject();
    for (eng::TextLabel* l : engine->scene().FindAll<eng::TextLabel>(true))
      if (l->name() == name) return l->gameObject();
    throw std::runtime_error(std::string("no ") + name);
  }
};

TEST_F(LevelEnd, AFailedDropSaysWhyWithItsSoundAndThenClears) {
  LaunchLevel();
  eng::GameObject& message = Named("FailMessage");
  EXPECT_FALSE(message.activeSelf());
  Drop();  // every column is empty: the level fails inside the press
  ASSERT_STREQ(game().phase(), "returning");
  engine->Frame();
  ASSERT_TRUE(message.activeSelf());
  const int goal = LevelProperties::Ins()->chestGoal;
  EXPECT_EQ(message.RequireComponent<eng::TextLabel>().text(),
            FailReason::Text(0, goal, LevelProperties::Ins()->type == LevelProperties::LevelType::Boss));
  EXPECT_EQ(Heard("fail"), 1);
  // The extra 0.05 s carries over into the next wait, so that one too ends just after its fade and
  // not on the boundary.
  Seconds(FailReason::kFadeIn + 0.05f);
  EXPECT_FLOAT_EQ(message.RequireComponent<eng::GroupFader>().alpha(), 1.0f);
  Seconds(FailReason::kHold + FailReason::kFadeOut);
  EXPECT_FALSE(message.activeSelf());

  // The next failure tells it again.
  Seconds(1);
  Drop();
  engine->Frame();
  EXPECT_TRUE(message.activeSelf());
  EXPECT_EQ(Heard("fail"), 2);
}

TEST_F(LevelEnd, TheWinCountsTheChestCoinsUpAndFliesThemToTheScreensCounter) {
  Launch([](eng::Store& s) { s.SetInt("Coin", 5000); });
  levels().CompleteLvl(1234, 0, 0, 1);
  const int balance = levels().Coin();
  // The balance is paid in full at once, 5000 + 1234 = 6234; what follows on the screen is display
  // only.
  ASSERT_EQ(balance, 5000 + 1234);
  Seconds(1.05f);  // the win screen opens
  ASSERT_TRUE(menus().EndGameMenuGO->activeSelf());
  const auto coinsBefore = Heard("coin");
  eng::TextLabel& counter = Named("Coins").RequireComponent<eng::TextLabel>();
  eng::TextLabel& reward = *menus().rewardCoinCount;
  EXPECT_EQ(counter.text(), MenuManager::KMBHesapla(5000)) << "the balance before the chests paid";
  EXPECT_EQ(reward.text(), "0");
  // Halfway through the count the label must show something strictly between 0 and 1234, which
  // rules out a jump straight to the total.
  Seconds(WinCoinCount::kEntrance + WinCoinCount::kCountUp / 2);
  const int halfway = std::stoi(reward.text());
  EXPECT_GT(halfway, 0);
  EXPECT_LT(halfway, 1234);
  Seconds(WinCoinCount::kCountUp / 2 + 0.05f);
  EXPECT_EQ(reward.text(), "1234");
  EXPECT_EQ(counter.text(), MenuManager::KMBHesapla(5000)) << "the coins are still on their way";
  // Allows for the icons setting off one spacing apart plus the flight of the last one. The
  // counter moves to the new balance only after that.
  Seconds(WinCoinCount::kSpacing * WinCoinCount::kMaxIcons + WinCoinCount::kFlight + 0.1f);
  EXPECT_EQ(counter.text(), MenuManager::KMBHesapla(balance));
  EXPECT_EQ(Heard("coin") - coinsBefore, WinCoinCount::kMaxIcons)
      << "each flying coin rings";
  EXPECT_EQ(levels().Coin(), balance) << "the show pays nothing more";
}

TEST_F(LevelEnd, AWinWithoutChestCoinsShowsTheBalanceAndFliesNothing) {
  Launch([](eng::Store& s) { s.SetInt("Coin", 70); });
  levels().CompleteLvl(0, 0, 0, 1);  // pays by the level won instead, without a coin line
  menus().rewardCoin->SetActive(false);
  Seconds(4);
  EXPECT_EQ(Named("Coins").RequireComponent<eng::TextLabel>().text(), MenuManager::KMBHesapla(levels().Coin()));
  // The launch is fresh, so a plain zero means no coin rang at all.
  EXPECT_EQ(Heard("coin"), 0);
}

}  // namespace
