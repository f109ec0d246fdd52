// The boss: enabling (model, full health, the saved "BossHealth"), strikes, the flash, the bar and
// its label, death, the D key and its place at the boss row, on the real MainScene of a boss level.
#include <cmath>
#include <functional>
#include <limits>
#include <string>

#include "engine/input/input.h"
#include "engine/log/log.h"
#include "game/art/encounter_art.h"
#include "game/core/level_properties.h"
#include "game/encounters/boss.h"
#include "game/level/level_generator.h"
#include "tests/game/board/board_fixture.h"

namespace {

constexpr int kBossLevel = 10;     // the first of the shipped boss levels: boss index 0
constexpr float kFirstHealth = 300;  // the full health of the first boss of the table below

// A health table of the tests' own, so that retuning the shipped one changes nothing here.
const DataOfBoss& TestBossData() {
  // The lambda runs once, on the first call, so the tests share one table and the returned
  // reference stays valid for the whole run.
  static const DataOfBoss data = [] {
    DataOfBoss d;
    d.BossHealts = {300, 900, 2400, 6000, 14000, 30000, 60000, 120000};
    return d;
  }();
  return data;
}

// The helpers reach into the launched game (its scene, the Canvas, LevelProperties and the store),
// so LaunchWith or Launch has to run before MakeBoss.
struct BossGame : BoardGame {
  // A boss of its own, built and then switched on as the level generator does.
  Boss& MakeBoss(int models = 0, const DataOfBoss* data = nullptr) {
    // Taken anew at each call, because the reload test builds a second and a third boss after the
    // scene has been loaded again.
    eng::Scene& scene = engine->scene();
    auto& o = scene.CreateObject("TestBoss");
    o.SetPosition({0, -1.5f, -0.8f});
    // Inactive while it is put together: the enabling under test must run at SetActive(true)
    // below, when BuildBoss has already wired the models, the bar and the label.
    o.SetActive(false);
    // The level's damage factor is the level generator's business; here the table is the health.
    LevelProperties::Ins()->difficulty = 1;
    // Without a table of its own a test gets the shared one. Both arms of the conditional are
    // const lvalues, so a reference is passed on and no copy is made here.
    Boss& boss = BuildBoss(scene, o, *scene.FindByName("Canvas"), data ? *data : TestBossData(), 9.6f, models);
    o.SetActive(true);
    return boss;
  }
  // Runs the enabling a second time on the same object. The boss then reads the saved health and
  // its level's place again, so a test changes the store or the level number first and calls this
  // afterwards.
  void Reenable(Boss& boss) {
    boss.gameObject().SetActive(false);
    boss.gameObject().SetActive(true);
  }
  // The fallback -999 is a value no test expects as a health, so a key that was not written cannot
  // pass for a saved 0.
  float SavedHealth() { return engine->store().GetFloat(Boss::kSaveKey, -999); }
  // Counts over everything recorded since the launch, not since the last call: after a strike on a
  // dead boss the killing blow's single haptic is still expected as 1. The comparison yields a
  // bool, which adds 0 or 1.
  int Count(const std::string& name) {
    int n = 0;
    for (const std::string& h : Haptics()) n += h == name;
    return n;
  }
  // Reads the renderer's present value, which the flash changes, and not the two colours the boss
  // remembers in its fields.
  eng::Color Emission(Boss& boss) { return boss.shineRenderer->material()->GetColor(Boss::kEmission); }
};

void ExpectColor(eng::Color a, eng::Color b) {
  EXPECT_NEAR(a.r, b.r, 1e-4f);
  EXPECT_NEAR(a.g, b.g, 1e-4f);
  EXPECT_NEAR(a.b, b.b, 1e-4f);
  EXPECT_NEAR(a.a, b.a, 1e-4f);
}

}  // namespace

TEST(Boss, ThePercentLabelIsTheIntegerPartOfTheHealthShare) {
  struct Case {
    float health, full;
    const char* text;
  };
  // The share is cut off, not rounded: 2 of 3 is 66.67 and reads %66, and 299.9 of 300 reads %99,
  // so a scratched boss does not look full. 29 and 57 guard the opposite slip: 0.29 * 100 in
  // double arithmetic is 28.999..., which a plain cut would show as %28.
  for (Case c : {Case{70, 100, "%70"}, Case{75, 100, "%75"}, Case{0, 100, "%0"}, Case{100, 100, "%100"},
                 Case{33.3f, 100, "%33"}, Case{29, 100, "%29"}, Case{57, 100, "%57"}, Case{1, 3, "%33"},
                 Case{2, 3, "%66"}, Case{299.9f, 300, "%99"}, Case{120000, 120000, "%100"}})
    EXPECT_EQ(Boss::PercentText(c.health, c.full), c.text) << c.health << " / " << c.full;
}

TEST_F(BossGame, EnablingWithNothingSavedShowsTheLevelsModelAtFullHealthAndSavesIt) {
  LaunchWith(kBossLevel, "");
  // The capture has to exist before MakeBoss, because both messages are written while the boss is
  // being enabled.
  eng::LogCapture log;
  Boss& boss = MakeBoss();
  EXPECT_TRUE(log.Contains(eng::LogLevel::Info, "BOSS AKTİF!"));
  EXPECT_TRUE(log.Contains(eng::LogLevel::Info, "boss index= 0"));
  EXPECT_EQ(boss.bossIndex, 0);
  EXPECT_FLOAT_EQ(boss.maxHealth, kFirstHealth);
  EXPECT_FLOAT_EQ(boss.health, kFirstHealth);
  EXPECT_FLOAT_EQ(SavedHealth(), kFirstHealth);
  EXPECT_TRUE(boss.isAlive);
  EXPECT_EQ(boss.tmpHealthPercent->text(), "%100");
  EXPECT_FLOAT_EQ(boss.fillImageHealtBar->fillAmount(), 1);
  EXPECT_TRUE(boss.canvas->activeInHierarchy());

  eng::GameObject& models = *boss.typeParent;
  // One model is shown at a time: with boss index 0 that is child 0, and the others must be
  // switched off.
  for (int k = 0; k < models.childCount(); ++k) EXPECT_EQ(models.child(k).activeSelf(), k == 0) << k;
  // The animator and the flashing renderer are compared by address: they must belong to the model
  // that is shown, or strikes would animate and light up a hidden one.
  EXPECT_EQ(&boss.animator->gameObject(), &models.child(0));
  EXPECT_EQ(&boss.shineRenderer->gameObject(), models.child(0).Find("Rig/Body"));
  // The flash colour is the material's own emission moved 60 % of the way to white.
  const eng::Color c = boss.shineMatEmisDefaColor;
  // For a channel at 0.5 the flash value is 0.5 + 0.5 * 0.6 = 0.8, and a channel already at 1
  // stays there. Alpha moves in the same way.
  ExpectColor(boss.emisColor, {c.r + (1 - c.r) * 0.6f, c.g + (1 - c.g) * 0.6f, c.b + (1 - c.b) * 0.6f,
                               c.a + (1 - c.a) * 0.6f});

  boss.gameObject().SetActive(false);  // the bar goes with the boss
  EXPECT_FALSE(boss.canvas->activeInHierarchy());
}

TEST_F(BossGame, TheSavedHealthIsKeptAndAnythingNotAboveZeroOrUnusableStartsTheBossAfresh) {
  LaunchWith(kBossLevel, "");
  Boss& boss = MakeBoss();
  // The last field separates ordinary values from damaged ones: 0 and below start a fresh boss
  // silently, while values that are not finite, exceed full health or have the wrong type are
  // replaced with a warning.
  struct Case {
    const char* name;
    std::function<void(eng::Store&)> save;
    float health;
    bool warns;
  };
  // NaN needs a case of its own: every ordered comparison with it is false, so neither a "not
  // above zero" nor an "above full health" test would catch it when written the plain way.
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  for (const Case& c : {
           Case{"120", [](eng::Store& s) { s.SetFloat("BossHealth", 120); }, 120, false},
           Case{"0, left by a killed boss", [](eng::Store& s) { s.SetFloat("BossHealth", 0); }, kFirstHealth, false},
           Case{"-5", [](eng::Store& s) { s.SetFloat("BossHealth", -5); }, kFirstHealth, false},
           Case{"NaN", [nan](eng::Store& s) { s.SetFloat("BossHealth", nan); }, kFirstHealth, true},
           Case{"infinity", [inf](eng::Store& s) { s.SetFloat("BossHealth", inf); }, kFirstHealth, true},
           Case{"above full health", [](eng::Store& s) { s.SetFloat("BossHealth", 1000); }, kFirstHealth, true},
           Case{"a string", [](eng::Store& s) { s.SetString("BossHealth", "lots"); }, kFirstHealth, true},
       }) {
    c.save(engine->store());
    // One capture for each case, so a warning from an earlier value cannot satisfy or spoil the
    // check of a later one.
    eng::LogCapture log;
    Reenable(boss);
    EXPECT_FLOAT_EQ(boss.health, c.health) << c.name;
    // The value in use is also written back, so a damaged entry is gone from the store after one
    // enabling.
    EXPECT_FLOAT_EQ(SavedHealth(), c.health) << c.name;
    EXPECT_EQ(boss.tmpHealthPercent->text(), Boss::PercentText(c.health, kFirstHealth)) << c.name;
    EXPECT_FLOAT_EQ(boss.fillImageHealtBar->fillAmount(), c.health / kFirstHealth) << c.name;
    EXPECT_EQ(log.Contains(eng::LogLevel::Warning, "BossHealth"), c.warns) << c.name;
  }
  EXPECT_EQ(boss.tmpHealthPercent->text(), "%100");
  // The loop compared the label with PercentText itself. This checks a literal: 120 of 300 is 0.4,
  // so %40.
  engine->store().SetFloat("BossHealth", 120);
  Reenable(boss);
  EXPECT_EQ(boss.tmpHealthPercent->text(), "%40");
}

TEST_F(BossGame, TheLevelsPlaceAmongTheBossLevelsPicksTheModelCappedAtTheLastOne) {
  // A copy of the game data, so that the changed list of boss levels stays inside this test.
  auto data = std::make_shared<GameData>(*RealData());
  data->levelScriptable.BossLevels = InfList<int>(InfList<int>::Mode::FarkaGore, {2, 4, 6, 8, 10, 12, 14});
  Launch([](eng::Store& s) { s.SetInt("LevelNo", 12); }, data);  // position 5
  eng::LogCapture log;
  // Level 12 is at position 5 of the list, counted from 0, but with three models the highest index
  // is 2, so the boss gets index 2 and the third health, 2400.
  Boss& boss = MakeBoss(/*models=*/3);
  EXPECT_TRUE(log.Contains(eng::LogLevel::Info, "boss index= 2"));
  EXPECT_EQ(boss.bossIndex, 2);
  EXPECT_TRUE(boss.typeParent->child(2).activeSelf());
  EXPECT_FALSE(boss.typeParent->child(0).activeSelf());
  EXPECT_FLOAT_EQ(boss.maxHealth, float(TestBossData().BossHealts.at(2)));

  LevelGenerator::Ins()->levelScriptable.seviyeNumarasi = 4;  // position 1
  // The bigger boss has left 2400 in the store, which is above the next one's full health of 900.
  // Saving 0 first lets the new boss start afresh by the ordinary path.
  engine->store().SetFloat(Boss::kSaveKey, 0);
  Reenable(boss);
  EXPECT_EQ(boss.bossIndex, 1);
  EXPECT_TRUE(boss.typeParent->child(1).activeSelf());
  EXPECT_FALSE(boss.typeParent->child(2).activeSelf());
  EXPECT_FLOAT_EQ(boss.maxHealth, float(TestBossData().BossHealts.at(1)));
  // The animator has to move along with the model, since the earlier one is now hidden.
  EXPECT_EQ(&boss.animator->gameObject(), &boss.typeParent->child(1));
}

TEST_F(BossGame, ABossIndexPastTheHealthListIsAnOutOfRangeError) {
  auto data = std::make_shared<GameData>(*RealData());
  data->levelScriptable.BossLevels = InfList<int>(InfList<int>::Mode::FarkaGore, {2, 4, 6, 8, 10, 12, 14});
  Launch([](eng::Store& s) { s.SetInt("LevelNo", 12); }, data);
  DataOfBoss shortList;
  // The index is capped by the number of models and not by this list: three models give index 2,
  // while two healths end at index 1. The failure is logged and MakeBoss still returns.
  shortList.BossHealts = {300, 900};
  eng::LogCapture log;
  MakeBoss(/*models=*/3, &shortList);
  EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "out of range"));
}

TEST_F(BossGame, AStrikeTakesItsDamageSavesTheHealthAndAnswersFalseWhileTheBossLives) {
  LaunchWith(kBossLevel, "");
  Boss& boss = MakeBoss();
  // Set by hand after the enabling, so that a health reads directly as a percentage. The saved
  // value and the bar follow with the next strike.
  boss.maxHealth = 100;
  boss.health = 100;
  EXPECT_FALSE(boss.Damage(30));
  EXPECT_FLOAT_EQ(boss.health, 70);
  EXPECT_FLOAT_EQ(SavedHealth(), 70);
  EXPECT_TRUE(boss.isAlive);
  EXPECT_EQ(Count(Boss::kHaptic), 1);
  // The strike only sets a trigger. The animator enters the state when a frame is run.
  engine->Frame();
  EXPECT_TRUE(boss.animator->IsInState("Hit"));
  EXPECT_EQ(boss.tmpHealthPercent->text(), "%70");  // rewritten at every step of the bar's tween
  Seconds(0.1f);
  // About halfway through the bar's tween the fill lies between its old and new values, which
  // shows that it slides and does not jump. 0.1 s later it has arrived at 0.7.
  const float fill = boss.fillImageHealtBar->fillAmount();
  EXPECT_GT(fill, 0.7f);
  EXPECT_LT(fill, 1.0f);
  Seconds(0.1f);
  EXPECT_FLOAT_EQ(boss.fillImageHealtBar->fillAmount(), 0.7f);
  Seconds(0.5f);
  EXPECT_TRUE(boss.animator->IsInState("Idle"));  // the recoil is over

  EXPECT_FALSE(boss.Damage(36.7f));  // 33.3 left
  Seconds(0.3f);
  EXPECT_EQ(boss.tmpHealthPercent->text(), "%33");
}

TEST_F(BossGame, TheKillingStrikeLeavesZeroSavedPlaysDieAndShrinksTheBossAndItsBarAway) {
  LaunchWith(kBossLevel, "");
  Boss& boss = MakeBoss();
  boss.maxHealth = 100;
  // 20 - 30 would be -10; the health has to stop at 0, because the saved value is what lets the
  // next boss start full.
  boss.health = 20;
  EXPECT_TRUE(boss.Damage(30));
  EXPECT_FLOAT_EQ(boss.health, 0);  // never below 0
  EXPECT_FLOAT_EQ(SavedHealth(), 0);
  EXPECT_FALSE(boss.isAlive);
  engine->Frame();
  EXPECT_TRUE(boss.animator->IsInState("Die"));
  // The bar empties and is gone within 0.2 s, while the boss itself is still shrinking; its own
  // scale reaches 0 within the 0.5 s that follow.
  Seconds(0.2f);
  EXPECT_EQ(boss.tmpHealthPercent->text(), "%0");
  EXPECT_FLOAT_EQ(boss.fillImageHealtBar->fillAmount(), 0);
  EXPECT_EQ(boss.canvas->localScale(), eng::Vec3(0));
  EXPECT_GT(boss.doscalePivot->localScale().x, 0.0f);
  Seconds(0.5f);
  EXPECT_EQ(boss.doscalePivot->localScale(), eng::Vec3(0));
  EXPECT_TRUE(boss.animator->IsInState("Die"));

  // A dead boss takes no further strike and reports dead.
  boss.animator->ResetTrigger("Hit");
  EXPECT_TRUE(boss.Damage(5));
  EXPECT_FLOAT_EQ(SavedHealth(), 0);
  EXPECT_EQ(Count(Boss::kHaptic), 1);
  // The trigger was cleared by hand before the second strike, so finding it set here would mean
  // that the dead boss had accepted that strike.
  EXPECT_FALSE(boss.animator->GetTrigger("Hit"));
}

TEST_F(BossGame, ABadStrikeCountsAsNothingRatherThanHealingOrKilling) {
  LaunchWith(kBossLevel, "");
  Boss& boss = MakeBoss();
  eng::LogCapture log;
  // Taken at face value, -50 would raise the health to 350, and NaN would turn it into NaN for
  // good. Both count as 0, and each is logged once, hence the two errors below.
  EXPECT_FALSE(boss.Damage(-50));
  EXPECT_FALSE(boss.Damage(std::numeric_limits<float>::quiet_NaN()));
  EXPECT_FLOAT_EQ(boss.health, kFirstHealth);
  EXPECT_FLOAT_EQ(SavedHealth(), kFirstHealth);
  EXPECT_EQ(log.Find(eng::LogLevel::Error, "counts as 0").size(), 2u);
}

TEST_F(BossGame, AHitFlashesTheEmissionAndBringsItBack) {
  LaunchWith(kBossLevel, "");
  Boss& boss = MakeBoss();
  const eng::Color rest = Emission(boss);
  ExpectColor(rest, boss.shineMatEmisDefaColor);
  boss.Damage(10);
  // The flash has reached its full colour after 0.11 s. The next step adds up to 0.16 s, still
  // inside the hold, and the third to 0.33 s, which is the 0.19 s plus the 0.14 s of the way back.
  Seconds(0.11f);
  ExpectColor(Emission(boss), boss.emisColor);
  Seconds(0.05f);  // held until 0.19 s
  ExpectColor(Emission(boss), boss.emisColor);
  Seconds(0.17f);  // back over 0.14 s from 0.19 s
  ExpectColor(Emission(boss), rest);

  // A second hit during a flash starts it over.
  boss.Damage(10);
  Seconds(0.05f);
  // Struck again at 0.05 s, while the colour is still rising. The times below count from this
  // second hit: full at 0.11 s, at rest at 0.33 s. The final check uses the first resting colour,
  // so a restart must not take a half-lit colour for the resting one.
  boss.Damage(10);
  Seconds(0.11f);
  ExpectColor(Emission(boss), boss.emisColor);
  Seconds(0.22f);
  ExpectColor(Emission(boss), rest);
}

TEST_F(BossGame, DamageDoneStaysAcrossAReloadAndAKilledBossLetsTheNextStartFull) {
  LaunchWith(kBossLevel, "");
  // Leaves 200 of 300 in the store. The reference is not kept, since loading the scene again
  // replaces its objects.
  MakeBoss().Damage(100);
  engine->LoadSceneNow(kMainScene);  // the same store, a fresh scene
  engine->Frame();
  Boss& again = MakeBoss();
  EXPECT_FLOAT_EQ(again.health, kFirstHealth - 100);
  // 200 / 300 is 66.67 %, cut to 66.
  EXPECT_EQ(again.tmpHealthPercent->text(), "%66");
  EXPECT_FLOAT_EQ(again.fillImageHealtBar->fillAmount(), (kFirstHealth - 100) / kFirstHealth);

  // 500 is more than the 200 left, so the boss dies and saves 0, which the next enabling reads as
  // a fresh start.
  EXPECT_TRUE(again.Damage(500));
  engine->LoadSceneNow(kMainScene);
  engine->Frame();
  Boss& next = MakeBoss();
  EXPECT_TRUE(next.isAlive);
  EXPECT_FLOAT_EQ(next.health, kFirstHealth);
  EXPECT_FLOAT_EQ(SavedHealth(), kFirstHealth);
}

TEST_F(BossGame, ItStandsAtTheBossRowOneFrameAfterItIsShown) {
  LaunchWith(kBossLevel, "");
  Boss& boss = MakeBoss();
  // The boss row is the second child from the end of a column; the size check keeps that index
  // from going below 0.
  const eng::GameObject& column = LevelGenerator::Ins()->stunScrapeControllers.at(0)->gameObject();
  ASSERT_GE(column.childCount(), 2);
  const float row = column.child(column.childCount() - 2).position().y;
  // MakeBoss puts the boss at -1.5. If the row were there too, the move could not be seen.
  ASSERT_NE(row, -1.5f);
  EXPECT_FLOAT_EQ(boss.gameObject().position().y, -1.5f);
  // The height is taken over one frame after enabling; x and z keep the values MakeBoss gave.
  engine->Frame();
  EXPECT_FLOAT_EQ(boss.gameObject().position().y, row);
  EXPECT_FLOAT_EQ(boss.gameObject().position().x, 0);
  EXPECT_FLOAT_EQ(boss.gameObject().position().z, -0.8f);
}

TEST_F(BossGame, TheDKeyStrikesForTwentyFive) {
  LaunchWith(kBossLevel, "");
  Boss& boss = MakeBoss();
  // A key has to be fed before the frame that should see it. The first press is ignored because
  // the development keys are still off.
  engine->input().FeedKey(eng::Key::D);
  engine->Frame();
  EXPECT_FLOAT_EQ(boss.health, kFirstHealth) << "a player's launch has no development keys";
  engine->input().developmentKeys = true;
  engine->input().FeedKey(eng::Key::D);
  engine->Frame();
  EXPECT_FLOAT_EQ(boss.health, kFirstHealth - Boss::kDevStrike);
  EXPECT_FLOAT_EQ(SavedHealth(), kFirstHealth - Boss::kDevStrike);
  engine->Frame();
  EXPECT_FLOAT_EQ(boss.health, kFirstHealth - Boss::kDevStrike);  // only the frame the key went down
}

TEST_F(BossGame, ABossWithoutFullHealthCountsAsBeatenSoItsColumnsPass) {
  LaunchWith(kBossLevel, "");
  DataOfBoss none;
  // A full health of 0 would make the share 0 / 0, which is NaN. The boss is dead from the start
  // instead: Damage answers true at once, and the label reads %0.
  none.BossHealts = {0};
  eng::LogCapture log;
  Boss& boss = MakeBoss(/*models=*/1, &none);
  EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "counts as beaten"));
  EXPECT_FALSE(boss.isAlive);
  EXPECT_TRUE(boss.Damage(10));
  EXPECT_FLOAT_EQ(SavedHealth(), 0);
  EXPECT_EQ(boss.tmpHealthPercent->text(), "%0");
}
