// A boss level as the player sees it: the banner gives way to an open menu, and every hit shows
// on the boss's health bar.
#include <gtest/gtest.h>

#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "game/encounters/boss.h"
#include "game/ui/health_bar_flash.h"
#include "tests/game/ui/menus_fixture.h"

namespace {

// SetUp starts the level from scratch on each call, so a test can run it again by hand to get a
// fresh banner.
struct BossLevel : MenusGame {
  void SetUp() override {
    Launch([](eng::Store& s) {
      s.SetInt("LevelNo", 10);  // a boss level
      s.SetInt("Tutorial", 0);
    });
  }
  eng::GroupFader& banner() { return *menus().OnboardCanvases.at(1); }
  // The ASSERT macros return only from Press, so a test carries on after a failed press with the
  // failure recorded.
  void Press(const char* name) {
    eng::GameObject* o = engine->scene().FindByName(name);
    ASSERT_NE(o, nullptr) << name;
    ASSERT_TRUE(o->RequireComponent<eng::Button>().Click()) << name;
  }
  HealthBarFlash& bar() { return *engine->scene().FindAll<HealthBarFlash>().at(0); }
};

TEST_F(BossLevel, AMenuOpenedDuringTheBannerEndsItAndTheGoalPanelStillOpensOnTime) {
  for (const char* menu : {"Market", "Settings"}) {
    SCOPED_TRACE(menu);
    // The banner ends once per launch, so each menu gets its own; the first pass relaunches what
    // gtest had already set up.
    SetUp();
    Seconds(0.3f);
    ASSERT_TRUE(banner().gameObject().activeSelf());
    Press(menu);
    engine->Frame();
    EXPECT_FALSE(banner().gameObject().activeSelf()) << "the banner would lie over the open menu";
    EXPECT_TRUE(menus().AMenuIsOpen());
    // This wait starts after the press, so at least kBannerGoal has passed since launch, and
    // closing the banner early must not have cancelled the panel.
    Seconds(MenuManager::kBannerGoal);
    EXPECT_TRUE(menus().levelGoalOBJ->activeSelf());
    EXPECT_EQ(menus().levelGoalIcon->sprite, menus().swordSprite);
    EXPECT_FALSE(banner().gameObject().activeSelf()) << "it does not come back";
  }
}

TEST_F(BossLevel, AHitFlashesTheBarAndLeavesATrailThatFollowsItDown) {
  Seconds(1.5f);
  Boss& boss = *Boss::Ins();
  const float full = boss.maxHealth;
  // With zero health the 40% hit below would be a hit of nothing.
  ASSERT_GT(full, 0);
  HealthBarFlash& hits = bar();
  EXPECT_FLOAT_EQ(hits.flash->alpha(), 0.0f) << "no flash before a hit";
  EXPECT_FLOAT_EQ(hits.trail->fillAmount(), 1.0f);

  boss.Damage(full * 0.4f);
  engine->Frames(2);
  EXPECT_GT(hits.flash->alpha(), 0.5f);
  EXPECT_NE(hits.body->localScale(), eng::Vec3(1)) << "the bar punches";
  // The fill and the trail move at different times: by now the fill stands at 1 - 0.4 = 0.6 while
  // the trail waits at 1, and 0.6 s later both agree.
  Seconds(0.25f);
  EXPECT_NEAR(boss.fillImageHealtBar->fillAmount(), 0.6f, 1e-3f);
  EXPECT_NEAR(hits.trail->fillAmount(), 1.0f, 1e-3f) << "what the hit took still shows";
  Seconds(0.6f);
  EXPECT_FLOAT_EQ(hits.flash->alpha(), 0.0f);
  EXPECT_NEAR(hits.trail->fillAmount(), 0.6f, 1e-3f);
  EXPECT_EQ(hits.body->localScale(), eng::Vec3(1));

  // The killing strike still shrinks the bar away with the boss.
  boss.Damage(full);
  // A hit of full exceeds the 60% left, so it kills whatever the first hit's rounding.
  Seconds(0.5f);
  EXPECT_EQ(boss.canvas->localScale(), eng::Vec3(0));
}

}  // namespace
