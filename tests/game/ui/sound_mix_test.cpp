// The shipped mix, as a player hears it: every effect's loudest moment stands at least 10 dB over
// the music's, and the scrape loop, heard all through a drop, carries over the music too.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>

#include "game/scene/game_data.h"

namespace {

struct Level {
  double peak = 0, rms = 0;  // of the samples as played: the clip times its volume
};

Level Measure(const Sound& s) {
  Level l;
  if (!s.clip || s.clip->samples.empty()) return l;
  double sum = 0;
  for (float v : s.clip->samples) {
    l.peak = std::max(l.peak, double(std::fabs(v)));
    sum += double(v) * double(v);
  }
  l.peak *= s.volume;
  l.rms = std::sqrt(sum / double(s.clip->samples.size())) * s.volume;
  return l;
}

double Db(double ratio) { return 20 * std::log10(ratio); }

TEST(SoundMix, EffectsStandTenDecibelsOverTheMusicAndTheScrapeCarries) {
  const std::shared_ptr<const GameData> data = LoadGameData(DefaultGameDataDir());
  std::map<std::string, Level> levels;
  for (const Sound& s : data->sounds) levels[s.name] = Measure(s);
  ASSERT_TRUE(levels.count("Music"));
  const Level music = levels["Music"];
  ASSERT_GT(music.peak, 0);
  for (const char* effect : {"Buy", "Merge", "Coin", "Drop", "Scrape", "Win", "Fail", "Unlock"}) {
    ASSERT_TRUE(levels.count(effect)) << effect;
    EXPECT_GE(Db(levels[effect].peak / music.peak), 10.0) << effect << " is lost in the music";
    EXPECT_LE(levels[effect].peak, 1.0) << effect << " clips";
  }
  // The loop plays under everything else of a drop: its body, not only its peaks, is above the music's.
  EXPECT_GE(Db(levels["Scrape"].rms / music.rms), 6.0) << "the scrape is barely above the music";
}

}  // namespace
