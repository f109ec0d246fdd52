/*
 * Turns level factors, upgrade steps and price tables into whole coins, damage, health and levels,
 * keeping no state between calls. Coin and strength products are formed in double, where they
 * cannot wrap, and pass through ToCoins or ToStrength, which apply the cap before the cast to an
 * integer. The ladder functions clamp for themselves, and LadderTop asks LadderPrice where the cap
 * is reached.
 */
#include "game/rules/economy_rules.h"

#include <algorithm>
#include <cmath>

namespace economy {

namespace {

// Held to 0 .. kCoinCap; a NaN (a broken factor) counts as nothing.
int ToCoins(double v) {
  if (!(v > 0)) return 0;
  // The cap is tested before the cast because converting a double outside the int range is
  // undefined behaviour.
  return v >= double(kCoinCap) ? kCoinCap : static_cast<int>(v);
}

// Held to 0 .. kStrengthCap, NaN as nothing.
long long ToStrength(double v) {
  if (!(v > 0)) return 0;
  return v >= double(kStrengthCap) ? kStrengthCap : static_cast<long long>(v);
}

// Infinity becomes 0 here, not 1, so a broken share or decay pays less rather than more.
double Unit(double v) { return std::isfinite(v) ? std::clamp(v, 0.0, 1.0) : 0.0; }

}  // namespace

long long BlockDamage(int hasar, double difficulty) {
  if (hasar <= 0 || !(difficulty > 0)) return 0;
  return ToStrength(std::round(double(hasar) * difficulty));
}

long long ScraperHealth(int authored, double factor) { return ToStrength(std::round(double(authored) * factor)); }

int BlockCoins(int para, double coins, double payout) {
  if (para <= 0) return 0;
  const double paid = std::floor(double(para) * coins * payout);
  return ToCoins(std::max(paid, double(para)));
}

int ChestCoins(int gain, double coins, double payout) {
  if (gain <= 0) return 0;
  return ToCoins(std::max(std::floor(double(gain) * coins * payout), double(gain)));
}

int AddCoins(int balance, double amount) {
  // Without this test ToCoins would turn the NaN sum into 0 and wipe the balance.
  if (std::isnan(amount)) return std::clamp(balance, 0, kCoinCap);
  return ToCoins(std::floor(double(balance) + amount));
}

double EasedDifficulty(double difficulty, double easing, int failedDrops) {
  // A broken easing eases nothing rather than making every block harmless.
  if (failedDrops < 1 || !std::isfinite(easing)) return difficulty;
  return difficulty * std::pow(std::clamp(easing, 0.0, 1.0), double(failedDrops));
}

int Consolation(const ConsolationRule& rule, int failedDrops, double chestCoins) {
  if (failedDrops < 1 || !(chestCoins > 0)) return 0;
  // The exponent counts earlier drops, so the first pays the full share, even with decay 0. Share
  // 0.25, decay 0.5 and 1000 chest coins pay 250, 125, then 62.
  const double paid = Unit(rule.share) * chestCoins * std::pow(Unit(rule.decay), double(failedDrops - 1));
  return ToCoins(std::floor(paid));
}

double ConsolationBound(const ConsolationRule& rule, double chestCoins) {
  const double decay = Unit(rule.decay);
  if (!(chestCoins > 0)) return 0;
  return decay >= 1 ? INFINITY : Unit(rule.share) * chestCoins / (1 - decay);
}

Purchase PurchaseOf(int tierPrice, int highestOnBoard, int levelsBelowHighest, int topModel) {
  Purchase p;
  // The inner max on topModel keeps the upper bound at 1 or more, as std::clamp needs low <= high.
  // Highest 7 with 3 below gives level 4, at 8 times the tier price.
  p.level = std::clamp(highestOnBoard - std::max(levelsBelowHighest, 0), 1, std::max(topModel, 1));
  p.price = ToCoins(double(std::max(tierPrice, 0)) * std::ldexp(1.0, p.level - 1));
  return p;
}

int EquivalentLevel(int level, double fromPerLevel, double toPerLevel, bool compound) {
  if (level <= 1) return 1;
  if (!(fromPerLevel > 0) || !(toPerLevel > 0) || !std::isfinite(fromPerLevel) || !std::isfinite(toPerLevel) ||
      fromPerLevel == toPerLevel)
    return level;
  // Compound steps multiply, so equal factors mean equal sums of logarithms. Level 11 at 0.02 is
  // ten steps, worth about 2.08 compound steps of 0.10, which gives level 3.
  const double ratio = compound ? std::log1p(fromPerLevel) / std::log1p(toPerLevel) : fromPerLevel / toPerLevel;
  // The tiny allowance keeps an exact match (five 2 % levels as one 10 % level, linear) from
  // rounding down a whole level.
  const double past = std::floor(double(level - 1) * ratio + 1e-9);
  return static_cast<int>(std::clamp(past + 1, 1.0, double(INT_MAX)));
}

long long LadderPrice(const std::vector<int>& values, long long level, bool continues) {
  if (level < 0 || values.empty()) return -1;
  const long long n = static_cast<long long>(values.size());
  if (level < n) return std::clamp<long long>(values[std::size_t(level)], 0, kCoinCap);
  if (!continues) return -1;
  const double last = values.back();
  const double before = n >= 2 ? values[std::size_t(n - 2)] : 0.0;
  // Without a ratio (a second-to-last entry of 0 or less) the ladder holds its last price.
  const double ratio = before > 0 && last > 0 ? last / before : 1.0;
  // Levels count from 0, so level n is one ratio step past the last entry: {100, 200} gives 400 at
  // level 2 and 800 at level 3.
  const double price = last * std::pow(ratio, double(level - n + 1));
  return std::isfinite(price) ? std::clamp<long long>(static_cast<long long>(std::min(price, double(kCoinCap))), 0, kCoinCap)
                              : kCoinCap;
}

long long LadderTop(const std::vector<int>& values, bool continues) {
  const long long last = static_cast<long long>(values.size()) - 1;
  // An empty ladder has last = -1 and answers 0.
  if (!continues || values.size() < 2 || LadderPrice(values, last, true) >= kCoinCap) return std::max(last, 0LL);
  const double before = values[values.size() - 2], end = values.back();
  const double ratio = before > 0 && end > 0 ? end / before : 1.0;
  if (!(ratio > 1)) return kCoinCap;  // a price that never grows never stops a purchase
  // Solves end * ratio^k >= kCoinCap for the smallest whole k. For {100, 200} k is 24, so the top
  // is level 25.
  long long top = last + static_cast<long long>(std::ceil(std::log(double(kCoinCap) / end) / std::log(ratio)));
  while (top > last && LadderPrice(values, top - 1, true) >= kCoinCap) --top;  // the rounding of the power
  return std::min<long long>(top, kCoinCap);
}

}  // namespace economy
