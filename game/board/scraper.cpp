/*
 * Derives a scraper's model, label, outline, health, speed and boss damage from its level, and
 * passes outline switching on to the model now shown. LevelChanged does the deriving: Awake runs
 * it once, and code that writes the level afterwards has to call it again, or the old values stay.
 * Whatever node mergeParent names is moved along each frame and destroyed with the scraper.
 */
#include "game/board/scraper.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/base/errors.h"
#include "engine/scene/scene.h"
#include "game/core/game_manager.h"
#include "game/core/effect_grantor.h"
#include "game/rules/economy_rules.h"

int Scraper::highestLevel() const {
  auto* parent = levelsParent.get();
  return parent ? parent->childCount() : 0;
}

// The level is brought into 1..childCount before anything is indexed with it: with 6 models a
// level of 9 becomes 6, and 0 becomes 1. The data tables are read with the same index, so each
// needs an entry for every model.
void Scraper::LevelChanged() {
  eng::GameObject& models = *levelsParent;
  if (models.childCount() == 0) throw eng::MissingObjectError("scraper '" + name() + "' has no level models");
  if (level > models.childCount()) level = models.childCount();
  if (level < 1) level = 1;  // a damaged saved level still shows a real model
  if (auto* label = tmpLevel.get()) label->SetText(std::to_string(level));

  for (eng::GameObject* child : models.children()) child->SetActive(false);
  eng::GameObject& shown = models.child(level - 1);
  model = eng::Ref<eng::GameObject>(shown);
  shown.SetActive(true);
  outline = eng::Ref<eng::Outline>(shown.GetComponentInChildren<eng::Outline>(true));

  const DataOfScrapers& data = GameManager::Ins()->dataOfScrapers;
  // Sets the full health for the level, so a call on a damaged scraper also refills it.
  healt = HealthAt(data, level);
  scrapeSpeed = data.scrapeSpeeds[level - 1];
  // A scraper made stronger hits the boss harder too; the boss hit upgrade comes on top.
  damageToBoss = data.damagesToBoss[level - 1] * GrantedFactor(UpgradeEffect::ScraperHealth) *
                 GrantedFactor(UpgradeEffect::BossDamage);
}

long long Scraper::HealthAt(const DataOfScrapers& data, int level) {
  return economy::ScraperHealth(data.scraperHealts[level - 1], GrantedFactor(UpgradeEffect::ScraperHealth));
}

void Scraper::OutlineOpen() {
  if (auto* o = outline.get()) o->Show(true);
}

void Scraper::OutlineClose() {
  if (auto* o = outline.get()) o->Show(false);
}

void Scraper::Awake() { LevelChanged(); }

void Scraper::Update() {
  if (auto* node = mergeParent.get()) node->SetPosition(gameObject().position());
}

void Scraper::OnDestroy() {
  if (auto* node = mergeParent.get()) node->scene().Destroy(*node);
}
