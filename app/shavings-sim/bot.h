#pragma once
// The balance bot: plays the real game through the automation runner's own commands (the same
// buttons, taps and drags a finger makes) and knows only what the runner's `state` answers (what
// a player sees: blocks and their damage, scrapers and their health, prices and effects), from
// the runner's current save, level after level,
// relaunching the game after every win as a player closing and reopening it would, and reports
// what each level cost.
//
// Strategies:
//   careful - opens gifts, merges equal pairs, buys the market's items, a payout level when a level
//             begins (while it costs at most a quarter of its coins), on a boss level the boss
//             hit or health levels (the more per coin), then health in the cheapest steps per
//             coin (purchases or health upgrade levels, saving for the cheaper), and arranges
//             its scrapers over the columns that still need chests, weakest first in each.
//   naive   - opens gifts, presses Buy and every upgrade in turn while any of them sells,
//             merges, drops; never arranges or visits the market.
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "game/tuning/upgrade_effect.h"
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
  //    "coins_after", "purchases", "buy_spend", "upgrade_spend", "market_spend",
  //    "highest_scraper", "board_value", "frames_per_drop", "strength_need", "board_strength",
  //    "biggest_block", "strongest_scraper", "presses", "play_seconds", "earned": {"wins", "failed_drops", "consolations"},
  //    "health_upgrade_level", "per_drop": [{"coins", "board_health", "paid", "scraped",
  //    "consolation"}, ...]}, ...]}
  // (strength_need: the damage in the chest goal's cheapest columns at the first drop;
  // board_strength: the health of the strongest scrapers that fit over those columns then;
  // per_drop: the coins and the board's whole health at each Drop, and the coins it paid;
  // no auto-merge spend: both players merge by hand and never press Auto Merge)
  // "completed" is false when a level was not won within maxDropsPerLevel drops or the game
  // stopped answering; "error" then says why.
  nlohmann::json Play(std::uint64_t seed);

 private:
  struct Spend {
    int purchases = 0;
    long long buy = 0, upgrade = 0, market = 0;
  };

  nlohmann::json Do(const nlohmann::json& command);  // throws when the game refuses
  nlohmann::json State();
  void Build(const nlohmann::json& state, Spend& spend, bool retry);  // retry: after a failed drop
  bool OpenGifts();
  bool MergeOnePair();
  bool BuyOne(Spend& spend);  // false when the coins or the board allow no purchase
  bool UpgradeAt(int index, Spend& spend);               // one level of upgrade button `index`
  bool UpgradeOnce(UpgradeEffect effect, Spend& spend);  // one level of the first upgrade of `effect`
  // Health in the cheapest steps per coin (purchases or health upgrade levels) while they can be paid.
  void BuyHealth(Spend& spend, int goal);
  void SpendInMarket(Spend& spend);
  void InvestInPayout(Spend& spend);  // one payout level when a level begins, while it is cheap
  void Arrange();
  void OrderColumnsWeakestFirst();  // in every column, the weakest scraper lowest (it scrapes first)
  void BuyBossHits(Spend& spend);  // boss hit or health upgrade levels, the more per coin first
  // Drops and plays the drop out: true when the level was won. Adds the drop's frames.
  bool DropOnce(long long& frames);
  void LeaveWinScreen();

  Runner& runner_;
  BotOptions options_;
  int highestModel_ = 10;
  int presses_ = 0;  // taps, drags and control presses of the level being played
};

}  // namespace sim
