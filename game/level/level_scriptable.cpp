// LevelScriptable: the level table files (loading, saving, stepping, texture lookups) and the
// asset's own file. Synthesis is in level_synthesis.cpp, the binary conversion in
// level_dat_conversion.cpp.
#include "game/level/level_scriptable.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <nlohmann/json.hpp>
#include <set>

#include "engine/base/errors.h"
#include "engine/log/log.h"
#include "game/level/level_file.h"
#include "game/tuning/inf_list_json.h"
#include "game/tuning/tuning_file.h"
#include "game/tuning/tuning_reader.h"

namespace {

using nlohmann::json;

constexpr int kMaxUniqueLevels = 100000;

// Being noreturn lets callers go on after a failed check without a return of their own, as Field
// does before it dereferences `it`.
[[noreturn]] void FailAt(const std::string& file, const std::string& path, const std::string& what) {
  throw eng::DataError(file + ": field '" + path + "': " + what);
}

// The result refers into `object`, so it must not outlive it. A key holding null counts as
// present; what null means is left to the caller.
const json& Field(const json& object, const std::string& file, const std::string& key) {
  const auto it = object.find(key);
  if (it == object.end()) FailAt(file, key, "missing");
  return *it;
}

// The curve's own error knows only the field path, so it is thrown again with the file in front.
eng::Curve CurveAt(const json& value, const std::string& file, const std::string& path) {
  try {
    return eng::Curve::FromJson(value, path);
  } catch (const eng::DataError& e) {
    throw eng::DataError(file + ": " + e.what());
  }
}

// Works in two passes: the first checks that every column is an array as long as column 0, the
// second fills the cells. The table is therefore allocated only once its shape and cell count are
// known. Names are not checked against the texture list here.
Table2D<Texture> TableFromJson(const json& value, const std::string& file) {
  const std::string key = "BLOKLAR";
  if (!value.is_array()) FailAt(file, key, "expected an array of columns or null");
  const std::size_t columns = value.size();
  std::size_t rows = 0;
  for (std::size_t c = 0; c < columns; ++c) {
    const std::string at = key + "[" + std::to_string(c) + "]";
    if (!value[c].is_array()) FailAt(file, at, "expected an array of texture names");
    if (c == 0) rows = value[c].size();
    if (value[c].size() != rows)
      FailAt(file, at, "has " + std::to_string(value[c].size()) + " rows where column 0 has " + std::to_string(rows));
  }
  // Multiplied as long long, since the product of two sizes from the file need not fit an int.
  if (static_cast<long long>(columns) * static_cast<long long>(rows) > kMaxLevelCells)
    FailAt(file, key, "more than " + std::to_string(kMaxLevelCells) + " cells");
  Table2D<Texture> table(static_cast<int>(columns), static_cast<int>(rows));
  for (std::size_t c = 0; c < columns; ++c) {
    for (std::size_t r = 0; r < rows; ++r) {
      const json& cell = value[c][r];
      // A null cell keeps the empty Texture the table was made with; ToJson writes such a cell as
      // null again.
      if (cell.is_null()) continue;
      if (!cell.is_string())
        FailAt(file, key + "[" + std::to_string(c) + "][" + std::to_string(r) + "]", "expected a texture name or null");
      table.at(static_cast<int>(c), static_cast<int>(r)) = cell.get<std::string>();
    }
  }
  return table;
}

}  // namespace

// --- Texture lookups ---

int LevelScriptable::TextureToInt(const Texture& texture) const { return texturKoleksiyonu.IndexOf(texture); }

// The range is checked before the cast to size_t, which would turn a negative index into a huge
// one. The reference points into the texture list and lasts only as long as that list is
// unchanged.
const Texture& LevelScriptable::IntToTexture(int index) const {
  if (index < 0 || index >= static_cast<int>(texturKoleksiyonu.textures.size()))
    throw eng::IndexError("texture index " + std::to_string(index) + " is outside the texture list (" +
                          std::to_string(texturKoleksiyonu.textures.size()) + " textures)");
  return texturKoleksiyonu.textures[static_cast<std::size_t>(index)];
}

Table2D<int> LevelScriptable::TextureToIntTablo() const {
  if (!BLOKLAR) return {};
  Table2D<int> out(BLOKLAR->columns(), BLOKLAR->rows());
  for (int c = 0; c < out.columns(); ++c)
    for (int r = 0; r < out.rows(); ++r) out.at(c, r) = TextureToInt(BLOKLAR->at(c, r));
  return out;
}

std::filesystem::path LevelScriptable::LevelFile(int levelNo) const { return LevelFilePath(levelsDir, levelNo); }

// --- Loading and saving ---

void LevelScriptable::BloklariYukle(eng::Random& random) {
  // Loads the table of seviyeNumarasi, with three ways out: a readable file fills BLOKLAR, a
  // missing file has a table synthesised, and anything else sets loadError. Callers must look at
  // loadError rather than BLOKLAR, which can still hold an earlier or a half-filled table after a
  // failure.
  const int n = seviyeNumarasi;
  const std::string path = LevelFile(n).string();
  // Cleared first, so an error from the level loaded before does not condemn this one.
  loadError.clear();
  // Every failure is logged and kept in loadError, naming the file (and where in it), so the
  // game and the tools can refuse to play or print a table that is not the file's.
  auto failed = [&](const std::string& logLine, const std::string& why) {
    eng::LogError(logLine);
    loadError = why;
  };
  std::optional<std::string> text;
  try {
    text = ReadLevelText(LevelFile(n));
  } catch (const std::exception& e) {
    // A file that is there but cannot be read is a failed load, not a missing level.
    failed(std::string("JSON çözümlenirken hata: ") + e.what(), e.what());
    return;
  }
  if (!text) {
    // These two calls stand outside any try block: what they throw leaves the method with
    // loadError still empty. LevelGenerator::Awake catches it and fills loadError itself.
    SeviyeOlustur(random);
    BloklariKaydet();
    eng::LogInfo("Dosya bulunamadı: " + path + " yeni oluşturuldu");
    return;
  }
  try {
    const std::optional<Table2D<int>> numbers = ParseLevelTable(*text);
    if (!numbers) {
      // BLOKLAR has not been touched yet, so the table from before stays in hand.
      failed("bloklarInt null veya geçersiz.", path + ": the table is null");
      return;
    }
    // The new table replaces the old one before it is filled: a bad number leaves the cells
    // before it filled and the rest empty.
    std::optional<Table2D<Texture>> before = BLOKLAR;
    BLOKLAR = Table2D<Texture>(numbers->columns(), numbers->rows());
    bool hasChest = false;
    for (int c = 0; c < numbers->columns(); ++c)
      for (int r = 0; r < numbers->rows(); ++r) {
        const int kind = numbers->at(c, r);
        // With 8 textures, 0 to 7 pass. A -1 is refused too, so a file with an empty cell does not
        // load.
        if (kind < 0 || kind >= static_cast<int>(texturKoleksiyonu.textures.size())) {
          const std::string what = "texture index " + std::to_string(kind) + " is outside the texture list (" +
                                   std::to_string(texturKoleksiyonu.textures.size()) + " textures)";
          // The log line and loadError differ on purpose: loadError adds the table's column and
          // row, counted from 0, beside the place in the text, counted from 1.
          failed("JSON çözümlenirken hata: " + path + ": " + LevelCellPlace(*text, c, r) + ": " + what,
                 path + ": " + LevelCellPlace(*text, c, r) + " (table column " + std::to_string(c) + ", row " +
                     std::to_string(r) + "): " + what);
          return;
        }
        BLOKLAR->at(c, r) = IndisToTexture(kind);
        // The chest is recognised by its number, so this holds only while the texture list is in
        // BlockType order.
        hasChest = hasChest || kind == int(BlockType::Sandik);
      }
    // A level is won by reaching chests: the game refuses a table without one, which could
    // never be won; the tools take it with a warning (a level being drawn has none yet).
    if (!hasChest) {
      // A table without any cells ends here as well, since the loops above found no chest in it.
      const std::string what = "Level " + std::to_string(n) + " (" + path + ") has no chest, so it could never be won";
      if (authoring) {
        eng::LogWarning(what);
      } else {
        // Here the earlier table comes back (or none, if there was none), unlike after a bad
        // number. seviyeNumarasi keeps the number that was asked for.
        BLOKLAR = std::move(before);
        failed(what + "; its table is not loaded", what);
      }
    }
  } catch (const std::exception& e) {
    // The parser sees only the text, so the path is put in front here; errors from ReadLevelText
    // name the file already.
    failed(std::string("JSON çözümlenirken hata: ") + path + ": " + e.what(), path + ": " + e.what());
  }
}

// Every check comes before the write, so a refused table leaves the file on disk as it was. The
// refusals are thrown, not put in loadError.
void LevelScriptable::BloklariKaydet() const {
  if (!BLOKLAR) throw eng::DataError("level " + std::to_string(seviyeNumarasi) + ": there is no table in hand to save");
  // A level without a chest fails every drop: such a table is never written.
  bool chest = false;
  // Both loop conditions test `chest`, so the first chest found ends the inner and the outer loop.
  for (int c = 0; c < BLOKLAR->columns() && !chest; ++c)
    for (int r = 0; r < BLOKLAR->rows() && !chest; ++r)
      chest = TextureToInt(BLOKLAR->at(c, r)) == static_cast<int>(BlockType::Sandik);
  if (!chest)
    throw eng::DataError("level " + std::to_string(seviyeNumarasi) +
                         ": the table has no chest row, so the level could never be won; it is not saved");
  const std::string text = FormatLevelTable(TextureToIntTablo());
  const std::filesystem::path file = LevelFile(seviyeNumarasi);
  // Only authoring touches the disk. In the game the synthesised table lives in memory alone,
  // though it must still pass the chest check above.
  if (authoring) WriteFileAtomically(file, text);
}

void LevelScriptable::BloklariBaslat() {
  // Gives an editor something to draw on: 5 by 5 empty cells when there is no table or it has no
  // cells. A table with cells is kept, even if all of them are empty.
  if (!BLOKLAR || BLOKLAR->columns() == 0 || BLOKLAR->rows() == 0) BLOKLAR = Table2D<Texture>(5, 5);
}

void LevelScriptable::SeviyeNumarasiDegisti(eng::Random& random) {
  // The player's number is overwritten by the table's, so whoever needs the former must keep it
  // elsewhere, as LevelGenerator does through LevelSystem. Calling this twice is harmless, because
  // TableOf returns its own results unchanged.
  seviyeNumarasi = TableOf(seviyeNumarasi);
  BloklariYukle(random);
}

// Maps a level past the unique ones into the cycle cycleFirstLevel..n. With n = 50 and
// cycleFirstLevel = 11 the cycle is 40 long: level 51 plays table 11, level 90 plays 11 + 39 = 50,
// and level 91 plays 11 again.
int LevelScriptable::TableOf(int levelNo) const {
  const int n = BenzersizSeviyeSayisi;
  if (levelNo <= n) return levelNo;
  // Without a usable cycle start (0 means no cycle), every later level plays the last unique
  // table. This also keeps `length` at 1 or more for the remainder below.
  if (cycleFirstLevel < 1 || cycleFirstLevel > n) return n;
  const long long length = static_cast<long long>(n) - cycleFirstLevel + 1;
  return cycleFirstLevel + static_cast<int>((static_cast<long long>(levelNo) - n - 1) % length);
}

// Two numbers are at work: the curves are read at the player's own level, while the boss or hard
// factor follows the table it plays. If level 51 plays table 11, it takes entry 50 of the curves
// and the type of table 11.
economy::LevelFactors LevelScriptable::FactorsOf(int levelNo) const {
  // A curve's entry held to what the numbers can carry; a broken one counts as 1.
  auto entry = [levelNo](const InfList<float>& curve) {
    if (curve.Count() == 0) return 1.0;
    // Entry 0 belongs to level 1; numbers below 1 use it too.
    const double f = curve[std::max(levelNo, 1) - 1];
    // The finite test comes first because clamping a NaN would not remove it. The clamp holds the
    // curve's entry, not its product with the type factor.
    return std::isfinite(f) && f > 0 ? std::clamp(f, 1e-6, 1e12) : 1.0;
  };
  const int table = TableOf(levelNo);
  // Boss is asked before hard, so a table on both lists counts as boss, in the same order
  // LevelGenerator uses for the type.
  const double type = IsBossLevel(table) ? bossDifficultyFactor : IsHardLevel(table) ? hardDifficultyFactor : 1.0;
  return {.difficulty = entry(difficulty) * type, .coins = entry(coinFactors)};
}

void LevelScriptable::SeviyeArttir(eng::Random& random) {
  // Stepping stops at the last unique level instead of entering the cycle. There it loads the same
  // file again, which drops unsaved changes to the table. The sum is a long long so that the
  // largest int cannot overflow.
  seviyeNumarasi = static_cast<int>(std::min<long long>(static_cast<long long>(seviyeNumarasi) + 1, BenzersizSeviyeSayisi));
  BloklariYukle(random);
}

void LevelScriptable::SeviyeAzalt(eng::Random& random) {
  // Held at 1 from below, then at the last unique level from above: with 50 unique levels, 120
  // steps to 50, not 119.
  const long long down = std::max<long long>(static_cast<long long>(seviyeNumarasi) - 1, 1);
  seviyeNumarasi = static_cast<int>(std::min<long long>(down, BenzersizSeviyeSayisi));
  BloklariYukle(random);
}

// --- The asset file ---

LevelScriptable LevelScriptable::FromJson(const json& value, const std::string& file) {
  // TuningReader reads the plain fields and refuses unknown ones; the fields it has no reader
  // for (a curve, the table, lists of records) are taken out of a copy and read here.
  static const char* const kOwnFields[] = {"satirSayisiEgrisi", "BLOKLAR", "blockProps", "texturKoleksiyonu", "blokYogunlukEgrileri"};
  json plain = value;
  // Erasing by key throws on anything but an object, so another kind of value is passed on whole
  // for the reader to judge.
  if (value.is_object())
    for (const char* key : kOwnFields) plain.erase(key);
  TuningReader r(plain, file);

  LevelScriptable a;
  a.BenzersizSeviyeSayisi = r.Int("BenzersizSeviyeSayisi");
  // At least 1 is needed by the stepping methods and TableOf, which use this count as the highest
  // level there is.
  if (a.BenzersizSeviyeSayisi < 1 || a.BenzersizSeviyeSayisi > kMaxUniqueLevels)
    r.Fail("BenzersizSeviyeSayisi", "expected 1 to " + std::to_string(kMaxUniqueLevels) + " unique levels");
  a.BossLevels = r.IntInfList("BossLevels");
  a.HardLevels = r.IntInfList("HardLevels");
  a.satirSayisiEgrisi = CurveAt(Field(value, file, "satirSayisiEgrisi"), file, "satirSayisiEgrisi");
  a.seviyeNumarasi = r.Int("seviyeNumarasi");

  const json& table = Field(value, file, "BLOKLAR");
  // The key must be there, but its null is a valid asset without a table in hand.
  if (!table.is_null()) a.BLOKLAR = TableFromJson(table, file);

  const json& props = Field(value, file, "blockProps");
  if (!props.is_array()) FailAt(file, "blockProps", "expected an array of records");
  for (std::size_t i = 0; i < props.size(); ++i) {
    TuningReader p(props[i], file, "blockProps[" + std::to_string(i) + "]");
    BlockClass b;
    b.texture = p.String("texture");
    b.konum = p.Float("konum");
    b.rastgelelikKatsayisi = p.Float("rastgelelikKatsayisi");
    p.Done();
    a.blockProps.push_back(std::move(b));
  }

  TuningReader textures(Field(value, file, "texturKoleksiyonu"), file, "texturKoleksiyonu");
  a.texturKoleksiyonu.textures = textures.StringList("textures");
  textures.Done();

  const json& curves = Field(value, file, "blokYogunlukEgrileri");
  if (!curves.is_array()) FailAt(file, "blokYogunlukEgrileri", "expected an array of {\"key\", \"value\"} entries");
  // Remembers the kinds read so far, as a second curve for one kind would otherwise sit unnoticed
  // in the list. The list itself keeps the file's order.
  std::set<BlockType> seen;
  for (std::size_t i = 0; i < curves.size(); ++i) {
    const std::string at = "blokYogunlukEgrileri[" + std::to_string(i) + "]";
    json entry = curves[i];
    // The curve is set aside and erased from the copy, so the reader meets only fields it can
    // read. An absent "value" and a null one both end as null here and are reported as missing.
    const json curve = entry.is_object() && entry.contains("value") ? entry["value"] : json();
    if (entry.is_object()) entry.erase("value");
    TuningReader e(entry, file, at);
    const std::string name = e.String("key");
    const std::optional<BlockType> kind = BlockTypeFromName(name);
    if (!kind) e.Fail("key", "\"" + name + "\" is not a block kind");
    if (!seen.insert(*kind).second) e.Fail("key", name + " has a curve already");
    if (curve.is_null()) e.Fail("value", "missing");
    e.Done();
    a.blokYogunlukEgrileri.emplace_back(*kind, CurveAt(curve, file, at + ".value"));
  }

  a.sourceFolder = r.String("sourceFolder");
  // The cycle and the scales came later; an asset without them keeps its authored numbers.
  if (r.Has("cycleFirstLevel")) {
    a.cycleFirstLevel = r.Int("cycleFirstLevel");
    // Relies on BenzersizSeviyeSayisi having been read and checked above.
    if (a.cycleFirstLevel < 0 || a.cycleFirstLevel > a.BenzersizSeviyeSayisi)
      r.Fail("cycleFirstLevel", "expected 0 (no cycle) or a level from 1 to BenzersizSeviyeSayisi");
  }
  // Pairs each key with a pointer to its member, so both curves go through the same check and are
  // written in place.
  for (auto [key, curve] : {std::pair{"difficulty", &a.difficulty}, std::pair{"coinFactors", &a.coinFactors}})
    if (r.Has(key)) {
      *curve = r.FloatInfList(key);
      // Written as !(f > 0) rather than f <= 0 so that a NaN fails too. An empty list passes, and
      // FactorsOf then counts it as 1.
      for (float f : curve->Entries())
        if (!(f > 0)) r.Fail(key, "every factor must be above 0");
    }
  if (r.Has("hardDifficultyFactor")) a.hardDifficultyFactor = r.FloatIn("hardDifficultyFactor", 0.01f, 1000);
  if (r.Has("bossDifficultyFactor")) a.bossDifficultyFactor = r.FloatIn("bossDifficultyFactor", 0.01f, 1000);
  if (r.Has("failedDropConsolation")) a.failedDropConsolation = r.FloatIn("failedDropConsolation", 0, 1);
  if (r.Has("consolationDecay")) a.consolationDecay = r.FloatIn("consolationDecay", 0, 1);
  if (r.Has("failedDropEasing")) a.failedDropEasing = r.FloatIn("failedDropEasing", 0.01f, 1);
  // Comes after the last optional field: a new key has to be read above this line.
  r.Done();
  return a;
}

nlohmann::ordered_json LevelScriptable::ToJson() const {
  using nlohmann::ordered_json;
  // An ordered object keeps keys in the order they are added, so the saved file follows the order
  // of the statements below.
  ordered_json j = ordered_json::object();
  j["BenzersizSeviyeSayisi"] = BenzersizSeviyeSayisi;
  j["BossLevels"] = InfListToJson(BossLevels);
  j["HardLevels"] = InfListToJson(HardLevels);
  j["satirSayisiEgrisi"] = ordered_json(satirSayisiEgrisi.ToJson());
  j["seviyeNumarasi"] = seviyeNumarasi;
  if (BLOKLAR) {
    ordered_json table = ordered_json::array();
    for (int c = 0; c < BLOKLAR->columns(); ++c) {
      ordered_json column = ordered_json::array();
      for (int r = 0; r < BLOKLAR->rows(); ++r) {
        const Texture& t = BLOKLAR->at(c, r);
        column.push_back(t.empty() ? ordered_json() : ordered_json(t));
      }
      table.push_back(std::move(column));
    }
    j["BLOKLAR"] = std::move(table);
  } else {
    // Written as null rather than left out, because FromJson demands the key.
    j["BLOKLAR"] = nullptr;
  }
  ordered_json props = ordered_json::array();
  for (const BlockClass& b : blockProps) {
    ordered_json p = ordered_json::object();
    p["texture"] = b.texture;
    p["konum"] = b.konum;
    p["rastgelelikKatsayisi"] = b.rastgelelikKatsayisi;
    props.push_back(std::move(p));
  }
  j["blockProps"] = std::move(props);
  j["texturKoleksiyonu"] = ordered_json::object({{"textures", texturKoleksiyonu.textures}});
  ordered_json curves = ordered_json::array();
  for (const auto& [kind, curve] : blokYogunlukEgrileri) {
    ordered_json e = ordered_json::object();
    // The name must be one BlockTypeFromName knows, since loading turns it back into the kind that
    // way.
    e["key"] = BlockTypeName(kind);
    e["value"] = ordered_json(curve.ToJson());
    curves.push_back(std::move(e));
  }
  j["blokYogunlukEgrileri"] = std::move(curves);
  j["sourceFolder"] = sourceFolder;
  j["cycleFirstLevel"] = cycleFirstLevel;
  // Empty curves are left out, while the single numbers below are written even when the asset was
  // loaded without them.
  if (difficulty.Count() > 0) j["difficulty"] = InfListToJson(difficulty);
  if (coinFactors.Count() > 0) j["coinFactors"] = InfListToJson(coinFactors);
  j["hardDifficultyFactor"] = hardDifficultyFactor;
  j["bossDifficultyFactor"] = bossDifficultyFactor;
  j["failedDropConsolation"] = failedDropConsolation;
  j["consolationDecay"] = consolationDecay;
  j["failedDropEasing"] = failedDropEasing;
  return j;
}

LevelScriptable LevelScriptable::Load(const std::filesystem::path& file) {
  LevelScriptable a = FromJson(ReadTuningFile(file), file.string());
  // The path is not part of the JSON, so it is set once parsing has succeeded. FromJson does not
  // set levelsDir or authoring either; the caller has to see to those.
  a.assetFile = file;
  return a;
}

// Leaves assetFile alone, so saving a copy elsewhere does not move the asset.
void LevelScriptable::Save(const std::filesystem::path& file) const { WriteTuningFile(file, ToJson()); }
