/*
 * Checks how Haptics passes output levels and clips to the device behind it. Each Haptics test
 * makes its own Engine, takes that engine's one Haptics and reads the outcome back from the
 * device: by default a RecordingHapticsDevice, in one test a local device that writes down its
 * calls. The level can be read from Haptics as well as from the recording device, so two tests
 * compare both. The last test needs no engine and adds up the pulse times of a HapticClip.
 */
#include "engine/core/engine.h"
#include "engine/haptics/haptics.h"

#include <gtest/gtest.h>

#include <limits>

#include "engine/haptics/recording_haptics_device.h"
#include "engine/log/log.h"

namespace eng {
namespace {

HapticClip Clip(std::string name) { return HapticClip{std::move(name), {{0.05f, 1, 0}}}; }

TEST(Haptics, RecordsEveryClipPlayedInOrderWithTheLevelItPlayedAt) {
  Engine engine;
  Haptics& haptics = engine.Get<Haptics>();
  auto* device = haptics.deviceAs<RecordingHapticsDevice>();
  ASSERT_NE(device, nullptr);
  EXPECT_FLOAT_EQ(device->outputLevel(), 1);  // full strength until told otherwise

  haptics.SetOutputLevel(0.3f);
  haptics.Play(Clip("Merge"));
  haptics.SetOutputLevel(0.8f);
  haptics.Play(Clip("BossHit"));
  haptics.Play(Clip("Merge"));  // the level stays where it was last set

  EXPECT_EQ(device->names(), (std::vector<std::string>{"Merge", "BossHit", "Merge"}));
  ASSERT_EQ(device->played().size(), 3u);
  EXPECT_FLOAT_EQ(device->played()[0].level, 0.3f);
  EXPECT_FLOAT_EQ(device->played()[1].level, 0.8f);
  EXPECT_FLOAT_EQ(device->played()[2].level, 0.8f);
  EXPECT_FLOAT_EQ(device->outputLevel(), 0.8f);
  EXPECT_EQ(&engine.Get<Haptics>(), &haptics);  // one per engine
}

TEST(Haptics, KeepsTheOutputLevelBetweenZeroAndOne) {
  const float inf = std::numeric_limits<float>::infinity();
  const struct {
    float asked, got;
  } cases[] = {{-1, 0}, {0, 0}, {0.5f, 0.5f}, {1, 1}, {2.5f, 1}, {inf, 1}, {-inf, 0}};
  for (auto c : cases) {
    // A new engine for each case, so every case starts from the default level and not from the one
    // before.
    Engine engine;
    Haptics& haptics = engine.Get<Haptics>();
    haptics.SetOutputLevel(c.asked);
    EXPECT_FLOAT_EQ(haptics.outputLevel(), c.got) << c.asked;
    EXPECT_FLOAT_EQ(haptics.deviceAs<RecordingHapticsDevice>()->outputLevel(), c.got) << c.asked;
  }
}

TEST(Haptics, RefusesALevelThatIsNotANumberWithAWarning) {
  Engine engine;
  LogCapture log;
  Haptics& haptics = engine.Get<Haptics>();
  // 0.4 differs from the default 1 and from both ends of the range, so a reset or a clamp would
  // show.
  haptics.SetOutputLevel(0.4f);
  haptics.SetOutputLevel(std::numeric_limits<float>::quiet_NaN());
  EXPECT_FLOAT_EQ(haptics.outputLevel(), 0.4f);
  EXPECT_FLOAT_EQ(haptics.deviceAs<RecordingHapticsDevice>()->outputLevel(), 0.4f);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "output level is not a number"));
}

TEST(Haptics, HandsEverythingToAnInstalledDevice) {
  struct Device : HapticsDevice {
    std::vector<std::string> calls;
    void SetOutputLevel(float level) override { calls.push_back("level " + std::to_string(level)); }
    void Play(const HapticClip& clip) override { calls.push_back("play " + clip.name); }
  };
  Engine engine;
  Haptics& haptics = engine.Get<Haptics>();
  haptics.SetOutputLevel(0.25f);
  haptics.Play(Clip("BeforeSwap"));

  auto owned = std::make_unique<Device>();
  // Taken before the move, which leaves owned null.
  Device& device = *owned;
  haptics.SetDevice(std::move(owned));
  haptics.Play(Clip("Thrash"));
  haptics.SetOutputLevel(1);
  // The first entry comes from SetDevice itself, which hands the new device the level already set;
  // the clip played before the swap is not repeated. to_string writes six decimals, hence
  // 0.250000.
  EXPECT_EQ(device.calls, (std::vector<std::string>{"level 0.250000", "play Thrash", "level 1.000000"}));
  EXPECT_EQ(haptics.deviceAs<RecordingHapticsDevice>(), nullptr);

  haptics.SetDevice(nullptr);  // back to a fresh default
  auto* recording = haptics.deviceAs<RecordingHapticsDevice>();
  ASSERT_NE(recording, nullptr);
  EXPECT_TRUE(recording->names().empty());
  EXPECT_FLOAT_EQ(recording->outputLevel(), 1);
}

// Pulse lengths and the pauses between them add up, without the last pause: 0.1 + 0.05 + 0.2 =
// 0.35. A pulse's middle number plays no part.
TEST(HapticClip, LastsFromTheFirstPulseToTheEndOfTheLast) {
  const struct {
    std::vector<HapticPulse> pulses;
    float duration;
  } cases[] = {
      {{}, 0},
      {{{0.1f, 1, 0.5f}}, 0.1f},                    // a trailing pause is not felt
      {{{0.1f, 1, 0.05f}, {0.2f, 0.5f, 0}}, 0.35f},
      {{{-1, 1, -1}, {0.2f, 1, 0}}, 0.2f},          // negative times count as nothing
  };
  for (const auto& c : cases) EXPECT_FLOAT_EQ((HapticClip{"x", c.pulses}.Duration()), c.duration);
}

}  // namespace
}  // namespace eng
