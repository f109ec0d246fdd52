/*
 * Drives the settings panel on a bare engine, without the real scene: two background images with
 * icon children stand in for the buttons, and the script is attached to an object of its own.
 * Opening the panel wires the icons and sprites and runs one frame, in which Start paints the
 * stored state and hides the buttons. The tests then call the toggles directly and step a counted
 * number of frames, since colours, scales and turns are tweened at 60 frames a second. Results are
 * read from the store, the icon sprites, the background colours and the button transforms.
 */
#include "game/ui/settings_script.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/base/errors.h"
#include "engine/core/engine.h"
#include "engine/haptics/haptics.h"
#include "engine/haptics/recording_haptics_device.h"
#include "engine/log/log.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "engine/ui/image.h"
#include "game/ui/vibration.h"

namespace {

constexpr eng::Color kRed{1, 0, 0, 1};
constexpr eng::Color kGreen{0, 1, 0, 1};
// The backgrounds start in this colour, which stands for neither state, so a green or red one
// shows that the panel painted it.
constexpr eng::Color kGrey{0.5f, 0.5f, 0.5f, 1};

// The panel as the scene lays it out: each toggle is a background image with its icon as a child.
struct SettingsScriptPanel : ::testing::Test {
  // Members are initialised in the order they are declared: the engine must precede the images
  // created in its scene, and each background the icon parented to it.
  eng::Engine engine;
  eng::Image& soundBackground = Button("SoundButton");
  eng::Image& vibrationBackground = Button("VibrationButton");
  eng::Image& soundIcon = Icon(soundBackground);
  eng::Image& vibrationIcon = Icon(vibrationBackground);
  SettingsScript* settings = nullptr;

  eng::Image& Button(const char* name) {
    auto& image = engine.scene().CreateObject(name).AddComponent<eng::Image>(kGrey);
    image.gameObject().SetLocalScale(eng::Vec3(1));  // as left by an earlier scene: Start hides it anyway
    return image;
  }
  eng::Image& Icon(eng::Image& background) {
    return engine.scene().CreateObject("Icon", &background.gameObject()).AddComponent<eng::Image>();
  }
  // Adds the panel and runs its first frame (Start).
  SettingsScript& Open() {
    settings = &engine.scene().CreateObject("Settings").AddComponent<SettingsScript>();
    // The fields are filled before the frame below, because Start runs in that frame and already
    // needs the sprites and icons.
    settings->muteSprite = "mute";
    settings->unmuteSprite = "unmute";
    settings->vibrationOnSprite = "vibration_on";
    settings->vibrationOffSprite = "vibration_off";
    // The panel is given the icon, not the background; it reaches the button to colour and scale
    // through the icon's parent.
    settings->soundButtonImage = soundIcon;
    settings->vibrationButtonImage = vibrationIcon;
    engine.Frame();
    return *settings;
  }
  eng::GameObject& soundButton() { return soundBackground.gameObject(); }
  eng::GameObject& vibrationButton() { return vibrationBackground.gameObject(); }
};

TEST_F(SettingsScriptPanel, FirstLaunchShowsSoundAndHapticsOnWithTheButtonsHidden) {
  SettingsScript& s = Open();
  EXPECT_EQ(soundIcon.sprite.name(), "unmute");
  EXPECT_EQ(soundBackground.color, kGreen);
  EXPECT_EQ(vibrationIcon.sprite.name(), "vibration_on");
  EXPECT_EQ(vibrationBackground.color, kGreen);
  EXPECT_EQ(soundButton().localScale(), eng::Vec3(0));
  EXPECT_EQ(vibrationButton().localScale(), eng::Vec3(0));
  EXPECT_FALSE(s._areSettingsVisible);
  EXPECT_FALSE(engine.store().HasKey("Mute"));  // reading writes nothing
  EXPECT_FALSE(engine.store().HasKey("Vibration"));
}

TEST_F(SettingsScriptPanel, StartShowsTheStoredSettingsAnyValueButZeroBeingOff) {
  const struct {
    int mute, vibration;
    const char* soundSprite;
    eng::Color soundColor;
    const char* vibrationSprite;
    eng::Color vibrationColor;
  } cases[] = {
      {1, 0, "mute", kRed, "vibration_on", kGreen},
      {0, 1, "unmute", kGreen, "vibration_off", kRed},
      {2, -1, "mute", kRed, "vibration_off", kRed},
  };
  // Each round adds another panel over the same two buttons, so the checks see what the newest
  // Start painted.
  for (auto c : cases) {
    SCOPED_TRACE(std::to_string(c.mute) + "/" + std::to_string(c.vibration));
    engine.store().SetInt("Mute", c.mute);
    engine.store().SetInt("Vibration", c.vibration);
    Open();
    EXPECT_EQ(soundIcon.sprite.name(), c.soundSprite);
    EXPECT_EQ(soundBackground.color, c.soundColor);
    EXPECT_EQ(vibrationIcon.sprite.name(), c.vibrationSprite);
    EXPECT_EQ(vibrationBackground.color, c.vibrationColor);
  }
}

// Both toggles behave alike; each case names one of them.
struct Toggle {
  const char* key;
  void (SettingsScript::*press)();
  bool sound;  // the sound toggle, else the vibration one
  const char* onSprite;
  const char* offSprite;
};
// Both keys store the off state: 1 goes with offSprite and 0 with onSprite, for "Vibration" as
// well as for "Mute".
const Toggle kToggles[] = {
    {"Mute", &SettingsScript::ToggleSound, true, "unmute", "mute"},
    {"Vibration", &SettingsScript::ToggleVibration, false, "vibration_on", "vibration_off"},
};

TEST_F(SettingsScriptPanel, EachToggleFlipsItsKeyIconAndColourAndTwiceComesBack) {
  SettingsScript& s = Open();
  for (const Toggle& t : kToggles) {
    SCOPED_TRACE(t.key);
    eng::Image& icon = t.sound ? soundIcon : vibrationIcon;
    eng::Image& background = t.sound ? soundBackground : vibrationBackground;
    eng::Image& other = t.sound ? vibrationIcon : soundIcon;
    const auto otherSprite = other.sprite;

    (s.*t.press)();
    EXPECT_EQ(engine.store().GetInt(t.key, -7), 1);
    EXPECT_EQ(icon.sprite.name(), t.offSprite);
    EXPECT_EQ(background.color, kGreen);  // the colour moves over 0.05 s from the next frame
    engine.Frame();
    EXPECT_GT(background.color.r, 0.0f);
    EXPECT_LT(background.color.r, 1.0f);
    // 0.05 s is 3 frames: the one above, where the colour is between green and red, and these two.
    engine.Frames(2);
    EXPECT_EQ(background.color, kRed);

    (s.*t.press)();
    // The default -7 is no state of the toggle, so a missing key cannot pass for a stored 0.
    EXPECT_EQ(engine.store().GetInt(t.key, -7), 0);
    EXPECT_EQ(icon.sprite.name(), t.onSprite);
    engine.Frames(3);
    EXPECT_EQ(background.color, kGreen);
    EXPECT_EQ(other.sprite, otherSprite);  // the other toggle is untouched
  }
}

TEST_F(SettingsScriptPanel, TogglesReadTheStateFromTheIconNotTheStore) {
  SettingsScript& s = Open();           // both show "on"
  engine.store().SetInt("Mute", 1);     // changed behind the panel's back
  // The icon still shows sound on, so the press mutes and writes 1. A toggle that flipped the
  // stored 1 would have written 0.
  s.ToggleSound();
  EXPECT_EQ(soundIcon.sprite.name(), "mute");
  EXPECT_EQ(engine.store().GetInt("Mute"), 1);
  engine.store().SetInt("Mute", 0);
  s.ToggleSound();                      // the icon says muted: turn sound on
  EXPECT_EQ(soundIcon.sprite.name(), "unmute");
  EXPECT_EQ(engine.store().GetInt("Mute", -7), 0);
}

TEST_F(SettingsScriptPanel, TheVibrationToggleSilencesTheNextEffect) {
  SettingsScript& s = Open();
  Vib merge;
  merge.name = merge.clip.name = "Merge";
  auto& vibration = engine.scene().CreateObject("Vibration").AddComponent<Vibration>(std::vector<Vib>{merge});
  auto& device = *engine.Get<eng::Haptics>().deviceAs<eng::RecordingHapticsDevice>();
  vibration.Play("Merge");
  s.ToggleVibration();
  vibration.Play("Merge");
  s.ToggleVibration();
  vibration.Play("Merge");
  // Three plays but two records: the middle one fell while vibration was off.
  EXPECT_EQ(device.names(), (std::vector<std::string>{"Merge", "Merge"}));
}

TEST_F(SettingsScriptPanel, TheSettingsButtonGrowsTheTogglesInWithAFullTurnThenShrinksThemAway) {
  SettingsScript& s = Open();
  s.ToggleSettingsButtons();
  EXPECT_TRUE(s._areSettingsVisible);
  // 0.2 s, linear: a quarter of the way after 3 frames, half after 6, there after 12.
  const struct {
    // Frames are counted from the previous step, so the rows stand at 3, 6, 9, 11 and 12 of 12. At
    // 11 the scale is 11/12 and the turn 11/12 of 360, which is 330; at 12 the full turn reads as
    // 0.
    int frames;
    float scale, turn;
  } opening[] = {{3, 0.25f, 90}, {3, 0.5f, 180}, {3, 0.75f, 270}, {2, 11 / 12.0f, 330}, {1, 1, 0}};
  for (auto step : opening) {
    engine.Frames(step.frames);
    SCOPED_TRACE(engine.clock().frameCount());
    for (eng::GameObject* b : {&soundButton(), &vibrationButton()}) {
      EXPECT_NEAR(b->localScale().x, step.scale, 1e-4f);
      EXPECT_NEAR(b->localScale().z, step.scale, 1e-4f);
      const float z = b->eulerAngles().z;
      // Folding the angle at 180 makes 90 and 270 equal, so the check holds for either direction
      // of turn, and an angle just under 360 still matches 0.
      EXPECT_NEAR(std::min(z, 360 - z), std::min(step.turn, 360 - step.turn), 0.05f);  // about the screen axis
      EXPECT_NEAR(b->eulerAngles().x, 0, 1e-3f);
    }
  }
  s.ToggleSettingsButtons();
  EXPECT_FALSE(s._areSettingsVisible);
  engine.Frames(6);
  EXPECT_NEAR(soundButton().localScale().y, 0.5f, 1e-4f);
  EXPECT_NEAR(soundButton().rotation().w, 1.0f, 1e-5f);  // shrinking does not turn
  engine.Frames(6);
  EXPECT_EQ(soundButton().localScale(), eng::Vec3(0));
  EXPECT_EQ(vibrationButton().localScale(), eng::Vec3(0));
}

TEST_F(SettingsScriptPanel, PressingAgainMidWayShrinksFromWhereTheButtonsStand) {
  SettingsScript& s = Open();
  s.ToggleSettingsButtons();
  engine.Frames(6);
  s.ToggleSettingsButtons();
  engine.Frames(6);  // the opening tween has ended at 1; the closing one, made later, still wins
  // From about 0.5, half the way down is about 0.25, inside these bounds. A shrink that began at
  // full size would stand at 0.5 here.
  EXPECT_GT(vibrationButton().localScale().x, 0.2f);
  EXPECT_LT(vibrationButton().localScale().x, 0.35f);  // half way down from about 0.5
  engine.Frames(6);
  EXPECT_EQ(vibrationButton().localScale(), eng::Vec3(0));
  EXPECT_FALSE(s._areSettingsVisible);
}

TEST_F(SettingsScriptPanel, AnIconWithoutItsButtonIsAClearErrorNotACrash) {
  eng::LogCapture log;
  // Detached before Open, so that Start already meets an icon without a parent.
  vibrationIcon.gameObject().SetParent(nullptr);
  Open();  // Start fails, the frame goes on
  EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "the vibration icon has no parent button"));
  // In Start the failure ends as a logged error, but a direct call passes the exception on to its
  // caller.
  EXPECT_THROW(settings->ToggleVibration(), eng::MissingObjectError);
  // The other way to lose a button: the icon reference itself is null, while the sound icon still
  // has its parent.
  settings->soundButtonImage = nullptr;
  EXPECT_THROW(settings->ToggleSound(), eng::MissingObjectError);
}

}  // namespace
