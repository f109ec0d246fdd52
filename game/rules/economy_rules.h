#pragma once
// The economy's rules as plain arithmetic on values: what a block deals and pays at a level, what
// a chest and a failed drop pay, what Buy places and charges, how a price ladder goes on past its
// authored end. No scene: the managers read their inputs and call these, the tests drive them
// with tables, and every sum saturates at the 32-bit coin limit.
//
// The design in one paragraph: income follows what the player achieved. Every scraped block pays
// its kind's PARA times the level's coin factor; a won level adds its chests' coins, priced by the
// same factor. A failed drop keeps what its scrapers scraped and adds a consolation: a share of
// what the level's chests would have paid (the payout upgrade left out, so buying it in between
// cannot raise it), smaller for every further failed drop of the level, so all of a level's
// consolations together stay below one win of it. Difficulty is one factor per level on every
// kind's HASAR, so the designer's block kinds and tables keep their meaning.
#include <climits>
#include <vector>

namespace economy {

constexpr int kCoinCap = INT_MAX;  // the one cap of every coin sum, balance and price
// The cap of every health and damage: they outgrow 32 bits long before coins do (strength doubles
// with every scraper level, income does not), and 2^53 stays exact in a double, so the runner's
// JSON and the browser read them whole.
constexpr long long kStrengthCap = 1LL << 53;

// The per-level numbers of level N (LevelScriptable's curves, the type's factor included).
struct LevelFactors {
  double difficulty = 1;  // times every block kind's HASAR (and the boss's authored health)
  double coins = 1;       // times every block kind's PARA and every chest's coins
};

// The difficulty a level's blocks deal at after `failedDrops` failed drops of it: `difficulty`
// times `easing` (held to 0 .. 1) once for each. A player whose board fell behind the curve gets
// through in a few more drops instead of meeting a wall; the coins a level pays do not change, so
// failing on purpose buys nothing but an easier try.
double EasedDifficulty(double difficulty, double easing, int failedDrops);
// What a block of a kind with `hasar` deals at `difficulty`: rounded, never negative, saturating.
long long BlockDamage(int hasar, double difficulty);
// A scraper's health: its level's authored health times the health upgrade's factor, rounded,
// never negative, saturating.
long long ScraperHealth(int authored, double factor);
// What scraping a block of a kind with `para` pays: floor(para * coins * payout), never less than
// the authored para (a factor below 1 never takes what the designer gave), saturating.
int BlockCoins(int para, double coins, double payout);
// What a chest's rolled `gain` pays at the level: floor(gain * coins * payout), never less than
// the authored roll, saturating.
int ChestCoins(int gain, double coins, double payout);
// The balance after adding `amount` (negative to spend), held to 0 .. kCoinCap.
int AddCoins(int balance, double amount);

// The failed-drop consolation. `share` of what the level's chests pay on average (`chestCoins`,
// without the payout upgrade), times `decay` once for every earlier failed drop of the level
// (`failedDrops`: this one included, from 1). share and decay are held to 0 .. 1, so every
// consolation, and with decay <= 1 - share all of them together, stay below one win's chests.
struct ConsolationRule {
  double share = 0;
  double decay = 0;
};
int Consolation(const ConsolationRule& rule, int failedDrops, double chestCoins);
// What all the consolations of a level can add up to at most (the geometric sum).
double ConsolationBound(const ConsolationRule& rule, double chestCoins);

// What Buy places and what it costs: the level `levelsBelowHighest` below the highest scraper on
// the board (at least 1, at most the top model), at the tier's price of a level-1 scraper times
// the level-1 scrapers it stands for (2^(level-1)), saturating.
struct Purchase {
  int level = 1;
  int price = 0;
};
Purchase PurchaseOf(int tierPrice, int highestOnBoard, int levelsBelowHighest, int topModel);

// An upgrade level bought at `fromPerLevel` a level, as a level at `toPerLevel`: the highest whose
// factor does not pass the one bought (levels past 1 rise by the share, on top of the last when
// `compound`), at least 1. A save made before an upgrade's step changed keeps what it paid for,
// neither more nor less than one step.
int EquivalentLevel(int level, double fromPerLevel, double toPerLevel, bool compound);

// Entry `level` of a price ladder. Past the authored entries, a ladder that continues goes on by
// the ratio of its last two entries (computed in one step, whatever the level); one that does not
// answers -1 (the top: "MAX"). Saturates at kCoinCap.
long long LadderPrice(const std::vector<int>& values, long long level, bool continues);
// The highest level play can reach on a ladder: its last authored entry, or on one that goes on
// the first level whose price reaches kCoinCap (no balance pays past it).
long long LadderTop(const std::vector<int>& values, bool continues);

}  // namespace economy
