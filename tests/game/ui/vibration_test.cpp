/*
 * Checks playing haptic effects by name and loading their table from JSON. The play tests run
 * against a recording device and read back which effects reached it, at what level, and what was
 * logged. The on/off setting travels through the engine's store and the level through Haptics, so
 * a test sets those before calling Play and inspects them afterwards. The table tests load the
 * authored data file, then small files written to a scratch folder, where a good table must load
 * and a bad one must fail with an error saying what is wrong.
 */
#include "game/ui/vibration.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/haptics/haptics.h"
#include "engine/haptics/recording_haptics_device.h"
#include "engine/log/log.h"
#include "game/ui/vib.h"
#include "tests/support/data_file_test.h"

namespace {

namespace fs = std::filesystem;

Vib Effect(std::string name, float strength, int pulses = 1) {
  Vib v;
  // Copied first, because the next line moves the string out of the parameter.
  v.name = name;
  v.clip.name = std::move(name);
  v.clip.pulses.assign(static_cast<std::size_t>(pulses), eng::HapticPulse{});
  v.strength = strength;
  return v;
}

struct VibrationPlay : ::testing::Test {
  eng::Engine engine;
  eng::LogCapture log;
  // "Merge" appears twice with different strengths and pulse counts, so a test can tell which
  // entry was picked.
  Vibration& vibration = engine.scene().CreateObject("Vibration").AddComponent<Vibration>(
      std::vector<Vib>{Effect("Merge", 0.8f), Effect("Thrash", 0.5f), Effect("Merge", 0.3f, 3)});

  eng::Haptics& haptics() { return engine.Get<eng::Haptics>(); }
  eng::RecordingHapticsDevice& device() { return *haptics().deviceAs<eng::RecordingHapticsDevice>(); }
};

TEST_F(VibrationPlay, PlaysTheNamedEffectAtItsStrengthAndLeavesThatLevelSet) {
  Vibration::Ins()->Play("Thrash");
  Vibration::Ins()->Play("Merge");
  ASSERT_EQ(device().played().size(), 2u);
  EXPECT_EQ(device().played()[0].name, "Thrash");
  EXPECT_FLOAT_EQ(device().played()[0].level, 0.5f);
  EXPECT_EQ(device().played()[1].name, "Merge");
  EXPECT_FLOAT_EQ(device().played()[1].level, 0.8f);  // the first "Merge", not the later 0.3 one
  // The level stays at that of the last effect played; it is not put back after the clip.
  EXPECT_FLOAT_EQ(haptics().outputLevel(), 0.8f);
  EXPECT_TRUE(log.Lines().empty());
}

TEST_F(VibrationPlay, AnyStoredVibrationOtherThanZeroSilencesEveryEffect) {
  // A missing key counts as 0, which means vibration is on; 2 and -1 show that the test is for
  // non-zero, not for 1 or for a positive number.
  const struct {
    bool stored;
    int value;
    bool plays;
  } cases[] = {{false, 0, true}, {true, 0, true}, {true, 1, false}, {true, 2, false}, {true, -1, false}};
  for (auto c : cases) {
    SCOPED_TRACE(c.stored ? std::to_string(c.value) : "no key");
    eng::Engine fresh;  // a store of its own, so "no key" really has none
    auto& v = fresh.scene().CreateObject("Vibration").AddComponent<Vibration>(
        std::vector<Vib>{Effect("Merge", 0.8f), Effect("BossHit", 1)});
    if (c.stored) fresh.store().SetInt("Vibration", c.value);
    // 0.25 matches neither effect's strength, so a level written by Play would show.
    fresh.Get<eng::Haptics>().SetOutputLevel(0.25f);
    eng::LogCapture quiet;
    for (const char* name : {"Merge", "BossHit", "NotInTheTable"}) v.Play(name);
    auto& played = fresh.Get<eng::Haptics>().deviceAs<eng::RecordingHapticsDevice>()->played();
    // Two of the three names are in the table. When they play, the level ends at 1.0 from
    // "BossHit", and the unknown name after it leaves that alone.
    EXPECT_EQ(played.size(), c.plays ? 2u : 0u);
    // Switched off, nothing is looked up: no level change and no warning for the unknown name.
    EXPECT_FLOAT_EQ(fresh.Get<eng::Haptics>().outputLevel(), c.plays ? 1.0f : 0.25f);
    EXPECT_EQ(quiet.Lines().size(), c.plays ? 1u : 0u);
  }
}

// Play reads the setting on each request. The first "Merge" is dropped, not held back until
// vibration is on again, so the device sees one effect, not two.
TEST_F(VibrationPlay, ASettingChangedBetweenRequestsTakesEffectForTheNextOne) {
  engine.store().SetInt("Vibration", 1);
  vibration.Play("Merge");
  engine.store().SetInt("Vibration", 0);
  vibration.Play("Merge");
  EXPECT_EQ(device().names(), std::vector<std::string>{"Merge"});
}

TEST_F(VibrationPlay, AMissingNameLogsExactlyTheWarningAndPlaysNothing) {
  haptics().SetOutputLevel(0.4f);
  for (const char* name : {"merge", "Merge ", "", "Icremental"}) {  // exact, case-sensitive names
    // Cleared for each name, so the count of one below belongs to this request.
    log.Clear();
    vibration.Play(name);
    ASSERT_EQ(log.Lines().size(), 1u) << name;
    EXPECT_EQ(log.Lines()[0].level, eng::LogLevel::Warning);
    EXPECT_EQ(log.Lines()[0].text, std::string("Vib: ") + name + " not found");
  }
  EXPECT_TRUE(device().played().empty());
  // The level is untouched because it is set after a name has been found, not before the lookup.
  EXPECT_FLOAT_EQ(haptics().outputLevel(), 0.4f);
}

TEST_F(VibrationPlay, AnEmptyTableOnlyWarns) {
  // Play searches the component's current table, so emptying it after creation takes effect at
  // once.
  vibration.vibs.clear();
  vibration.Play("Merge");
  EXPECT_TRUE(device().played().empty());
  EXPECT_TRUE(log.Contains(eng::LogLevel::Warning, "Vib: Merge not found"));
}

// ---- the authored table ----

fs::path TuningDir() {
  // Starts from this source file's folder and climbs three levels to reach data/tuning. If the
  // file moves to another depth, the number of ".." steps must change with it.
  return fs::weakly_canonical(fs::path(__FILE__).parent_path() / "../../../data/tuning");
}

TEST(VibrationTable, TheAuthoredTableHoldsEveryEffectTheGamePlays) {
  eng::LogCapture log;
  const std::vector<Vib> vibs = LoadVibs(TuningDir() / kHapticEffectsFile);
  EXPECT_TRUE(log.Lines().empty());  // no repeated names
  // This list is kept by hand: an effect newly played by the game needs its name added here, or a
  // missing table entry goes unnoticed.
  for (const char* name : {"AutoMergeButton", "Merge", "GiftOpen", "Thrash", "RollThrow", "ChestOpen", "BossHit",
                           "FinishBlockHit", "FinishFail", "Icremental"}) {
    SCOPED_TRACE(name);
    auto it = std::find_if(vibs.begin(), vibs.end(), [&](const Vib& v) { return v.name == name; });
    // Fatal, since the lines below dereference the iterator.
    ASSERT_NE(it, vibs.end());
    EXPECT_EQ(it->clip.name, name);  // the device records the effect's own name
    EXPECT_GT(it->strength, 0.0f);
    EXPECT_LE(it->strength, 1.0f);
    ASSERT_FALSE(it->clip.pulses.empty());
    EXPECT_GT(it->clip.Duration(), 0.0f);
    EXPECT_LT(it->clip.Duration(), 1.0f);  // feedback, not a buzz that outlasts the moment
  }
}

// Binds the shared data-file fixture to this loader. The result of LoadVibs is dropped because
// ErrorOf needs just the exception; tests that look at the values call LoadVibs themselves.
struct VibrationTableFile : eng::testing::DataFileTest {
  VibrationTableFile() : DataFileTest(kHapticEffectsFile) {}
  void Load() const override { LoadVibs(file); }
};

TEST_F(VibrationTableFile, ReadsOptionalFieldsWithTheirDefaults) {
  // "Tap" leaves out strength and pause, which then read as 1 and 0; "Double" gives both, with the
  // pause on its first pulse.
  Write(R"({"vibs": [{"name": "Tap", "pulses": [{"duration": 0.02, "intensity": 0.5}]},
                     {"name": "Double", "strength": 0.25, "pulses": [
                        {"duration": 0.03, "intensity": 1, "pause": 0.05}, {"duration": 0.04, "intensity": 0.7}]}]})");
  const auto vibs = LoadVibs(file);
  ASSERT_EQ(vibs.size(), 2u);
  EXPECT_EQ(vibs[0].name, "Tap");
  EXPECT_FLOAT_EQ(vibs[0].strength, 1.0f);
  ASSERT_EQ(vibs[0].clip.pulses.size(), 1u);
  EXPECT_FLOAT_EQ(vibs[0].clip.pulses[0].pause, 0.0f);
  EXPECT_EQ(vibs[1].clip.name, "Double");
  EXPECT_FLOAT_EQ(vibs[1].strength, 0.25f);
  ASSERT_EQ(vibs[1].clip.pulses.size(), 2u);
  EXPECT_FLOAT_EQ(vibs[1].clip.pulses[0].pause, 0.05f);
  EXPECT_FLOAT_EQ(vibs[1].clip.pulses[1].intensity, 0.7f);
}

// A repeated name is a warning, not an error. Both entries stay in file order, which matters
// because Play takes the first match: here that would be strength 0.2, not 0.9.
TEST_F(VibrationTableFile, KeepsRepeatedNamesInOrderAndWarnsOfThem) {
  Write(R"({"vibs": [{"name": "Merge", "strength": 0.2, "pulses": [{"duration": 0.02, "intensity": 1}]},
                     {"name": "Merge", "strength": 0.9, "pulses": [{"duration": 0.02, "intensity": 1}]}]})");
  eng::LogCapture log;
  const auto vibs = LoadVibs(file);
  ASSERT_EQ(vibs.size(), 2u);
  EXPECT_FLOAT_EQ(vibs[0].strength, 0.2f);
  // The warning points at the later entry, index 1, not at the one it repeats.
  EXPECT_TRUE(log.Contains(eng::LogLevel::Warning, "field 'vibs[1].name'"));
}

TEST_F(VibrationTableFile, RefusesMalformedTablesNamingTheFileAndField) {
  // A valid pulse to splice into the cases, so that the field under test is the one thing wrong.
  const std::string pulse = R"({"duration": 0.02, "intensity": 1})";
  // Each text breaks one rule. 1.5 fits a float but is out of range, while 1e300 is valid JSON
  // beyond a float's maximum of about 3.4e38, so it gets its own message. A misspelt key such as
  // "strenght" is refused rather than leaving strength at its default.
  const struct {
    std::string text;
    std::string message;  // after "<file>: "
  } cases[] = {
      {"", "not valid JSON"},
      {R"({"vibs": [)", "not valid JSON"},
      {"[]", "expected a JSON object at the top level"},
      {"{}", "field 'vibs': missing"},
      {R"({"vibs": {}})", "field 'vibs': expected an array"},
      {R"({"vibs": []})", "field 'vibs': must hold at least one entry"},
      {R"({"vibs": ["Merge"]})", "field 'vibs[0]': expected an object"},
      {R"({"vibs": [{"pulses": [)" + pulse + "]}]}", "field 'vibs[0].name': missing"},
      {R"({"vibs": [{"name": 3, "pulses": [)" + pulse + "]}]}", "field 'vibs[0].name': expected a string"},
      {R"({"vibs": [{"name": "", "pulses": [)" + pulse + "]}]}", "field 'vibs[0].name': must not be empty"},
      {R"({"vibs": [{"name": "A", "strength": "high", "pulses": [)" + pulse + "]}]}",
       "field 'vibs[0].strength': expected a number"},
      {R"({"vibs": [{"name": "A", "strength": 1.5, "pulses": [)" + pulse + "]}]}",
       "field 'vibs[0].strength': must be within 0..1 (is 1.5)"},
      {R"({"vibs": [{"name": "A", "strength": 1e300, "pulses": [)" + pulse + "]}]}",
       "field 'vibs[0].strength': expected a number within the float range"},
      {R"({"vibs": [{"name": "A"}]})", "field 'vibs[0].pulses': missing"},
      {R"({"vibs": [{"name": "A", "pulses": []}]})", "field 'vibs[0].pulses': must hold at least one entry"},
      {R"({"vibs": [{"name": "A", "pulses": [)" + pulse + R"(]}, {"name": "B", "pulses": [{"duration": 0, "intensity": 1}]}]})",
       "field 'vibs[1].pulses[0].duration': must be above 0"},
      {R"({"vibs": [{"name": "A", "pulses": [{"intensity": 1}]}]})", "field 'vibs[0].pulses[0].duration': missing"},
      {R"({"vibs": [{"name": "A", "pulses": [{"duration": 0.1, "intensity": -0.1}]}]})",
       "field 'vibs[0].pulses[0].intensity': must be within 0..1"},
      {R"({"vibs": [{"name": "A", "pulses": [{"duration": 0.1, "intensity": 1, "pause": -1}]}]})",
       "field 'vibs[0].pulses[0].pause': must not be negative"},
      {R"({"vibs": [{"name": "A", "pulses": [{"duration": true, "intensity": 1}]}]})",
       "field 'vibs[0].pulses[0].duration': expected a number"},
      {R"({"vibs": [{"name": "A", "strenght": 1, "pulses": [)" + pulse + "]}]}",
       "field 'vibs[0].strenght': unknown field (expected name, strength, pulses)"},
      {R"({"vibs": [{"name": "A", "pulses": [)" + pulse + "]}], \"effects\": []}", "field 'effects': unknown field (expected vibs)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // The message is matched as a part of the error, so a case may give just its beginning.
    ExpectRefused(c.text, c.message);
  }
}

TEST_F(VibrationTableFile, RefusesAMissingFileOrAFolder) {
  // Nothing has been written yet, so the path does not exist. Here the whole message is compared,
  // not a part.
  EXPECT_EQ(ErrorOf(), file.string() + ": file not found");
  // Puts a folder at the very path the loader will open.
  fs::create_directories(file);
  EXPECT_EQ(ErrorOf(), file.string() + ": not a regular file");
}

}  // namespace
