#include "game/tuning/tuning_tool.h"

#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <new>
#include <nlohmann/json.hpp>
#include <optional>
#include <string_view>
#include <utility>
#include <variant>

#include "engine/base/errors.h"
#include "engine/store/data_dir.h"
#include "game/tuning/inf_list_json.h"
#include "game/tuning/invalid_operation_error.h"
#include "game/tuning/tuning_file.h"
#include "game/tuning/tuning_set.h"

const char* const kTuningToolUsage =
    "usage: shavings-tuning [--table NAME] FILE OPERATION [FIELD] [VALUE...]\n"
    "Runs an authoring operation on one tuning asset and writes it back in place, in the layout\n"
    "and key order the file had (an edit of one value changes one line).\n"
    "The table is told by the file name (DataOfScrapers.json, DataOfBuyButton.json,\n"
    "DataOfAutoMerge.json, DataOfGrids.json, DataOfBoss.json, LevelIncome.json,\n"
    "PriceList<N>.json), or by --table NAME (PriceList for a ladder).\n"
    "\n"
    "On any table:\n"
    "  New                          make FILE, a table with every field at its default\n"
    "On an infinite list (FIELD names it, e.g. scraperHealts):\n"
    "  AddElement FIELD [VALUE]     append one entry (default: 20 for int lists, 30 for float)\n"
    "  SetMode FIELD MODE           continue by FarkaGore (difference) or OranaGore (ratio)\n"
    "  AddValues FIELD              append five continuation entries\n"
    "  ClearList FIELD              keep only the first two entries\n"
    "  Show FIELD [N]               print entries 0 to N-1 as play reads them (writes nothing)\n"
    "On a price ladder (PriceList<N>.json):\n"
    "  MultipleValues [FACTOR]      multiply Values by TumListeyiCarp truncated toward zero\n"
    "                               (FACTOR first sets TumListeyiCarp); a factor whose whole\n"
    "                               part zeroes the prices, turns them negative or is 1 is\n"
    "                               refused unless --force is given\n"
    "  ListeyiDevamEttirOran [N]    fill Values to Adet entries by the last integer ratio\n"
    "  ListeyiDevamEttirFark [N]    fill Values to Adet entries by the last difference\n"
    "                               (N first sets Adet)\n"
    "\n"
    "  --table NAME     the table the file holds, when its name does not tell\n"
    "  --force          let MultipleValues zero, negate or keep a ladder\n"
    "  --version        the tool's version\n"
    "  --data-dir PATH  accepted and ignored, like every Shavings executable\n"
    "  --help           this text\n"
    "Exit status: 0 done, 1 the file or the operation failed (the file is left as it was),\n"
    "2 bad command line.\n";

#ifndef SHAVINGS_VERSION
#define SHAVINGS_VERSION "unknown"
#endif

namespace {

using Table = std::variant<DataOfScrapers, DataOfBuyButton, DataOfAutoMerge, DataOfBoss, DataOfGrids, PriceList, LevelIncome>;
using ListRef = std::variant<InfList<int>*, InfList<float>*>;

// A bad command line (exit 2), as opposed to a bad file or a refused operation (exit 1).
struct UsageError : eng::Error {
  using eng::Error::Error;
};

// The default-built table serves twice: its type steers the argument checks and the load, and its
// content is what New writes. Names must match exactly, apart from a ladder's number.
std::optional<Table> EmptyTableNamed(std::string_view name) {
  if (name == DataOfScrapers::kAssetName) return DataOfScrapers{};
  if (name == DataOfBuyButton::kAssetName) return DataOfBuyButton{};
  if (name == DataOfAutoMerge::kAssetName) return DataOfAutoMerge{};
  if (name == DataOfBoss::kAssetName) return DataOfBoss{};
  if (name == DataOfGrids::kAssetName) return DataOfGrids{};
  if (name == LevelIncome::kAssetName) return LevelIncome{};
  const std::string_view ladder = PriceList::kAssetName;
  if (name.starts_with(ladder)) {
    const auto digits = name.substr(ladder.size());
    // Starting from true lets a bare ladder name through with no digits, which --table PriceList
    // relies on. PriceList12 is a ladder too; PriceListX is no table.
    bool allDigits = true;
    for (char c : digits) allDigits = allDigits && c >= '0' && c <= '9';
    if (allDigits) return PriceList{};
  }
  return std::nullopt;
}

// Inside the visitor d is a const reference, and a static member cannot be named through a
// reference type, hence the decay_t.
const char* TableName(const Table& t) {
  return std::visit([](const auto& d) { return std::decay_t<decltype(d)>::kAssetName; }, t);
}

// The type already held picks the loader, so the file's content has no say in it. Load finishes
// before the assignment starts, so a throw from it leaves t as it was.
void LoadInto(Table& t, const std::filesystem::path& file) {
  std::visit([&](auto& d) { d = std::decay_t<decltype(d)>::Load(file); }, t);
}

nlohmann::ordered_json TableJson(const Table& t) {
  return std::visit([](const auto& d) { return d.ToJson(); }, t);
}

void SaveTable(const Table& t, const std::filesystem::path& file) {
  std::visit([&](const auto& d) { d.Save(file); }, t);
}


// The infinite-list fields of each table, by name.
std::vector<std::pair<const char*, ListRef>> ListsOf(Table& t) {
  // The pointers aim into t itself, so an operation on a list edits the table that is later
  // compared and saved.
  if (auto* d = std::get_if<DataOfScrapers>(&t))
    return {{"scraperHealts", &d->scraperHealts}, {"scrapeSpeeds", &d->scrapeSpeeds}, {"damagesToBoss", &d->damagesToBoss}};
  if (auto* d = std::get_if<DataOfBuyButton>(&t)) return {{"buttonPrices", &d->buttonPrices}, {"buyCounts", &d->buyCounts}};
  if (auto* d = std::get_if<DataOfAutoMerge>(&t)) return {{"prices", &d->prices}};
  if (auto* d = std::get_if<DataOfGrids>(&t)) return {{"levelNosOfAddingRow", &d->levelNosOfAddingRow}};
  // Boss, income and ladder tables end here; FindList answers the empty result with a message of
  // its own.
  return {};
}

// The names gathered on the way are complete only when nothing matched, which is when the message
// needs them. The vector is local, but the returned pointer leads into t and outlives it.
ListRef FindList(Table& t, const std::string& field) {
  auto lists = ListsOf(t);
  std::string names;
  for (auto& [name, ref] : lists) {
    if (field == name) return ref;
    names += (names.empty() ? "" : ", ") + std::string(name);
  }
  if (names.empty()) throw UsageError(std::string(TableName(t)) + " has no infinite list");
  throw UsageError(std::string(TableName(t)) + " has no infinite list '" + field + "' (its lists: " + names + ")");
}

std::string FloatText(float f) {
  char buf[64];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, f);
  return std::string(buf, end);
}

std::string ValueText(int v) { return std::to_string(v); }
std::string ValueText(float v) { return FloatText(v); }

// from_chars stops at the first character it cannot use, so the end test is what refuses "12x". A
// number too big for int sets ec, and "-1" parses but fails the range test.
int ParseCount(const std::string& text, int max, const char* what) {
  int v = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (ec != std::errc() || end != text.data() + text.size() || v < 0 || v > max)
    throw UsageError(std::string(what) + " must be a whole number from 0 to " + std::to_string(max) + ", got \"" + text + "\"");
  return v;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Setting bit 0x20 turns an ASCII capital into its small letter ('I' 0x49 becomes 'i' 0x69), so
// the second argument must already be small letters.
bool SameLetters(std::string_view a, std::string_view lowercase) {
  if (a.size() != lowercase.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if ((a[i] | 0x20) != lowercase[i]) return false;
  return true;
}

// A whole text as a float, accepting what std::from_chars accepts (libc++ 14 has no float
// from_chars): an optional '-', decimal digits with an optional point and exponent, or inf,
// infinity, nan, nan(...); no '+', no spaces, no hex. The point is '.' whatever the process's
// locale. A value past the float range, or one that underflows to zero, is no answer.
std::optional<float> ParseFloat(std::string_view text) {
  // rest is walked only to judge the form; the value is converted from text, sign included, once
  // the form is accepted.
  std::string_view rest = text;
  const bool negative = !rest.empty() && rest.front() == '-';
  if (negative) rest.remove_prefix(1);
  // Infinity and nan count as answers here. ParseFactor and ParseElement refuse them afterwards,
  // since a factor or an entry must be finite.
  if (SameLetters(rest, "inf") || SameLetters(rest, "infinity"))
    return negative ? -HUGE_VALF : HUGE_VALF;
  if (rest.size() >= 3 && SameLetters(rest.substr(0, 3), "nan")) {
    std::string_view tail = rest.substr(3);
    if (tail.empty()) return std::nanf("");
    // "nan(" fails the size test, while "nan()" passes with nothing between the brackets.
    if (tail.size() < 2 || tail.front() != '(' || tail.back() != ')') return std::nullopt;
    for (char c : tail.substr(1, tail.size() - 2))
      if (!IsDigit(c) && !(c >= 'a' && c <= 'z') && !(c >= 'A' && c <= 'Z') && c != '_') return std::nullopt;
    return std::nanf("");
  }
  std::size_t i = 0;
  // digits asks for at least one digit on either side of the point: "5." and ".5" pass, "." does
  // not. nonZero records a digit other than 0 before the exponent, so that a written zero can be
  // told from an underflow.
  bool digits = false, nonZero = false;
  for (; i < rest.size() && IsDigit(rest[i]); ++i) digits = true, nonZero |= rest[i] != '0';
  if (i < rest.size() && rest[i] == '.')
    for (++i; i < rest.size() && IsDigit(rest[i]); ++i) digits = true, nonZero |= rest[i] != '0';
  if (!digits) return std::nullopt;
  if (i < rest.size() && (rest[i] == 'e' || rest[i] == 'E')) {
    // An exponent needs a digit of its own, so "1e" and "1e+" are refused. Its digits leave
    // nonZero alone: "0e5" is a plain zero.
    std::size_t e = i + 1;
    if (e < rest.size() && (rest[e] == '+' || rest[e] == '-')) ++e;
    if (e == rest.size() || !IsDigit(rest[e])) return std::nullopt;
    for (i = e; i < rest.size() && IsDigit(rest[i]); ++i) {
    }
  }
  if (i != rest.size()) return std::nullopt;
  // strtof reads the locale's decimal point: hand it that in place of '.'.
  const char* point = std::localeconv()->decimal_point;
  // In a locale with a decimal comma strtof would stop at the '.', and 1.5 would read as 1. The
  // locale's point is a string, so it is appended as one.
  std::string c_text;
  for (char c : text) c == '.' ? c_text += point : c_text += c;
  const float v = std::strtof(c_text.c_str(), nullptr);
  // 1e39 comes back infinite and 1e-60 comes back as 0 with nonZero set, so both are refused;
  // "0.00" is kept.
  if (std::isinf(v) || (v == 0 && nonZero)) return std::nullopt;
  return v;
}

float ParseFactor(const std::string& text) {
  const std::optional<float> v = ParseFloat(text);
  if (!v || !std::isfinite(*v)) throw UsageError("FACTOR must be a finite number, got \"" + text + "\"");
  return *v;
}

// SetMode is the one operation with a minimum of two, so too few arguments with a FIELD present
// means that the MODE is missing. rest[max] is the first argument too many.
void ExpectArgs(const std::vector<std::string>& rest, std::size_t min, std::size_t max, const std::string& op) {
  if (rest.size() < min) throw UsageError(op + (rest.empty() ? " needs a FIELD naming an infinite list" : " needs a MODE"));
  if (rest.size() > max) throw UsageError("too many arguments for " + op + ": \"" + rest[max] + "\"");
}

// Run calls this twice: before the load just for the throw, and after it for the ladder to edit.
PriceList& Ladder(Table& t, const std::string& op) {
  auto* p = std::get_if<PriceList>(&t);
  if (!p) throw UsageError(op + " works on a price ladder (PriceList<N>.json), not on " + TableName(t));
  return *p;
}

// Messages quote arguments, which may contain line breaks, while the result's error is promised as
// one line.
std::string OneLine(std::string text) {
  for (char& c : text)
    if (c == '\n' || c == '\r') c = ' ';
  return text;
}

struct Command {
  std::filesystem::path file;
  std::string operation;
  std::vector<std::string> rest;
  std::optional<std::string> table;
  bool force = false;
};

// Parses the command line; answers nothing when --help was asked for.
std::optional<Command> Parse(std::vector<std::string> args) {
  eng::TakeDataDirArg(args);  // throws DataError on a flag without a folder
  Command c;
  std::vector<std::string> positional;
  bool optionsDone = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (!optionsDone && (a == "--help" || a == "-h")) return std::nullopt;
    if (!optionsDone && a == "--") {
      optionsDone = true;
    } else if (!optionsDone && a == "--table") {
      if (i + 1 >= args.size()) throw UsageError("--table needs a NAME");
      c.table = args[++i];
    } else if (!optionsDone && a == "--force") {
      c.force = true;
    } else if (!optionsDone && a.starts_with("--table=")) {
      c.table = a.substr(8);
    } else if (!optionsDone && a.size() > 1 && a[0] == '-' && !(a[1] >= '0' && a[1] <= '9') && a[1] != '.') {
      throw UsageError("unknown option \"" + a + "\"");
    } else {
      positional.push_back(a);
    }
  }
  if (positional.size() < 2) throw UsageError("expected a FILE and an OPERATION");
  c.file = positional[0];
  c.operation = positional[1];
  c.rest.assign(positional.begin() + 2, positional.end());
  return c;
}

bool IsListOperation(const std::string& op) {
  return op == "AddValues" || op == "ClearList" || op == "Show" || op == "AddElement" || op == "SetMode";
}

bool IsLadderOperation(const std::string& op) {
  return op == "MultipleValues" || op == "ListeyiDevamEttirOran" || op == "ListeyiDevamEttirFark";
}

std::int32_t ParseMode(const std::string& text) {
  if (text == "0" || text == "1") return text == "1" ? 1 : 0;
  if (auto mode = ModeFromName(text)) return *mode;
  throw UsageError("MODE must be FarkaGore, OranaGore, 0 or 1, got \"" + text + "\"");
}

// The branch is chosen at compile time because the float path cannot rely on from_chars. For an
// int list "2.5" is refused at the point and 3000000000 as out of range.
template <class T>
T ParseElement(const std::string& text) {
  T v{};
  bool read = false;
  if constexpr (std::is_same_v<T, float>) {
    const std::optional<float> f = ParseFloat(text);
    read = f.has_value();
    v = f.value_or(0.0f);
  } else {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    read = ec == std::errc() && end == text.data() + text.size();
  }
  if (!read)
    throw UsageError(std::string("VALUE must be ") + (std::is_same_v<T, int> ? "a 32-bit whole number" : "a number") +
                     ", got \"" + text + "\"");
  if constexpr (std::is_same_v<T, float>) {
    // JSON has no number for infinity or nan, so such an entry could not be stored as one.
    if (!std::isfinite(v)) throw UsageError("VALUE must be a finite number, got \"" + text + "\"");
  }
  return v;
}

// Runs a list operation on `list`; answers the summary line (or, for Show, the listing).
template <class T>
std::string RunOnList(InfList<T>& list, const Command& c, const std::string& head) {
  const std::string& op = c.operation;
  // Taken before the operation, so comparing it with the count afterwards shows whether anything
  // was added or removed.
  const int n = list.Count();
  if (op == "AddValues") {
    list.AddValues();
    return list.Count() == n ? head + ": nothing changed, AddValues needs at least two entries"
                             : head + ": appended " + std::to_string(list.Count() - n) + " entries, " +
                                   std::to_string(list.Count()) + " stored";
  }
  if (op == "ClearList") {
    list.ClearList();
    return list.Count() == n ? head + ": nothing changed, " + std::to_string(n) + " entries stored"
                             : head + ": kept the first 2 of " + std::to_string(n) + " entries";
  }
  if (op == "AddElement") {
    // Run has already parsed this text with the same T before the load, so a bad value does not
    // get this far.
    const T value = c.rest.size() > 1 ? ParseElement<T>(c.rest[1]) : list.DefaultValue();
    list.AddElement(value);
    return head + ": appended " + ValueText(value) + ", " + std::to_string(list.Count()) + " stored";
  }
  if (op == "SetMode") {
    list.additionMode = static_cast<typename InfList<T>::Mode>(ParseMode(c.rest[1]));
    // The label is refreshed after the mode is set, as the summary prints it next. The label
    // inside head was read earlier and still shows the previous mode.
    list.UpdateListLabel();
    return head + ": now " + list.ListLabel();
  }
  // Show
  const int shown = c.rest.size() > 1 ? ParseCount(c.rest[1], 10000, "N") : (n == 0 ? 0 : n + 5);
  // Without N, a list of 3 prints entries 0 to 7: the stored 0 to 2, then five continuation
  // entries marked with ~. An empty list prints just the heading.
  std::string text = head + ", " + std::to_string(n) + " stored:\n";
  for (int i = 0; i < shown; ++i) text += std::to_string(i) + (i < n ? "  " : " ~") + ValueText(list[i]) + "\n";
  return text;
}

// MultipleValues multiplies by the whole part of the factor: a factor below 1 zeroes the ladder,
// a negative one turns its prices negative, and one from 1 to 2 changes nothing. Each is refused
// unless --force says it is meant.
void RefuseALostLadder(const PriceList& ladder, const std::vector<int>& old, bool force) {
  if (force || old.empty()) return;
  const std::string factor = "TumListeyiCarp " + FloatText(ladder.TumListeyiCarp) + " is taken as its whole part " +
                             std::to_string(static_cast<long long>(std::trunc(ladder.TumListeyiCarp)));
  bool anyBefore = false, anyAfter = false, negative = false;
  for (int v : old) anyBefore = anyBefore || v != 0;
  for (int v : ladder.Values) anyAfter = anyAfter || v != 0, negative = negative || v < 0;
  std::string why;
  if (ladder.Values == old) why = ", so Values would not change";
  else if (anyBefore && !anyAfter) why = ", so every price would become 0";
  else if (negative) why = ", so the prices would turn negative";
  if (!why.empty()) throw InvalidOperationError(factor + why + " (add --force if that is meant)");
}

TuningToolResult Run(const Command& c) {
  const std::string fileText = c.file.string();
  const std::string tableName = c.table ? *c.table : c.file.stem().string();
  std::optional<Table> found = EmptyTableNamed(tableName);
  if (!found) {
    if (c.table) throw UsageError("unknown table \"" + *c.table + "\"");
    throw UsageError(fileText + ": cannot tell the table from the file name; name it after its table or pass --table NAME");
  }
  Table table = std::move(*found);
  const std::string& op = c.operation;
  if (op != "New" && !IsListOperation(op) && !IsLadderOperation(op))
    throw UsageError("unknown operation \"" + op +
                     "\" (New, AddElement, SetMode, AddValues, ClearList, Show, MultipleValues, ListeyiDevamEttirOran, "
                     "ListeyiDevamEttirFark)");

  // Everything that does not depend on the file's content is checked before the file is read,
  // and reported as a command-line fault.
  std::optional<float> factor;
  std::optional<int> count;
  if (c.force && op != "MultipleValues") throw UsageError("--force applies to MultipleValues only");
  if (op == "New") ExpectArgs(c.rest, 0, 0, op);
  if (op == "AddValues" || op == "ClearList") ExpectArgs(c.rest, 1, 1, op);
  if (op == "Show" || op == "AddElement") ExpectArgs(c.rest, 1, 2, op);
  if (op == "SetMode") ExpectArgs(c.rest, 2, 2, op);
  if (IsListOperation(op)) {
    std::visit([&](auto* list) {
      using T = std::decay_t<decltype(list->Entries()[0])>;
      if (op == "Show" && c.rest.size() > 1) ParseCount(c.rest[1], 10000, "N");
      if (op == "AddElement" && c.rest.size() > 1) ParseElement<T>(c.rest[1]);
    }, FindList(table, c.rest[0]));
    if (op == "SetMode") ParseMode(c.rest[1]);
  }
  if (IsLadderOperation(op)) {
    ExpectArgs(c.rest, 0, 1, op);
    Ladder(table, op);
    if (op == "MultipleValues" && !c.rest.empty()) factor = ParseFactor(c.rest[0]);
    if (op != "MultipleValues" && !c.rest.empty()) count = ParseCount(c.rest[0], PriceList::kMaxAdet, "N");
  }

  TuningToolResult result;
  if (op == "New") {
    // The editor's asset-creation menu: a table with every field at its default.
    std::error_code ec;
    if (std::filesystem::exists(c.file, ec)) throw eng::DataError(fileText + ": already exists; New never overwrites");
    SaveTable(table, c.file);
    result.output = fileText + ": new " + TableName(table) + " with every field at its default\n";
    return result;
  }

  LoadInto(table, c.file);
  const nlohmann::ordered_json before = TableJson(table);
  std::string summary;
  try {
    if (IsListOperation(op)) {
      const std::string& field = c.rest[0];
      std::visit(
          [&](auto* list) { summary = RunOnList(*list, c, fileText + ": " + field + " (" + list->ListLabel() + ")"); },
          FindList(table, field));
      if (op == "Show") {
        result.output = summary;
        return result;
      }
    } else {
      PriceList& ladder = Ladder(table, op);
      const std::size_t n = ladder.Values.size();
      if (factor) ladder.TumListeyiCarp = *factor;
      if (count) ladder.Adet = *count;
      if (op == "MultipleValues") {
        const std::vector<int> old = ladder.Values;
        ladder.MultipleValues();
        RefuseALostLadder(ladder, old, c.force);
        summary = fileText + ": Values multiplied by TumListeyiCarp " + FloatText(ladder.TumListeyiCarp) + ", " +
                  std::to_string(n) + " entries";
      } else {
        if (op == "ListeyiDevamEttirOran") {
          ladder.ListeyiDevamEttirOran();
        } else {
          ladder.ListeyiDevamEttirFark();
        }
        const char* how = op == "ListeyiDevamEttirOran" ? "ratio" : "difference";
        summary = ladder.Values.size() == n
                      ? fileText + ": Values unchanged, " + std::to_string(n) +
                            " entries (a continuation needs at least two and fewer than Adet " + std::to_string(ladder.Adet) + ")"
                      : fileText + ": Values continued by " + how + " from " + std::to_string(n) + " to " +
                            std::to_string(ladder.Values.size()) + " entries";
      }
    }
  } catch (const InvalidOperationError& e) {
    throw InvalidOperationError(fileText + ": " + op + ": " + e.what());
  }

  if (TableJson(table) != before) {
    // In the file's own layout, an optional field it leaves out left out.
    WriteTuningFile(c.file, TableJson(table), &before);
  } else {
    summary += " (file not rewritten)";
  }
  result.output = summary + "\n";
  return result;
}

}  // namespace

TuningToolResult RunTuningTool(std::vector<std::string> args) {
  TuningToolResult result;
  try {
    for (const std::string& a : args) {
      if (a == "--") break;
      if (a == "--version") {
        result.output = std::string("shavings-tuning ") + SHAVINGS_VERSION + "\n";
        return result;
      }
    }
    std::optional<Command> command = Parse(std::move(args));
    if (!command) {
      result.output = kTuningToolUsage;
      return result;
    }
    return Run(*command);
  } catch (const UsageError& e) {
    result.exitCode = 2;
    result.error = OneLine(e.what()) + " (see --help)";
  } catch (const eng::DataError& e) {
    // A --data-dir without a folder is a command-line fault; every other DataError is the file's.
    const std::string what = e.what();
    result.exitCode = what.starts_with("--data-dir") ? 2 : 1;
    result.error = OneLine(what);
  } catch (const InvalidOperationError& e) {
    result.exitCode = 1;
    result.error = OneLine(e.what()) + "; the file is unchanged";
  } catch (const std::bad_alloc&) {
    result.exitCode = 1;
    result.error = "out of memory; the file is unchanged";
  } catch (const std::exception& e) {
    result.exitCode = 1;
    result.error = OneLine(e.what());
  }
  return result;
}
