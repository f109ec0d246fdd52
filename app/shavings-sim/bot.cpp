#include "bot.h"

#include <algorithm>
#include <functional>
#include <array>
#include <numeric>
#include <stdexcept>
#include <vector>


using nlohmann::json;

namespace sim {

namespace {

constexpr int kBoardColumns = 5;
constexpr int kDropChunk = 20;              // frames between looks at a running drop
constexpr long long kMaxDropFrames = 60LL * 60 * 10;  // a drop that runs ten minutes is stuck
constexpr int kUpgrades = 3;
constexpr double kSecondsPerPress = 0.8;  // a casual player's pace between taps and drags

struct BotError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

int Coins(const json& s) { return s["coins"].get<int>(); }
std::string Phase(const json& s) { return s["phase"].is_string() ? s["phase"].get<std::string>() : ""; }

// The board's cells as levels (-1 a gift box, 0 empty) and its height in cells per column.
std::vector<int> Board(const json& s) { return s["board"].get<std::vector<int>>(); }
int Rows(const std::vector<int>& board) { return std::max<int>(1, int(board.size()) / kBoardColumns); }
int ColumnOf(int cell, int rows) { return cell / rows; }

int FirstEmpty(const std::vector<int>& board, int column, int rows) {
  for (int r = 0; r < rows; ++r)
    if (board[std::size_t(column * rows + r)] == 0) return column * rows + r;
  return -1;
}

int EmptyCells(const std::vector<int>& board) { return int(std::count(board.begin(), board.end(), 0)); }

// The board's worth in level-1 scrapers: a level-L scraper took 2^(L-1) of them.
long long BoardValue(const std::vector<int>& board) {
  long long v = 0;
  for (int level : board)
    if (level > 0) v += 1LL << std::min(level - 1, 40);
  return v;
}

// Each board column's active blocks from the top, as the runner answers them: what each deals
// (never below 0) and whether it is the chest.
struct SeenBlock {
  long long damage;
  bool chest;
};
std::vector<std::vector<SeenBlock>> ActiveBlocks(const json& s) {
  std::vector<std::vector<SeenBlock>> out;
  if (!s["columns"].is_array()) return out;
  for (const json& column : s["columns"]) {
    if (int(out.size()) == kBoardColumns) break;
    std::vector<SeenBlock> blocks;
    for (const json& block : column["blocks"])
      if (block.value("active", false))
        blocks.push_back({std::max<long long>(block.value("damage", 0LL), 0), block.value("type", std::string()) == "Sandik"});
    out.push_back(std::move(blocks));
  }
  return out;
}

// The damage each column still deals (its active blocks, as this level scales them).
std::vector<long long> ColumnDamage(const json& s) {
  std::vector<long long> need;
  for (const std::vector<SeenBlock>& column : ActiveBlocks(s)) {
    long long damage = 0;
    for (const SeenBlock& b : column) damage += b.damage;
    need.push_back(damage);
  }
  return need;
}

// The most any one active block of each column deals: a scraper passes a block only with health
// to spare, and one worn down on it loses what it had left, so a column whose biggest block deals
// as much as the strongest scraper has cannot be passed, whatever the pile.
std::vector<long long> BiggestBlock(const json& s) {
  std::vector<long long> biggest;
  for (const std::vector<SeenBlock>& column : ActiveBlocks(s)) {
    long long most = 0;
    for (const SeenBlock& b : column) most = std::max(most, b.damage);
    biggest.push_back(most);
  }
  return biggest;
}

// The health of the scraper on each cell (0 for none), upgrades included.
std::vector<long long> CellHealth(const json& s) {
  return s["board_health"].is_array() ? s["board_health"].get<std::vector<long long>>() : std::vector<long long>{};
}

int ChestGoal(const json& s) { return s["chest_goal"].is_number() ? s["chest_goal"].get<int>() : 1; }

// The columns by what they ask: those the strongest scraper can pass every block of first, then by
// the damage they deal.
std::vector<int> ColumnsCheapestFirst(const json& s) {
  const std::vector<long long> need = ColumnDamage(s), biggest = BiggestBlock(s), health = CellHealth(s);
  const long long strongest = health.empty() ? 0 : *std::max_element(health.begin(), health.end());
  std::vector<int> order(need.size());
  std::iota(order.begin(), order.end(), 0);
  auto blocked = [&](int c) { return biggest[std::size_t(c)] >= strongest; };
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
    if (blocked(a) != blocked(b)) return !blocked(a);
    return need[std::size_t(a)] < need[std::size_t(b)];
  });
  return order;
}

// Whether fewer columns than the chest goal can be passed by the strongest scraper while the board
// already holds the top model: then only more health on every scraper (the health upgrade) opens
// the way (below the top model, merging makes stronger ones).
bool BlockedByBigBlocks(const json& s) {
  const std::vector<int> board = Board(s);
  if (board.empty() || *std::max_element(board.begin(), board.end()) < s.value("top_model", 10)) return false;
  const std::vector<long long> biggest = BiggestBlock(s), health = CellHealth(s);
  const long long strongest = health.empty() ? 0 : *std::max_element(health.begin(), health.end());
  int passable = 0;
  for (long long b : biggest) passable += b < strongest;
  return strongest > 0 && passable < ChestGoal(s);
}

// An upgrade of the runner's answer by effect name, or null.
const json* UpgradeOf(const json& s, std::string_view effect) {
  for (const json& u : s["upgrades"])
    if (u.value("effect", std::string()) == effect) return &u;
  return nullptr;
}

// What one more level of an upgrade raises its effect by, as a share of what it is now.
double GainShare(const json& u) {
  const double per = u.value("per_level", 0.0);
  if (u.value("compound", false)) return per;
  const int level = std::max(u.value("level", 1), 1);
  return per / (1 + per * (level - 1));
}

bool Sells(const json& u, int coins) {
  return !u.value("max", true) && u.value("interactable", false) && u.value("price", 0) > 0 && coins >= u.value("price", 0);
}

// What the level asks of the coming drop and the most the board could bring to it: the damage of
// the chest goal's cheapest columns, and the health of the strongest scrapers that fit over them.
struct Strength {
  long long need = 0, health = 0;
};

Strength StrengthAtDrop(const json& s, int goal) {
  Strength out;
  std::vector<long long> need = ColumnDamage(s);
  std::vector<long long> health = CellHealth(s);
  const int rows = std::max<int>(1, int(health.size()) / kBoardColumns);
  std::sort(need.begin(), need.end());
  std::sort(health.begin(), health.end(), std::greater<>());
  for (int k = 0; k < std::min<int>(goal, int(need.size())); ++k) out.need += need[std::size_t(k)];
  for (int k = 0; k < std::min<int>(goal * rows, int(health.size())); ++k) out.health += health[std::size_t(k)];
  return out;
}

}  // namespace

std::optional<BotStrategy> BotStrategyFromName(std::string_view name) {
  if (name == "careful") return BotStrategy::Careful;
  if (name == "naive") return BotStrategy::Naive;
  return std::nullopt;
}

const char* BotStrategyName(BotStrategy strategy) { return strategy == BotStrategy::Careful ? "careful" : "naive"; }

Bot::Bot(Runner& runner, BotOptions options) : runner_(runner), options_(options) {}

json Bot::Do(const json& command) {
  const std::string cmd = command.value("cmd", std::string());
  if (cmd == "tap" || cmd == "drag" || cmd == "ui") ++presses_;
  json answer = runner_.Handle(command);
  if (!answer.value("ok", false))
    throw BotError(command.dump() + " -> " + answer.value("error", std::string("refused")));
  return answer;
}

json Bot::State() { return Do({{"cmd", "state"}})["state"]; }

bool Bot::OpenGifts() {
  const std::vector<int> board = Board(State());
  bool any = false;
  for (std::size_t i = 0; i < board.size(); ++i)
    if (board[i] == -1) {
      Do({{"cmd", "tap"}, {"cell", i}});
      any = true;
    }
  return any;
}

bool Bot::MergeOnePair() {
  const std::vector<int> board = Board(State());
  // The lowest equal pair. The careful player drags the later onto the earlier, keeping its
  // strength together towards cell 0 before it arranges; the naive one drags the earlier onto
  // the one it has just bought, wherever that stands.
  const bool ontoEarlier = options_.strategy == BotStrategy::Careful;
  for (int level = 1; level < highestModel_; ++level) {
    int first = -1;
    for (std::size_t i = 0; i < board.size(); ++i) {
      if (board[i] != level) continue;
      if (first < 0) {
        first = int(i);
        continue;
      }
      if (ontoEarlier)
        Do({{"cmd", "drag"}, {"from", i}, {"to", first}});
      else
        Do({{"cmd", "drag"}, {"from", first}, {"to", i}});
      return true;
    }
  }
  return false;
}

bool Bot::BuyOne(Spend& spend) {
  const json s = State();
  const int coins = Coins(s);
  const int empty = EmptyCells(Board(s));
  if (coins < s["buy"]["price"].get<int>() || empty == 0) return false;
  // The careful player arranges with the last free cell before it fills it.
  if (options_.strategy == BotStrategy::Careful && empty == 1) {
    if (MergeOnePair()) return true;
    Arrange();
  }
  Do({{"cmd", "ui"}, {"name", "Buy"}});
  const int paid = coins - Coins(State());
  if (paid <= 0) return false;  // the game would not sell one
  spend.purchases += 1;
  spend.buy += paid;
  while (MergeOnePair()) {
  }
  return true;
}

bool Bot::UpgradeAt(int index, Spend& spend) {
  // The panel takes no presses while the first-run guide keeps the first coins for scrapers.
  const json s = State();
  if (index < 0 || std::size_t(index) >= s["upgrades"].size()) return false;
  const json& u = s["upgrades"][std::size_t(index)];
  const int before = Coins(s);
  if (!Sells(u, before)) return false;
  Do({{"cmd", "ui"}, {"name", u["name"]}});
  const int paid = before - Coins(State());
  if (paid <= 0) return false;
  spend.upgrade += paid;
  return true;
}

bool Bot::UpgradeOnce(UpgradeEffect effect, Spend& spend) {
  const json s = State();
  for (std::size_t i = 0; i < s["upgrades"].size(); ++i)
    if (s["upgrades"][i].value("effect", std::string()) == UpgradeEffectName(effect)) return UpgradeAt(int(i), spend);
  return false;
}

// Each column's active blocks' damage from the top down to its chest.
std::vector<std::vector<long long>> ColumnBlocks(const json& s) {
  std::vector<std::vector<long long>> out;
  for (const std::vector<SeenBlock>& column : ActiveBlocks(s)) {
    std::vector<long long> blocks;
    for (const SeenBlock& b : column) {
      blocks.push_back(b.damage);
      if (b.chest) break;
    }
    out.push_back(std::move(blocks));
  }
  return out;
}

// The health of column c's scrapers in the order they scrape (its lowest cell first).
std::vector<long long> PileOf(const std::vector<int>& board, const std::vector<long long>& health, int c, int rows) {
  std::vector<long long> pile;
  for (int r = 0; r < rows; ++r)
    if (const std::size_t i = std::size_t(c * rows + r); i < board.size() && board[i] > 0 && i < health.size())
      pile.push_back(health[i]);
  return pile;
}

// The column's rule, as a player learns it: the lowest scraper scrapes first and passes a block
// while it keeps health above 0 after the block's damage; one worn down loses what it had left.
// `pile` in the order it scrapes.
bool PilePassesInOrder(const std::vector<long long>& pile, const std::vector<long long>& blocks) {
  std::size_t next = 0;
  for (long long health : pile) {
    long long left = health;
    while (next < blocks.size() && left - blocks[next] > 0) left -= blocks[next++];
    if (next == blocks.size()) return true;
  }
  return next == blocks.size();
}

bool PilePasses(std::vector<long long> pile, const std::vector<long long>& blocks) {
  std::sort(pile.begin(), pile.end());  // the weakest goes first, on the small blocks at the top
  return PilePassesInOrder(pile, blocks);
}

// Whether the scrapers, spread strongest first over the goal's columns (each to the one that
// lacks the most, a column's cells at most), get every goal column through.
bool GoalPasses(std::vector<long long> health, const std::vector<std::vector<long long>>& goal, int rows) {
  std::sort(health.begin(), health.end(), std::greater<>());
  std::vector<std::vector<long long>> piles(goal.size());
  std::vector<long long> lack(goal.size());
  for (std::size_t c = 0; c < goal.size(); ++c)
    for (long long d : goal[c]) lack[c] += d + d / 4;
  for (long long h : health) {
    if (h <= 0) break;
    int best = -1;
    for (std::size_t c = 0; c < goal.size(); ++c)
      if (int(piles[c].size()) < rows && (best < 0 || lack[c] > lack[std::size_t(best)])) best = int(c);
    if (best < 0) break;
    piles[std::size_t(best)].push_back(h);
    lack[std::size_t(best)] -= h;
  }
  for (std::size_t c = 0; c < goal.size(); ++c)
    if (!PilePasses(piles[c], goal[c])) return false;
  return true;
}

// The health that counts towards the goal: a scraper clears only whole blocks, so of each one only
// what its column's typical block takes whole counts (none at all below one block); each goes to
// the goal column that lacks the most, up to a tenth more than its damage. Cells do not limit it:
// merging makes room.
long long UsefulHealth(std::vector<long long> health, const std::vector<std::vector<long long>>& goal) {
  std::sort(health.begin(), health.end(), std::greater<>());
  std::vector<long long> want(goal.size(), 0), block(goal.size(), 1), given(goal.size(), 0);
  for (std::size_t c = 0; c < goal.size(); ++c) {
    std::vector<long long> sorted;
    for (long long d : goal[c])
      if (d > 0) sorted.push_back(d);
    for (long long d : sorted) want[c] += d + d / 10;
    if (!sorted.empty()) {
      std::nth_element(sorted.begin(), sorted.begin() + sorted.size() / 2, sorted.end());
      block[c] = std::max<long long>(sorted[sorted.size() / 2], 1);
    }
  }
  for (long long h : health) {
    if (h <= 0 || goal.empty()) break;
    std::size_t best = 0;
    for (std::size_t c = 1; c < goal.size(); ++c)
      if (want[c] - given[c] > want[best] - given[best]) best = c;
    if (h > block[best]) given[best] += h - h % block[best];
  }
  long long useful = 0;
  for (std::size_t c = 0; c < goal.size(); ++c) useful += std::min(given[c], want[c]);
  return useful;
}

void Bot::BuyHealth(Spend& spend, int goal) {
  // Each step is worth the health it adds where the chest goal's columns still lack it: a
  // purchase its scraper (while a cell is free), a level of the health upgrade its share on every
  // scraper. The careful player spends all it has this way, saving for the step that adds more per
  // coin while it is near.
  for (;;) {
    const json s = State();
    const std::vector<int> board = Board(s);
    const std::vector<std::vector<long long>> blocks = ColumnBlocks(s);
    const std::vector<int> order = ColumnsCheapestFirst(s);
    std::vector<std::vector<long long>> want;
    for (int k = 0; k < std::min<int>(goal, int(order.size())); ++k) want.push_back(blocks[std::size_t(order[std::size_t(k)])]);
    const std::vector<long long> health = CellHealth(s);
    const long long now = UsefulHealth(health, want);
    double perCoinBuy = 0, perCoinUpgrade = 0;
    const json& buy = s["buy"];
    const int buyPrice = buy.is_object() ? buy.value("price", 0) : 0;
    if (buyPrice > 0 && EmptyCells(board) > 0) {
      std::vector<long long> more = health;
      more.push_back(buy.value("health", 0LL));
      perCoinBuy = double(UsefulHealth(more, want) - now) / buyPrice;
    }
    const json* up = UpgradeOf(s, UpgradeEffectName(UpgradeEffect::ScraperHealth));
    const int upPrice = up && !up->value("max", true) ? up->value("price", 0) : 0;
    if (upPrice > 0) {
      std::vector<long long> raised = health;
      for (long long& h : raised) h = std::llround(double(h) * (1 + GainShare(*up)));
      perCoinUpgrade = double(UsefulHealth(raised, want) - now) / upPrice;
    }
    if (perCoinBuy <= 0 && perCoinUpgrade <= 0) {
      // Nothing adds whole blocks yet: below the top model scrapers grow by merging, so buy; with
      // the top model on the board only the upgrade makes any scraper stronger. Unless the goal's
      // columns already pass.
      if (GoalPasses(health, want, Rows(board))) return;
      const bool top = *std::max_element(board.begin(), board.end()) >= s.value("top_model", 10);
      const bool bought = top ? UpgradeOnce(UpgradeEffect::ScraperHealth, spend) || BuyOne(spend)
                              : BuyOne(spend) || UpgradeOnce(UpgradeEffect::ScraperHealth, spend);
      if (!bought) return;
      continue;
    }
    const int coins = Coins(s);
    bool buyFirst = perCoinBuy >= perCoinUpgrade;
    const int bestPrice = buyFirst ? buyPrice : upPrice;
    if (bestPrice > coins && 2 * coins < bestPrice) buyFirst = !buyFirst;  // too far away: the other
    const bool bought = buyFirst ? (perCoinBuy > 0 && BuyOne(spend))
                                 : (perCoinUpgrade > 0 && UpgradeOnce(UpgradeEffect::ScraperHealth, spend));
    if (!bought) return;
  }
}

void Bot::InvestInPayout(Spend& spend) {
  // A level of the payout upgrade raises every later drop's coins by its share: one level when a
  // level begins, while it costs at most a quarter of the coins in hand (what the last level
  // left), so most of them stay for the level's own needs.
  const json s = State();
  const json* up = UpgradeOf(s, UpgradeEffectName(UpgradeEffect::Payout));
  if (!up || !Sells(*up, Coins(s)) || 4 * up->value("price", 0) > Coins(s)) return;
  UpgradeOnce(UpgradeEffect::Payout, spend);
}

void Bot::SpendInMarket(Spend& spend) {
  const json s = State();
  for (const json& item : s["market"]) {
    const int before = Coins(State());
    if (item["effect"].is_null() || item.value("owned", true) || before < item.value("price", 0)) continue;
    Do({{"cmd", "ui"}, {"name", "Market"}});  // opens the panel
    Do({{"cmd", "ui"}, {"name", item["button"]}});
    Do({{"cmd", "ui"}, {"name", "Market"}});  // and closes it
    spend.market += before - Coins(State());
  }
}

// Spreads the scrapers over the chest_goal columns that need the least damage to reach their
// chests, strongest first, each to the column furthest from being covered; what is left over
// goes to the other columns, cheapest first.
void Bot::Arrange() {
  const json s = State();
  std::vector<int> board = Board(s);
  const int rows = Rows(board);
  const std::vector<long long> need = ColumnDamage(s);
  const int n = int(need.size());
  if (n == 0) return;
  const std::vector<int> order = ColumnsCheapestFirst(s);
  const int goal = std::clamp(s["chest_goal"].is_number() ? s["chest_goal"].get<int>() : n, 1, n);
  // A careful player leaves a board alone whose piles already get the goal's columns through.
  {
    const std::vector<std::vector<long long>> blocks = ColumnBlocks(s);
    const std::vector<long long> health = CellHealth(s);
    bool through = int(blocks.size()) >= goal;
    for (int k = 0; k < goal && through; ++k) {
      const int c = order[std::size_t(k)];
      through = c < int(blocks.size()) && PilePassesInOrder(PileOf(board, health, c, rows), blocks[std::size_t(c)]);
    }
    if (through) return;
  }

  struct Unit {
    int cell;
    long long health;
  };
  std::vector<Unit> units;
  const std::vector<long long> health = CellHealth(s);
  for (std::size_t i = 0; i < board.size() && i < health.size(); ++i)
    if (board[i] > 0) units.push_back({int(i), health[i]});
  // Strongest first; among equals, those already in a goal column first, so they keep their
  // places and a board of equal top models is not shuffled round to reach the same piles.
  auto inGoal = [&](const Unit& u) {
    for (int k = 0; k < goal; ++k)
      if (order[std::size_t(k)] == ColumnOf(u.cell, rows)) return true;
    return false;
  };
  std::stable_sort(units.begin(), units.end(), [&](const Unit& a, const Unit& b) {
    return a.health != b.health ? a.health > b.health : inGoal(a) && !inGoal(b);
  });

  // A scraper worn down on a block loses what health it had left, so a column is covered with a
  // quarter more health than its damage.
  std::vector<long long> cover(need);
  for (long long& c : cover) c += c / 4;
  std::vector<long long> given(std::size_t(n), 0);
  std::vector<int> slots(std::size_t(n), rows);
  std::vector<int> want(board.size(), -1);
  for (const Unit& u : units) {
    int best = -1;
    long long bestGap = 0;
    // A scraper already in a goal column that still lacks health stays: moving it would only
    // trade places with another, a drag or two for nothing.
    const int here = ColumnOf(u.cell, rows);
    for (int k = 0; k < goal; ++k)
      if (order[std::size_t(k)] == here && slots[std::size_t(here)] > 0 && cover[std::size_t(here)] > given[std::size_t(here)])
        best = here, bestGap = cover[std::size_t(here)] - given[std::size_t(here)];
    for (int k = 0; k < goal && best != here; ++k) {
      const int c = order[std::size_t(k)];
      const long long gap = cover[std::size_t(c)] - given[std::size_t(c)];
      if (slots[std::size_t(c)] > 0 && (best < 0 || gap > bestGap)) best = c, bestGap = gap;
    }
    if (best < 0 || bestGap < 0)
      for (int k = goal; k < n && (best < 0 || bestGap < 0); ++k) {
        const int c = order[std::size_t(k)];
        if (slots[std::size_t(c)] > 0) best = c, bestGap = cover[std::size_t(c)] - given[std::size_t(c)];
      }
    if (best < 0) break;
    want[std::size_t(u.cell)] = best;
    given[std::size_t(best)] += u.health;
    slots[std::size_t(best)] -= 1;
  }
  // Moves need a free cell in the wanted column; when it is full, a scraper not wanted there
  // first steps aside into a free cell elsewhere (scrapers do not swap). A few passes settle what
  // can be settled.
  auto freeCellOutside = [&](int column) {
    for (std::size_t c = 0; c < board.size(); ++c)
      if (board[c] == 0 && ColumnOf(int(c), rows) != column) return int(c);
    return -1;
  };
  for (int pass = 0; pass < 3; ++pass) {
    bool moved = false;
    for (std::size_t i = 0; i < board.size(); ++i) {
      const int to = want[i];
      if (to < 0 || board[i] <= 0 || ColumnOf(int(i), rows) == to) continue;
      int cell = FirstEmpty(board, to, rows);
      if (cell < 0) {
        const int aside = freeCellOutside(to);
        for (int r = 0; r < rows && aside >= 0 && cell < 0; ++r) {
          const int occupied = to * rows + r;
          if (board[std::size_t(occupied)] <= 0 || want[std::size_t(occupied)] == to) continue;
          Do({{"cmd", "drag"}, {"from", occupied}, {"to", aside}});
          board = Board(State());
          want[std::size_t(aside)] = want[std::size_t(occupied)];
          want[std::size_t(occupied)] = -1;
          cell = occupied;
        }
      }
      if (cell < 0) continue;
      Do({{"cmd", "drag"}, {"from", i}, {"to", cell}});
      board = Board(State());
      want[std::size_t(cell)] = to;
      want[i] = -1;
      moved = true;
    }
    if (!moved) break;
  }
}

void Bot::BuyBossHits(Spend& spend) {
  // Both the boss hit and the health upgrade raise every hit on the boss: the careful player
  // takes the one that raises them more per coin, while it can pay for it.
  for (;;) {
    const json s = State();
    const json* hit = UpgradeOf(s, UpgradeEffectName(UpgradeEffect::BossDamage));
    const json* health = UpgradeOf(s, UpgradeEffectName(UpgradeEffect::ScraperHealth));
    auto perCoin = [](const json* u) {
      return !u || u->value("max", true) || u->value("price", 0) <= 0 ? 0.0 : GainShare(*u) / u->value("price", 1);
    };
    if (perCoin(hit) <= 0 && perCoin(health) <= 0) return;
    const UpgradeEffect pick = perCoin(hit) >= perCoin(health) ? UpgradeEffect::BossDamage : UpgradeEffect::ScraperHealth;
    if (!UpgradeOnce(pick, spend)) return;
  }
}

void Bot::OrderColumnsWeakestFirst() {
  // The lowest scraper of a column scrapes first, and blocks grow towards the chest: the weakest
  // goes first on the small blocks, the strongest keeps all its health for the big ones. Two
  // scrapers swap through a free cell (a drag onto an equal one would merge them: those stay).
  // A careful player reorders a column only when that is what gets it through: not one that
  // passes as it stands, nor one that no order would get through. Reordering one column leaves
  // the others' cells as they were, so one look serves them all.
  const json before = State();
  std::vector<int> board = Board(before);
  const int rows = Rows(board);
  const int columns = int(board.size()) / rows;
  const std::vector<std::vector<long long>> blocks = ColumnBlocks(before);
  const std::vector<long long> healthBefore = CellHealth(before);
  auto orderMatters = [&](int c) {
    if (c >= int(blocks.size())) return false;
    const std::vector<long long> pile = PileOf(board, healthBefore, c, rows);
    return !PilePassesInOrder(pile, blocks[std::size_t(c)]) && PilePasses(pile, blocks[std::size_t(c)]);
  };
  for (int c = 0; c < columns; ++c)
    for (bool swapped = orderMatters(c); swapped;) {
      swapped = false;
      std::vector<long long> health = CellHealth(State());
      for (int r = 0; r + 1 < rows && !swapped; ++r) {
        const int low = c * rows + r;
        // The next scraper above it in the column (empty cells between them do not matter).
        int high = -1;
        for (int up = r + 1; up < rows && high < 0; ++up)
          if (board[std::size_t(c * rows + up)] > 0) high = c * rows + up;
        if (board[std::size_t(low)] <= 0 || high < 0) continue;
        if (board[std::size_t(low)] == board[std::size_t(high)] || health[std::size_t(low)] <= health[std::size_t(high)])
          continue;
        int spare = -1;
        for (std::size_t i = 0; i < board.size() && spare < 0; ++i)
          if (board[i] == 0 && ColumnOf(int(i), rows) != c) spare = int(i);
        if (spare < 0) return;
        Do({{"cmd", "drag"}, {"from", low}, {"to", spare}});
        Do({{"cmd", "drag"}, {"from", high}, {"to", low}});
        Do({{"cmd", "drag"}, {"from", spare}, {"to", high}});
        board = Board(State());
        swapped = true;
      }
    }
}

void Bot::Build(const json& state, Spend& spend, bool retry) {
  while (OpenGifts() || MergeOnePair()) {
  }
  if (options_.strategy == BotStrategy::Careful) {
    // The market's items are one-off and last for good; the boss hit matters on a boss level only;
    // then health, cheapest first.
    SpendInMarket(spend);
    if (state["level_type"] == "Boss") BuyBossHits(spend);
    // Coins go to the payout only when a level begins; a failed drop's go to what it lacked.
    if (!retry) InvestInPayout(spend);
    if (BlockedByBigBlocks(State())) {
      while (UpgradeOnce(UpgradeEffect::ScraperHealth, spend)) {
      }
    } else {
      BuyHealth(spend, ChestGoal(state));
    }
    while (OpenGifts() || MergeOnePair()) {
    }
    // The first-run guide shows Drop only after the first merge: buy until it is there.
    while (State()["drop_visible"] != true && BuyOne(spend)) {
    }
    Arrange();
    OrderColumnsWeakestFirst();
  } else {
    // The naive player presses every button that lights up, in turn, until none does.
    for (bool any = true; any;) {
      any = BuyOne(spend);
      for (int i = 0; i < kUpgrades; ++i) any = UpgradeAt(i, spend) || any;
    }
  }
}

bool Bot::DropOnce(long long& frames) {
  const long long start = State()["frame"].get<long long>();
  Do({{"cmd", "ui"}, {"name", "Drop"}});
  std::string phase;
  for (long long waited = 0;; waited += kDropChunk) {
    if (waited > kMaxDropFrames) throw BotError("a drop did not end within ten minutes of game time");
    Do({{"cmd", "frames"}, {"n", kDropChunk}});
    phase = Phase(State());
    if (phase == "won" || phase == "returning") break;
  }
  frames += State()["frame"].get<long long>() - start;
  if (phase == "won") return true;
  Do({{"cmd", "until"}, {"phase", "building"}, {"max_s", 10}});
  Do({{"cmd", "seconds"}, {"s", 1}});  // the camera glides back and the menu returns
  return false;
}

void Bot::LeaveWinScreen() {
  Do({{"cmd", "seconds"}, {"s", 3}});
  Do({{"cmd", "ui"}, {"name", "Next"}});
  Do({{"cmd", "seconds"}, {"s", 2}});
  // The player closes the game and opens it again: everything comes back from the save.
  Do({{"cmd", "restart"}});
  Do({{"cmd", "frames"}, {"n", 2}});
}

json Bot::Play(std::uint64_t seed) {
  json report = {{"strategy", BotStrategyName(options_.strategy)}, {"seed", seed}, {"completed", false}};
  json levels = json::array();
  try {
    Do({{"cmd", "frames"}, {"n", 2}});
    for (int played = 0; played < options_.levels; ++played) {
      json s = State();
      if (s["top_model"].is_number()) highestModel_ = s["top_model"].get<int>();
      const int level = s["level"].get<int>();
      const long long levelStart = s["frame"].get<long long>();
      presses_ = 0;
      json row = {{"level", level}, {"type", s["level_type"]}, {"coins_before", Coins(s)}};
      Spend spend;
      long long frames = 0;
      int drops = 0;
      bool won = false;
      int highest = 0;
      long long value = 0;
      // What the level paid, by where it came from (the runner's last_pay after each drop).
      long long fromWins = 0, fromFailedDrops = 0, fromConsolations = 0;
      json dropRows = json::array();
      while (!won) {
        if (drops >= options_.maxDropsPerLevel) {
          row["drops"] = drops;
          row["per_drop"] = dropRows;
          levels.push_back(row);
          report["error"] = "level " + std::to_string(level) + " was not won in " + std::to_string(drops) + " drops";
          report["levels"] = levels;
          return report;
        }
        Build(State(), spend, drops > 0);
        s = State();
        if (drops == 0) {
          const Strength first = StrengthAtDrop(s, ChestGoal(s));
          row["strength_need"] = first.need;
          row["board_strength"] = first.health;
          // The biggest single block against the strongest scraper: a column is passable only
          // while some scraper outlasts its every block.
          const std::vector<long long> biggest = BiggestBlock(s), health = CellHealth(s);
          row["biggest_block"] = biggest.empty() ? 0 : *std::max_element(biggest.begin(), biggest.end());
          row["strongest_scraper"] = health.empty() ? 0 : *std::max_element(health.begin(), health.end());
        }
        const std::vector<int> board = Board(s);
        highest = std::max(highest, *std::max_element(board.begin(), board.end()));
        value = std::max(value, BoardValue(board));
        const std::vector<long long> health = CellHealth(s);
        const int coins = Coins(s);
        won = DropOnce(frames);
        ++drops;
        const json after = State();
        const json pay = after["last_pay"].is_object() ? after["last_pay"] : json::object();
        const long long scraped = pay.value("scraped", 0LL), consolation = pay.value("consolation", 0LL);
        if (won)
          fromWins += scraped + pay.value("chests", 0LL);
        else
          fromFailedDrops += scraped, fromConsolations += consolation;
        // What each drop started from and what it paid (a failed one: its blocks and the consolation).
        dropRows.push_back({{"coins", coins},
                            {"board_health", std::accumulate(health.begin(), health.end(), 0LL)},
                            {"paid", Coins(after) - coins},
                            {"scraped", scraped},
                            {"consolation", consolation}});
      }
      const long long levelFrames = State()["frame"].get<long long>() - levelStart;
      LeaveWinScreen();
      s = State();
      if (s["level"].get<int>() != level + 1) throw BotError("the win did not lead to the next level");
      row["drops"] = drops;
      row["coins_after"] = Coins(s);
      row["purchases"] = spend.purchases;
      row["buy_spend"] = spend.buy;
      row["upgrade_spend"] = spend.upgrade;
      row["market_spend"] = spend.market;
      row["highest_scraper"] = highest;
      row["board_value"] = value;
      row["frames_per_drop"] = frames / drops;
      row["presses"] = presses_;
      // Play time: the game's own time from the level's start to the win, plus a finger's pace
      // for every press (the runner's commands take no time of their own).
      row["play_seconds"] = double(levelFrames) / 60.0 + kSecondsPerPress * presses_;
      row["earned"] = {{"wins", fromWins}, {"failed_drops", fromFailedDrops}, {"consolations", fromConsolations}};
      if (const json* up = UpgradeOf(s, UpgradeEffectName(UpgradeEffect::ScraperHealth)))
        row["health_upgrade_level"] = up->value("level", 1);
      row["per_drop"] = dropRows;
      levels.push_back(row);
    }
    report["completed"] = true;
  } catch (const std::exception& e) {
    report["error"] = e.what();
  }
  report["levels"] = levels;
  return report;
}

}  // namespace sim
