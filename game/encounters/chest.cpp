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
#include "game/core/game_manager.h"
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
  gain = random.IntInclusive(GAINminimun, GAINmaximum);
  const Reward reward = RewardFor(random.Value(), giftIhtimali, scraperIhtimali);
  isGift = reward == Reward::Gift;
  isScraper = reward == Reward::Scraper;
}

void Chest::Open() {
  RandomScraperOrGift();
  GameManager& game = *GameManager::Ins();
  game.TotalChestGain = eng::SaturatingAdd(game.TotalChestGain, gain);
  if ((isScraper || isGift) && FreeCell()) {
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

void Chest::Deliver() {
  if (auto* vibration = Vibration::Ins().get()) vibration->Play(kHaptic);
  SwitchOn(particleCoin);
  Grid* cell = FreeCell();
  if (!(isScraper || isGift) || !cell) return;
  SwitchOn(unboxingEffect);

  GridController& board = *GridController::Ins();
  const eng::Vec3 at = unboxPoint ? unboxPoint->position() : gameObject().position();
  if (isScraper) {
    eng::GameObject& o = board.InstantiateScraperToGrid(*cell, scraperLevel).gameObject();
    o.SetPosition(at);
    o.SetLocalScale(eng::Vec3(kScraperScale));
    UnboxingTween(o);
  } else {
    const eng::GameObject* original = prefabGift ? prefabGift.get() : board.prefabGift.get();
    if (!original) {
      eng::LogError("Chest '" + name() + "': no gift template, the gift box is not delivered");
      return;
    }
    eng::GameObject& o = scene().Instantiate(*original, at, original->rotation());
    board.GiftToGrid(o.RequireComponent<Gift>(), *cell, /*pumpscale=*/false, /*domove=*/false);
    o.SetLocalScale(eng::Vec3(kGiftScale));
    UnboxingTween(o);
  }
}

void Chest::UnboxingTween(eng::GameObject& delivered) {
  eng::KillTweens(delivered);
  const eng::Vec3 scale = delivered.localScale();
  delivered.SetLocalScale(eng::Vec3(0));
  eng::TweenScale(delivered, scale, kPopInSeconds).SetEase(eng::Easing::OutBack);
}

void Chest::Update() {
  if (eng::Engine::Current().input().developmentKeyDown(eng::Key::O)) Open();
}
