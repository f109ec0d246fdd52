// What the player is told at the end of a drop: why a failed drop failed, how close it came and
// what it paid, and the win's coins counted up, flown to the screen's counter and accounted for.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/audio/audio.h"
#include "engine/audio/recording_audio_device.h"
#include "engine/tween/tweens.h"
#include "engine/ui/group_fader.h"
#include "engine/ui/text_label.h"
#include "game/ui/fail_reason.h"
#include "game/ui/win_breakdown.h"
#include "game/ui/win_coin_count.h"
#include "tests/game/scrape/column_fixture.h"

namespace {

// The two shares are worked out separately and neither shows as 0% once the boss is hit: 0.2 of
// 1000 is 0.02% but reads 1%, beside 100% left, so they may add up to 101. A zero maximum counts
// as not reached, even with damage dealt.
TEST(FailReasonText, SaysHowCloseTheDropCameAndWhatItPaid) {
  struct Case {
    float dealt, left, max;
    const char* text;
  };
  for (const Case& c : {Case{44, 56, 100, "BOSS HIT FOR 44%, 56% LEFT"}, Case{0.2f, 999.8f, 1000, "BOSS HIT FOR 1%, 100% LEFT"},
                        Case{999.9f, 0.1f, 1000, "BOSS HIT FOR 100%, 1% LEFT"}, Case{0, 100, 100, "THE BOSS WAS NOT REACHED"},
                        Case{5, 5, 0, "THE BOSS WAS NOT REACHED"}})
    EXPECT_EQ(FailReason::BossText(c.dealt, c.left, c.max), c.text) << c.dealt;
  EXPECT_EQ(FailReason::BlocksText(23, 40), "PEELED 23 OF 40 BLOCKS");
  // A zero amount drops its part of the text, and with both zero the text is empty.
  EXPECT_EQ(FailReason::PaidText(0, 0), "");
  EXPECT_EQ(FailReason::PaidText(12, 0), "SCRAPED +$12");
  EXPECT_EQ(FailReason::PaidText(0, 1500), "BONUS +$1.50K");
  EXPECT_EQ(FailReason::PaidText(12, 30), "SCRAPED +$12  BONUS +$30");
  EXPECT_EQ(WinBreakdown::Lines(15, 125), (std::vector<std::string>{"SCRAPED +$15", "CHESTS +$125", "TOTAL +$140"}));
  // Zero amounts lose their lines here too, but the total stays, so the list has one to three
  // entries.
  EXPECT_EQ(WinBreakdown::Lines(0, 0), (std::vector<std::string>{"TOTAL +$0"}));
  EXPECT_EQ(WinBreakdown::Lines(2147483647, 5).back(), "TOTAL +$2.147B") << "saturates, never wraps";
}

// The arguments are reached, goal and whether it is a boss level. The goal picks singular or
// plural, not the number reached: 0 of 1 says CHEST, 1 of 2 says CHESTS. The boss flag changes the
// first line and leaves the count.
TEST(FailReasonText, SaysWhatWasMissingInTheGamesVoice) {
  EXPECT_EQ(FailReason::Text(1, 2, false), "NEED 2 CHESTS!\n1/2 REACHED");
  EXPECT_EQ(FailReason::Text(0, 1, false), "NEED 1 CHEST!\n0/1 REACHED");
  EXPECT_EQ(FailReason::Text(0, 1, true), "BREAK THE BOSS!\n0/1 REACHED");
}

struct LevelEnd : ColumnGame {
  // Counts every play of the clip the device has recorded so far, so a test that wants only later
  // plays must subtract an earlier count.
  long Heard(const std::string& clip) {
    const auto names = engine->Get<eng::Audio>().deviceAs<eng::RecordingAudioDevice>()->names();
    return long(std::count(names.begin(), names.end(), clip));
  }
  // Looks through the faders first, then the labels, so a fader wins if both carry the name.
  // Passing true takes in inactive objects, which is how FailMessage is found before it shows. A
  // missing name throws, as a reference cannot be null.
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
  // The goal and the level type are read from the running level, so the expected text follows its
  // data.
  const int goal = LevelProperties::Ins()->chestGoal;
  EXPECT_EQ(Named("FailText").RequireComponent<eng::TextLabel>().text(),
            FailReason::Text(0, goal, LevelProperties::Ins()->type == LevelProperties::LevelType::Boss));
  EXPECT_EQ(Heard("fail"), 1);
  // How close (nothing dropped, nothing peeled) and what the game paid for it, as it paid it.
  EXPECT_EQ(game().lastPay().scraped, 0);
  EXPECT_EQ(Named("FailPaid").RequireComponent<eng::TextLabel>().text(),
            FailReason::PaidText(0, game().lastPay().consolation));
  // rfind from position 0 tests the prefix alone, leaving the level's block total open.
  EXPECT_EQ(Named("FailProgress").RequireComponent<eng::TextLabel>().text().rfind("PEELED 0 OF ", 0), 0u);
  Seconds(FailReason::kFadeIn + 0.05f);
  EXPECT_FLOAT_EQ(message.RequireComponent<eng::GroupFader>().alpha(), 1.0f);
  // The 0.05 s waited beyond the fade-in carries over, so this ends just after the fade-out.
  Seconds(FailReason::kHold + FailReason::kFadeOut);
  EXPECT_FALSE(message.activeSelf());

  // The next failure tells it again.
  Seconds(1);
  Drop();
  engine->Frame();
  EXPECT_TRUE(message.activeSelf());
  // There was no relaunch, so the first failure's sound is still in the count.
  EXPECT_EQ(Heard("fail"), 2);
}

TEST_F(LevelEnd, TheWinCountsTheChestCoinsUpAndFliesThemToTheScreensCounter) {
  Launch([](eng::Store& s) { s.SetInt("Coin", 5000); });
  levels().CompleteLvl(1234, 0, 0, 1);
  // Read before any frame runs: the coins are paid at once, 5000 + 1234 = 6234, and what follows
  // on screen only catches up with that balance.
  const int balance = levels().Coin();
  ASSERT_EQ(balance, 5000 + 1234);
  Seconds(1.05f);  // the win screen opens
  ASSERT_TRUE(menus().EndGameMenuGO->activeSelf());
  const auto coinsBefore = Heard("coin");
  eng::TextLabel& counter = Named("Coins").RequireComponent<eng::TextLabel>();
  eng::TextLabel& reward = *menus().rewardCoinCount;
  EXPECT_EQ(counter.text(), MenuManager::KMBHesapla(5000)) << "the balance before the chests paid";
  EXPECT_EQ(reward.text(), "0");
  Seconds(WinCoinCount::kEntrance + WinCoinCount::kCountUp / 2);
  // Only strictly between 0 and 1234 is checked, so the count need not run at an even pace.
  const int halfway = std::stoi(reward.text());
  EXPECT_GT(halfway, 0);
  EXPECT_LT(halfway, 1234);
  Seconds(WinCoinCount::kCountUp / 2 + 0.05f);
  EXPECT_EQ(reward.text(), "1234");
  EXPECT_EQ(counter.text(), MenuManager::KMBHesapla(5000)) << "the coins are still on their way";
  // Allows one spacing for every icon plus a whole flight, so the last coin has landed.
  Seconds(WinCoinCount::kSpacing * WinCoinCount::kMaxIcons + WinCoinCount::kFlight + 0.1f);
  EXPECT_EQ(counter.text(), MenuManager::KMBHesapla(balance));
  // The 1234 coins are shown by kMaxIcons icons, one ring each.
  EXPECT_EQ(Heard("coin") - coinsBefore, WinCoinCount::kMaxIcons)
      << "each flying coin rings";
  EXPECT_EQ(levels().Coin(), balance) << "the show pays nothing more";
}

TEST_F(LevelEnd, AWonDropAccountsForItsScrapedCoinsAndChestsLineByLineThenNextPulses) {
  // Level 1 as shipped, with a merged scraper on the board: its drop wins.
  Launch([](eng::Store& s) {
    s.SetInt("Tutorial", 0);
    s.SetString("ScrapersData", "2|0|0|0|0|");
  });
  const int before = levels().Coin();
  Drop();
  // At most 3600 frames, so a drop that never wins fails the check below instead of hanging.
  // phase() is wrapped in a string because != on C strings would compare addresses.
  for (int i = 0; i < 60 * 60 && std::string(game().phase()) != "won"; ++i) engine->Frame();
  ASSERT_STREQ(game().phase(), "won") << "level 1's drop of its own scraper wins";
  Seconds(6);
  ASSERT_TRUE(menus().EndGameMenuGO->activeSelf());
  const GameManager::DropPay pay = game().lastPay();
  // Balance before the drop, plus scraped coins, plus chest gain: a coin paid twice or left out
  // breaks the sum.
  EXPECT_EQ(levels().Coin(), before + pay.scraped + game().TotalChestGain) << "every coin is accounted for";
  const std::vector<std::string> lines = WinBreakdown::Lines(pay.scraped, game().TotalChestGain);
  // Line i sits in the object named Breakdown followed by i; the loop runs over the lines
  // expected, as zero amounts have none.
  for (std::size_t i = 0; i < lines.size(); ++i) {
    eng::GameObject& line = Named(("Breakdown" + std::to_string(i)).c_str());
    EXPECT_TRUE(line.activeSelf());
    EXPECT_EQ(line.RequireComponent<eng::TextLabel>().text(), lines[i]);
  }
  EXPECT_TRUE(eng::IsTweening(menus().nextBTN->gameObject())) << "Next pulses";
}

TEST_F(LevelEnd, AWinWithoutChestCoinsShowsTheBalanceAndFliesNothing) {
  Launch([](eng::Store& s) { s.SetInt("Coin", 70); });
  levels().CompleteLvl(0, 0, 0, 1);  // pays by the level won instead, without a coin line
  // Switched off before time runs, so the win screen opens without its coin line.
  menus().rewardCoin->SetActive(false);
  Seconds(4);
  // The balance is read now rather than taken as 70, since the win itself pays.
  EXPECT_EQ(Named("Coins").RequireComponent<eng::TextLabel>().text(), MenuManager::KMBHesapla(levels().Coin()));
  EXPECT_EQ(Heard("coin"), 0);
}

}  // namespace
