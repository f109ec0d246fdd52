#include "game/ui/audio_manager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/audio/recording_audio_device.h"
#include "engine/core/engine.h"
#include "engine/log/log.h"
#include "engine/scene/scene.h"
#include "game/ui/sound.h"
#include "tests/support/data_file_test.h"

namespace {

namespace fs = std::filesystem;

Sound Entry(std::string name, std::string clip, float length, bool loop = false, float volume = 0.5f, float pitch = 1.25f) {
  auto c = std::make_shared<eng::AudioClip>();
  c->name = std::move(clip);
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
  EXPECT_EQ(device().names(), (std::vector<std::string>{"click", "click"}));
  EXPECT_EQ(device().played()[0].settings, (eng::VoiceSettings{0.5f, 1.25f, false, false}));
  EXPECT_EQ(device().playingCount(), 1);  // the second play replaced the first
  // From the beginning: a 0.5 s clip at pitch 1.25 ends 0.4 s after the restart, not 10 frames sooner.
  engine.Frames(23);
  EXPECT_TRUE(manager.sounds[0].source->isPlaying());
  engine.Frames(1);
  EXPECT_FALSE(manager.sounds[0].source->isPlaying());
  EXPECT_TRUE(log.Lines().empty());
}

TEST_F(AudioManagerPlay, AnyStoredMuteOtherThanZeroPlaysNothingAndLogsNothing) {
  for (int mute : {1, 2, -1}) {
    engine.store().SetInt("Mute", mute);
    manager.Play("Click");
    manager.Play("Nope");
  }
  EXPECT_TRUE(device().played().empty());
  EXPECT_TRUE(log.Lines().empty());
  engine.store().SetInt("Mute", 0);
  manager.Play("Click");
  EXPECT_EQ(device().names(), std::vector<std::string>{"click"});
}

TEST_F(AudioManagerPlay, AMissingNameLogsExactlyTheWarningWhenSoundIsOn) {
  manager.Play("click");
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_EQ(log.Lines()[0].level, eng::LogLevel::Warning);
  EXPECT_EQ(log.Lines()[0].text, "Sound: click not found");
  EXPECT_TRUE(device().played().empty());
}

TEST_F(AudioManagerPlay, MutingLeavesAPlayingSoundAloneAndStopIgnoresMute) {
  manager.Play("Music");
  engine.store().SetInt("Mute", 1);
  engine.RunFor(3);  // a looping 1 s clip goes on, muted setting or not
  EXPECT_TRUE(manager.sounds[1].source->isPlaying());
  manager.Stop("Nope");  // unknown: nothing happens
  manager.Stop("Click");
  EXPECT_TRUE(manager.sounds[1].source->isPlaying());
  manager.Stop("Music");
  EXPECT_FALSE(manager.sounds[1].source->isPlaying());
  EXPECT_EQ(device().playingCount(), 0);
  EXPECT_TRUE(log.Lines().empty());
}

TEST_F(AudioManagerPlay, OutlivesASceneLoadWithItsSources) {
  engine.RegisterScene("MainScene", [](eng::Scene& scene) { scene.CreateObject("Camera"); });
  manager.Play("Music");
  engine.LoadSceneNow("MainScene");
  ASSERT_EQ(AudioManager::Ins().get(), &manager);
  EXPECT_TRUE(manager.sounds[1].source->isPlaying());
  manager.Play("Click");
  EXPECT_EQ(device().names(), (std::vector<std::string>{"music", "click"}));
}

TEST_F(AudioManagerPlay, ASoundWhoseSourceIsGoneWarnsInsteadOfFailing) {
  engine.scene().Destroy(*manager.sounds[0].source);
  engine.Frame();
  manager.Play("Click");
  manager.Stop("Click");
  EXPECT_TRUE(log.Contains(eng::LogLevel::Warning, "Sound: Click has no audio source"));
  EXPECT_TRUE(device().played().empty());
}

// ---- the authored table ----

fs::path TuningDir() {
  return fs::weakly_canonical(fs::path(__FILE__).parent_path() / "../../../data/tuning");
}

TEST(AudioManagerTable, TheAuthoredTableLoadsWithPlayableSounds) {
  eng::LogCapture log;
  const auto sounds = LoadSounds(TuningDir() / kSoundsFile);
  EXPECT_TRUE(log.Lines().empty());
  ASSERT_FALSE(sounds.empty());
  for (const Sound& s : sounds) {
    SCOPED_TRACE(s.name);
    ASSERT_TRUE(s.clip);
    EXPECT_FALSE(s.clip->name.empty());
    EXPECT_GT(s.clip->length, 0.0f);
    EXPECT_GT(s.volume, 0.0f);
    EXPECT_FALSE(s.source);
  }
}

struct AudioManagerTableFile : eng::testing::DataFileTest {
  AudioManagerTableFile() : DataFileTest(kSoundsFile) {}
  void Load() const override { LoadSounds(file); }
};

TEST_F(AudioManagerTableFile, ReadsEveryField) {
  Write(R"({"sounds": [{"name": "Music", "clip": {"name": "music", "length": 12.5}, "volume": 0.35, "pitch": -1, "loop": true}]})");
  const auto sounds = LoadSounds(file);
  ASSERT_EQ(sounds.size(), 1u);
  EXPECT_EQ(sounds[0].name, "Music");
  EXPECT_EQ(sounds[0].clip->name, "music");
  EXPECT_FLOAT_EQ(sounds[0].clip->length, 12.5f);
  EXPECT_FLOAT_EQ(sounds[0].volume, 0.35f);
  EXPECT_FLOAT_EQ(sounds[0].pitch, -1.0f);
  EXPECT_TRUE(sounds[0].loop);
}

TEST_F(AudioManagerTableFile, RefusesMalformedTablesNamingTheFileAndField) {
  const std::string clip = R"("clip": {"name": "c", "length": 1})";
  const auto one = [&](const std::string& fields) { return R"({"sounds": [{"name": "A", )" + fields + "}]}"; };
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
      {one(R"("clip": {"name": "c"}, "volume": 1, "pitch": 1, "loop": false)"), "field 'sounds[0].clip.length': missing"},
      {one(R"("clip": {"name": "c", "length": 0}, "volume": 1, "pitch": 1, "loop": false)"),
       "field 'sounds[0].clip.length': must be above 0"},
      {one(R"("clip": {"name": "c", "length": 1, "file": "c.ogg"}, "volume": 1, "pitch": 1, "loop": false)"),
       "field 'sounds[0].clip.file': unknown field"},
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
  fs::remove(file);
  EXPECT_EQ(ErrorOf(), file.string() + ": file not found");
}

}  // namespace
