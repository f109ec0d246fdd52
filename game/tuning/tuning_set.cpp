/*
 * Loads the tuning assets of a folder into one TuningSet and checks the values that play depends
 * on. LoadTuning reads the single assets and the numbered price ladders, then passes the filled
 * set to ValidateTuning before returning it. Types and missing fields are dealt with while
 * loading; validation covers rules on the values, such as lists that must not be empty or must
 * rise. The first failure throws an eng::DataError, so a caller gets either a complete set or
 * none.
 */
#include "game/tuning/tuning_set.h"

#include <algorithm>
#include <map>
#include <string>
#include <system_error>

#include "engine/base/errors.h"

namespace {

// Uses the same message form as TuningReader, so load and validation errors read alike.
[[noreturn]] void Bad(const std::filesystem::path& file, const std::string& field, const std::string& what) {
  throw eng::DataError(file.string() + ": field '" + field + "': " + what);
}

template <class T>
void NotEmpty(const std::filesystem::path& file, const std::string& field, const std::vector<T>& v) {
  if (v.empty()) Bad(file, field, "must hold at least one entry");
}

// Throws at the first entry for which ok is false, naming it by index; an empty list passes, which
// is why NotEmpty is called separately.
template <class T, class Ok>
void EachEntry(const std::filesystem::path& file, const std::string& field, const std::vector<T>& v, Ok ok,
               const std::string& rule) {
  for (std::size_t i = 0; i < v.size(); ++i)
    if (!ok(v[i])) Bad(file, field + "[" + std::to_string(i) + "]", "must be " + rule);
}

// Generic lambdas, so that one pair serves integer and float lists alike.
auto Positive = [](auto v) { return v > 0; };
auto NotNegative = [](auto v) { return v >= 0; };

}  // namespace

std::filesystem::path TuningFile(const std::filesystem::path& dir, const char* assetName) {
  return dir / (std::string(assetName) + ".json");
}

std::vector<std::filesystem::path> PriceListFiles(const std::filesystem::path& dir) {
  std::error_code ec;
  if (!std::filesystem::is_directory(dir, ec)) throw eng::DataError(dir.string() + ": tuning folder not found");
  const std::string prefix = PriceList::kAssetName;
  // Directory order is unspecified and names sort as text, with 10 ahead of 2. Keying by number
  // puts the ladders in numeric order.
  std::map<long long, std::filesystem::path> found;
  for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
    const std::string name = entry.path().filename().string();
    if (!name.starts_with(prefix) || !name.ends_with(".json")) continue;
    // 5 is the length of ".json": PriceList12.json leaves 12. The prefix has no point in it, so
    // prefix and suffix cannot overlap and the length cannot go below zero; PriceList.json leaves
    // an empty string, refused below.
    const std::string digits = name.substr(prefix.size(), name.size() - prefix.size() - 5);
    // Six digits at most keeps stoll well within range. Refusing a leading zero means 7 and 07
    // cannot both claim one slot, while 0 itself is allowed.
    if (digits.empty() || digits.size() > 6 || !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }) ||
        (digits.size() > 1 && digits[0] == '0'))
      throw eng::DataError(entry.path().string() + ": a price ladder is named PriceList<number>.json, numbered from 0");
    found[std::stoll(digits)] = entry.path();
  }
  // If the folder cannot be opened, the iterator starts at its end and the loop is skipped, so the
  // error has to be picked up here.
  if (ec) throw eng::DataError(dir.string() + ": cannot list the folder (" + ec.message() + ")");
  std::vector<std::filesystem::path> files;
  for (const auto& [index, path] : found) {
    // The number of files accepted so far is also the next index expected. With ladders 0, 1 and
    // 3, index 3 meets a count of 2 and PriceList2.json is reported as not found. A folder without
    // ladders gives an empty result.
    if (index != static_cast<long long>(files.size()))
      throw eng::DataError(TuningFile(dir, (prefix + std::to_string(files.size())).c_str()).string() +
                           ": file not found (the ladders are numbered from 0 without gaps, and " +
                           path.filename().string() + " exists)");
    files.push_back(path);
  }
  return files;
}

// The folder is needed for naming files in messages; the values themselves come from the set.
void ValidateTuning(const TuningSet& set, const std::filesystem::path& dir) {
  {
    const auto file = TuningFile(dir, DataOfScrapers::kAssetName);
    const auto& d = set.dataOfScrapers;
    // Written as a negated comparison so that NaN would fail as well.
    if (!(d.GeneralScrapeSpeed > 0)) Bad(file, "GeneralScrapeSpeed", "must be greater than 0 (scrape times are divided by it)");
    NotEmpty(file, "scraperHealts.list", d.scraperHealts.Entries());
    EachEntry(file, "scraperHealts.list", d.scraperHealts.Entries(), Positive, "greater than 0");
    NotEmpty(file, "scrapeSpeeds.list", d.scrapeSpeeds.Entries());
    EachEntry(file, "scrapeSpeeds.list", d.scrapeSpeeds.Entries(), Positive, "greater than 0 (scrape times are divided by it)");
    NotEmpty(file, "damagesToBoss.list", d.damagesToBoss.Entries());
    EachEntry(file, "damagesToBoss.list", d.damagesToBoss.Entries(), NotNegative, "0 or more");
  }
  {
    const auto file = TuningFile(dir, DataOfBuyButton::kAssetName);
    const auto& d = set.dataOfBuyButton;
    NotEmpty(file, "sprites", d.sprites);
    NotEmpty(file, "buttonPrices.list", d.buttonPrices.Entries());
    EachEntry(file, "buttonPrices.list", d.buttonPrices.Entries(), NotNegative, "0 or more");
    NotEmpty(file, "buyCounts.list", d.buyCounts.Entries());
    EachEntry(file, "buyCounts.list", d.buyCounts.Entries(), Positive, "at least 1 (a buy level must end)");
  }
  {
    const auto file = TuningFile(dir, DataOfAutoMerge::kAssetName);
    const auto& d = set.dataOfAutoMerge;
    if (d.mergeCount < 1) Bad(file, "mergeCount", "must be at least 1");
    NotEmpty(file, "prices.list", d.prices.Entries());
    EachEntry(file, "prices.list", d.prices.Entries(), NotNegative, "0 or more");
  }
  {
    const auto file = TuningFile(dir, DataOfBoss::kAssetName);
    NotEmpty(file, "BossHealts", set.dataOfBoss.BossHealts);
    EachEntry(file, "BossHealts", set.dataOfBoss.BossHealts, Positive, "greater than 0");
  }
  {
    const auto file = TuningFile(dir, DataOfGrids::kAssetName);
    const auto& rows = set.dataOfGrids.levelNosOfAddingRow;
    const auto& v = rows.Entries();
    // Has to come first, since v.back() below needs an entry.
    NotEmpty(file, "levelNosOfAddingRow.list", v);
    // Equal neighbours are refused too: 3, 5, 5 fails at list[2].
    for (std::size_t i = 1; i < v.size(); ++i)
      if (v[i] <= v[i - 1]) Bad(file, "levelNosOfAddingRow.list[" + std::to_string(i) + "]", "must be greater than the entry before it");
    // The board scans the list until an entry reaches the level number, so it must keep rising.
    if (rows[rows.Count()] <= v.back()) Bad(file, "levelNosOfAddingRow", "must keep rising past its last entry");
  }
  // Ladders are loaded in the order PriceListFiles returns, so index i here names the file that
  // entry i came from.
  const auto ladders = PriceListFiles(dir);
  for (std::size_t i = 0; i < set.priceLists.size(); ++i) {
    // A set holding more ladders than the folder still gets a file name for its messages, built
    // from the index.
    const auto file = i < ladders.size() ? ladders[i] : TuningFile(dir, (std::string(PriceList::kAssetName) + std::to_string(i)).c_str());
    const auto& values = set.priceLists[i].Values;
    if (values.size() < 2) Bad(file, "Values", "must hold at least two entries (level 1 reads entry 1)");
    EachEntry(file, "Values", values, NotNegative, "0 or more");
  }
}

TuningSet LoadTuning(const std::filesystem::path& dir) {
  TuningSet set;
  set.dataOfScrapers = DataOfScrapers::Load(TuningFile(dir, DataOfScrapers::kAssetName));
  set.dataOfBuyButton = DataOfBuyButton::Load(TuningFile(dir, DataOfBuyButton::kAssetName));
  set.dataOfAutoMerge = DataOfAutoMerge::Load(TuningFile(dir, DataOfAutoMerge::kAssetName));
  set.dataOfBoss = DataOfBoss::Load(TuningFile(dir, DataOfBoss::kAssetName));
  set.dataOfGrids = DataOfGrids::Load(TuningFile(dir, DataOfGrids::kAssetName));
  for (const auto& file : PriceListFiles(dir)) set.priceLists.push_back(PriceList::Load(file));
  set.levelIncomeOBJ = LevelIncome::Load(TuningFile(dir, LevelIncome::kAssetName));
  // Runs last because it looks at the whole set, including the ladders.
  ValidateTuning(set, dir);
  return set;
}
