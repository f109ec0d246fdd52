#pragma once
// What the upgrade panel and the market grant in play: each upgrade and each owned market item
// raises one number of the game by a share, and the game reads the product of them all.
#include <optional>
#include <string_view>

enum class UpgradeEffect {
  ScraperHealth,  // every scraper's health
  Payout,         // the coins every scraped block pays
  BossDamage,     // every scraper's damage to the boss
};

std::optional<UpgradeEffect> UpgradeEffectFromName(std::string_view name);  // "scraperHealth", ...
const char* UpgradeEffectName(UpgradeEffect effect);

// The factor the current scene's upgrades and owned market items put on `effect`: 1 with none.
float GrantedFactor(UpgradeEffect effect);
