/*
 * Loads the texts the player reads from one JSON file per language and puts values into their
 * {placeholders}. Load reads the English file first and demands every text from it, then lays the
 * chosen language's file over it, so a text that file lacks stays English. Texts are of two kinds:
 * those with a TextId, kept by its number, and those the data names, kept by key. ReadFile checks
 * both kinds while storing them. Get, Format and SourceOf then serve the first kind, Named the
 * second.
 */
#include "game/tuning/text_table.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <nlohmann/json.hpp>

#include "engine/base/errors.h"
#include "game/tuning/tuning_file.h"

namespace {

using nlohmann::json;

// Also the dividing line in ReadFile's `present` flags: below it the index is a TextId, from it on
// a position in the data's texts.
constexpr std::size_t kCount = static_cast<std::size_t>(TextId::Count);

// Each row gives the id, its key in the JSON files and the placeholders its text may use,
// separated by single spaces. A new TextId needs its row at the same position here and its text in
// the English file.
constexpr std::array<TextRule, kCount> kRules = {{
    {TextId::StartHint, "hud.startHint", ""},
    {TextId::LevelNumber, "hud.level", "level"},
    {TextId::HardLevelBanner, "banner.hardLevel", ""},
    {TextId::BossLevelBanner, "banner.bossLevel", ""},
    {TextId::Buy, "board.buy", ""},
    {TextId::AutoMerge, "board.autoMerge", ""},
    {TextId::Drop, "board.drop", ""},
    {TextId::BoardFull, "board.full", ""},
    {TextId::TutorialBuy, "tutorial.buy", ""},
    {TextId::TutorialMerge, "tutorial.merge", ""},
    {TextId::TutorialDrop, "tutorial.drop", ""},
    {TextId::LevelCompleted, "win.title", "level"},
    {TextId::WinNext, "win.next", ""},
    {TextId::WinScraped, "win.scraped", "coins"},
    {TextId::WinChests, "win.chests", "coins"},
    {TextId::WinTotal, "win.total", "coins"},
    {TextId::LevelFailed, "fail.title", ""},
    {TextId::Retry, "fail.retry", ""},
    {TextId::NeedChest, "fail.needChest", "goal"},
    {TextId::NeedChests, "fail.needChests", "goal"},
    {TextId::BreakTheBoss, "fail.breakTheBoss", ""},
    {TextId::Reached, "fail.reached", "reached goal"},
    {TextId::Peeled, "fail.peeled", "peeled blocks"},
    {TextId::BossNotReached, "fail.bossNotReached", ""},
    {TextId::BossHit, "fail.bossHit", "hit left"},
    {TextId::FailScraped, "fail.scraped", "coins"},
    {TextId::FailBonus, "fail.bonus", "coins"},
    {TextId::OutOfScrapers, "outOfScrapers.title", ""},
    {TextId::Restart, "outOfScrapers.restart", ""},
    {TextId::SaveDamagedCopyKept, "save.damagedCopyKept", ""},
    {TextId::SaveCannotSave, "save.cannotSave", ""},
    {TextId::SaveCannotSaveDiskFull, "save.cannotSaveDiskFull", ""},
    {TextId::SaveCannotSaveReadOnly, "save.cannotSaveReadOnly", ""},
    {TextId::SaveCannotSaveStorageFull, "save.cannotSaveStorageFull", ""},
    {TextId::SaveCannotSaveStorageBlocked, "save.cannotSaveStorageBlocked", ""},
    {TextId::SaveCannotRead, "save.cannotRead", ""},
    {TextId::SaveSavingAgain, "save.savingAgain", ""},
    {TextId::UpgradeMax, "upgrade.max", ""},
    {TextId::UpgradeLevel, "upgrade.level", "level"},
    {TextId::UpgradeCaption, "upgrade.caption", "caption percent"},
    {TextId::MarketTitle, "market.title", ""},
    {TextId::MarketName, "market.name", ""},
    {TextId::MarketPrice, "market.price", ""},
    {TextId::MarketValue, "market.value", ""},
    {TextId::MarketLevel, "market.level", ""},
    {TextId::MarketBuy, "market.buy", ""},
    {TextId::MarketOwned, "market.owned", ""},
    {TextId::MarketEffect, "market.effect", "amount effect"},
    {TextId::MarketEffectHealth, "market.effect.health", ""},
    {TextId::MarketEffectCoins, "market.effect.coins", ""},
    {TextId::MarketEffectBossHit, "market.effect.bossHit", ""},
    {TextId::LevelLoadFailed, "levelLoad.failed", "level"},
    {TextId::LevelLoadRetry, "levelLoad.retry", ""},
    {TextId::LevelLoadNext, "levelLoad.next", ""},
    {TextId::SettingsSound, "settings.sound", ""},
    {TextId::SettingsVibration, "settings.vibration", ""},
    {TextId::SettingsVersion, "settings.version", "version"},
    {TextId::SettingsTitle, "settings.title", ""},
    {TextId::TierUnlockWords, "unlock.words", ""},
    {TextId::TierUnlockLevel, "unlock.level", "level"},
    {TextId::DemoNext, "demo.next", ""},
    {TextId::WebElsewhere, "web.elsewhere", ""},
    {TextId::WebPlayHere, "web.playHere", ""},
    {TextId::WebRotate, "web.rotate", ""},
    {TextId::WebLoading, "web.loading", ""},
    {TextId::WebCannotStart, "web.cannotStart", "reason"},
    {TextId::WebStopped, "web.stopped", "reason"},
    {TextId::WebNoWebGl2, "web.noWebGl2", ""},
    {TextId::WebCannotLoad, "web.cannotLoad", ""},
}};

// With exactly kCount rows, each id standing at its own index proves that none is missing or
// doubled, so a forgotten row stops the build.
constexpr bool InTextIdOrder() {
  for (std::size_t i = 0; i < kRules.size(); ++i)
    if (static_cast<std::size_t>(kRules[i].id) != i) return false;
  return true;
}
static_assert(InTextIdOrder(), "kRules lists every TextId once, in order");

// The {names} a text of `rule` may use (its space-separated list).
std::vector<std::string_view> Placeholders(const TextRule& rule) {
  std::vector<std::string_view> names;
  for (std::string_view list = rule.placeholders; !list.empty();) {
    // "reached goal" gives end 7, takes "reached" and drops 8 characters; "goal" then has no
    // space, so end is its size, 4. Both min calls keep the last name from running past the end.
    const std::size_t end = std::min(list.find(' '), list.size());
    names.push_back(list.substr(0, end));
    list.remove_prefix(std::min(end + 1, list.size()));
  }
  return names;
}

// An empty name, from "{}" in a text, matches nothing, because single spaces in kRules yield no
// empty names.
bool Allowed(const TextRule& rule, std::string_view name) {
  const std::vector<std::string_view> names = Placeholders(rule);
  return std::find(names.begin(), names.end(), name) != names.end();
}

std::string AllowedText(const TextRule& rule) {
  std::string out;
  // Builds the hint for the error message: "reached goal" becomes "{reached}, {goal}".
  for (std::string_view name : Placeholders(rule)) out += (out.empty() ? "{" : ", {") + std::string(name) + "}";
  return out.empty() ? "none" : out;
}

// A language code of letters and digits in dash-separated parts ("en", "tr", "pt-BR").
bool IsLanguageCode(const std::string& s) {
  // The code becomes a file name in TextFile, so slashes and dots must not pass. Refusing a
  // leading dash here also keeps s[i - 1] below in range.
  if (s.empty() || s.size() > 16 || s.front() == '-' || s.back() == '-') return false;
  for (std::size_t i = 0; i < s.size(); ++i) {
    // std::isalnum is undefined for negative values, which a plain char outside ASCII can hold.
    const unsigned char c = static_cast<unsigned char>(s[i]);
    if (c == '-' ? s[i - 1] == '-' : !std::isalnum(c)) return false;
  }
  return true;
}

// Checks one text's placeholders against those its id allows.
void CheckText(const TextRule& rule, const std::string& text, const std::string& file) {
  auto fail = [&](const std::string& what) {
    throw eng::DataError(file + ": field 'texts." + rule.key + "': " + what);
  };
  if (text.empty()) fail("is empty; the player would see nothing");
  // In "Level {level}" the brace is at 6 and its close at 12, so the name is the 5 characters from
  // 7 and the search goes on at 13. A text may leave out placeholders it is allowed, and a lone
  // '}' counts as plain text.
  for (std::size_t i = 0; (i = text.find('{', i)) != std::string::npos;) {
    const std::size_t close = text.find('}', i);
    if (close == std::string::npos) fail("a '{' at " + std::to_string(i) + " is never closed");
    const std::string name = text.substr(i + 1, close - i - 1);
    if (!Allowed(rule, name)) fail("unknown placeholder {" + name + "} (this text may use " + AllowedText(rule) + ")");
    i = close + 1;
  }
}

const TextRule kDataText{TextId::Count, "", ""};  // a text the data names: no placeholders

// Reads one file's texts into `texts` (indexed by TextId) and `named` (the data's keys, in their
// order); `present` marks which of either it held (the data's after the code's).
void ReadFile(const std::filesystem::path& file, std::vector<std::string>& texts, std::vector<bool>& present,
              std::vector<std::pair<std::string, std::string>>& named, bool anyDataKey) {
  const std::string name = file.string();
  const json top = ReadTuningFile(file);
  for (const auto& [key, value] : top.items())
    if (key != "texts") throw eng::DataError(name + ": unknown field '" + key + "' (expected only 'texts')");
  // Checked before the lookup, since operator[] on a const json must not be given an absent key.
  if (!top.contains("texts")) throw eng::DataError(name + ": field 'texts': missing");
  const json& table = top["texts"];
  if (!table.is_object()) throw eng::DataError(name + ": field 'texts': expected an object of id: text");
  for (auto entry = table.begin(); entry != table.end(); ++entry) {
    const std::string& key = entry.key();
    const json& value = entry.value();
    const auto known = std::find_if(kRules.begin(), kRules.end(), [&](const TextRule& s) { return key == s.key; });
    auto data = std::find_if(named.begin(), named.end(), [&](const auto& n) { return n.first == key; });
    // A key seen for the first time becomes a data text on the spot. `named` and `present` grow
    // together to keep their positions matched, and `data` is set again because emplace_back may
    // move the entries.
    if (known == kRules.end() && data == named.end() && anyDataKey) {
      named.emplace_back(key, std::string());
      present.push_back(false);
      data = named.end() - 1;
    }
    if (known == kRules.end() && data == named.end())
      throw eng::DataError(name + ": field 'texts." + key + "': no text of the game or its data has this id");
    if (!value.is_string()) throw eng::DataError(name + ": field 'texts." + key + "': expected a string");
    // A data text has no row in kRules, so a copy of kDataText borrows the key for error messages;
    // with no placeholders allowed, any closed {name} in it is refused.
    TextRule dataRule = kDataText;
    dataRule.key = key.c_str();
    CheckText(known != kRules.end() ? *known : dataRule, value.get<std::string>(), name);
    // A key in kRules goes by its id even if the data names it too. Otherwise the third data text,
    // at position 2, has its flag at kCount + 2 and its text in named[2].
    const auto i = known != kRules.end() ? static_cast<std::size_t>(known->id)
                                        : kCount + static_cast<std::size_t>(data - named.begin());
    (i < kCount ? texts[i] : named[i - kCount].second) = value.get<std::string>();
    present[i] = true;
  }
}

}  // namespace

std::span<const TextRule> TextRules() { return kRules; }

// Does not check `language`; Load does so before calling.
std::filesystem::path TextFile(const std::filesystem::path& dir, const std::string& language) {
  return dir / (language + ".json");
}

std::string MarketItemTextKey(const std::string& itemName) { return "market.item." + itemName; }

TextTable TextTable::Load(const std::filesystem::path& dir, const std::string& language,
                          const std::vector<DataText>* dataTexts) {
  if (!IsLanguageCode(language))
    throw eng::DataError("\"" + language + "\" is not a language code (letters and digits, such as en or pt-BR)");
  TextTable t;
  t.language_ = language;
  t.texts_.assign(kCount, {});
  t.sources_.assign(kCount, {});
  const bool anyDataKey = dataTexts == nullptr;
  // Without a list from the caller, the English file itself decides which data keys exist. With
  // one, a key named several times is kept once, with its first user for the error message.
  for (const DataText& d : dataTexts ? *dataTexts : std::vector<DataText>{})
    if (std::none_of(t.named_.begin(), t.named_.end(), [&](const auto& n) { return n.first == d.key; })) {
      t.named_.emplace_back(d.key, std::string());
      t.namedBy_.push_back(d.usedBy);
    }
  std::vector<bool> present(kCount + t.named_.size(), false);
  const std::filesystem::path english = TextFile(dir, kDefaultLanguage);
  ReadFile(english, t.texts_, present, t.named_, anyDataKey);
  for (const TextRule& rule : TextRules())
    if (!present[static_cast<std::size_t>(rule.id)])
      throw eng::DataError(english.string() + ": field 'texts." + rule.key + "': missing (the game shows this text)");
  // namedBy_ is filled only from the caller's list. Without a list, ReadFile has flagged each key
  // as it added it, so namedBy_[k] is not reached.
  for (std::size_t k = 0; k < t.named_.size(); ++k)
    if (!present[kCount + k])
      throw eng::DataError(english.string() + ": field 'texts." + t.named_[k].first + "': missing (" + t.namedBy_[k] +
                           " names this text)");
  std::fill(t.sources_.begin(), t.sources_.end(), english);
  if (language != kDefaultLanguage) {
    const std::filesystem::path file = TextFile(dir, language);
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec))
      throw eng::DataError(file.string() + ": no texts for the language \"" + language + "\"");
    // Flags start afresh for the second file and only mark what it replaced; gaps are no error
    // here. Passing false makes a data key the English file lacks an error.
    present.assign(kCount + t.named_.size(), false);
    ReadFile(file, t.texts_, present, t.named_, false);
    for (std::size_t i = 0; i < kCount; ++i)
      if (present[i]) t.sources_[i] = file;
  }
  return t;
}

// at() throws std::out_of_range for TextId::Count, which has no text.
const std::string& TextTable::Get(TextId id) const { return texts_.at(static_cast<std::size_t>(id)); }

// Compares keys one by one and returns a copy; `otherwise` is the answer for a key that was not
// loaded as a data text.
std::string TextTable::Named(const std::string& key, const std::string& otherwise) const {
  for (const auto& [k, text] : named_)
    if (k == key) return text;
  return otherwise;
}

// The chosen language's file if it held this text, else the English one.
const std::filesystem::path& TextTable::SourceOf(TextId id) const { return sources_.at(static_cast<std::size_t>(id)); }

// For "Lv {level}" with level 7, open is 3 and close 9: "Lv " is copied, then "7", and i becomes
// 10, the end. Inserted values are not searched again, so braces inside them stay as they are.
std::string TextTable::Format(TextId id, Values values) const {
  const std::string& text = Get(id);
  std::string out;
  out.reserve(text.size() + 16);
  std::size_t i = 0;
  while (i < text.size()) {
    const std::size_t open = text.find('{', i);
    const std::size_t close = open == std::string::npos ? open : text.find('}', open);
    // Reached when no '{' is left or one is never closed; the rest is then copied unchanged below.
    if (close == std::string::npos) break;
    out.append(text, i, open - i);
    const std::string_view name(text.data() + open + 1, close - open - 1);
    const auto v = std::find_if(values.begin(), values.end(), [&](const auto& p) { return p.first == name; });
    // A placeholder the caller gave no value for stays visible, braces included.
    if (v != values.end())
      out += v->second;
    else
      out.append(text, open, close - open + 1);
    i = close + 1;
  }
  // i may equal the text's size here, which append accepts and adds nothing.
  out.append(text, i, std::string::npos);
  return out;
}
