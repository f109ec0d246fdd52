#pragma once
// LevelScriptable: the level asset. It holds the table of the level in hand (BLOKLAR), the boss
// and hard level lists, the number of unique levels and the synthesis curves; it loads a level's
// table from its file, writes it back, steps through the level numbers, synthesises tables from
// the curves, rebalances and captures them, and converts old binary tables into level files.
// Asset: data/tuning/LevelScriptable.json (see ToJson for the layout).
//
// Problems in level data are written to the debug log with the fixed messages below and the
// operation returns or goes on; only synthesis over broken curves, textures or row counts raises
// (an eng::Error), as a failure of the lookups it makes.
//
// The game and the authoring tool use the same asset. In the game (`authoring` false) a level
// without a file is synthesised and nothing is written; in the tool (`authoring` true) saving
// writes levelsDir/Seviye_<n>.json, so the same load also writes the file it synthesised.
#include <filesystem>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/curve/curve.h"
#include "engine/random/random.h"
#include "game/level/block_class.h"
#include "game/level/table_2d.h"
#include "game/level/texture_collection.h"
#include "game/scrape/block_type.h"
#include "game/tuning/inf_list.h"

class LevelScriptable {
 public:
  // --- Stored with the asset, in order ---
  int BenzersizSeviyeSayisi = 50;  // number of unique levels; numbers above it play the cycle (TableOf)
  InfList<int> BossLevels;         // level numbers that are boss levels
  InfList<int> HardLevels;         // level numbers that are hard levels
  eng::Curve satirSayisiEgrisi;    // row count over the level position
  int seviyeNumarasi = 1;          // number of the level whose table is in BLOKLAR
  // The level table: first index column, second row (row 0 = top). Absent until first set;
  // a cell holding "" is empty.
  std::optional<Table2D<Texture>> BLOKLAR;
  std::vector<BlockClass> blockProps;  // per-texture placement settings of the shuffle
  TextureCollection texturKoleksiyonu;  // the texture list that the numbers in files index
  // Density curves, in entry order; the generator takes entry i as kind i and texture index i.
  std::vector<std::pair<BlockType, eng::Curve>> blokYogunlukEgrileri;
  std::string sourceFolder = "Resources/Levels";  // folder searched by ConvertDatToJson
  // Past the unique levels the tables from cycleFirstLevel to the last unique one are played
  // again in turn, with their hard and boss levels; 0 plays the last unique table for ever.
  int cycleFirstLevel = 0;
  // Per table level (index n - 1): the factor on every block's damage and on the boss's health,
  // and the factor on every block's coins; empty lists leave the authored numbers as they are.
  // Each round of the cycle multiplies them once more by its growth.
  InfList<float> damageScale;
  InfList<float> coinScale;
  float cycleDamageGrowth = 1;
  float cycleCoinGrowth = 1;
  // The level's strength target, by the player's level number (index level - 1): the health a
  // chest's column takes, times the chests the level needs (two on a hard level), times
  // hardStrengthFactor on a hard level and bossStrengthFactor on a boss level. With targets every
  // column's blocks are scaled so that the column deals its share of the target whatever its mix
  // (the mix decides its coins and how coarse its blocks are), the boss's health by the factor of
  // the table's average column. Read past the authored entries by the list's continuation, so later
  // levels keep rising whichever table they play. The level's coin factor is that average factor
  // times coinsPerStrength (by level; 1 when empty). damageScale, coinScale and the cycle growths
  // are then not used.
  InfList<float> strengthTargets;
  float hardStrengthFactor = 1;
  float bossStrengthFactor = 1;
  InfList<float> coinsPerStrength;

  // --- Not stored: where this copy of the asset works ---
  std::filesystem::path levelsDir;  // holds Seviye_<n>.json
  bool authoring = false;           // true in the authoring tool: saving writes files
  std::filesystem::path assetFile;  // where the curve capture writes the asset back (tool only)
  // Why the last BloklariYukle failed, naming the file and where in it; empty when it loaded (or
  // synthesised a missing level). BLOKLAR then is not that level's table and must not be played.
  std::string loadError;

  // --- Level table files ---
  void BloklariYukle(eng::Random& random);   // load the table of level seviyeNumarasi (synthesise when missing)
  void BloklariKaydet() const;               // save it (writes only when authoring)
  void KaydetButton() const { BloklariKaydet(); }
  void BloklariBaslat();                     // absent or 0-sized table -> 5 x 5 empty table
  void SeviyeNumarasiDegisti(eng::Random& random);  // to the table it plays (TableOf), then load
  void SeviyeArttir(eng::Random& random);    // next level (at most the last unique one), then load
  void SeviyeAzalt(eng::Random& random);     // previous level (at least 1), then load
  void ConvertDatToJson();                   // old binary tables in sourceFolder -> level files

  int TextureToInt(const Texture& texture) const;  // index in the collection, or -1
  // The collection's entry at `index`; an index outside it is an eng::IndexError.
  const Texture& IntToTexture(int index) const;
  const Texture& IndisToTexture(int index) const { return IntToTexture(index); }
  const Texture& EnumToTexture(BlockType type) const { return IntToTexture(static_cast<int>(type)); }
  // BLOKLAR as numbers (-1 for a cell not in the collection); 0 x 0 when BLOKLAR is absent.
  Table2D<int> TextureToIntTablo() const;

  // --- Synthesis ---
  void SeviyeOlustur(eng::Random& random);             // a new table for level seviyeNumarasi
  void MevcutSeviyeyiRegenerate(eng::Random& random) { SeviyeOlustur(random); }  // nothing is saved
  void TumSeviyeleriRegenerate(eng::Random& random);   // every level 1..N: load, synthesise, save
  void ShuffleTheTable(eng::Random& random);           // sort the middle rows by konum with jitter
  static int KalanlarGetHighestIndex(const std::vector<float>& kalanlar);
  std::vector<std::string> SeviyeBilgileriDizisi() const;  // the inspector summary, "Tas: %12.5"

  // --- Rebalancing ---
  void SafeSeviyeOlustur();
  // Insertion-ordered counts by texture index (BlockType value).
  using Counts = std::vector<std::pair<int, int>>;
  Counts GetCurrentBlockDistribution() const;
  Counts CalculateIdealBlockDistribution() const;
  static std::string DictionaryToString(const Counts& counts);  // "{ Tahta: 3, Tas: 1 }"
  void AdjustBlocksBasedOnDifferences(Counts& differences);
  static int GetIdealBlockType(const Counts* differences);

  // --- Curve capture ---
  void EgrilereGoreSeviyeGuncelle();  // adds keys at n / N; writes the asset when authoring
  std::vector<std::pair<int, float>> MevcutSeviyedeBlokOranlariniHesapla() const;

  // --- Levels ---
  // The table level `levelNo` plays: itself up to the unique levels, then the cycle.
  int TableOf(int levelNo) const;
  float DamageScaleOf(int levelNo) const;  // 1 without a curve
  float CoinScaleOf(int levelNo) const;
  // The strength target of `levelNo` with its type's factor (0 without targets).
  float StrengthTargetOf(int levelNo) const;
  // The factor on each column's block damage, given the table's own damage per column (the blocks'
  // authored damage, chest row included) and the chests the level needs: with targets, the factor
  // that brings the column to its share of the target; without, DamageScaleOf for every column.
  std::vector<float> ColumnDamageScalesFor(int levelNo, const std::vector<double>& columnDamage, int chests) const;
  // The level's factor on boss health and coins: with targets, the factor of the average column.
  float DamageScaleFor(int levelNo, const std::vector<double>& columnDamage, int chests) const;
  // The level's factor on block coins, given its factor on damage.
  float CoinScaleFor(int levelNo, float damageScaleOfLevel) const;
  bool IsBossLevel(int levelNo) const { return BossLevels.IndexOf(levelNo) != -1; }
  bool IsHardLevel(int levelNo) const { return HardLevels.IndexOf(levelNo) != -1; }
  std::filesystem::path LevelFile(int levelNo) const;  // levelsDir / "Seviye_<n>.json"

  // --- The asset file ---
  // Reads and checks the asset; every problem is an eng::DataError naming the file and field.
  static LevelScriptable Load(const std::filesystem::path& file);
  static LevelScriptable FromJson(const nlohmann::json& json, const std::string& file);
  nlohmann::ordered_json ToJson() const;
  void Save(const std::filesystem::path& file) const;  // atomic: temp file, then rename

 private:
  float ScaleOf(const InfList<float>& curve, float growth, int levelNo) const;
  float GeneratorPosition() const;  // (n - 1) / (N - 1)
  std::vector<float> Densities(float levelPosition, bool hard) const;
};
