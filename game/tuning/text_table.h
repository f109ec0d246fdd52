#pragma once
// Every text a player sees, read from data/texts/<language>.json:
//   {"texts": {"hud.startHint": "MERGE, THEN DROP!", "win.title": "LEVEL {level}\nCOMPLETED!", ...}}
// English (en.json) holds every text; another language's file may leave texts out, which then
// show in English. A text names the values it shows as {placeholder}s; each text may use only the
// placeholders its id lists in text_table.cpp (a translation may leave one out). The code asks by
// TextId only, so every text it can show is in that list and checked when the table loads.
// Texts the authored data names (an upgrade's caption, a market item's name) are checked against
// the ids that data declares.
#include <cstddef>
#include <filesystem>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

enum class TextId {
  StartHint,
  LevelNumber,
  HardLevelBanner,
  BossLevelBanner,
  Buy,
  AutoMerge,
  Drop,
  BoardFull,
  TutorialBuy,
  TutorialMerge,
  TutorialDrop,
  LevelCompleted,
  WinNext,
  WinScraped,
  WinChests,
  WinTotal,
  LevelFailed,
  Retry,
  NeedChest,
  NeedChests,
  BreakTheBoss,
  Reached,
  Peeled,
  BossNotReached,
  BossHit,
  FailScraped,
  FailBonus,
  OutOfScrapers,
  Restart,
  SaveDamagedCopyKept,
  SaveCannotSave,
  SaveCannotSaveDiskFull,
  SaveCannotSaveReadOnly,
  SaveCannotSaveStorageFull,
  SaveCannotSaveStorageBlocked,
  SaveCannotRead,
  SaveSavingAgain,
  UpgradeMax,
  UpgradeLevel,
  UpgradeCaption,
  MarketTitle,
  MarketName,
  MarketPrice,
  MarketValue,
  MarketLevel,
  MarketBuy,
  MarketOwned,
  MarketEffect,
  MarketEffectHealth,
  MarketEffectCoins,
  MarketEffectBossHit,
  LevelLoadFailed,
  LevelLoadRetry,
  LevelLoadNext,
  SettingsSound,
  SettingsVibration,
  SettingsVersion,
  SettingsTitle,
  TierUnlockWords,
  TierUnlockLevel,
  DemoNext,
  WebElsewhere,
  WebPlayHere,
  WebRotate,
  WebLoading,
  WebCannotStart,
  WebStopped,
  WebNoWebGl2,
  WebCannotLoad,
  Count
};

// A text the authored data names, and who names it (for messages).
struct DataText {
  std::string key;
  std::string usedBy;  // "data/tuning/Incremental.json: upgrades[0].caption"
};

struct TextRule {
  TextId id;
  const char* key;           // the id in the table's files
  const char* placeholders;  // the {names} the text may use, space-separated
};

// Every text of the game, in TextId order.
std::span<const TextRule> TextRules();

class TextTable {
 public:
  using Values = std::initializer_list<std::pair<std::string_view, std::string>>;

  static constexpr const char* kDefaultLanguage = "en";

  // Reads dir/en.json and, for another language, dir/<language>.json over it. A missing or
  // malformed file, a text missing from en.json, an unknown id, an empty text or an unknown
  // {placeholder} is an eng::DataError naming the file and the id. A language is a code of
  // letters ("tr", "pt-BR"), never a path.
  // `dataTexts` are the ids the authored data uses (each must be in en.json too); without them
  // (the texts read alone) an id that is not the code's is taken as one the data may use.
  static TextTable Load(const std::filesystem::path& dir, const std::string& language = kDefaultLanguage,
                        const std::vector<DataText>* dataTexts = nullptr);

  const std::string& Get(TextId id) const;
  // A text the authored data names; `otherwise` for a key the table does not hold (data built by
  // hand, never loaded data, whose keys are all checked).
  std::string Named(const std::string& key, const std::string& otherwise) const;
  // The text with each {name} replaced by its value; a placeholder given no value stays as written.
  std::string Format(TextId id, Values values) const;

  const std::string& language() const { return language_; }
  // The file each text was read from (en.json for one a translation leaves out).
  const std::filesystem::path& SourceOf(TextId id) const;

 private:
  std::string language_;
  std::vector<std::string> texts_;
  std::vector<std::filesystem::path> sources_;
  std::vector<std::pair<std::string, std::string>> named_;  // data key, text
  std::vector<std::string> namedBy_;  // what in the data names each
};

// The id of a market item's shown name: "market.item.<name>".
std::string MarketItemTextKey(const std::string& itemName);

// dir / "<language>.json"
std::filesystem::path TextFile(const std::filesystem::path& dir, const std::string& language);
