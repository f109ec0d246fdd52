#pragma once
// What the upgrade panel and the market grant in play: each upgrade and each owned market item
// raises one number of the game by a share (see game/core/effect_grantor.h for the factor).
#include <optional>
#include <string_view>

enum class UpgradeEffect {
  ScraperHealth,  // every scraper's health
  Payout,         // the coins every scraped block pays
  BossDamage,     // every scraper's damage to the boss
};

std::optional<UpgradeEffect> UpgradeEffectFromName(std::string_view name);  // "scraperHealth", ...
const char* UpgradeEffectName(UpgradeEffect effect);
