/*
 * Maps upgrade effects to names and back through one array indexed by enum value, so kNames must
 * keep the enum's order; unknown names give nullopt.
 */
#include "game/tuning/upgrade_effect.h"

#include <array>

namespace {
constexpr std::array<const char*, 3> kNames = {"scraperHealth", "payout", "bossDamage"};
}

std::optional<UpgradeEffect> UpgradeEffectFromName(std::string_view name) {
  for (std::size_t i = 0; i < kNames.size(); ++i)
    if (name == kNames[i]) return static_cast<UpgradeEffect>(i);
  return std::nullopt;
}

const char* UpgradeEffectName(UpgradeEffect effect) { return kNames[static_cast<std::size_t>(effect)]; }
