// The interface and material shortcuts.
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/render/material.h"
#include "engine/scene/game_object.h"
#include "engine/tween/tweens.h"
#include "engine/ui/group_fader.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_node.h"
#include "engine/ui/text_label.h"

using namespace eng;

namespace {
struct PropertyTweenTest : ::testing::Test {
  Engine engine;
  // The engine is declared first because members are built in order and this object needs its
  // scene.
  GameObject& go = engine.scene().CreateObject("panel");
};
}  // namespace

TEST_F(PropertyTweenTest, InterfaceTweensDriveColoursFadesFillsAndAnchoredPositions) {
  auto& image = go.AddComponent<Image>(Color{1, 1, 1, 1});
  auto& fader = go.AddComponent<GroupFader>();
  auto& label = go.AddComponent<TextLabel>("$5");
  auto& node = go.AddComponent<RectNode>(Vec2{10, 20}, Vec2{100, 100});
  image.SetFillAmount(0);
  TweenColor(image, Color{1, 0, 0, 1}, 0.5f).SetEase(Easing::Linear);
  TweenFillAmount(image, 1, 0.5f).SetEase(Easing::OutSine);
  TweenFade(fader, 0, 0.5f).SetEase(Easing::Linear);
  TweenFade(label, 0.25f, 0.5f);
  TweenAnchoredPositionY(node, -275, 0.5f);
  // 15 frames are 0.25 s, half of each tween: green falls from 1 to 0.5, the fader reaches 0.5,
  // and out-sine stands at sin(pi/4), about 0.707.
  engine.Frames(15);
  EXPECT_NEAR(image.color.g, 0.5f, 1e-3);
  EXPECT_NEAR(image.fillAmount(), std::sin(3.14159265f / 4), 1e-3);
  EXPECT_NEAR(fader.alpha(), 0.5f, 1e-3);
  // 35 frames in all pass the 30 that the tweens last, and a finished tween leaves exactly its end
  // value, so these checks need no tolerance.
  engine.Frames(20);
  EXPECT_EQ(image.color, (Color{1, 0, 0, 1}));
  EXPECT_EQ(image.fillAmount(), 1);
  EXPECT_EQ(fader.alpha(), 0);
  EXPECT_EQ(label.color, (Color{1, 1, 1, 0.25f}));
  EXPECT_EQ(node.anchoredPosition, Vec2(10, -275));

  // Components are targets of their own.
  TweenColor(label, Color{0, 0, 0, 1}, 1.0f);
  TweenFade(image, 0, 1.0f);
  EXPECT_EQ(KillTweens(label), 1);
  EXPECT_EQ(KillTweens(go), 0);
  EXPECT_TRUE(IsTweening(image));
  engine.scene().Destroy(image);
  engine.Frames(2);
  EXPECT_FALSE(IsTweening(image));
}

TEST_F(PropertyTweenTest, MaterialTweensDriveNamedPropertiesAndAreKilledByMaterial) {
  auto material = std::make_shared<Material>("spiral");
  material->SetFloat("_BlendAmount", 0);
  int completed = 0;
  TweenFloat(material, "_BlendAmount", 1, 0.75f).OnComplete([&] { ++completed; });
  TweenColor(material, "_EmissionColor", Color{1, 0.5f, 0, 1}, 0.11f);
  TweenVector(material, "_Offset", Vec4{1, 2, 3, 4}, 0.2f);
  // After 20 frames, a third of a second, the tweens of 0.11 s and 0.2 s are over and the blend of
  // 0.75 s is still on its way. That is why the kill below counts one.
  engine.Frames(20);
  EXPECT_EQ(material->GetColor("_EmissionColor"), (Color{1, 0.5f, 0, 1}));
  EXPECT_EQ(material->GetVector("_Offset"), Vec4(1, 2, 3, 4));
  const float blend = material->GetFloat("_BlendAmount");
  EXPECT_GT(blend, 0);
  EXPECT_EQ(KillTweens(*material), 1);
  // 60 more frames would carry the blend well past its end, so an unchanged value and no
  // completion show that the kill was final.
  engine.Frames(60);
  EXPECT_EQ(material->GetFloat("_BlendAmount"), blend);
  EXPECT_EQ(completed, 0);

  // A material let go by its last owner ends its tweens.
  Tween t = TweenColor(material, Color{0, 0, 0, 0}, 1.0f);
  // The tween does not keep the material alive, so this drops the last reference while the tween
  // still has time to run.
  material.reset();
  engine.Frames(2);
  EXPECT_FALSE(t.IsActive());
  EXPECT_THROW(TweenFloat(MaterialPtr{}, "_X", 1, 1.0f), MissingObjectError);
}
