// The game heard through the real OpenAL device: OpenAL Soft's wave writer mixes what the game
// plays into a WAVE file in real time, so a merge must leave sound in it and "Mute" = 1 must
// leave the whole file silent.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <thread>

#include "engine/audio/audio.h"
#include "engine/audio/openal_audio_device.h"
#include "engine/audio/wav_file.h"
#include "game/ui/audio_manager.h"
#include "tests/game/board/board_fixture.h"
#include "tests/support/temp_dir.h"

namespace {

using Clock = std::chrono::steady_clock;

struct SoundOutput : BoardGame {
  eng::testing::TempDir dir{"shavings-sound-output"};
  std::filesystem::path wav = dir / "out.wav";
  Clock::time_point opened;

  SoundOutput() {
    // Read once, when the library first opens a device: this process's OpenAL writes the file.
    eng::testing::WriteBytes(dir / "alsoft.conf", "[general]\ndrivers=wave\nsample-type=int16\n[wave]\nfile=" + wav.string() + "\n");
    setenv("ALSOFT_CONF", (dir / "alsoft.conf").string().c_str(), 1);
  }

  // The saved board holds two level-1 scrapers side by side; the game plays into OpenAL from
  // its first frame (the music starts with the scene).
  void LaunchHeard(int mute) {
    engine = std::make_unique<eng::Engine>();
    engine->store().SetInt("LevelNo", 1);
    engine->store().SetString("ScrapersData", "1|1|0|0|0|");
    engine->store().SetInt("Mute", mute);
    engine->Get<eng::Audio>().SetDevice(eng::OpenAlAudioDevice::Open());
    opened = Clock::now();
    RegisterScenes(*engine, RealData());
    engine->LoadSceneNow(kMainScene);
    engine->Frame();
  }
  // Frames paced at 60 a second: the wave writer mixes in real time.
  void RealSeconds(float s) {
    for (int i = 0; i < int(s * 60); ++i) {
      engine->Frame();
      std::this_thread::sleep_for(std::chrono::microseconds(16667));
    }
  }
  float SecondsSinceOpen() const { return std::chrono::duration<float>(Clock::now() - opened).count(); }
  // Closing the device finishes the file.
  eng::AudioClipPtr Heard() {
    engine.reset();
    return eng::ReadWav(wav, "heard");
  }
  static float Peak(const eng::AudioClip& clip, float from, float to) {
    const auto frame = [&](float t) {
      return std::min(clip.samples.size() / std::size_t(clip.channels), std::size_t(std::max(0.0f, t) * float(clip.sampleRate)));
    };
    float peak = 0;
    for (std::size_t i = frame(from) * std::size_t(clip.channels); i < frame(to) * std::size_t(clip.channels); ++i)
      peak = std::max(peak, std::fabs(clip.samples[i]));
    return peak;
  }
};

TEST_F(SoundOutput, AMergeIsHeardAndMuteKeepsEverySoundSilent) {
  // Heard: with the music stopped the board is quiet until the merge.
  LaunchHeard(0);
  AudioManager::Ins()->Stop("Music");
  const float stopped = SecondsSinceOpen();  // the music's first moments may be in the file
  RealSeconds(0.5f);
  const float quietUntil = SecondsSinceOpen();
  Drag(CellPoint(0), CellPoint(1));
  ASSERT_EQ(Cells()[1], 2) << "the scrapers merged";
  RealSeconds(1.3f);  // the merged scraper and its burst come 0.77 s after the release
  auto heard = Heard();
  ASSERT_GT(heard->Duration(), 1.0f);
  EXPECT_LT(Peak(*heard, stopped + 0.15f, quietUntil - 0.1f), 0.002f) << "silent before the merge";
  EXPECT_GT(Peak(*heard, quietUntil - 0.1f, heard->Duration()), 0.1f) << "the merge is heard";

  // Muted: the music does not start and the same merge is silent.
  LaunchHeard(1);
  RealSeconds(0.2f);
  Drag(CellPoint(0), CellPoint(1));
  ASSERT_EQ(Cells()[1], 2);
  RealSeconds(1.3f);
  auto muted = Heard();
  ASSERT_GT(muted->Duration(), 1.0f);
  EXPECT_LT(Peak(*muted, 0, muted->Duration()), 0.002f);
}

}  // namespace
