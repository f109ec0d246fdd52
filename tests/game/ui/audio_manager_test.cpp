/*
 * Plays named sounds through an AudioManager on a real engine and reads the results back from a
 * recording audio device and a log capture, then loads sound tables from disk. The play tests
 * share one table of three entries, two of them with the same name, and step the engine by frames
 * to see when a voice ends. The "Mute" number in the engine's store decides whether Play does
 * anything. The table tests call LoadSounds on the authored data and on small tables written for
 * each case, which must load field by field or be refused with a message naming the fault.
 */
#include "game/ui/audio_manager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/audio/recording_audio_device.h"
#include "engine/audio/wav_file.h"
#include "engine/core/engine.h"
#include "engine/log/log.h"
#include "engine/scene/scene.h"
#include "game/ui/sound.h"
#include "tests/support/data_file_test.h"

namespace {

namespace fs = std::filesystem;

// The default volume and pitch differ from each other, so a mix-up of the two would show in the
// recorded settings.
Sound Entry(std::string name, std::string clip, float length, bool loop = false, float volume = 0.5f, float pitch = 1.25f) {
  auto c = std::make_shared<eng::AudioClip>();
  c->name = std::move(clip);
  // The clip has a length but no samples, and playing time follows from the length: 0.5 s at pitch
  // 1.25 lasts 0.4 s.
  c->length = length;
  Sound s;
  s.name = std::move(name);
  s.clip = c;
  s.volume = volume;
  s.pitch = pitch;
  s.loop = loop;
  return s;
}

struct AudioManagerPlay : ::testing::Test {
  eng::Engine engine;
  eng::LogCapture log;
  // Members are built in the order they are declared, so the engine must come before the manager
  // made in its scene. The two "Click" entries carry different clip names, which lets a test tell
  // which of them was played.
  AudioManager& manager = engine.scene().CreateObject("AudioManager").AddComponent<AudioManager>(std::vector<Sound>{
      Entry("Click", "click", 0.5f), Entry("Music", "music", 1.0f, true, 0.3f, 1), Entry("Click", "click2", 0.5f)});

  eng::RecordingAudioDevice& device() { return *engine.Get<eng::Audio>().deviceAs<eng::RecordingAudioDevice>(); }
};

TEST_F(AudioManagerPlay, GivesEverySoundASourceOfItsOwnThatWaitsToBePlayed) {
  ASSERT_EQ(manager.sounds.size(), 3u);
  auto sources = manager.gameObject().GetComponents<eng::AudioSource>();
  ASSERT_EQ(sources.size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) {
    const Sound& s = manager.sounds[i];
    // Stops the test on a mismatch, because the lines below read through the source.
    ASSERT_EQ(s.source.get(), sources[i]) << i;  // in table order
    EXPECT_EQ(s.source->clip, s.clip);
    EXPECT_FLOAT_EQ(s.source->volume, s.volume);
    EXPECT_FLOAT_EQ(s.source->pitch, s.pitch);
    EXPECT_EQ(s.source->loop, s.loop);
  }
  manager.gameObject().SetActive(false);
  manager.gameObject().SetActive(true);  // enabling again starts nothing by itself
  engine.Frame();
  EXPECT_TRUE(device().played().empty());
  EXPECT_TRUE(manager.gameObject().dontDestroyOnLoad);
}

TEST_F(AudioManagerPlay, PlaysTheFirstSoundOfTheNameAndRestartsIt) {
  AudioManager::Ins()->Play("Click");
  engine.Frames(10);
  AudioManager::Ins()->Play("Click");
  // The device lists every start, so a restart adds a second name though one voice is left.
  // "click2" is absent: the later entry of the same name is passed over.
  EXPECT_EQ(device().names(), (std::vector<std::string>{"click", "click"}));
  EXPECT_EQ(device().played()[0].settings, (eng::VoiceSettings{0.5f, 1.25f, false, false}));
  EXPECT_EQ(device().playingCount(), 1);  // the second play replaced the first
  // From the beginning: a 0.5 s clip at pitch 1.25 ends 0.4 s after the restart, not 10 frames sooner.
  engine.Frames(23);
  // 0.4 s is 24 frames of 1/60 s: still playing after 23, over after one more.
  EXPECT_TRUE(manager.sounds[0].source->isPlaying());
  engine.Frames(1);
  EXPECT_FALSE(manager.sounds[0].source->isPlaying());
  EXPECT_TRUE(log.Lines().empty());
}

TEST_F(AudioManagerPlay, AnyStoredMuteOtherThanZeroPlaysNothingAndLogsNothing) {
  for (int mute : {1, 2, -1}) {
    engine.store().SetInt("Mute", mute);
    manager.Play("Click");
    // With sound on, an unknown name logs a warning. The empty log below shows that a muted Play
    // stays silent about it as well.
    manager.Play("Nope");
  }
  EXPECT_TRUE(device().played().empty());
  EXPECT_TRUE(log.Lines().empty());
  // The manager is not rebuilt here, so the new value has to count from the next Play.
  engine.store().SetInt("Mute", 0);
  manager.Play("Click");
  EXPECT_EQ(device().names(), std::vector<std::string>{"click"});
}

TEST_F(AudioManagerPlay, AMissingNameLogsExactlyTheWarningWhenSoundIsOn) {
  // "click" is the clip's name; the entry is called "Click". Lookup goes by the entry's name and
  // minds upper and lower case.
  manager.Play("click");
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_EQ(log.Lines()[0].level, eng::LogLevel::Warning);
  EXPECT_EQ(log.Lines()[0].text, "Sound: click not found");
  EXPECT_TRUE(device().played().empty());
}

TEST_F(AudioManagerPlay, MutingLeavesAPlayingSoundAloneAndStopIgnoresMute) {
  manager.Play("Music");
  engine.store().SetInt("Mute", 1);
  // Three times the clip's length at pitch 1, so it still plays because it loops.
  engine.RunFor(3);  // a looping 1 s clip goes on, muted setting or not
  EXPECT_TRUE(manager.sounds[1].source->isPlaying());
  manager.Stop("Nope");  // unknown: nothing happens
  // A known sound that is not playing: stopping it must not touch the music.
  manager.Stop("Click");
  EXPECT_TRUE(manager.sounds[1].source->isPlaying());
  manager.Stop("Music");
  EXPECT_FALSE(manager.sounds[1].source->isPlaying());
  EXPECT_EQ(device().playingCount(), 0);
  EXPECT_TRUE(log.Lines().empty());
}

TEST_F(AudioManagerPlay, OutlivesASceneLoadWithItsSources) {
  // The new scene creates no AudioManager, so the instance found after the load can only be the
  // one carried over.
  engine.RegisterScene("MainScene", [](eng::Scene& scene) { scene.CreateObject("Camera"); });
  manager.Play("Music");
  engine.LoadSceneNow("MainScene");
  // Compares addresses before the manager is used again, since the reference would dangle if the
  // load had destroyed it.
  ASSERT_EQ(AudioManager::Ins().get(), &manager);
  EXPECT_TRUE(manager.sounds[1].source->isPlaying());
  manager.Play("Click");
  EXPECT_EQ(device().names(), (std::vector<std::string>{"music", "click"}));
}

TEST_F(AudioManagerPlay, ASoundWhoseSourceIsGoneWarnsInsteadOfFailing) {
  // Removes the first entry's source alone. The second "Click" still has one, yet nothing is
  // played: Play does not fall back to it.
  engine.scene().Destroy(*manager.sounds[0].source);
  engine.Frame();
  manager.Play("Click");
  manager.Stop("Click");
  EXPECT_TRUE(log.Contains(eng::LogLevel::Warning, "Sound: Click has no audio source"));
  EXPECT_TRUE(device().played().empty());
}

// ---- the authored table ----

fs::path DataDir() { return fs::weakly_canonical(fs::path(__FILE__).parent_path() / "../../../data"); }

TEST(AudioManagerTable, TheAuthoredTableNamesClipsThatAreThereAndHeard) {
  eng::LogCapture log;
  const auto sounds = LoadSounds(DataDir() / "tuning" / kSoundsFile, DataDir() / "sounds");
  EXPECT_TRUE(log.Lines().empty());
  std::vector<std::string> names;
  for (const Sound& s : sounds) {
    SCOPED_TRACE(s.name);
    names.push_back(s.name);
    ASSERT_TRUE(s.clip);
    EXPECT_FALSE(s.clip->name.empty());
    EXPECT_GT(s.clip->Duration(), 0.04f);
    EXPECT_GT(s.volume, 0.0f);
    // A loaded table has no sources yet; they appear once an AudioManager takes the sounds.
    EXPECT_FALSE(s.source);
    float peak = 0;
    for (float v : s.clip->samples) peak = std::max(peak, std::fabs(v));
    EXPECT_GT(peak, 0.3f) << "a clip the player would not hear";
    // A loop joins without a jump: from its last sample to its first is no bigger a step than
    // the clip takes anywhere from one sample to the next (loud noise steps further than a tone).
    if (s.loop) {
      float step = 0;
      for (std::size_t i = 1; i < s.clip->samples.size(); ++i)
        step = std::max(step, std::fabs(s.clip->samples[i] - s.clip->samples[i - 1]));
      // For samples 0, 0.5, -0.5, 0.25 the largest step is 1 and the join is 0.25: this check
      // passes, but the next one, a fixed limit for noisy clips, fails.
      EXPECT_LE(std::fabs(s.clip->samples.back() - s.clip->samples.front()), step);
      EXPECT_LT(std::fabs(s.clip->samples.back() - s.clip->samples.front()), 0.25f);
    }
  }
  for (const char* expected : {"Click", "Buy", "Merge", "Coin", "Drop", "Scrape", "Win", "Fail", "Music"})
    EXPECT_NE(std::find(names.begin(), names.end(), expected), names.end()) << expected;
}

// The table and its clip lie in the same folder, which LoadSounds receives as the sounds folder.
struct AudioManagerTableFile : eng::testing::DataFileTest {
  AudioManagerTableFile() : DataFileTest(kSoundsFile) {
    eng::AudioClip clip;
    clip.samples = {0.0f, 0.5f, -0.5f, 0.25f};
    clip.sampleRate = 8000;
    eng::WriteWav(dir / "c.wav", clip);
  }
  void Load() const override { LoadSounds(file, dir.path()); }
};

TEST_F(AudioManagerTableFile, ReadsEveryFieldAndTheClipsSamples) {
  Write(R"({"sounds": [{"name": "Music", "clip": {"name": "music", "file": "c.wav"}, "volume": 0.35, "pitch": -1, "loop": true}]})");
  const auto sounds = LoadSounds(file, dir.path());
  ASSERT_EQ(sounds.size(), 1u);
  EXPECT_EQ(sounds[0].name, "Music");
  EXPECT_EQ(sounds[0].clip->name, "music");
  EXPECT_EQ(sounds[0].clip->sampleRate, 8000);
  ASSERT_EQ(sounds[0].clip->samples.size(), 4u);
  // The samples pass through a 16-bit file, whose steps are about 0.00003, so they come back close
  // but not always equal.
  EXPECT_NEAR(sounds[0].clip->samples[1], 0.5f, 1e-4f);
  EXPECT_NEAR(sounds[0].clip->samples[2], -0.5f, 1e-4f);
  EXPECT_FLOAT_EQ(sounds[0].clip->Duration(), 4.0f / 8000);
  EXPECT_FLOAT_EQ(sounds[0].volume, 0.35f);
  EXPECT_FLOAT_EQ(sounds[0].pitch, -1.0f);
  EXPECT_TRUE(sounds[0].loop);
}

TEST_F(AudioManagerTableFile, RefusesMalformedTablesNamingTheFileAndField) {
  const std::string clip = R"("clip": {"name": "c", "file": "c.wav"})";
  const auto one = [&](const std::string& fields) { return R"({"sounds": [{"name": "A", )" + fields + "}]}"; };
  // Supplies valid values for the other fields, leaving the clip as the one thing to refuse.
  const auto withClip = [&](const std::string& c) { return one(R"("clip": )" + c + R"(, "volume": 1, "pitch": 1, "loop": false)"); };
  eng::testing::WriteBytes(dir / "text.wav", "not a sound at all");
  // The byte count is needed because the data holds zero bytes: without it the string would end at
  // the first one, after five characters.
  eng::testing::WriteBytes(dir / "empty.wav", std::string("RIFF\x24\0\0\0WAVEfmt \x10\0\0\0\x01\0\x01\0\x40\x1f\0\0\x80\x3e\0\0\x02\0\x10\0data\0\0\0\0", 44));
  eng::testing::WriteBytes(dir / "eight.wav", std::string("RIFF\x26\0\0\0WAVEfmt \x10\0\0\0\x01\0\x01\0\x40\x1f\0\0\x40\x1f\0\0\x01\0\x08\0data\x02\0\0\0\x80\x90", 46));
  // Pitch 0 lies within -3..3 and so needs a refusal of its own. Unknown keys are refused too, so
  // a misspelt "Volume" is reported and not ignored.
  const struct {
    std::string text;
    std::string message;
  } cases[] = {
      {"{", "not valid JSON"},
      {"{}", "field 'sounds': missing"},
      {R"({"sounds": 1})", "field 'sounds': expected an array"},
      {R"({"sounds": [[]]})", "field 'sounds[0]': expected an object"},
      {one(R"("volume": 1, "pitch": 1, "loop": false)"), "field 'sounds[0].clip': missing"},
      {one(R"("clip": "c", "volume": 1, "pitch": 1, "loop": false)"), "field 'sounds[0].clip': expected an object"},
      {withClip(R"({"name": "c"})"), "field 'sounds[0].clip.file': missing"},
      {withClip(R"({"name": "c", "file": "../c.wav"})"), "field 'sounds[0].clip.file': must be a file name in the sounds folder"},
      {withClip(R"({"name": "c", "file": "gone.wav"})"), "field 'sounds[0].clip.file': " + (dir / "gone.wav").string() + ": file not found"},
      {withClip(R"({"name": "c", "file": "text.wav"})"), "text.wav: not a WAVE file"},
      {withClip(R"({"name": "c", "file": "empty.wav"})"), "field 'sounds[0].clip.file': holds no samples"},
      {withClip(R"({"name": "c", "file": "eight.wav"})"), "only 16-bit samples are read, not 8-bit"},
      {withClip(R"({"name": "c", "file": "c.wav", "length": 1})"), "field 'sounds[0].clip.length': unknown field"},
      {one(clip + R"(, "pitch": 1, "loop": false)"), "field 'sounds[0].volume': missing"},
      {one(clip + R"(, "volume": 1.2, "pitch": 1, "loop": false)"), "field 'sounds[0].volume': must be within 0..1"},
      {one(clip + R"(, "volume": 1, "pitch": 4, "loop": false)"), "field 'sounds[0].pitch': must be within -3..3"},
      {one(clip + R"(, "volume": 1, "pitch": 0, "loop": false)"), "field 'sounds[0].pitch': must not be 0"},
      {one(clip + R"(, "volume": 1, "pitch": 1, "loop": 1)"), "field 'sounds[0].loop': expected true or false"},
      {one(clip + R"(, "volume": 1, "pitch": 1)"), "field 'sounds[0].loop': missing"},
      {one(clip + R"(, "volume": 1, "pitch": 1, "loop": false, "Volume": 1)"), "field 'sounds[0].Volume': unknown field"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    ExpectRefused(c.text, c.message);
  }
  // The cases above leave a table behind, so it must go before a missing file can be tried.
  fs::remove(file);
  EXPECT_EQ(ErrorOf(), file.string() + ": file not found");
}

}  // namespace
