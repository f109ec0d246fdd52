// Which sound a player hears at which moment of MainScene, read from the recording device.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/audio/audio.h"
#include "engine/audio/recording_audio_device.h"
#include "game/core/game_manager.h"
#include "game/ui/audio_manager.h"
#include "tests/game/board/board_fixture.h"

namespace {

struct SoundBindings : BoardGame {
  eng::RecordingAudioDevice& device() { return *engine->Get<eng::Audio>().deviceAs<eng::RecordingAudioDevice>(); }
  std::vector<std::string> Heard() {
    auto names = device().names();
    device().ClearLog();
    return names;
  }
  bool Playing(const std::string& sound) {
    for (const Sound& s : AudioManager::Ins()->sounds)
      if (s.name == sound) return s.source->isPlaying();
    return false;
  }
};

using Names = std::vector<std::string>;

TEST_F(SoundBindings, ControlsAndMomentsOfTheBoardPlayTheirSounds) {
  LaunchWith(1, "1|1|0|0|0|", {{"Coin", 1000000}});
  EXPECT_EQ(Heard(), Names{"music"});
  EXPECT_TRUE(Playing("Music"));

  Click("Buy");
  EXPECT_EQ(Heard(), Names{"buy"});
  Drag(CellPoint(0), CellPoint(1));
  ASSERT_EQ(Cells()[1], 2);
  Seconds(1);  // the merged scraper grows in with its burst, 0.77 s after the release
  // The first scraper of level 2 ever made: its tier is celebrated too.
  EXPECT_EQ(Heard(), (Names{"merge", "unlock"}));
  Click("Settings");
  EXPECT_EQ(Heard(), Names{"click"});
  Seconds(0.3f);  // the toggles grow in

  // Muting stops the loops at once; unmuting starts the music again.
  Click("Sound");
  EXPECT_EQ(engine->store().GetInt("Mute", 0), 1);
  EXPECT_EQ(Heard(), Names{});
  engine->Frame();
  EXPECT_FALSE(Playing("Music"));
  Click("Sound");
  EXPECT_EQ(Heard(), (Names{"click", "music"}));
  EXPECT_TRUE(Playing("Music"));
}

TEST_F(SoundBindings, ABuyWithoutCoinsOnlyClicks) {
  LaunchWith(1, "1|0|0|0|0|", {{"Coin", 0}});
  Heard();
  Click("Buy");
  EXPECT_EQ(Heard(), Names{"click"});
}

TEST_F(SoundBindings, TheDropIsHeardAndTheScrapingLoopsUntilTheColumnsStop) {
  LaunchWith(1, "3|3|3|3|3|");
  Heard();
  MenuManager::Ins()->DropButtonOpen();  // hidden while the first-run guide waits for a merge
  Click("Drop");
  ASSERT_TRUE(GameManager::Ins()->isDropping);
  bool scraped = false;
  for (int i = 0; i < 60 * 30 && GameManager::Ins()->isDropping; ++i) {
    engine->Frame();
    scraped = scraped || Playing("Scrape");
  }
  const Names heard = Heard();
  ASSERT_FALSE(heard.empty());
  EXPECT_EQ(heard.front(), "drop");
  EXPECT_TRUE(scraped);
  EXPECT_NE(std::find(heard.begin(), heard.end(), "coin"), heard.end()) << "the payouts ring";
  EXPECT_FALSE(Playing("Scrape"));
}

}  // namespace
