// The level progress bar, the video fail screen and the play-time counter, in the real MainScene.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/log/log.h"
#include "engine/ui/rect_node.h"
#include "game/ui/play_time.h"
#include "game/ui/top_level_slider.h"
#include "game/ui/video_fail_screen.h"
#include "tests/game/ui/menus_fixture.h"

namespace {

// The authored data with level lists of our own: hard 8, 15 and 58, boss 10 and 60.
std::shared_ptr<const GameData> DataWithLists(int uniqueLevels) {
  // The copy matters: RealData caches one const object for the whole process, so the lists are
  // swapped in a private GameData.
  auto data = std::make_shared<GameData>(*MenusGame::RealData());
  data->levelScriptable.BenzersizSeviyeSayisi = uniqueLevels;
  data->levelScriptable.HardLevels = InfList<int>(InfList<int>::Mode::FarkaGore, {8, 15, 58});
  data->levelScriptable.BossLevels = InfList<int>(InfList<int>::Mode::FarkaGore, {10, 60});
  return data;
}

// Reads the five slots of the bar by index, 0 to 4. Open has to come first, since bar is null
// until then, and each Open replaces the engine, so nothing taken from an earlier scene may be
// kept across it.
struct Bar : MenusGame {
  TopLevelSlider* bar = nullptr;
  eng::LogCapture log;  // quiet

  void Open(int level, int uniqueLevels = 50) {
    Launch([level](eng::Store& s) { s.SetInt("LevelNo", level); }, {}, DataWithLists(uniqueLevels));
    bar = engine->scene().FindFirst<TopLevelSlider>();
    ASSERT_NE(bar, nullptr);
  }
  std::vector<std::string> Numbers() const {
    std::vector<std::string> out;
    for (const auto& t : bar->LevelTXTs) out.push_back(t->text());
    return out;
  }
  eng::Image& Icon(int i) const { return *bar->LevelIcons.at(std::size_t(i)); }
  eng::TextLabel& Number(int i) const { return *bar->LevelTXTs.at(std::size_t(i)); }
  // The marker is the icon's child at index 1; the tests expect it on boss slots only.
  bool Marker(int i) const { return Icon(i).gameObject().child(1).activeSelf(); }
  // Icon and number must both be grey, so a slot where only one of them is grey counts as not
  // grey.
  bool Grey(int i) const { return Icon(i).color == TopLevelSlider::kGrey && Number(i).color == TopLevelSlider::kGrey; }
};

}  // namespace

TEST_F(Bar, LevelOneStartsTheFirstGroupWithNothingFinished) {
  Open(1);
  // The value is the level's place within its group of five, divided by 4: level 1 is at place 0,
  // so 0 / 4 = 0.
  EXPECT_FLOAT_EQ(bar->slider->value(), 0.0f);
  EXPECT_EQ(Numbers(), (std::vector<std::string>{"1", "2", "3", "4", "5"}));
  EXPECT_EQ(Icon(0).sprite, bar->currentLevelIMG);
  EXPECT_EQ(Number(0).color, bar->currentLevelColor);
  for (int i = 0; i < 5; ++i) {
    EXPECT_FALSE(Grey(i)) << i;
    EXPECT_FALSE(Marker(i)) << i;
  }
  for (int i = 1; i < 5; ++i) EXPECT_NE(Icon(i).sprite, bar->currentLevelIMG) << i;
}

TEST_F(Bar, LevelFiveFillsTheBarAndGreysTheFourBefore) {
  Open(5);
  // Level 5 is at place 4, the last of its group: 4 / 4 = 1.
  EXPECT_FLOAT_EQ(bar->slider->value(), 1.0f);
  EXPECT_EQ(Numbers(), (std::vector<std::string>{"1", "2", "3", "4", "5"}));
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(Grey(i)) << i;
  EXPECT_EQ(Icon(4).sprite, bar->currentLevelIMG);
  EXPECT_EQ(Number(4).color, bar->currentLevelColor);
}

TEST_F(Bar, LevelSixStartsTheNextGroup) {
  Open(6);
  // (6 - 1) % 5 = 0, so the bar is empty again and the numbers move on to 6 to 10.
  EXPECT_FLOAT_EQ(bar->slider->value(), 0.0f);
  EXPECT_EQ(Numbers(), (std::vector<std::string>{"6", "7", "8", "9", ""})) << "10 is a boss level";
  EXPECT_EQ(Icon(0).sprite, bar->currentLevelIMG);
}

TEST_F(Bar, HardAndBossLevelsAreMarkedWithinTheUniqueLevels) {
  Open(7);
  // Level 7 is at place 1 of the group 6 to 10: 1 / 4 = 0.25. Hard level 8 falls in slot 2 and
  // boss level 10 in slot 4, both within the 50 unique levels.
  EXPECT_FLOAT_EQ(bar->slider->value(), 0.25f);
  EXPECT_EQ(Numbers(), (std::vector<std::string>{"6", "7", "8", "9", ""}));
  EXPECT_TRUE(Grey(0));
  EXPECT_EQ(Icon(1).sprite, bar->currentLevelIMG);
  EXPECT_EQ(Number(1).color, bar->currentLevelColor);
  EXPECT_EQ(Icon(2).sprite, bar->hardLevelIMG);
  EXPECT_EQ(Number(2).color, TopLevelSlider::kWhite);
  // A hard level gets its own sprite and a white number but no marker; that sets it apart from a
  // boss.
  EXPECT_FALSE(Marker(2));
  EXPECT_EQ(Icon(4).sprite, bar->bossLevelIMG);
  EXPECT_TRUE(Marker(4));
  EXPECT_FALSE(Marker(3));
}

// Listed levels lose their look once they exceed the unique count. With 6 unique levels, 8 and 10
// are plain; with 50, so are 58 and 60, and the last slot shows its number instead of an empty
// text.
TEST_F(Bar, LevelsPastTheUniqueOnesAreNeverMarked) {
  struct Case {
    int level, unique;
    std::vector<std::string> numbers;
  };
  for (const Case& c : {Case{7, 6, {"6", "7", "8", "9", "10"}}, Case{57, 50, {"56", "57", "58", "59", "60"}}}) {
    Open(c.level, c.unique);
    EXPECT_EQ(Numbers(), c.numbers) << c.level;
    for (int i = 0; i < 5; ++i) {
      EXPECT_NE(Icon(i).sprite, bar->hardLevelIMG) << c.level << " " << i;
      EXPECT_NE(Icon(i).sprite, bar->bossLevelIMG) << c.level << " " << i;
      EXPECT_FALSE(Marker(i)) << c.level << " " << i;
    }
    // 7 and 57 both sit at place 1 of their groups, and the current level keeps its sprite even
    // past the unique ones.
    EXPECT_EQ(Icon(1).sprite, bar->currentLevelIMG);
  }
}

TEST_F(Bar, TooFewIconsIsAnIndexError) {
  Open(1);
  bar->LevelIcons.pop_back();
  // The first frame already ran with all the icons, so the update is called by hand to meet the
  // shortened list.
  EXPECT_THROW(bar->UpdateUI(), eng::IndexError);
}

using VideoFail = MenusGame;

TEST_F(VideoFail, OpensOnceAfterItsDelaySlidingTheMessageInAndPoppingTheControlUp) {
  Launch();
  VideoFailScreen& fail = *VideoFailScreen::Ins();
  eng::GameObject& screen = fail.gameObject().child(0);
  auto& text = fail.FailTextTrns->RequireComponent<eng::RectNode>();
  // Position, scale and alpha are read before Open, as the resting values the animation has to end
  // on.
  const float textX = text.anchoredPosition.x;
  const eng::Vec3 buttonScale = fail.ResButton->localScale();
  const float alpha = fail.BlackImage->alpha();

  fail.Open(0.5f);
  // The flag is set at once, before the delay has passed.
  EXPECT_TRUE(fail.isOpened);
  // 0.45 s is 27 frames and the delay of 0.5 s is 30, so the screen is still off here; 6 more
  // frames make 33 and it is on.
  Seconds(0.45f);
  EXPECT_FALSE(screen.activeSelf());
  Seconds(0.1f);
  EXPECT_TRUE(screen.activeSelf());
  EXPECT_LT(text.anchoredPosition.x, textX) << "sliding in from the left";
  EXPECT_FLOAT_EQ(fail.BlackImage->alpha(), 0.0f);
  EXPECT_EQ(fail.ResButton->localScale(), eng::Vec3(0));
  Seconds(1.0f);
  EXPECT_FLOAT_EQ(text.anchoredPosition.x, textX);
  EXPECT_EQ(fail.ResButton->localScale(), buttonScale);
  EXPECT_FLOAT_EQ(fail.BlackImage->alpha(), alpha);

  fail.Open(0);  // a second opening in the same scene does nothing
  Seconds(0.5f);
  EXPECT_FLOAT_EQ(text.anchoredPosition.x, textX);
  EXPECT_EQ(fail.ResButton->localScale(), buttonScale);
  EXPECT_FLOAT_EQ(fail.BlackImage->alpha(), alpha);
}

using PlayTimeCount = MenusGame;

TEST_F(PlayTimeCount, NinetySecondsOfPlayAreAddedToTheStoredTotalAtQuit) {
  Launch([](eng::Store& s) { s.SetFloat(PlayTime::kKey, 10); });
  PlayTime& time = *PlayTime::Ins();
  engine->RunFor(90);
  // The tolerance leaves room for Launch's own frame, 1/60 s or about 0.017, and for float
  // rounding in the sum.
  EXPECT_NEAR(time.GetCurrentPlayTimeInSeconds(), 90, 0.05);
  EXPECT_NEAR(time.GetTotalPlayTimeInSeconds(), 100, 0.05);
  EXPECT_NEAR(time.GetTotalPlayTimeAsTimeSpan().count(), 100, 0.05);
  EXPECT_FLOAT_EQ(engine->store().GetFloat(PlayTime::kKey), 10) << "saved only at quit";
  engine->Quit();
  EXPECT_NEAR(engine->store().GetFloat(PlayTime::kKey), 100, 0.05);
}

TEST_F(PlayTimeCount, NothingIsCountedWhileTheGameIsPaused) {
  Launch();
  PlayTime& time = *PlayTime::Ins();
  // Set after Launch, whose first frame has already counted 1/60 s; the 18 frames that follow must
  // add nothing.
  engine->clock().SetTimeScale(0);
  Seconds(0.3f);  // before the analytics become ready and set the scale back to 1
  EXPECT_FLOAT_EQ(time.GetCurrentPlayTimeInSeconds(), 1 / 60.0f) << "only the first frame";
  EXPECT_EQ(time.GetCurrentPlayTimeAsTimeSpan().count(), double(time.GetCurrentPlayTimeInSeconds()));
}

TEST_F(PlayTimeCount, ADamagedTotalIsReportedAndCountingStartsAgain) {
  for (float damaged : {-5.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
    // Created before Launch, because the warning comes while the game starts, and anew for each
    // value, so that exactly one warning is counted per launch.
    eng::LogCapture log;
    Launch([damaged](eng::Store& s) { s.SetFloat(PlayTime::kKey, damaged); });
    EXPECT_EQ(log.Find(eng::LogLevel::Warning, "TotalPlayTime").size(), 1u) << damaged;
    // The damaged value counts as 0: the total is just the first frame, not -5 plus it, and
    // neither NaN nor infinity carries over.
    EXPECT_FLOAT_EQ(PlayTime::Ins()->GetTotalPlayTimeInSeconds(), 1 / 60.0f) << damaged;
  }
}
