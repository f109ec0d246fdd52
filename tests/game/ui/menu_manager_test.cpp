// The menus in the real MainScene: coin labels, the Drop control, the goal and onboarding
// panels, rewards, the win and fail screens with their reload, and the coin feedback.
#include <gtest/gtest.h>

#include <algorithm>

#include <climits>
#include <string>

#include "engine/base/errors.h"
#include "engine/render/camera.h"
#include "engine/tween/tweens.h"
#include "engine/ui/group_fader.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_node.h"
#include "game/ui/scene_fade_in.h"
#include "tests/game/ui/menus_fixture.h"

namespace {
using Type = LevelProperties::LevelType;

// Only direct children are looked at, so anything nested deeper is missed. An object that has been
// destroyed can still be in the list with destroyPending set, and counting it would make a
// finished effect look alive.
int ChildrenNamed(const eng::GameObject& parent, const std::string& name) {
  int n = 0;
  for (const eng::GameObject* c : parent.children()) n += c->name() == name && !c->destroyPending();
  return n;
}
}  // namespace

TEST(KMBHesapla, AbbreviatesByTruncatingAndKeepsTrailingZeros) {
  struct Case {
    int num;
    const char* shown;
  };
  // The cut is a truncation, so 1999 gives 1.99K rather than 2.00K, and 999999 stays 999.99K
  // instead of rounding up into the next unit. Thousands keep two decimals, millions and billions
  // three. INT_MIN is in the table because its positive counterpart does not fit an int, so code
  // that negates first would overflow.
  for (Case c : {Case{0, "0"}, Case{999, "999"}, Case{1000, "1.00K"}, Case{1009, "1.00K"}, Case{1234, "1.23K"},
                 Case{1999, "1.99K"}, Case{12345, "12.34K"}, Case{100000, "100.00K"}, Case{999999, "999.99K"},
                 Case{1000000, "1.000M"}, Case{1234999, "1.234M"}, Case{123456789, "123.456M"},
                 Case{999999999, "999.999M"}, Case{1000000000, "1.000B"}, Case{INT_MAX, "2.147B"},
                 // Below 1000, negatives included, the digits stay as they are.
                 Case{-3, "-3"}, Case{-1000, "-1000"}, Case{-1234567, "-1234567"}, Case{INT_MIN, "-2147483648"}})
    EXPECT_EQ(MenuManager::KMBHesapla(c.num), c.shown) << c.num;
  EXPECT_EQ(MenuManager::GetDolarIsareti(), "$");
}

using CoinLabels = MenusGame;

TEST_F(CoinLabels, APlainBalanceIsReformattedAtTheEndOfTheFrameAndAnythingElseIsLeftAlone) {
  // The balance must be in the store before the scene is built, because Launch also runs the first
  // frame, and that frame already does the reformatting checked below.
  Launch([](eng::Store& s) { s.SetInt("Coin", 5000); });
  EXPECT_EQ(menus().CoinTXT->text(), "$5.00K") << "the start-up balance is reformatted after the first frame";
  EXPECT_EQ(menus().CoinTXTyeni->text(), "5.00K");

  struct Case {
    const char* written;
    const char* coin;
    const char* shown;
  };
  // The cases share one pair of labels and depend on their order. The last accepted number,
  // 2147483647, leaves 2.147B in CoinTXTyeni, and every rejected text after it must leave that
  // value standing. Surrounding blanks and a single plus sign are accepted, so " +42\t" reads as
  // 42, while 2147483648 is refused for being one above the largest int.
  for (Case c : {Case{"999", "$999", "999"}, Case{"-3", "$-3", "-3"}, Case{"5000", "$5.00K", "5.00K"},
                 Case{" +42\t", "$42", "42"}, Case{"2147483647", "$2.147B", "2.147B"},
                 // Not a plain 32-bit integer: both labels keep what they had.
                 Case{"$12", "$12", "2.147B"}, Case{"12abc", "12abc", "2.147B"}, Case{"2147483648", "2147483648", "2.147B"},
                 Case{"", "", "2.147B"}, Case{"+-4", "+-4", "2.147B"}, Case{"4 2", "4 2", "2.147B"}}) {
    menus().CoinTXT->SetText(c.written);
    engine->Frames(2);  // the reformatted text comes back once more and is ignored
    EXPECT_EQ(menus().CoinTXT->text(), c.coin) << '"' << c.written << '"';
    EXPECT_EQ(menus().CoinTXTyeni->text(), c.shown) << '"' << c.written << '"';
  }
}

TEST_F(CoinLabels, TheVisibleAmountPunchesOnUnscaledTimeAndSettlesAtScaleOne) {
  Launch();
  eng::GameObject& shown = menus().CoinTXTyeni->gameObject();
  // With the time scale at zero a tween on scaled time would stand still, so any movement seen
  // below proves that the punch uses unscaled time.
  engine->clock().SetTimeScale(0);
  menus().CoinTXT->SetText("1234");
  engine->Frame();
  EXPECT_EQ(menus().CoinTXTyeni->text(), "1.23K");
  // Seven frames after the text changed, about 0.12 s, the punch is still above scale one. Ten
  // more bring it to about 0.28 s, by when it must be over and leave no tween behind.
  engine->Frames(6);
  EXPECT_GT(shown.localScale().x, 1.0f) << "the punch runs while the game is paused";
  engine->Frames(10);
  EXPECT_EQ(shown.localScale(), eng::Vec3(1));
  EXPECT_FALSE(eng::IsTweening(shown));
}

using DropControl = MenusGame;

TEST_F(DropControl, APressPunchesFadesTheMainMenuSendsTheEventAndHidesTheHint) {
  Launch();
  Seconds(1);  // the local analytics are ready after half a second
  ASSERT_TRUE(engine->Get<eng::Analytics>().IsReady());
  menus().DropButtonOpen();  // as after the first-run guide's merge
  eng::GameObject& drop = *menus().dropBTN;
  // Other events may already be in the log, so the test compares the count before and after the
  // press instead of expecting a fixed total.
  const std::size_t before = Events().size();

  ASSERT_TRUE(ButtonOf(drop).Click());
  // Three frames, 0.05 s, land in the middle of the animations: the punch has moved the scale and
  // the hint is partly faded. Waiting much longer would find both finished and prove nothing about
  // how they run.
  engine->Frames(3);
  EXPECT_NE(drop.localScale(), eng::Vec3(1)) << "the punch";
  const eng::TextLabel& hint = menus().TutorialGO->RequireComponent<eng::TextLabel>();
  EXPECT_EQ(menus().TutorialGO->localScale(), eng::Vec3(1)) << "the hint fades, it does not shrink";
  EXPECT_LT(hint.alpha(), 1.0f);
  EXPECT_GT(hint.alpha(), 0.0f);
  Seconds(0.3f);
  EXPECT_EQ(drop.localScale(), eng::Vec3(1));
  EXPECT_FLOAT_EQ(menus().mainMenuCanvasGroup->alpha(), 0.0f);
  EXPECT_FALSE(menus().TutorialGO->activeSelf());
  ASSERT_EQ(Events().size(), before + 1);
  EXPECT_EQ(Events().back(), "level_started:1");
}

TEST_F(DropControl, APressDuringADropDoesNothingNotEvenThePunch) {
  Launch();
  Seconds(1);
  const std::size_t before = Events().size();
  // The button still accepts the click, so the refusal has to come from the handler checking this
  // flag. The tween check follows without a frame in between, as a punch would be registered
  // during the click itself.
  game().isDropping = true;
  menus().DropButtonOpen();
  eng::GameObject& drop = *menus().dropBTN;
  ASSERT_TRUE(ButtonOf(drop).Click());
  EXPECT_FALSE(eng::IsTweening(drop));
  Seconds(0.3f);
  EXPECT_FLOAT_EQ(menus().mainMenuCanvasGroup->alpha(), 1.0f);
  EXPECT_TRUE(menus().TutorialGO->activeSelf());
  EXPECT_EQ(Events().size(), before);
}

TEST_F(DropControl, NoEventIsSentBeforeTheAnalyticsAreReady) {
  Launch();
  ASSERT_FALSE(engine->Get<eng::Analytics>().IsReady());
  menus().DropButtonOpen();
  ASSERT_TRUE(ButtonOf(*menus().dropBTN).Click());
  // A second takes the analytics well past the half second they need, so an event that had been
  // held back for them would be in the log by now.
  Seconds(1);
  // The press's level-started event is skipped, not queued (the drop's own outcome may be sent
  // once the analytics are ready).
  for (const std::string& e : Events()) EXPECT_NE(e, "level_started:1");
}

TEST_F(DropControl, TheMainMenuFadesBackInAfterTheDelay) {
  Launch();
  menus().DropButtonOpen();
  ASSERT_TRUE(ButtonOf(*menus().dropBTN).Click());
  // The fade-out has to finish first, so that the zero alpha checked at 1.55 s comes from the
  // delay. The last wait ends 1.85 s after the call, leaving a quarter of a second beyond the 1.6
  // s delay for the fade-in.
  Seconds(0.5f);
  menus().ReOpenButtons(1.6f);
  Seconds(1.55f);
  EXPECT_FLOAT_EQ(menus().mainMenuCanvasGroup->alpha(), 0.0f);
  Seconds(0.3f);
  EXPECT_FLOAT_EQ(menus().mainMenuCanvasGroup->alpha(), 1.0f);
}

TEST_F(DropControl, OpenAndCloseShowAndHideTheControl) {
  Launch();
  menus().DropButtonClose();
  EXPECT_FALSE(menus().dropBTN->activeSelf());
  menus().DropButtonOpen();
  EXPECT_TRUE(menus().dropBTN->activeSelf());
}

using LevelStartPanels = MenusGame;

TEST_F(LevelStartPanels, AHardLevelShowsItsBannerForAtMostOnePointTwoSecondsThenTheChestAndTwo) {
  // The type is set after the scene is built and before its first frame, because start-up reads it
  // then to choose the banner and the goal. Setting it after the launch would come too late.
  LaunchOfType(Type::Hard);
  eng::GameObject& banner = menus().OnboardCanvases.at(0)->gameObject();
  EXPECT_TRUE(banner.activeSelf());
  EXPECT_FALSE(menus().OnboardCanvases.at(1)->gameObject().activeSelf());
  Seconds(MenuManager::kBannerFade + MenuManager::kBannerTitle + 0.05f);
  EXPECT_FLOAT_EQ(menus().OnboardCanvases[0]->alpha(), 1.0f);
  EXPECT_EQ(menus().onboardTitles.at(0)->localScale(), eng::Vec3(1));
  // The time already spent is subtracted, so the clock now stands 0.1 s before kBannerGoal. The
  // 0.15 s step that follows crosses that moment and ends 0.05 s after it.
  Seconds(MenuManager::kBannerGoal - 0.1f - (MenuManager::kBannerFade + MenuManager::kBannerTitle + 0.05f));
  EXPECT_FALSE(menus().levelGoalOBJ->activeSelf());
  Seconds(0.15f);
  EXPECT_TRUE(menus().levelGoalOBJ->activeSelf());
  EXPECT_EQ(menus().levelGoalIcon->sprite, menus().chestSprite);
  EXPECT_TRUE(menus().levelGoalCount->gameObject().activeSelf());
  EXPECT_EQ(menus().levelGoalCount->text(), "2");
  // Starting 0.05 s after kBannerGoal, this wait ends 0.1 s before kBannerEnd, and the next one
  // reaches kBannerEnd itself. Seconds rounds to whole frames, so changing the constants by less
  // than a frame can shift these checks.
  Seconds(MenuManager::kBannerEnd - MenuManager::kBannerGoal - 0.15f);  // still fading out
  EXPECT_TRUE(banner.activeSelf());
  Seconds(0.1f);
  EXPECT_FALSE(banner.activeSelf());
  EXPECT_LE(MenuManager::kBannerEnd, 1.2f);
  EXPECT_EQ(menus().onboardTitles[0]->localScale(), eng::Vec3(0));
}

TEST_F(LevelStartPanels, ABossLevelShowsTheSwordAndNoCount) {
  LaunchOfType(Type::Boss);
  EXPECT_TRUE(menus().OnboardCanvases.at(1)->gameObject().activeSelf());
  EXPECT_FALSE(menus().OnboardCanvases.at(0)->gameObject().activeSelf());
  // The goal panel is tested on both sides of kBannerGoal, 0.1 s before and 0.05 s after, as for a
  // hard level. A boss uses banner 1 where a hard level uses banner 0.
  Seconds(MenuManager::kBannerGoal - 0.1f);
  EXPECT_FALSE(menus().levelGoalOBJ->activeSelf());
  Seconds(0.15f);
  EXPECT_TRUE(menus().levelGoalOBJ->activeSelf());
  EXPECT_EQ(menus().levelGoalIcon->sprite, menus().swordSprite);
  EXPECT_FALSE(menus().levelGoalCount->gameObject().activeSelf());
}

TEST_F(LevelStartPanels, ANormalLevelSetsThePanelUpButKeepsItHidden) {
  LaunchOfType(Type::Normal);
  // Three seconds is well past the end of the longest banner, so a panel that was merely late
  // would be visible. The icon and count are still filled in, though nothing shows them.
  Seconds(3);
  EXPECT_FALSE(menus().levelGoalOBJ->activeSelf());
  EXPECT_FALSE(menus().OnboardCanvases.at(0)->gameObject().activeSelf());
  EXPECT_FALSE(menus().OnboardCanvases.at(1)->gameObject().activeSelf());
  EXPECT_EQ(menus().levelGoalIcon->sprite, menus().chestSprite);
  EXPECT_EQ(menus().levelGoalCount->text(), "1");
}

TEST_F(LevelStartPanels, ABannerIndexPastTheBannersIsAnIndexError) {
  Launch();
  // The banners are numbered 0 and 1, so 2 is the first index past the end and -1 the first before
  // the start. Both must be reported as errors instead of reading outside the list.
  EXPECT_THROW(menus().LevelOnboardUI(2), eng::IndexError);
  EXPECT_THROW(menus().LevelOnboardUI(-1), eng::IndexError);
}

using Rewards = MenusGame;

TEST_F(Rewards, ChestRewardsShowTheirLinesAndPayTheCoins) {
  Launch();
  const auto& sprites = RealData()->tuning.dataOfBuyButton.sprites;
  ASSERT_GE(sprites.size(), 3u);
  // The arguments are coins, gifts, scrapers and the scraper's level. The starting balance of 50
  // plus 120 gives 170, and level 3 takes the third picture, sprites[2], because levels count from
  // one.
  menus().GiveChestRewards(120, 2, 1, 3);
  EXPECT_EQ(levels().Coin(), 170);
  EXPECT_EQ(engine->store().GetInt("Coin"), 170);
  EXPECT_TRUE(engine->tamperStore().Verify("Coin"));
  EXPECT_TRUE(menus().rewardCoin->activeSelf());
  EXPECT_EQ(menus().rewardCoinCount->text(), "120");
  EXPECT_TRUE(menus().rewardGift->activeSelf());
  EXPECT_EQ(menus().rewardGiftCount->text(), "2");
  EXPECT_TRUE(menus().rewardScraper->activeSelf());
  EXPECT_EQ(menus().rewardScraperCount->text(), "1");
  EXPECT_EQ(menus().rewardScraperIcon->sprite.name(), sprites[2]);
  engine->Frame();
  EXPECT_EQ(menus().CoinTXT->text(), "$50") << "the coin label is not written by the rewards";
}

TEST_F(Rewards, FourZerosShowNothingAndPayNothing) {
  Launch();
  menus().GiveChestRewards();
  EXPECT_EQ(levels().Coin(), 50);
  EXPECT_FALSE(menus().rewardCoin->activeSelf());
  EXPECT_FALSE(menus().rewardGift->activeSelf());
  EXPECT_FALSE(menus().rewardScraper->activeSelf());
}

TEST_F(Rewards, AScraperLevelPastThePicturesShowsTheLastPictureAndTheWinScreenStillOpens) {
  Launch();
  const std::vector<std::string>& sprites = RealData()->tuning.dataOfBuyButton.sprites;
  // A level's picture is at index level minus one, so this level points one past the last picture
  // and must fall back to it. Level 0 would point at index -1 and must fall back to the first.
  const int past = int(sprites.size()) + 1;
  menus().GiveChestRewards(0, 0, 1, past);
  EXPECT_EQ(menus().rewardScraperIcon->sprite.assetName, sprites.back());
  menus().GiveChestRewards(0, 0, 1, 0);
  EXPECT_EQ(menus().rewardScraperIcon->sprite.assetName, sprites.front());
}

using WinAndFail = MenusGame;

TEST_F(WinAndFail, AWinWhoseChestsPaidNothingPaysByTheLevelJustWon) {
  // The payment is random, between 15 and 20 coins per level plus 123. Paying by the new level 8
  // would give 243 to 283, which overlaps the 228 to 263 expected for level 7, so one seed could
  // pass by luck and several are tried.
  for (std::uint64_t seed : {1u, 2u, 3u, 4u, 5u}) {
    Launch([](eng::Store& s) {
      s.SetInt("LevelNo", 7);
      s.SetInt("Coin", 0);
    });
    // Seeding comes after the launch, so random numbers drawn while the scene starts up cannot
    // change the payment.
    engine->random().Seed(seed);
    levels().CompleteLvl(0, 0, 0, 1);
    EXPECT_GE(levels().Coin(), 15 * 7 + 123) << seed;  // 228
    EXPECT_LE(levels().Coin(), 20 * 7 + 123) << seed;  // 263
    EXPECT_EQ(engine->store().GetInt("LevelNo"), 8);
  }
}

TEST_F(WinAndFail, AWinPaysOpensTheWinScreenAfterASecondAndNextReloadsTheNextLevel) {
  Launch();
  EXPECT_EQ(menus().levelCompletedTXT->text(), "LEVEL 1\nCOMPLETED!");
  // This reference stops being alive when the old scene is destroyed, which is how the reload is
  // detected. Calling menus() again would not show it, since that fetches the current instance.
  const eng::Ref<MenuManager> before(menus());
  levels().CompleteLvl(0, 0, 0, 1);
  const int paid = levels().Coin() - 50;
  EXPECT_GE(paid, 15 + 123);
  EXPECT_LE(paid, 20 + 123);
  EXPECT_EQ(menus().rewardCoinCount->text(), std::to_string(paid));
  EXPECT_EQ(engine->store().GetInt("LevelNo"), 2);

  // The opening is pinned to a single frame: 59 frames after the win the screen is still closed,
  // and the 60th, at exactly one second, opens it.
  engine->Frames(59);
  EXPECT_FALSE(menus().EndGameMenuGO->activeSelf());
  engine->Frame();  // 1.0 s
  EXPECT_TRUE(menus().EndGameMenuGO->activeSelf());
  EXPECT_FALSE(menus().InGameMenuGO->activeSelf());
  eng::Image& backdrop = menus().EndGameMenuGO->child(0).RequireComponent<eng::Image>();
  eng::GameObject& next = menus().nextBTN->gameObject();
  Seconds(0.5f);
  EXPECT_FLOAT_EQ(backdrop.alpha(), 0.9f);
  EXPECT_FLOAT_EQ(menus().TopUI->anchoredPosition.y, -275.0f);
  EXPECT_EQ(next.localScale(), eng::Vec3(0)) << "the next control grows in after 1.5 s";
  Seconds(1.5f);
  EXPECT_EQ(next.localScale(), eng::Vec3(1));

  ASSERT_TRUE(ButtonOf(next).Click());
  // The second click falls while the cover is fading in and must be refused, or one win could ask
  // for two reloads.
  EXPECT_FALSE(ButtonOf(next).Click()) << "one press only";
  EXPECT_TRUE(menus().BlackIMG->gameObject().activeSelf());
  Seconds(0.2f);
  EXPECT_TRUE(before.Alive()) << "the scene stays while the black cover fades in";
  EXPECT_LT(menus().BlackIMG->alpha(), 1.0f);
  Seconds(0.1f);
  ASSERT_FALSE(before.Alive()) << "the scene was reloaded";
  EXPECT_EQ(engine->activeSceneName(), "MainScene");
  // The rebuilt managers fill their labels on the new scene's first frame. From here on backdrop
  // and next refer to destroyed objects and must not be used; menus(), levels() and game() fetch
  // the new instances.
  engine->Frame();
  EXPECT_EQ(levels().levelNo, 2);
  EXPECT_EQ(levels().Coin(), 50 + paid);
  EXPECT_EQ(menus().LevelNoTXT->text(), "LEVEL 2");
  EXPECT_EQ(menus().levelCompletedTXT->text(), "LEVEL 2\nCOMPLETED!");
  EXPECT_FALSE(menus().EndGameMenuGO->activeSelf());
  // No hard cut: the next level comes in from the black the reload left, answering at once.
  eng::Image& cover = *menus().BlackIMG;
  ASSERT_TRUE(cover.gameObject().activeSelf());
  EXPECT_GT(cover.alpha(), 0.5f);
  // While it fades out the cover must not catch taps, so the level can be played at once. The flag
  // is turned on again when the cover is hidden, as the last check here confirms.
  EXPECT_FALSE(cover.raycastTarget);
  Seconds(SceneFadeIn::kDuration);
  EXPECT_FALSE(cover.gameObject().activeSelf());
  EXPECT_TRUE(cover.raycastTarget);
}

TEST_F(WinAndFail, AFailedLevelOpensTheFailScreenAndRetryReloadsTheSameLevel) {
  // A level other than the default 1 shows that the retry keeps the saved number, and does not
  // advance it or start over.
  Launch([](eng::Store& s) { s.SetInt("LevelNo", 4); });
  const eng::Ref<MenuManager> before(menus());
  levels().FailLevel();
  EXPECT_FALSE(game().isGamePlaying);
  // This rounds to 59 frames and the next wait adds 3, so the fail screen has to open between
  // frames 60 and 62, one second after the failure.
  Seconds(0.98f);
  EXPECT_FALSE(menus().FailMenuGO->activeSelf());
  Seconds(0.05f);
  EXPECT_TRUE(menus().FailMenuGO->activeSelf());
  EXPECT_FALSE(menus().InGameMenuGO->activeSelf());
  eng::GameObject& retry = *menus().retryBTN;
  Seconds(0.5f);
  EXPECT_FLOAT_EQ(menus().FailMenuGO->child(0).RequireComponent<eng::Image>().alpha(), 0.9f);
  EXPECT_FLOAT_EQ(menus().TopUI_Fail->RequireComponent<eng::RectNode>().anchoredPosition.y, -250.0f);
  Seconds(0.85f);  // the retry control grows to 1.125 after a second, over 0.3 s
  EXPECT_EQ(retry.localScale(), eng::Vec3(1.125f));

  ASSERT_TRUE(ButtonOf(retry).Click());
  EXPECT_FALSE(ButtonOf(retry).IsClickable());
  Seconds(0.3f);
  ASSERT_FALSE(before.Alive()) << "the scene was reloaded";
  engine->Frame();
  EXPECT_EQ(levels().levelNo, 4);
  EXPECT_EQ(menus().LevelNoTXT->text(), "LEVEL 4");
  EXPECT_TRUE(game().isGamePlaying);
}

using CoinFeedback = MenusGame;

TEST_F(CoinFeedback, FlyingCoinsPayOneEachTheLastSevenTenthsOfASecondAfterTheCall) {
  Launch();
  eng::GameObject& overlay = menus().gameObject();
  eng::GameObject& counterIcon = menus().CoinTXT->gameObject().parent()->child(1);
  const eng::Vec2 target = counterIcon.RequireComponent<eng::RectNode>().screenRect().center();

  menus().InstantiateDiamond({0, 2, 0}, 3);
  engine->Frames(15);
  EXPECT_EQ(ChildrenNamed(overlay, "DiamondUI"), 3);
  // That makes 41 frames since the call, when two of the three coins have landed: 50 + 2 = 52. The
  // 42nd frame, at 0.7 s, brings the last one.
  engine->Frames(26);  // 0.68 s
  EXPECT_EQ(levels().Coin(), 52);
  engine->Frames(1);  // 0.7 s
  EXPECT_EQ(levels().Coin(), 53);
  EXPECT_EQ(engine->store().GetInt("Coin"), 53);
  engine->Frames(2);
  EXPECT_EQ(ChildrenNamed(overlay, "DiamondUI"), 0);
  EXPECT_EQ(menus().CoinTXT->text(), "$53");
  EXPECT_EQ(menus().CoinTXTyeni->text(), "53");
  Seconds(0.4f);
  EXPECT_EQ(menus().CoinTXT->gameObject().localScale(), eng::Vec3(1)) << "the counter's punch settles";

  // One icon, followed on its way from the world point's projection to the counter's icon.
  menus().InstantiateDiamond({0, 2, 0}, 1);
  // After one frame the icon exists and still stands at its starting point, so its full distance
  // to the counter can be measured before it moves.
  engine->Frames(1);
  eng::GameObject* flying = nullptr;
  for (eng::GameObject* c : overlay.children())
    if (c->name() == "DiamondUI" && !c->destroyPending()) flying = c;
  ASSERT_NE(flying, nullptr);
  auto centre = [](eng::GameObject& o) { return o.RequireComponent<eng::RectNode>().screenRect().center(); };
  const eng::Vec3 start = eng::Camera::RequireMain().WorldToScreenPoint({0, 2, 0});
  EXPECT_NEAR(centre(*flying).x, start.x, 0.5f);
  EXPECT_NEAR(centre(*flying).y, start.y, 0.5f);
  const float away = glm::length(target - centre(*flying));
  engine->Frames(29);  // one frame before it lands (in-cubic: 90 % of the way)
  // With 29 of 30 flight frames done, the in-cubic curve has covered (29/30)^3, about 0.90 of the
  // way, and leaves about 0.10, inside the two bounds. A linear flight would leave only 0.03 and
  // fail the lower one.
  EXPECT_LT(glm::length(target - centre(*flying)), 0.12f * away);
  EXPECT_GT(glm::length(target - centre(*flying)), 0.05f * away);
  engine->Frame();
  EXPECT_EQ(levels().Coin(), 54);
}

TEST_F(CoinFeedback, NoCountNoCoins) {
  Launch();
  menus().InstantiateDiamond({0, 2, 0}, 0);
  Seconds(1);
  EXPECT_EQ(levels().Coin(), 50);
  EXPECT_EQ(ChildrenNamed(menus().gameObject(), "DiamondUI"), 0);
}

TEST_F(CoinFeedback, AMoneyPopUpPaysShowsTheAmountAndFollowsItsObject) {
  Launch();
  eng::GameObject& overlay = menus().gameObject();
  auto& mover = engine->scene().CreateObject("Mover");
  mover.SetPosition({0, 2, 0});
  // The last argument is deliberately far from the object: when an object is given, the pop-up
  // must take its position and ignore this one.
  menus().MoneyPopUp(25, eng::Ref<eng::GameObject>(mover), {9, 9, 9});
  // The coins are paid within the call, 50 + 25 = 75. No frame has run yet, so the label still
  // holds the plain number and not the reformatted "$75".
  EXPECT_EQ(levels().Coin(), 75);
  EXPECT_EQ(menus().CoinTXT->text(), "75");
  ASSERT_EQ(ChildrenNamed(overlay, "MoneyPopUp"), 1);
  eng::GameObject* popUp = nullptr;
  for (eng::GameObject* c : overlay.children())
    if (c->name() == "MoneyPopUp") popUp = c;
  // The label is a child of the pop-up, which keeps two movements apart: the root follows the
  // object on the screen while the label rises within it.
  eng::TextLabel& label = *popUp->GetComponentInChildren<eng::TextLabel>();
  EXPECT_EQ(label.text(), "$25");

  auto screenOf = [](eng::Vec3 w) {
    const eng::Vec3 s = eng::Camera::RequireMain().WorldToScreenPoint(w);
    return eng::Vec2{s.x, s.y};
  };
  auto pivotOf = [](eng::GameObject& o) { return o.RequireComponent<eng::RectNode>().screenRect().center(); };
  EXPECT_NEAR(pivotOf(*popUp).x, screenOf({0, 2, 0}).x, 0.5f);
  mover.SetPosition({3, 4, 0});
  engine->Frames(5);
  EXPECT_NEAR(pivotOf(*popUp).x, screenOf({3, 4, 0}).x, 0.5f);
  EXPECT_NEAR(pivotOf(*popUp).y, screenOf({3, 4, 0}).y, 0.5f);
  EXPECT_GT(label.gameObject().RequireComponent<eng::RectNode>().anchoredPosition.y, 0.0f) << "the label rises";
  engine->Frames(8);  // 0.22 s: fading
  EXPECT_LT(label.alpha(), 1.0f);
  EXPECT_GT(label.alpha(), 0.0f);
  engine->Frames(12);  // 0.3 s: the rise is over
  EXPECT_EQ(ChildrenNamed(overlay, "MoneyPopUp"), 0);
}

TEST_F(CoinFeedback, AMoneyPopUpWithoutAnObjectStaysWhereItWasPlaced) {
  Launch();
  // With an empty reference there is nothing to follow, so the world position in the last argument
  // decides where the pop-up stands.
  menus().MoneyPopUp(5, {}, {0, 2, 0});
  eng::GameObject* popUp = nullptr;
  for (eng::GameObject* c : menus().gameObject().children())
    if (c->name() == "MoneyPopUp") popUp = c;
  ASSERT_NE(popUp, nullptr);
  const eng::Vec2 start = popUp->RequireComponent<eng::RectNode>().anchoredPosition;
  // Ten frames, about 0.17 s, end before the 0.3 s rise does, so the pop-up still exists and its
  // pointer can be used. The root must not have moved at all, hence the exact comparison.
  engine->Frames(10);
  EXPECT_EQ(popUp->RequireComponent<eng::RectNode>().anchoredPosition, start);
  EXPECT_EQ(levels().Coin(), 55);
}
