#include "game/tuning/upgrade_effect.h"

#include <array>

#include "game/tuning/incremental.h"
#include "game/tuning/market_manager.h"

namespace {
constexpr std::array<const char*, 3> kNames = {"scraperHealth", "payout", "bossDamage"};
}

std::optional<UpgradeEffect> UpgradeEffectFromName(std::string_view name) {
  for (std::size_t i = 0; i < kNames.size(); ++i)
    if (name == kNames[i]) return static_cast<UpgradeEffect>(i);
  return std::nullopt;
}

const char* UpgradeEffectName(UpgradeEffect effect) { return kNames[static_cast<std::size_t>(effect)]; }

float GrantedFactor(UpgradeEffect effect) {
  float f = 1;
  if (const Incremental* panel = Incremental::Ins().get()) f *= panel->Factor(effect);
  if (const MarketManager* market = MarketManager::Ins().get()) f *= market->Factor(effect);
  return f;
}
