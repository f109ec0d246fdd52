#include "engine/audio/audio_source.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

#include "engine/audio/audio.h"
#include "engine/audio/recording_audio_device.h"
#include "engine/core/engine.h"
#include "engine/log/log.h"

namespace eng {
namespace {

AudioClipPtr Clip(std::string name, float length = 0) {
  auto c = std::make_shared<AudioClip>();
  c->name = std::move(name);
  c->length = length;
  return c;
}

struct AudioPlayback : ::testing::Test {
  std::vector<std::string> calls, otherCalls;  // for ScriptDevices, which live as long as the engine
  Engine engine;
  RecordingAudioDevice& device() { return *engine.Get<Audio>().deviceAs<RecordingAudioDevice>(); }
  AudioSource& NewSource(AudioClipPtr clip, const char* name = "speaker") {
    auto& s = engine.scene().CreateObject(name).AddComponent<AudioSource>();
    s.clip = std::move(clip);  // set after creation, so playOnAwake had nothing to play
    return s;
  }
  // The first frame (counting from 1) at which the source reads as stopped, or -1.
  long long EndFrame(AudioSource& s, int maxFrames = 400) {
    for (int i = 0; i < maxFrames; ++i) {
      engine.Frame();
      if (!s.isPlaying()) return engine.clock().frameCount();
    }
    return -1;
  }
};

TEST_F(AudioPlayback, AClipEndsAfterItsLengthInUnscaledTime) {
  const struct {
    float length, pitch, timeScale;
    long long endFrame;  // started in frame 0; frame n has run n steps of 1/60 s
  } cases[] = {
      {1.0f, 1, 1, 60},  {0.5f, 1, 1, 30}, {1.0f, 1, 0, 60},    // the time scale does not hold sound
      {1.0f, 2, 1, 30},  {1.0f, -2, 1, 30}, {1.0f, 0.5f, 0.25f, 120},
      {0.0f, 1, 1, 1},                                          // no length: ends at its first step
  };
  for (auto c : cases) {
    Engine engine;
    engine.clock().SetTimeScale(c.timeScale);
    auto& s = engine.scene().CreateObject("speaker").AddComponent<AudioSource>();
    s.clip = Clip("Pop", c.length);
    s.pitch = c.pitch;
    s.Play();
    EXPECT_TRUE(s.isPlaying());
    long long end = -1;
    for (int i = 0; i < 400 && end < 0; ++i) {
      engine.Frame();
      if (!s.isPlaying()) end = engine.clock().frameCount();
    }
    EXPECT_EQ(end, c.endFrame) << "length " << c.length << " pitch " << c.pitch << " scale " << c.timeScale;
  }
}

TEST_F(AudioPlayback, TheDeviceLogsEveryClipPlayedInOrder) {
  AudioSource& a = NewSource(Clip("Coin", 0.2f), "a");
  AudioSource& b = NewSource(Clip("Music", 10), "b");
  b.volume = 0.4f;
  b.loop = true;
  a.Play();
  b.Play();
  a.mute = true;
  a.Play();  // plays again, silently
  ASSERT_EQ(device().names(), (std::vector<std::string>{"Coin", "Music", "Coin"}));
  EXPECT_FLOAT_EQ(device().played()[1].settings.volume, 0.4f);
  EXPECT_TRUE(device().played()[1].settings.loop);
  EXPECT_FALSE(device().played()[0].settings.mute);
  EXPECT_TRUE(device().played()[2].settings.mute);
  EXPECT_EQ(device().playingCount(), 2);  // the replay took the place of a's first voice
}

TEST_F(AudioPlayback, PlayingAgainStartsFromTheBeginning) {
  AudioSource& s = NewSource(Clip("Whoosh", 1.0f));
  s.Play();
  engine.Frames(30);
  s.Play();  // in frame 30: counts again from frame 31
  EXPECT_EQ(EndFrame(s), 90);
}

TEST_F(AudioPlayback, StopEndsASourceAndANoClipSourcePlaysNothing) {
  AudioSource& s = NewSource(Clip("Music", 5));
  s.loop = true;
  s.Play();
  engine.Frames(10);
  s.Stop();
  EXPECT_FALSE(s.isPlaying());
  EXPECT_EQ(device().playingCount(), 0);
  s.Stop();  // stopping a stopped source is nothing

  AudioSource& empty = NewSource(nullptr, "empty");
  empty.Play();
  EXPECT_FALSE(empty.isPlaying());
  EXPECT_EQ(device().names(), (std::vector<std::string>{"Music"}));
}

TEST_F(AudioPlayback, ALoopPlaysUntilStoppedAndEndsItsPassWhenLoopIsTurnedOff) {
  AudioSource& s = NewSource(Clip("Engine", 1.0f));
  s.loop = true;
  s.Play();
  engine.Frames(150);  // two and a half passes
  EXPECT_TRUE(s.isPlaying());
  s.loop = false;  // reaches the device after this frame's updates
  EXPECT_EQ(EndFrame(s), 180);
  EXPECT_EQ(device().names().size(), 1u);  // looping is one playing, not one per pass
}

TEST_F(AudioPlayback, ALoopWithNoLengthPlaysOn) {
  AudioSource& s = NewSource(Clip("Hum"));
  s.loop = true;
  s.Play();
  engine.Frames(100);
  EXPECT_TRUE(s.isPlaying());
}

TEST_F(AudioPlayback, DisablingOrDestroyingASourceStopsIt) {
  AudioSource& s = NewSource(Clip("Music", 5));
  s.playOnAwake = false;
  s.Play();
  s.gameObject().SetActive(false);
  EXPECT_FALSE(s.isPlaying());
  {
    LogCapture log;
    s.Play();  // nothing would stop it
    EXPECT_FALSE(s.isPlaying());
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "AudioSource on 'speaker' is disabled"));
  }
  s.gameObject().SetActive(true);  // without playOnAwake, it stays silent
  EXPECT_FALSE(s.isPlaying());

  s.Play();
  EXPECT_EQ(device().playingCount(), 1);
  engine.scene().Destroy(s.gameObject());
  engine.Frame();
  EXPECT_EQ(device().playingCount(), 0);
}

TEST_F(AudioPlayback, PlayOnAwakePlaysOnEveryEnableAndACopyStartsItsOwnVoice) {
  AudioSource& original = NewSource(Clip("Ambience", 5), "original");
  original.loop = true;
  EXPECT_FALSE(original.isPlaying());  // it had no clip when it woke

  original.Play();
  AudioSource& copy = engine.scene().Instantiate(original);
  EXPECT_TRUE(copy.isPlaying());  // played as it woke, with the copied clip
  EXPECT_EQ(device().playingCount(), 2);
  copy.Stop();
  EXPECT_TRUE(original.isPlaying());  // the copy's voice was its own

  copy.gameObject().SetActive(false);
  copy.gameObject().SetActive(true);
  EXPECT_TRUE(copy.isPlaying());
  EXPECT_EQ(device().names(), (std::vector<std::string>{"Ambience", "Ambience", "Ambience"}));
}

// A device that writes down what the service tells it, into a log that outlives it.
struct ScriptDevice : AudioDevice {
  std::vector<std::string>& calls;
  std::vector<VoiceSettings> settings;
  std::vector<VoiceId> live;
  explicit ScriptDevice(std::vector<std::string>& log) : calls(log) {}
  void Play(VoiceId v, const AudioClipPtr& clip, const VoiceSettings& s) override {
    calls.push_back("play " + clip->name);
    settings.push_back(s);
    live.push_back(v);
  }
  void Stop(VoiceId v) override {
    calls.push_back("stop");
    std::erase(live, v);
  }
  void Change(VoiceId, const VoiceSettings& s) override {
    calls.push_back("change");
    settings.push_back(s);
  }
  bool IsPlaying(VoiceId v) const override { return std::find(live.begin(), live.end(), v) != live.end(); }
};

TEST_F(AudioPlayback, ChangesReachAPlayingVoiceInRangeAfterTheUpdates) {
  auto owned = std::make_unique<ScriptDevice>(calls);
  ScriptDevice& dev = *owned;
  engine.Get<Audio>().SetDevice(std::move(owned));
  AudioSource& s = NewSource(Clip("Music", 5));
  s.volume = 2;                                        // above range
  s.pitch = std::numeric_limits<float>::quiet_NaN();  // not a number
  s.Play();
  engine.Frame();  // nothing changed: nothing sent
  s.volume = 0.5f;
  s.pitch = -7;
  s.mute = true;
  engine.Frame();
  engine.Frame();
  ASSERT_EQ(calls, (std::vector<std::string>{"play Music", "change"}));
  EXPECT_EQ(dev.settings[0], (VoiceSettings{1, 1, false, false}));
  EXPECT_EQ(dev.settings[1], (VoiceSettings{0.5f, -3, false, true}));
}

TEST_F(AudioPlayback, InstallingADeviceStopsTheVoicesOfTheOldOne) {
  std::vector<std::string>& first = calls;
  std::vector<std::string>& second = otherCalls;
  engine.Get<Audio>().SetDevice(std::make_unique<ScriptDevice>(first));
  AudioSource& s = NewSource(Clip("Music", 5));
  s.Play();
  NewSource(Clip("Stopped", 5), "other").Play();
  engine.scene().FindByName("other")->GetComponent<AudioSource>()->Stop();

  engine.Get<Audio>().SetDevice(std::make_unique<ScriptDevice>(second));
  EXPECT_EQ(first, (std::vector<std::string>{"play Music", "play Stopped", "stop", "stop"}));
  EXPECT_FALSE(s.isPlaying());  // the new device never heard of that voice
  s.Play();
  EXPECT_TRUE(s.isPlaying());
  EXPECT_EQ(second, (std::vector<std::string>{"play Music"}));

  engine.Get<Audio>().SetDevice(nullptr);  // a fresh default
  EXPECT_FALSE(s.isPlaying());
  EXPECT_TRUE(device().names().empty());
}

TEST(AudioClip, TakesItsLengthFromTheSamplesWhenNoneIsGiven) {
  AudioClip clip;
  EXPECT_FLOAT_EQ(clip.Duration(), 0);
  clip.samples.assign(44100 * 2, 0.0f);
  clip.channels = 2;
  EXPECT_FLOAT_EQ(clip.Duration(), 1.0f);
  clip.sampleRate = 0;  // bad data: no length, not a division by zero
  EXPECT_FLOAT_EQ(clip.Duration(), 0);
  clip.length = 0.25f;
  EXPECT_FLOAT_EQ(clip.Duration(), 0.25f);
}

}  // namespace
}  // namespace eng
