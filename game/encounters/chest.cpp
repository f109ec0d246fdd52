#include "game/encounters/chest.h"

#include <string>

#include "engine/base/math.h"
#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/log/log.h"
#include "engine/render/particle_system.h"
#include "engine/scene/scene.h"
#include "engine/tween/tweens.h"
#include "game/board/gift.h"
#include "game/board/grid_controller.h"
#include "game/core/effect_grantor.h"
#include "game/core/game_manager.h"
#include "game/core/level_properties.h"
#include "game/rules/economy_rules.h"
#include "game/ui/delay_extensions.h"
#include "game/ui/vibration.h"

namespace {

// An effect object is switched on; its particles burst again even when it was already on.
void SwitchOn(const eng::Ref<eng::GameObject>& effect) {
  eng::GameObject* o = effect.get();
  if (!o) return;
  o->SetActive(true);
  for (eng::ParticleSystem* ps : o->GetComponentsInChildren<eng::ParticleSystem>()) ps->Play(false);
}

// The board's first free cell, or null (also when the scene has no board).
Grid* FreeCell() {
  GridController* board = GridController::Ins().get();
  return board ? board->GetEmptyGrid() : nullptr;
}

}  // namespace

// One draw decides between all three: with both chances at 0.2, an r of 0.1 is a gift, 0.2 already
// a scraper and 0.5 coins only.
Chest::Reward Chest::RewardFor(float r, float gift, float scraper) {
  if (r < gift) return Reward::Gift;
  return r < gift + scraper ? Reward::Scraper : Reward::Coins;
}

void Chest::Respawn() {
  if (auto* a = animator.get()) a->SetTrigger("Idle");
}

void Chest::FakeOpen() {
  if (auto* a = animator.get()) a->SetTrigger("Fake");
}

void Chest::RandomScraperOrGift() {
  eng::Random& random = eng::Engine::Current().random();
  // The coins are rolled whatever the reward is, so a gift or scraper comes on top of them.
  gain = random.IntInclusive(GAINminimun, GAINmaximum);
  const Reward reward = RewardFor(random.Value(), giftIhtimali, scraperIhtimali);
  isGift = reward == Reward::Gift;
  isScraper = reward == Reward::Scraper;
}

void Chest::Open() {
  RandomScraperOrGift();
  GameManager& game = *GameManager::Ins();
  // The roll is authored in level-1 coins; the level's coin factor and the payout upgrade price it.
  const LevelProperties* properties = LevelProperties::Ins().get();
  gain = economy::ChestCoins(gain, properties ? properties->coinFactor : 1.0f, GrantedFactor(UpgradeEffect::Payout));
  game.TotalChestGain = economy::AddCoins(game.TotalChestGain, gain);
  // Opened again before the last delivery: that reward shows now rather than never.
  if (eng::GameObject* waiting = reward_.get()) UnboxingTween(*waiting);
  reward_.Reset();
  // The cell is taken now, not at the delivery: a second chest of the same win then finds the
  // board as this one leaves it, and counts only what it can deliver.
  if (Grid* cell = (isScraper || isGift) ? FreeCell() : nullptr)
    if (eng::GameObject* placed = PlaceReward(*cell)) {
      reward_ = eng::Ref<eng::GameObject>(placed);
      if (isGift)
        game.TotalChestGift += 1;
      else
        game.TotalChestScraper += 1;
      SwitchOn(unboxingEffect);
    }
  if (auto* a = animator.get()) {
    a->ResetTrigger("Fake");
    a->ResetTrigger("Idle");
    a->SetTrigger("Open");
  }
  eng::Ref<Chest> self(*this);
  DelayExtensions::DELAY(*this, kDeliveryDelay, [self] {
    if (Chest* chest = self.get()) chest->Deliver();
  });
}

eng::GameObject* Chest::PlaceReward(Grid& cell) {
  GridController& board = *GridController::Ins();
  const eng::Vec3 at = unboxPoint ? unboxPoint->position() : gameObject().position();
  eng::GameObject* o = nullptr;
  if (isScraper) {
    o = &board.InstantiateScraperToGrid(cell, scraperLevel).gameObject();
    o->SetPosition(at);
  } else {
    const eng::GameObject* original = prefabGift ? prefabGift.get() : board.prefabGift.get();
    if (!original) {
      eng::LogError("Chest '" + name() + "': no gift template, the gift box is not delivered");
      return nullptr;
    }
    o = &scene().Instantiate(*original, at, original->rotation());
    board.GiftToGrid(o->RequireComponent<Gift>(), cell, /*pumpscale=*/false, /*domove=*/false);
  }
  eng::KillTweens(*o);
  o->SetLocalScale(eng::Vec3(0));  // out of sight until its pop-in
  return o;
}

void Chest::Deliver() {
  if (auto* vibration = Vibration::Ins().get()) vibration->Play(kHaptic);
  SwitchOn(particleCoin);
  eng::GameObject* delivered = reward_.get();
  reward_.Reset();
  if (!delivered) return;
  SwitchOn(unboxingEffect);
  UnboxingTween(*delivered);
}

void Chest::UnboxingTween(eng::GameObject& delivered) {
  const float scale = delivered.GetComponent<Scraper>() ? kScraperScale : kGiftScale;
  eng::KillTweens(delivered);
  delivered.SetLocalScale(eng::Vec3(0));
  eng::TweenScale(delivered, eng::Vec3(scale), kPopInSeconds).SetEase(eng::Easing::OutBack);
}

void Chest::Update() {
  if (eng::Engine::Current().input().developmentKeyDown(eng::Key::O)) Open();
}
