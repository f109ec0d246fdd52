#include "game/core/effect_grantor.h"

#include <gtest/gtest.h>

#include "engine/core/engine.h"

namespace {
struct Doubler : eng::Component, EffectGrantor {
  float factor = 2;
  float Factor(UpgradeEffect effect) const override { return effect == UpgradeEffect::Payout ? factor : 1; }
};
}  // namespace

// The grantors found are remembered between questions; every change of the scene's components
// (one added, inactive or not, one destroyed, a new scene) must be seen at the next question.
TEST(EffectGrantors, TheProductFollowsGrantorsAddedChangedAndDestroyed) {
  eng::Engine engine;
  eng::Scene& scene = engine.scene();
  EXPECT_FLOAT_EQ(GrantedFactor(UpgradeEffect::Payout), 1);
  Doubler& first = scene.CreateObject("a").AddComponent<Doubler>();
  EXPECT_FLOAT_EQ(GrantedFactor(UpgradeEffect::Payout), 2);
  auto& hidden = scene.CreateObject("hidden");
  hidden.SetActive(false);
  hidden.AddComponent<Doubler>().factor = 3;
  EXPECT_FLOAT_EQ(GrantedFactor(UpgradeEffect::Payout), 6);
  first.factor = 5;
  EXPECT_FLOAT_EQ(GrantedFactor(UpgradeEffect::Payout), 15);
  EXPECT_FLOAT_EQ(GrantedFactor(UpgradeEffect::BossDamage), 1);
  scene.Destroy(first.gameObject());
  engine.Frame();
  EXPECT_FLOAT_EQ(GrantedFactor(UpgradeEffect::Payout), 3);

  engine.RegisterScene("empty", [](eng::Scene&) {});
  engine.LoadSceneNow("empty");
  EXPECT_FLOAT_EQ(GrantedFactor(UpgradeEffect::Payout), 1);
}
