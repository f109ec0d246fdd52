#pragma once
// The balance bot: plays the real game through the automation runner's own commands (the same
// buttons, taps and drags a finger makes) from the runner's current save, level after level,
// relaunching the game after every win as a player closing and reopening it would, and reports
// what each level cost.
//
// Strategies:
//   careful - opens gifts, merges equal pairs, buys while it can, spends what is left on upgrades
//             and the market, and arranges its scrapers over the columns that still need chests.
//   naive   - opens gifts, buys and merges, drops; never arranges or shops, and buys upgrades
//             only once the board is full.
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "sim_runner.h"

namespace sim {

enum class BotStrategy { Careful, Naive };

std::optional<BotStrategy> BotStrategyFromName(std::string_view name);
const char* BotStrategyName(BotStrategy strategy);

struct BotOptions {
  BotStrategy strategy = BotStrategy::Careful;
  int levels = 50;          // levels to win, from the save's current level
  int maxDropsPerLevel = 40;  // gives up (and says so in the report) past this
};

class Bot {
 public:
  Bot(Runner& runner, BotOptions options);

  // Plays the levels and answers the report:
  //   {"strategy", "seed", "completed", "levels": [{"level", "type", "drops", "coins_before",
  //    "coins_after", "purchases", "buy_spend", "upgrade_spend", "market_spend", "automerge_spend",
  //    "highest_scraper", "board_value", "frames_per_drop", "strength_need", "board_strength"}, ...]}
  // (strength_need: the damage in the chest goal's cheapest columns at the first drop;
  // board_strength: the health of the strongest scrapers that fit over those columns then)
  // "completed" is false when a level was not won within maxDropsPerLevel drops or the game
  // stopped answering; "error" then says why.
  nlohmann::json Play(std::uint64_t seed);

 private:
  struct Spend {
    int purchases = 0;
    long long buy = 0, upgrade = 0, market = 0, automerge = 0;
  };

  nlohmann::json Do(const nlohmann::json& command);  // throws when the game refuses
  nlohmann::json State();
  void Build(const nlohmann::json& state, Spend& spend);
  bool OpenGifts();
  bool MergeOnePair();
  void BuyWhileAble(Spend& spend);
  void SpendOnUpgrades(Spend& spend);
  void SpendInMarket(Spend& spend);
  void Arrange();
  // Drops and plays the drop out: true when the level was won. Adds the drop's frames.
  bool DropOnce(long long& frames);
  void LeaveWinScreen();

  Runner& runner_;
  BotOptions options_;
  int highestModel_ = 10;
};

}  // namespace sim
