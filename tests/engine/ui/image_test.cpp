/*
 * Checks the value rules of Image, GroupFader and Slider directly on components, without running
 * any frames. Each test builds its own Engine and a small object tree, changes a setting and reads
 * the result back at once. The fader tests depend on the parent chain, since alpha and the two
 * flags are combined from an object up through its enclosing groups.
 */
#include <gtest/gtest.h>

#include <limits>

#include "engine/core/engine.h"
#include "engine/log/log.h"
#include "engine/scene/game_object.h"
#include "engine/ui/group_fader.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"

using namespace eng;

TEST(Image, FillAmountIsClampedToZeroToOne) {
  Engine engine;
  auto& img = engine.scene().CreateObject("bar").AddComponent<Image>();
  EXPECT_EQ(img.fillAmount(), 1);
  struct Case {
    float in, out;
  };
  // NaN compares false with everything, so a clamp made of plain comparisons can let it through;
  // here it must become 0.
  for (Case c : {Case{0.25f, 0.25f}, Case{-1, 0}, Case{1.5f, 1}, Case{std::numeric_limits<float>::quiet_NaN(), 0}}) {
    img.SetFillAmount(c.in);
    EXPECT_EQ(img.fillAmount(), c.out) << c.in;
  }
}

TEST(GroupFader, EffectiveAlphaIsTheProductOfEnclosingFaders) {
  Engine engine;
  auto& menu = engine.scene().CreateObject("menu");
  auto& panel = engine.scene().CreateObject("panel", &menu);
  auto& icon = engine.scene().CreateObject("icon", &panel);
  auto& outer = menu.AddComponent<GroupFader>(0.5f);
  auto& inner = panel.AddComponent<GroupFader>(0.5f);
  auto& img = icon.AddComponent<Image>(Color{1, 1, 1, 0.8f});

  EXPECT_FLOAT_EQ(GroupFader::EffectiveAlpha(icon), 0.25f);
  // The image's own 0.8 times the two faders' 0.5 * 0.5 gives 0.2.
  EXPECT_FLOAT_EQ(img.displayColor().a, 0.2f);
  EXPECT_FLOAT_EQ(img.color.a, 0.8f);  // its own colour is untouched

  // The walk upwards ends at inner, so only its own 0.5 counts. Further down the result is 0.5 for
  // the opposite reason: inner is disabled and outer's 0.5 remains.
  inner.ignoreParentGroups = true;
  EXPECT_FLOAT_EQ(GroupFader::EffectiveAlpha(icon), 0.5f);
  inner.ignoreParentGroups = false;
  inner.SetEnabled(false);  // a disabled fader does nothing
  EXPECT_FLOAT_EQ(GroupFader::EffectiveAlpha(icon), 0.5f);

  outer.SetAlpha(3);
  EXPECT_EQ(outer.alpha(), 1);
  outer.SetAlpha(-2);
  EXPECT_EQ(outer.alpha(), 0);
  EXPECT_FLOAT_EQ(img.displayColor().a, 0);
}

TEST(GroupFader, InteractableAndBlocksRaycastsCombineUpToAnIgnoringGroup) {
  Engine engine;
  auto& menu = engine.scene().CreateObject("menu");
  auto& panel = engine.scene().CreateObject("panel", &menu);
  auto& outer = menu.AddComponent<GroupFader>();
  auto& inner = panel.AddComponent<GroupFader>();
  EXPECT_TRUE(GroupFader::Interactable(panel));
  outer.interactable = false;
  outer.blocksRaycasts = false;
  EXPECT_FALSE(GroupFader::Interactable(panel));
  EXPECT_FALSE(GroupFader::BlocksRaycasts(panel));
  // inner's own flags are still true, so cutting off outer turns both answers back to true.
  inner.ignoreParentGroups = true;
  EXPECT_TRUE(GroupFader::Interactable(panel));
  EXPECT_TRUE(GroupFader::BlocksRaycasts(panel));
}

TEST(Slider, ValueIsClampedAndChangesAreReported) {
  Engine engine;
  auto& s = engine.scene().CreateObject("s").AddComponent<Slider>();
  std::vector<float> seen;
  s.onValueChanged.AddListener([&](float v) { seen.push_back(v); });
  s.SetValue(0.3f);
  s.SetValue(0.3f);  // no change, no report
  s.SetValue(2);
  s.SetValue(-1);
  s.SetValueWithoutNotify(0.5f);
  // Five calls leave three entries: the repeated 0.3 and the silent set add none, and 2 and -1 are
  // reported as the clamped 1 and 0.
  EXPECT_EQ(seen, (std::vector<float>{0.3f, 1, 0}));
  EXPECT_EQ(s.value(), 0.5f);

  // The new range pulls the current 0.5 up to its minimum, 10. A normalized 0.25 is then 10 + 0.25
  // * (20 - 10) = 12.5.
  s.SetRange(10, 20);
  EXPECT_EQ(s.value(), 10);
  s.SetNormalizedValue(0.25f);
  EXPECT_EQ(s.value(), 12.5f);
  EXPECT_EQ(s.normalizedValue(), 0.25f);
  EXPECT_THROW(s.SetRange(5, 1), DataError);
  EXPECT_EQ(s.minValue(), 10);  // a bad range changes nothing
}

TEST(Slider, ListenerThatThrowsIsLoggedAndTheOthersStillRun) {
  Engine engine;
  LogCapture log;
  auto& s = engine.scene().CreateObject("volume").AddComponent<Slider>();
  int ran = 0;
  // Added first, so the count of 1 below proves that the list goes on after a throw.
  s.onValueChanged.AddListener([](float) { throw Error("bad listener"); });
  s.onValueChanged.AddListener([&](float) { ++ran; });
  s.SetValue(1);
  EXPECT_EQ(ran, 1);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "bad listener"));
}
