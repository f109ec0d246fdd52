#include "bot.h"

#include <algorithm>
#include <functional>
#include <array>
#include <numeric>
#include <stdexcept>
#include <vector>

#include "game/board/grid.h"
#include "game/board/grid_controller.h"
#include "game/board/scraper.h"
#include "game/core/game_manager.h"
#include "game/core/health_cost.h"
#include "game/economy/incremental.h"
#include "game/scrape/block.h"
#include "game/scrape/block_type.h"
#include "game/scrape/stun_scrape_controller.h"
#include "game/economy/market_manager.h"

using nlohmann::json;

namespace sim {

namespace {

constexpr int kBoardColumns = 5;
constexpr int kDropChunk = 20;              // frames between looks at a running drop
constexpr long long kMaxDropFrames = 60LL * 60 * 10;  // a drop that runs ten minutes is stuck
constexpr int kUpgrades = 3;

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

// The damage each column still deals (its active blocks, as this level scales them).
std::vector<long long> ColumnDamage() {
  std::vector<long long> need;
  const GameManager* gm = GameManager::Ins().get();
  if (!gm) return need;
  for (const eng::Ref<StunScrapeController>& ref : gm->stunScrapeControllers) {
    if (int(need.size()) == kBoardColumns) break;
    long long damage = 0;
    if (const StunScrapeController* column = ref.get())
      for (const eng::GameObject* child : column->gameObject().children())
        if (const Block* block = child->GetComponent<Block>(); block && block->isActive)
          damage += std::max(block->damage, 0);
    need.push_back(damage);
  }
  return need;
}

// The health of the scraper on each cell (0 for none), upgrades included.
std::vector<long long> CellHealth() {
  std::vector<long long> health;
  if (const GridController* board = GridController::Ins().get())
    for (const eng::Ref<Grid>& ref : board->grids) {
      const Grid* cell = ref.get();
      const Scraper* s = cell ? cell->scraper.get() : nullptr;
      health.push_back(s ? s->healt : 0);
    }
  return health;
}

// What the level asks of the coming drop and the most the board could bring to it: the damage of
// the chest goal's cheapest columns, and the health of the strongest scrapers that fit over them.
struct Strength {
  long long need = 0, health = 0;
};

Strength StrengthAtDrop(int goal) {
  Strength out;
  std::vector<long long> need = ColumnDamage();
  std::vector<long long> health = CellHealth();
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
  const Incremental* panel = Incremental::Ins().get();
  if (!panel || index < 0 || std::size_t(index) >= panel->IncButtons.size()) return false;
  if (const eng::Button* button = panel->IncButtons[std::size_t(index)].get(); !button || !button->interactable)
    return false;
  const int before = Coins(State());
  Do({{"cmd", "ui"}, {"name", "Upgrade" + std::to_string(index)}});
  const int paid = before - Coins(State());
  if (paid <= 0) return false;
  spend.upgrade += paid;
  return true;
}

bool Bot::UpgradeOnce(UpgradeEffect effect, Spend& spend) {
  const Incremental* panel = Incremental::Ins().get();
  if (!panel) return false;
  for (std::size_t i = 0; i < panel->effects.size(); ++i)
    if (panel->effects[i] == effect) return UpgradeAt(int(i), spend);
  return false;
}

void Bot::BuyHealth(Spend& spend, int goal) {
  // Saves for the cheapest health per coin rather than taking a dearer step it can pay for now.
  for (;;) {
    const GameManager* gm = GameManager::Ins().get();
    const HealthStep step = gm ? CheapestStep(gm->HealthLaddersFor(goal)) : HealthStep::Purchase;
    const bool bought = step == HealthStep::Purchase  ? BuyOne(spend)
                        : step == HealthStep::Upgrade ? UpgradeOnce(UpgradeEffect::ScraperHealth, spend)
                                                      : false;
    if (!bought) return;
  }
}

void Bot::SpendInMarket(Spend& spend) {
  const MarketManager* market = MarketManager::Ins().get();
  if (!market) return;
  for (const MarketItem& item : market->marketItems) {
    const int before = Coins(State());
    if (!item.effect || market->Owned(item) || before < item.price) continue;
    Do({{"cmd", "ui"}, {"name", "Market"}});  // opens the panel
    Do({{"cmd", "ui"}, {"name", MarketManager::RowName(item.name) + "/PurchaseButton"}});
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
  const std::vector<long long> need = ColumnDamage();
  const int n = int(need.size());
  if (n == 0) return;
  std::vector<int> order(static_cast<std::size_t>(n));
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return need[std::size_t(a)] < need[std::size_t(b)]; });
  const int goal = std::clamp(s["chest_goal"].is_number() ? s["chest_goal"].get<int>() : n, 1, n);

  struct Unit {
    int cell;
    long long health;
  };
  std::vector<Unit> units;
  const std::vector<long long> health = CellHealth();
  for (std::size_t i = 0; i < board.size() && i < health.size(); ++i)
    if (board[i] > 0) units.push_back({int(i), health[i]});
  std::stable_sort(units.begin(), units.end(), [](const Unit& a, const Unit& b) { return a.health > b.health; });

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
    for (int k = 0; k < goal; ++k) {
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
    const EffectLadder hit = OfferedLadder(UpgradeEffect::BossDamage);
    const EffectLadder health = OfferedLadder(UpgradeEffect::ScraperHealth);
    auto perCoin = [](const EffectLadder& l) {
      return l.prices.empty() || l.prices.front() <= 0 ? 0.0 : double(l.gainShare) / l.prices.front();
    };
    const UpgradeEffect pick =
        perCoin(hit) >= perCoin(health) ? UpgradeEffect::BossDamage : UpgradeEffect::ScraperHealth;
    if (!UpgradeOnce(pick, spend)) return;
  }
}

void Bot::OrderColumnsWeakestFirst() {
  // The lowest scraper of a column scrapes first, and blocks grow towards the chest: the weakest
  // goes first on the small blocks, the strongest keeps all its health for the big ones. Two
  // scrapers swap through a free cell (a drag onto an equal one would merge them: those stay).
  std::vector<int> board = Board(State());
  const int rows = Rows(board);
  const int columns = int(board.size()) / rows;
  for (int c = 0; c < columns; ++c)
    for (bool swapped = true; swapped;) {
      swapped = false;
      std::vector<long long> health = CellHealth();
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
    // A drop just failed because every scraper needed more health, which the health upgrade
    // gives: the careful player saves what it cannot pay yet for the next level of it. Otherwise
    // health, cheapest first.
    const GameManager* gm = GameManager::Ins().get();
    if (retry && gm && gm->lastRemedy() == HealthStep::Upgrade) {
      while (UpgradeOnce(UpgradeEffect::ScraperHealth, spend)) {
      }
    } else {
      BuyHealth(spend, state["chest_goal"].is_number() ? state["chest_goal"].get<int>() : 1);
    }
    while (OpenGifts() || MergeOnePair()) {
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
      if (const GridController* board = GridController::Ins().get())
        if (const eng::GameObject* prefab = board->prefabScraper.get())
          if (const Scraper* s = prefab->GetComponent<Scraper>()) highestModel_ = s->highestLevel();
      json s = State();
      const int level = s["level"].get<int>();
      json row = {{"level", level}, {"type", s["level_type"]}, {"coins_before", Coins(s)}};
      Spend spend;
      long long frames = 0;
      int drops = 0;
      bool won = false;
      int highest = 0;
      long long value = 0;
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
          const Strength first = StrengthAtDrop(s["chest_goal"].is_number() ? s["chest_goal"].get<int>() : 1);
          row["strength_need"] = first.need;
          row["board_strength"] = first.health;
        }
        const std::vector<int> board = Board(s);
        highest = std::max(highest, *std::max_element(board.begin(), board.end()));
        value = std::max(value, BoardValue(board));
        const std::vector<long long> health = CellHealth();
        const int coins = Coins(s);
        won = DropOnce(frames);
        ++drops;
        // What each drop started from and what it paid (a failed one: its blocks and the payout).
        dropRows.push_back({{"coins", coins},
                            {"board_health", std::accumulate(health.begin(), health.end(), 0LL)},
                            {"paid", Coins(State()) - coins}});
      }
      LeaveWinScreen();
      s = State();
      if (s["level"].get<int>() != level + 1) throw BotError("the win did not lead to the next level");
      row["drops"] = drops;
      row["coins_after"] = Coins(s);
      row["purchases"] = spend.purchases;
      row["buy_spend"] = spend.buy;
      row["upgrade_spend"] = spend.upgrade;
      row["market_spend"] = spend.market;
      row["automerge_spend"] = spend.automerge;
      row["highest_scraper"] = highest;
      row["board_value"] = value;
      row["frames_per_drop"] = frames / drops;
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
