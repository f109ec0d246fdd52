// LevelScriptable: synthesis of level tables from the curves, the placement shuffle, the
// inspector summary, rebalancing and curve capture.
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>

#include "engine/base/errors.h"
#include "engine/log/log.h"
#include "game/level/level_file.h"
#include "game/level/level_scriptable.h"

namespace {

// Serves both as an index into the density curves and as the kind written to the table, so entry i
// of blokYogunlukEgrileri has to stand for kind i.
constexpr int kChestPosition = static_cast<int>(BlockType::Sandik);
constexpr int kBossPosition = static_cast<int>(BlockType::Boss);

// Truncation toward zero that never leaves the int range; NaN (the share of an all-zero density
// set) counts as 0.
int TruncToInt(float v) {
  if (std::isnan(v)) return 0;
  // 2147483648 is 2^31, the first value past int. INT_MAX itself has no exact float, and casting a
  // float outside the int range is undefined, so both ends are tested before the cast.
  if (v >= 2147483648.0f) return INT_MAX;
  if (v <= -2147483648.0f) return INT_MIN;
  return static_cast<int>(v);
}

// Nearest integer, halves to the even neighbour; NaN counts as 0.
int RoundHalfEven(float v) {
  if (std::isnan(v)) return 0;
  if (v >= 2147483648.0f) return INT_MAX;
  if (v <= -2147483648.0f) return INT_MIN;
  const float lower = std::floor(v);
  // The distance to the lower neighbour decides: 2.5 stays at 2 and 3.5 goes to 4, while -1.5 has
  // floor -2, which is even, and stays there. An odd negative gives -1 for r % 2, hence the test
  // against 0 and not 1.
  const float diff = v - lower;
  long long r = static_cast<long long>(lower);
  if (diff > 0.5f || (diff == 0.5f && (r % 2 != 0))) ++r;
  return static_cast<int>(std::clamp<long long>(r, INT_MIN, INT_MAX));
}

// A float as the inspector writes it: up to 7 significant digits, "1.5E-05" style exponents.
std::string FloatText(float v) {
  if (std::isnan(v)) return "NaN";
  if (std::isinf(v)) return v > 0 ? "Infinity" : "-Infinity";
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.7G", static_cast<double>(v));
  return buf;
}

// Counts kept in first-seen order, as the editor's dictionaries enumerate.
int& CountOf(LevelScriptable::Counts& counts, int key) {
  for (auto& [k, v] : counts)
    if (k == key) return v;
  // The reference points into the vector and lasts only until the next insertion, so callers use
  // it at once.
  counts.emplace_back(key, 0);
  return counts.back().second;
}

// Answers null for an absent key instead of adding it, which lets the rebalancing tell a kind
// without an ideal count from one whose need is 0.
int* Find(LevelScriptable::Counts& counts, int key) {
  for (auto& [k, v] : counts)
    if (k == key) return &v;
  return nullptr;
}

}  // namespace

// Level 1 gives 0 and the last unique level gives 1; with 50 unique levels, level 25 gives 24 /
// 49, about 0.49. Callers scale this by a curve's last key time.
float LevelScriptable::GeneratorPosition() const {
  // With a single unique level it is both the first and the last: read the curves' start.
  if (BenzersizSeviyeSayisi == 1) return 0.0f;
  return static_cast<float>(static_cast<long long>(seviyeNumarasi) - 1) /
         static_cast<float>(static_cast<long long>(BenzersizSeviyeSayisi) - 1);
}

// Answers each entry's share of the free cells, adding up to 1 unless all are zero: raw densities
// 3 and 1 become 0.75 and 0.25. The chest and the boss get 0 because they have rows of their own,
// but they keep their places so that indexes still match kinds.
std::vector<float> LevelScriptable::Densities(float a, bool hard) const {
  std::vector<float> d;
  d.reserve(blokYogunlukEgrileri.size());
  for (std::size_t i = 0; i < blokYogunlukEgrileri.size(); ++i) {
    const eng::Curve& curve = blokYogunlukEgrileri[i].second;
    const int position = static_cast<int>(i);
    // The position runs from 0 to 1 and is stretched to the curve's own length, so a curve may end
    // at any time.
    float v = position == kChestPosition || position == kBossPosition ? 0.0f : curve.Evaluate(a * curve.LastKeyTime());
    if (v < 0)
      throw eng::DataError("level " + std::to_string(seviyeNumarasi) + ": the density curve of " +
                           BlockTypeName(blokYogunlukEgrileri[i].first) + " is below 0 (" + FloatText(v) + ")");
    // Hard levels favour later entries: entry 0 keeps its density, entry 3 gets 1.3 times its own.
    // Only the ratios matter, since the division by the sum follows.
    if (hard) v *= 1.0f + static_cast<float>(position) / 10.0f;
    d.push_back(v);
  }
  float sum = 0;
  for (float v : d) sum += v;
  for (float& v : d) v /= sum;  // all zero: NaN shares, which count for nothing
  return d;
}

// The row count comes from the curve but the column count from the table in hand, so a table must
// be loaded or set first. The new table is built aside and replaces BLOKLAR only after the checks
// and lookups, so a failure there leaves the old one in place.
void LevelScriptable::SeviyeOlustur(eng::Random& random) {
  const int n = seviyeNumarasi;
  const float a = GeneratorPosition();
  const bool hard = IsHardLevel(n);
  const bool boss = IsBossLevel(n);

  int rows = TruncToInt(satirSayisiEgrisi.Evaluate(a * satirSayisiEgrisi.LastKeyTime()));
  // Truncated a second time: 10 rows become 12.5 and then 12.
  if (hard) rows = TruncToInt(static_cast<float>(rows) * 1.25f);
  const int fixedRows = boss ? 3 : 2;  // wood on top, the chest at the bottom, the boss above it
  if (rows < fixedRows)
    throw eng::DataError("level " + std::to_string(n) + ": the row-count curve gives " + std::to_string(rows) +
                         " rows; a level needs at least " + std::to_string(fixedRows));
  if (!BLOKLAR) throw eng::DataError("level " + std::to_string(n) + ": no table in hand to take the column count from");
  const int columns = BLOKLAR->columns();
  // Multiplied as long long, and tested before anything of that size is allocated.
  if (static_cast<long long>(columns) * rows > kMaxLevelCells)
    throw eng::DataError("level " + std::to_string(n) + ": " + std::to_string(columns) + " x " + std::to_string(rows) +
                         " is more than " + std::to_string(kMaxLevelCells) + " cells");

  const std::vector<float> p = Densities(a, hard);
  // For a boss level of 5 columns and 12 rows this is 60 - 15 = 45.
  const long long freeCells = static_cast<long long>(columns) * rows - static_cast<long long>(fixedRows) * columns;

  std::vector<int> counts(p.size());
  std::vector<float> remainders(p.size());
  long long sum = 0;
  for (std::size_t i = 0; i < p.size(); ++i) {
    // Whole parts are handed out first and the largest remainders get the cells left over. Shares
    // 0.5, 0.25 and 0.25 of 15 cells give 7.5, 3.75 and 3.75: counts 7, 3 and 3, then one more
    // each for the second and third, making 7, 4 and 4.
    const float exact = p[i] * static_cast<float>(freeCells);
    counts[i] = TruncToInt(exact);
    remainders[i] = exact - static_cast<float>(counts[i]);
    sum += counts[i];
  }
  // Taking 1 off the winner's remainder sends it behind the others for the next round. When the
  // shares are NaN no remainder wins, the search answers 0, and entry 0 receives all the free
  // cells.
  while (sum < freeCells) {
    const int k = KalanlarGetHighestIndex(remainders);
    eng::At(counts, k) += 1;  // no curves at all: nothing to count into
    remainders[static_cast<std::size_t>(k)] -= 1.0f;
    ++sum;
  }

  // Holds one number per free cell, grouped by kind in index order. The fill below uses it up
  // column by column, and the shuffle then arranges the result.
  std::vector<int> bag;
  bag.reserve(static_cast<std::size_t>(freeCells));
  for (std::size_t i = 0; i < counts.size(); ++i) bag.insert(bag.end(), static_cast<std::size_t>(std::max(counts[i], 0)), static_cast<int>(i));

  Table2D<Texture> table(columns, rows);
  std::size_t next = 0;
  for (int c = 0; c < columns; ++c) {
    for (int r = 0; r < rows; ++r) {
      int kind;
      // The row check above keeps the top, boss and chest rows apart; at exactly fixedRows rows no
      // cell reaches the bag.
      if (r == 0) kind = static_cast<int>(BlockType::Tahta);
      else if (r == rows - 1) kind = kChestPosition;
      else if (boss && r == rows - 2) kind = kBossPosition;
      else kind = eng::At(bag, static_cast<long long>(next++));
      table.at(c, r) = IndisToTexture(kind);
    }
  }
  BLOKLAR = std::move(table);
  // Runs after the assignment because it sorts BLOKLAR in place.
  ShuffleTheTable(random);
}

// Each level is loaded first because the synthesis keeps the column count of the table in hand.
// Afterwards seviyeNumarasi and BLOKLAR stay at the last level done.
void LevelScriptable::TumSeviyeleriRegenerate(eng::Random& random) {
  for (int n = 1; n <= BenzersizSeviyeSayisi; ++n) {
    seviyeNumarasi = n;
    BloklariYukle(random);
    SeviyeOlustur(random);
    BloklariKaydet();
  }
}

// Gives each known middle cell a key, its konum plus a random offset, and deals the textures back
// in key order, row by row from the top. A low konum therefore ends up high in the table; the
// count of each texture does not change.
void LevelScriptable::ShuffleTheTable(eng::Random& random) {
  if (!BLOKLAR) return;
  Table2D<Texture>& t = *BLOKLAR;
  // Inclusive. With 12 rows it is 10 on a normal level, leaving the chest in row 11, and 9 on a
  // boss level, leaving rows 10 and 11.
  const int lastRow = t.rows() - (IsBossLevel(seviyeNumarasi) ? 3 : 2);

  struct Record {
    BlockClass props;
    float key = 0;
  };
  std::vector<Record> records;
  std::vector<std::pair<int, int>> cells;  // the cells that gave a record, in collection order
  for (int r = 1; r <= lastRow; ++r) {
    for (int c = 0; c < t.columns(); ++c) {
      // The first entry with the cell's texture wins if several share it.
      const auto match = std::find_if(blockProps.begin(), blockProps.end(), [&](const BlockClass& b) { return b.texture == t.at(c, r); });
      if (match == blockProps.end()) {
        eng::LogInfo("eslesenPROPS= null");
        continue;
      }
      records.push_back({*match, 0});
      cells.emplace_back(c, r);
    }
  }
  // Keys are drawn once, before sorting, so comparisons stay consistent. One draw per record in
  // collection order also keeps a seeded run repeatable.
  for (Record& rec : records) rec.key = rec.props.konum + random.Range(-rec.props.rastgelelikKatsayisi, rec.props.rastgelelikKatsayisi);
  std::stable_sort(records.begin(), records.end(), [](const Record& x, const Record& y) { return x.key < y.key; });
  // A cell without a record keeps its kind; the sorted textures fill the others in the same
  // order they were collected, so the list always fits.
  for (std::size_t i = 0; i < records.size(); ++i) t.at(cells[i].first, cells[i].second) = records[i].props.texture;
}

// The strict comparison lets the first of equal remainders win. An empty list answers 0 too, so
// the caller has to check the index.
int LevelScriptable::KalanlarGetHighestIndex(const std::vector<float>& kalanlar) {
  int index = 0;
  float highest = -500.0f;
  for (std::size_t i = 0; i < kalanlar.size(); ++i) {
    if (kalanlar[i] > highest) {
      highest = kalanlar[i];
      index = static_cast<int>(i);
    }
  }
  return index;
}

// Shows what the curves ask for at this level, hard weighting included, not a count of the table
// in hand. A share of 0.125 is written as %12.5.
std::vector<std::string> LevelScriptable::SeviyeBilgileriDizisi() const {
  const std::vector<float> p = Densities(GeneratorPosition(), IsHardLevel(seviyeNumarasi));
  std::vector<std::string> lines;
  for (std::size_t i = 0; i < p.size(); ++i)
    lines.push_back(BlockTypeName(blokYogunlukEgrileri[i].first) + ": %" + FloatText(p[i] * 100.0f));
  return lines;
}

// --- Rebalancing ---

LevelScriptable::Counts LevelScriptable::GetCurrentBlockDistribution() const {
  // Counts the whole table, fixed rows included; cells whose texture is not in the collection
  // gather under key -1.
  Counts counts;
  if (!BLOKLAR) return counts;
  for (int c = 0; c < BLOKLAR->columns(); ++c)
    for (int r = 0; r < BLOKLAR->rows(); ++r) ++CountOf(counts, TextureToInt(BLOKLAR->at(c, r)));
  return counts;
}

LevelScriptable::Counts LevelScriptable::CalculateIdealBlockDistribution() const {
  // Here the curves are read at n / N without stretching, the same time at which
  // EgrilereGoreSeviyeGuncelle adds keys. This differs from GeneratorPosition.
  const float position = static_cast<float>(seviyeNumarasi) / static_cast<float>(BenzersizSeviyeSayisi);
  const long long cells = BLOKLAR ? static_cast<long long>(BLOKLAR->columns()) * BLOKLAR->rows() : 0;
  std::vector<float> d;
  float sum = 0;
  for (const auto& [kind, curve] : blokYogunlukEgrileri) {
    d.push_back(curve.Evaluate(position));
    sum += d.back();
  }
  Counts ideal;
  // Each count is rounded by itself, so the total may miss the cell count: three equal shares of
  // 10 cells give 3 + 3 + 3 = 9.
  for (std::size_t i = 0; i < d.size(); ++i)
    ideal.emplace_back(static_cast<int>(i), RoundHalfEven(d[i] / sum * static_cast<float>(cells)));
  return ideal;
}

std::string LevelScriptable::DictionaryToString(const Counts& counts) {
  std::string entries;
  for (const auto& [key, value] : counts) {
    if (!entries.empty()) entries += ", ";
    entries += BlockTypeName(key) + ": " + std::to_string(value);
  }
  return "{ " + entries + " }";
}

// Answers the kind with the greatest need, the earliest one on a tie, or -1 when no need is above
// 0.
int LevelScriptable::GetIdealBlockType(const Counts* differences) {
  if (!differences || differences->empty()) {
    eng::LogError("Differences dictionary is null or empty.");
    return -1;
  }
  const auto* best = &differences->front();
  for (const auto& entry : *differences)
    if (entry.second > best->second) best = &entry;
  if (best->second > 0) return best->first;
  eng::LogWarning("No positive difference found. Current block distribution may already be optimal, or there are more blocks than needed.");
  return -1;
}

void LevelScriptable::AdjustBlocksBasedOnDifferences(Counts& differences) {
  if (!BLOKLAR) return;
  // The fixed rows frame every column (wood on top, the boss, the chest at the bottom): they are
  // never moved, and no free cell becomes a chest or a boss.
  const auto fixedKind = [](int kind) {
    return kind == static_cast<int>(BlockType::Sandik) || kind == static_cast<int>(BlockType::Boss);
  };
  std::erase_if(differences, [&](const auto& entry) { return fixedKind(entry.first); });
  for (int c = 0; c < BLOKLAR->columns(); ++c) {
    for (int r = 1; r < BLOKLAR->rows(); ++r) {
      const int k = TextureToInt(BLOKLAR->at(c, r));
      if (fixedKind(k)) continue;
      // Asked again for every cell, as each change alters the needs. From Tahta -2 and Tas +2, the
      // first Tahta cell turned into Tas leaves -1 and +1, the second leaves 0 and 0, and the
      // remaining cells get -1 and stay.
      const int t = GetIdealBlockType(&differences);
      eng::LogInfo("IDEALBLOCKTYPE index: " + std::to_string(t));
      if (t == -1 || t == k) continue;
      BLOKLAR->at(c, r) = IntToTexture(t);
      *Find(differences, t) -= 1;
      // A kind without an ideal count (an empty cell) has no need to give back.
      if (int* given = Find(differences, k)) *given += 1;
    }
  }
}

// A difference is ideal minus current, so ideal 12 against 9 present means 3 are wanted. Kinds
// without a curve entry, such as empty cells, are logged as errors and get no entry. Only the
// table in memory changes.
void LevelScriptable::SafeSeviyeOlustur() {
  const Counts current = GetCurrentBlockDistribution();
  const Counts ideal = CalculateIdealBlockDistribution();
  Counts differences = ideal;
  for (const auto& [kind, count] : current) {
    if (int* need = Find(differences, kind)) *need -= count;
    else eng::LogError("Key " + std::to_string(kind) + " not found in differences dictionary.");
  }
  eng::LogInfo("Current Distribution: " + DictionaryToString(current));
  eng::LogInfo("Ideal Distribution: " + DictionaryToString(ideal));
  eng::LogInfo("Differences: " + DictionaryToString(differences));
  AdjustBlocksBasedOnDifferences(differences);
}

// --- Curve capture ---

std::vector<std::pair<int, float>> LevelScriptable::MevcutSeviyedeBlokOranlariniHesapla() const {
  // Without a table the counts are empty, so the loop never divides by the zero cell count.
  const Counts counts = GetCurrentBlockDistribution();
  const long long cells = BLOKLAR ? static_cast<long long>(BLOKLAR->columns()) * BLOKLAR->rows() : 0;
  std::vector<std::pair<int, float>> shares;
  for (const auto& [kind, count] : counts) shares.emplace_back(kind, static_cast<float>(count) / static_cast<float>(cells));
  return shares;
}

// Level 10 of 50 writes its keys at time 0.2. The entry is found by its BlockType rather than its
// position, and kinds that have no curve are passed over.
void LevelScriptable::EgrilereGoreSeviyeGuncelle() {
  const float time = static_cast<float>(seviyeNumarasi) / static_cast<float>(BenzersizSeviyeSayisi);
  for (const auto& [kind, share] : MevcutSeviyedeBlokOranlariniHesapla()) {
    for (auto& [key, curve] : blokYogunlukEgrileri) {
      if (static_cast<int>(key) != kind) continue;
      curve.AddKey(time, share);  // a key already at that time is left as it is
      break;
    }
  }
  if (authoring && !assetFile.empty()) Save(assetFile);
}
