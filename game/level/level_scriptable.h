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
#include "game/rules/economy_rules.h"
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
  // The economy's per-level numbers, by the player's level number (index level - 1), read past
  // the authored entries by the list's continuation, so later levels go on rising whichever table
  // they play: `difficulty` multiplies every block kind's HASAR (and the boss's authored health),
  // `coinFactors` every kind's PARA and every chest's coins. A hard level's difficulty is times
  // hardDifficultyFactor, a boss level's times bossDifficultyFactor (the type is its table's).
  // Empty lists leave the authored numbers as they are.
  InfList<float> difficulty;
  InfList<float> coinFactors;
  float hardDifficultyFactor = 1;
  float bossDifficultyFactor = 1;
  // A failed drop's consolation (game/rules/economy_rules.h): this share of what the level's
  // chests pay, times consolationDecay once for every earlier failed drop of the level.
  float failedDropConsolation = 0;
  float consolationDecay = 0;
  // The factor on the level's difficulty for every failed drop of it (1: none; economy_rules.h).
  float failedDropEasing = 1;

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
  // Level `levelNo`'s factors: its difficulty (its type's factor included) and its coin factor.
  economy::LevelFactors FactorsOf(int levelNo) const;
  economy::ConsolationRule Consolation() const { return {failedDropConsolation, consolationDecay}; }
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
  float GeneratorPosition() const;  // (n - 1) / (N - 1)
  std::vector<float> Densities(float levelPosition, bool hard) const;
};
