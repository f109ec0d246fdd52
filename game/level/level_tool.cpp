/*
 * Turns a command line into one authoring operation on the level asset and answers with output
 * text, an error message and an exit code. RunLevelTool first parses the arguments and checks them
 * against the command table, so a bad command line ends with 2 before the asset is read. It then
 * loads the asset, points it at the level folder and hands it to Execute, which loads the level
 * asked for and runs the command. Log lines raised on the way are captured and put before the
 * command's own text, and a logged error turns a success into exit code 1.
 */
#include "game/level/level_tool.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <ctime>
#include <exception>
#include <map>
#include <optional>
#include <random>
#include <string_view>

#include "engine/base/errors.h"
#include "engine/log/log.h"
#include "game/level/level_file.h"
#include "game/level/level_render.h"
#include "game/level/level_scriptable.h"
#include "game/rules/economy_rules.h"
#include "game/scrape/block_type.h"
#include "game/scrape/data_of_blocks.h"

// Shown for --help without a command. The help for a single command comes from Commands(), so a
// change to a command has to be made in both texts.
const char* const kLevelToolUsage =
    "usage: shavings-levels [--assets DIR] [--asset FILE] [--levels DIR] [--seed N] COMMAND [ARGS]\n"
    "Runs an authoring operation of the level asset on the level files.\n"
    "\n"
    "Commands (N is a level number, 1 or more; numbers above the asset's unique levels play the\n"
    "table the game plays for them, cycling from cycleFirstLevel, or the last one without a cycle):\n"
    "  show N                  the table of level N, one line per row of kind numbers\n"
    "  summary N               the share of each kind at level N, as the inspector shows it\n"
    "  synth N [--save]        synthesise a new table for level N (--save writes its file)\n"
    "  synth-all --force       synthesise and write every level from 1 to the last unique one\n"
    "                          (the old files are first copied to a backup folder beside DIR)\n"
    "  rebalance N [--save]    move the kinds of level N towards the curves' shares\n"
    "  capture N               add the shares of level N as keys of the density curves (writes the asset)\n"
    "  init N [--save]         give level N an empty 5 x 5 table when it has none (writes the asset)\n"
    "  next N / prev N         step from level N to the next / previous one and print it\n"
    "  convert-dat [FOLDER]    turn the old .dat tables of FOLDER into level files\n"
    "                          (default: the asset's sourceFolder, relative to the data folder)\n"
    "  render N -o FILE.png    draw level N as a picture with a legend of the kinds\n"
    "  check                   read every level, tuning and text file as the game does; exit 1 on any error\n"
    "show, summary, render, next, prev and check never write. A level without a file is an error\n"
    "for show, summary and render (synth N --save makes one); a file that cannot be read is an\n"
    "error naming it, with the line and column, and no table is printed in its place.\n"
    "\n"
    "  --assets DIR     the data folder (default: $SHAVINGS_DATA, the installed one, or the source tree's)\n"
    "  --asset FILE     the level asset (default: DIR/tuning/LevelScriptable.json)\n"
    "  --levels DIR     the folder of Seviye_<n>.json files (default: DIR/levels)\n"
    "  --seed N         seed of the random source, for repeatable synthesis\n"
    "  --force          let synth-all overwrite the level files\n"
    "  --data-dir PATH  accepted and ignored, like every Shavings executable\n"
    "  --version        the tool's version\n"
    "  COMMAND --help   help on one command\n"
    "Exit status: 0 done; 1 the operation failed or logged an error; 2 bad command line.\n";

#ifndef SHAVINGS_VERSION
// Stands in when the build does not define a version.
#define SHAVINGS_VERSION "unknown"
#endif

namespace {

namespace fs = std::filesystem;

// Marks a mistake in the command line. The exit code depends on where it is caught, not on this
// type: 2 while the arguments are checked, 1 once the command is running.
struct UsageError : eng::Error {
  using eng::Error::Error;
};

using CheckTuning = std::function<std::vector<std::string>(const fs::path&)>;

// A new folder beside `levels` for the files a bulk rewrite replaces: levels-backup-<time>[-k].
fs::path BackupFolder(const fs::path& levels) {
  // Only picks a free name; the caller creates the folder.
  const std::time_t now = std::time(nullptr);
  // The initial text stays as the stamp if the local time cannot be had.
  char stamp[32] = "now";
  if (const std::tm* t = std::localtime(&now)) std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", t);
  // A path ending in a slash has an empty file name, so its parent supplies the name: both
  // /data/levels and /data/levels/ give a folder in /data whose name starts with levels-backup-.
  const fs::path dir = fs::absolute(levels).lexically_normal();
  const std::string base = (dir.has_filename() ? dir.filename() : dir.parent_path().filename()).string() + "-backup-" + stamp;
  const fs::path parent = dir.has_filename() ? dir.parent_path() : dir.parent_path().parent_path();
  fs::path folder = parent / base;
  // Starts at 2, so a second run within the same second gets the suffix -2 instead of mixing its
  // files with the first backup.
  for (int k = 2; fs::exists(folder); ++k) folder = parent / (base + "-" + std::to_string(k));
  return folder;
}

// One row of the command table. RunLevelTool checks the arguments against these flags before the
// asset is loaded. The rows fill them by position, and as they are all bool, a swapped pair would
// still compile.
struct CommandInfo {
  const char* usage;
  const char* help;
  // Demands exactly one positional argument, the level number; otherwise none is accepted, unless
  // optionalFolder is set.
  bool takesLevel;
  bool allowsSave;
  bool needsOutput;
  // Accepts no or one positional argument, and replaces the exact count that takesLevel sets.
  bool optionalFolder;
  bool readOnly = false;  // never writes a file; a level without a file is an error
};

// Built on the first call and kept for the whole run, so a pointer to an entry stays valid.
const std::map<std::string, CommandInfo, std::less<>>& Commands() {
  static const std::map<std::string, CommandInfo, std::less<>> commands = {
      {"show", {"show N", "Prints the table of level N: one line per row, top row first, one kind number per column\n(-1 for an empty cell); then the level's difficulty and coin factor and what each column deals\nand pays at level N. Writes nothing.", true, false, false, false, true}},
      {"summary", {"summary N", "Prints the inspector lines of level N: each kind's share of the free cells,\nfor example \"Tas: %12.5\". Writes nothing.", true, false, false, false, true}},
      {"synth", {"synth N [--save]", "Synthesises a new table for level N from the row-count and density curves and prints it.\nNothing is saved unless --save is given. --seed makes it repeatable.", true, true, false, false}},
      {"synth-all", {"synth-all --force", "For every level from 1 to the asset's unique levels: loads it, synthesises a new table\nand writes its file. Without --force it only says which files it would change. The files\nthere are first copied to a new folder beside the level folder (named in the output).\n--seed makes it repeatable.", false, false, false, false}},
      {"rebalance", {"rebalance N [--save]", "Compares the kinds of level N with the shares of the density curves at N / unique levels,\nlogs the three distributions and moves cells towards the ideal; prints the table.\nNothing is saved unless --save is given.", true, true, false, false}},
      {"capture", {"capture N", "Adds the share of each kind in level N as a key at time N / unique levels to that kind's\ndensity curve, and writes the asset back.", true, false, false, false}},
      {"init", {"init N [--save]", "Loads level N; if its table has no rows or no columns, replaces it with an empty\n5 x 5 table. The table in hand is stored with the asset; --save also writes the level file.", true, true, false, false}},
      {"next", {"next N", "From level N, steps to the next level (at most the last unique one), loads it and prints\nits number. Writes nothing.", true, false, false, false, true}},
      {"prev", {"prev N", "From level N, steps to the previous level (at least 1), loads it and prints its number.\nWrites nothing.", true, false, false, false, true}},
      {"convert-dat", {"convert-dat [FOLDER]", "Converts every .dat file of FOLDER (an old binary level table) into a .json level file\nbeside it, and prints what happened to each file.", false, false, false, true}},
      {"render", {"render N -o FILE.png", "Draws level N as a PNG picture: one coloured cell per block with its kind number, and a\nlegend of the kinds. Writes only FILE.png.", true, false, true, false, true}},
      {"check", {"check", "Reads the level asset, every level file from 1 to the unique levels (and any other\nSeviye_<n>.json there) and every tuning and text file (each language) as the game does,\nand prints each problem with its file, line and column. Exit status 1 on any error; warnings\nalone are 0. Writes nothing.", false, false, false, false, true}},
  };
  return commands;
}

struct Options {
  // Used by the check command, which hands it to the tuning check.
  fs::path data;
  fs::path asset;
  fs::path levels;
  // When absent, the random source is seeded from the system and each synthesis differs.
  std::optional<std::uint64_t> seed;
  bool save = false;
  bool force = false;
  bool help = false;
  std::optional<fs::path> output;
  std::string command;
  std::vector<std::string> positional;
};

// The whole text has to be a number: 12a stops at the a and is refused, as are an empty text and a
// value too large for int. Zero parses but fails the range test.
int ParseLevel(const std::string& text) {
  int value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || ec != std::errc() || end != text.data() + text.size())
    throw UsageError("'" + text + "' is not a level number");
  if (value < 1) throw UsageError("level numbers start at 1 (got " + text + ")");
  return value;
}

// Parsing into an unsigned type accepts no minus sign, so -1 is refused instead of wrapping round
// to a huge seed.
std::uint64_t ParseSeed(const std::string& text) {
  std::uint64_t value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || ec != std::errc() || end != text.data() + text.size())
    throw UsageError("'" + text + "' is not a seed (a whole number from 0 to 18446744073709551615)");
  return value;
}

// Options may stand before or after the command, and the last of a repeated option wins. The first
// word that is not an option is the command; later ones are its arguments.
Options Parse(const std::vector<std::string>& args, const LevelToolDefaults& defaults) {
  Options o;
  std::optional<fs::path> assets, asset, levels;
  for (std::size_t i = 0; i < args.size(); ++i) {
    std::string arg = args[i];
    std::optional<std::string> inlineValue;
    if (arg.starts_with("--")) {
      // Splits at the first equals sign, so --seed=7 becomes --seed with the value 7, and a path
      // may itself contain the sign.
      if (const auto eq = arg.find('='); eq != std::string::npos) {
        inlineValue = arg.substr(eq + 1);
        arg = arg.substr(0, eq);
      }
    }
    // Steps i past the value it takes, so a branch has to call it exactly once. Even --data-dir,
    // whose value is dropped, calls it; otherwise the path would be read as the command.
    auto value = [&]() -> std::string {
      if (inlineValue) return *inlineValue;
      if (i + 1 >= args.size()) throw UsageError(arg + " needs a value");
      return args[++i];
    };
    // The plain switches require that no inline value was given, so --force=x falls through to the
    // unknown option error. A lone - is not an option and counts as a word.
    if (arg == "--help" || arg == "-h") o.help = true;
    else if (arg == "--assets") assets = value();
    else if (arg == "--asset") asset = value();
    else if (arg == "--levels") levels = value();
    else if (arg == "--force" && !inlineValue) o.force = true;
    else if (arg == "--seed") o.seed = ParseSeed(value());
    else if (arg == "--data-dir") value();
    else if (arg == "--save" && !inlineValue) o.save = true;
    else if (arg == "-o" || arg == "--output") o.output = fs::path(value());
    else if (arg.size() > 1 && arg[0] == '-') throw UsageError("unknown option " + arg);
    else if (o.command.empty()) o.command = arg;
    else o.positional.push_back(arg);
  }
  // Resolved after the loop so that the order of options does not matter: --assets moves both
  // default paths, and an explicit --asset or --levels still overrides its own.
  const LevelToolDefaults base = assets ? LevelToolDefaultsFor(*assets) : defaults;
  o.asset = asset ? *asset : base.asset;
  o.levels = levels ? *levels : base.levels;
  // Without --assets the folder is found from the asset: data/tuning/LevelScriptable.json gives
  // data.
  o.data = assets ? *assets : o.asset.parent_path().parent_path();
  // An asset given as tuning/LevelScriptable.json has nothing above tuning, which means the
  // working directory.
  if (o.data.empty()) o.data = ".";
  return o;
}

// A level in both lists is called a boss level.
std::string LevelKind(const LevelScriptable& a, int n) {
  if (a.IsBossLevel(n)) return "boss level";
  if (a.IsHardLevel(n)) return "hard level";
  return "normal level";
}

std::string Heading(const LevelScriptable& a) {
  const int n = a.seviyeNumarasi;
  const int columns = a.BLOKLAR ? a.BLOKLAR->columns() : 0;
  const int rows = a.BLOKLAR ? a.BLOKLAR->rows() : 0;
  return "Seviye_" + std::to_string(n) + ": " + std::to_string(columns) + " columns x " + std::to_string(rows) + " rows, " + LevelKind(a, n);
}

std::string TableText(const LevelScriptable& a) {
  const Table2D<int> t = a.TextureToIntTablo();
  // The widest number sets the width of every column. One empty cell, written -1, makes it 2, and
  // a 3 is then padded with a space on its left.
  std::size_t width = 1;
  for (int v : t.cells()) width = std::max(width, std::to_string(v).size());
  std::string out = Heading(a) + "\n";
  for (int r = 0; r < t.rows(); ++r) {
    for (int c = 0; c < t.columns(); ++c) {
      const std::string v = std::to_string(t.at(c, r));
      if (c) out += ' ';
      out += std::string(width - v.size(), ' ') + v;
    }
    out += '\n';
  }
  return out;
}

std::string FormatNumber(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.6g", v);
  return text;
}

// What each column of the table deals and pays when it is played as level `played`: every block
// its kind's HASAR times the level's difficulty and its PARA times the coin factor (no upgrades),
// from the block kind table beside the asset.
std::string DamageText(const LevelScriptable& a, int played, const fs::path& asset) {
  // The factors belong to the level being played, while the cells come from the table in hand.
  // Past the unique levels the two numbers differ, so both are named in the first line.
  const economy::LevelFactors f = a.FactorsOf(played);
  std::string out = "level " + std::to_string(played) + " plays Seviye_" + std::to_string(a.TableOf(played)) +
                    ": difficulty " + FormatNumber(f.difficulty) + ", coin factor " + FormatNumber(f.coins) +
                    ", eased x" + FormatNumber(a.failedDropEasing) + " per failed drop\n";
  const fs::path kinds = asset.parent_path() / "DataOfBlocks.json";
  DataOfBlocks blocks;
  try {
    blocks = DataOfBlocks::Load(kinds);
  } catch (const std::exception& e) {
    // A kind table that cannot be read ends the text with the reason instead of failing the
    // command, so show still prints the level.
    return out + "no damage shown: " + e.what() + "\n";
  }
  const Table2D<int> t = a.TextureToIntTablo();
  for (int c = 0; c < t.columns(); ++c) {
    long long damage = 0, coins = 0, biggest = 0;
    for (int r = 0; r < t.rows(); ++r) {
      const int kind = t.at(c, r);
      // Cells whose number is not a kind, and kinds past the end of the loaded list, add nothing
      // to the sums; the size test also keeps the lookup below within the list.
      if (!IsBlockType(kind) || kind >= int(blocks.list.size())) continue;
      const SomeCustomClass& record = blocks.Of(static_cast<BlockType>(kind));
      const int dealt = economy::BlockDamage(record.HASAR, f.difficulty);
      damage += dealt;
      biggest = std::max<long long>(biggest, dealt);
      // Damage counts for every listed kind, coins only for those with KAZILABILIR_MI set.
      if (record.KAZILABILIR_MI) coins += economy::BlockCoins(record.PARA, f.coins, 1);
    }
    out += "column " + std::to_string(c) + ": damage " + std::to_string(damage) + " (biggest block " +
           std::to_string(biggest) + "), coins " + std::to_string(coins) + "\n";
  }
  return out;
}

std::string CommandHelp(const CommandInfo& info) {
  return std::string("usage: shavings-levels [--assets DIR] [--asset FILE] [--levels DIR] [--seed N] ") + info.usage + "\n" + info.help + "\n";
}

// Runs the command; answers its own output (the log lines are gathered by the caller).
// Every level from 1 to the unique levels is rewritten: only with --force, and only after the
// files there are copied aside.
std::string SynthAll(const Options& o, LevelScriptable& a, eng::Random& rng) {
  const int n = a.BenzersizSeviyeSayisi;
  int existing = 0;
  // Counted before the --force test because the refusal also tells how many files would be
  // replaced.
  for (int i = 1; i <= n; ++i) existing += fs::exists(a.LevelFile(i)) ? 1 : 0;
  const std::string what = "Seviye_1.json to Seviye_" + std::to_string(n) + ".json in " + a.levelsDir.string();
  if (!o.force)
    throw eng::DataError("synth-all would rewrite " + what + " (" + std::to_string(existing) +
                         " of them exist); nothing written: run it with --force to write them");
  std::string out;
  // All copies are made before the first level is rewritten. A copy that fails throws, and the
  // level files are then still as they were. With no files to keep, no folder is made.
  if (existing > 0) {
    const fs::path backup = BackupFolder(a.levelsDir);
    fs::create_directories(backup);
    for (int i = 1; i <= n; ++i)
      if (fs::exists(a.LevelFile(i))) fs::copy_file(a.LevelFile(i), LevelFilePath(backup, i));
    out += "copied the " + std::to_string(existing) + " existing level files to " + backup.string() + "\n";
  }
  // The command is not read-only, so authoring is still true here and each level is written as it
  // is made. The asset file itself is not saved.
  a.TumSeviyeleriRegenerate(rng);
  return out + "wrote " + what + "\n";
}

// Every level file the game can play and every tuning asset, read as the game reads them.
std::string Check(const Options& o, LevelScriptable& a, const CheckTuning& checkTuning) {
  a.authoring = false;  // the game's rules: a table without a chest is an error
  std::vector<int> numbers;
  for (int i = 1; i <= a.BenzersizSeviyeSayisi; ++i) numbers.push_back(i);
  // With an error code the iterator does not throw when the folder cannot be opened; the loop then
  // has nothing to visit and the test after it reports the reason.
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(a.levelsDir, ec)) {
    const std::string name = entry.path().filename().string();
    int n = 0;
    if (!name.starts_with("Seviye_") || !name.ends_with(".json")) continue;
    // Seviye_ has 7 characters and .json has 5, so 12 are left out: Seviye_12.json has 14
    // characters and leaves the two digits.
    const std::string digits = name.substr(7, name.size() - 12);
    const auto [end, err] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
    // An empty number fails at the parse error, before digits[0] is read. A leading zero is
    // refused because Seviye_07.json would parse as 7, whose file is named Seviye_7.json. These
    // findings are warnings and do not add to the error count.
    if (err != std::errc() || end != digits.data() + digits.size() || n < 1 || digits[0] == '0') {
      eng::LogWarning(entry.path().string() + ": not a level file name the game reads (Seviye_<n>.json)");
    } else if (n > a.BenzersizSeviyeSayisi) {
      eng::LogWarning(entry.path().string() + ": past the asset's " + std::to_string(a.BenzersizSeviyeSayisi) +
                      " unique levels, so never played");
    }
  }
  if (ec) throw eng::DataError(a.levelsDir.string() + ": the level folder cannot be read (" + ec.message() + ")");
  int bad = 0;
  for (int n : numbers) {
    // Tested before loading, since a load would synthesise the missing table and report no
    // failure.
    if (!fs::exists(a.LevelFile(n))) {
      eng::LogError(a.LevelFile(n).string() + ": missing, so the game would play a table synthesised at random");
      ++bad;
      continue;
    }
    // A new capture for every level, so the search below for the file name sees only the lines of
    // this load.
    eng::LogCapture seen;
    eng::Random unused(0);  // every file is there: nothing is synthesised
    a.seviyeNumarasi = n;
    a.BloklariYukle(unused);
    if (a.loadError.empty()) continue;
    // A level counts once, however many lines its load logged.
    ++bad;
    // The load's own line usually names the file already; one that does not gets loadError.
    if (!seen.Contains(eng::LogLevel::Error, a.LevelFile(n).string())) eng::LogError(a.loadError);
  }
  int tuningBad = 0;
  // The caller may supply no tuning check; the summary then leaves out that part as well.
  if (checkTuning) {
    for (const std::string& problem : checkTuning(o.data)) {
      eng::LogError(problem);
      ++tuningBad;
    }
  }
  // The count is only for reading. The exit code follows from the errors logged above, which
  // RunLevelTool finds in its capture.
  return "checked " + std::to_string(numbers.size()) + " levels in " + a.levelsDir.string() +
         (checkTuning ? " and the tuning and texts in " + o.data.string() : "") + ": " +
         std::to_string(bad + tuningBad) + (bad + tuningBad == 1 ? " error" : " errors") + "\n";
}

std::string Execute(const Options& o, const CommandInfo& info, LevelScriptable& a, eng::Random& rng,
                    const CheckTuning& checkTuning) {
  const std::string& cmd = o.command;
  // A read-only command works on a copy that may not write, whatever it loads.
  if (info.readOnly) a.authoring = false;
  // The argument is known to exist and to be valid, because RunLevelTool has checked it. The
  // number is kept as asked for, since seviyeNumarasi may move to another table below.
  const int played = info.takesLevel ? ParseLevel(o.positional[0]) : 0;
  if (info.takesLevel) {
    a.seviyeNumarasi = played;
    // These step from the number as given, before it is mapped to a table, and answer only the
    // number reached.
    if (cmd == "next" || cmd == "prev") {
      if (cmd == "next") a.SeviyeArttir(rng);
      else a.SeviyeAzalt(rng);
      if (!a.loadError.empty()) throw eng::DataError(a.loadError);
      return std::to_string(a.seviyeNumarasi) + "\n";
    }
    // For a number past the unique levels this is the table it shares: with 50 unique levels and
    // no cycle, level 60 uses table 50, and it is that file which has to exist.
    const int table = a.TableOf(a.seviyeNumarasi);
    const bool missing = !fs::exists(a.LevelFile(table));
    if (info.readOnly && missing)
      throw eng::DataError("level " + std::to_string(table) + " has no file: " + a.LevelFile(table).string() +
                           " (synth " + std::to_string(table) + " --save makes one)");
    // A level without a file is synthesised in memory: only --save writes it.
    const bool authoring = a.authoring;
    // While authoring, a load also writes the file it synthesised. Turning it off for this one
    // load keeps a plain synth or rebalance from creating the file; it is restored afterwards so
    // that --save can write.
    if (missing) a.authoring = false;
    // Also sets seviyeNumarasi to the table's number, so the commands below print and save under
    // that one.
    a.SeviyeNumarasiDegisti(rng);
    a.authoring = authoring;
    // A table that did not load is not that level's: nothing is shown or saved over it.
    if (!a.loadError.empty()) throw eng::DataError(a.loadError);
  }
  if (cmd == "show") return TableText(a) + DamageText(a, played, o.asset);
  if (cmd == "summary") {
    // The level kind and the shares are those of the table's number, not of a higher number that
    // was asked for.
    std::string out = "Seviye_" + std::to_string(a.seviyeNumarasi) + ", " + LevelKind(a, a.seviyeNumarasi) + "\n";
    for (const std::string& line : a.SeviyeBilgileriDizisi()) out += line + "\n";
    return out;
  }
  if (cmd == "synth") {
    // Runs on the table just loaded, which supplies the column count for the new one.
    a.MevcutSeviyeyiRegenerate(rng);
    if (o.save) a.KaydetButton();
    return TableText(a) + (o.save ? "saved " + a.LevelFile(a.seviyeNumarasi).string() + "\n" : "");
  }
  if (cmd == "synth-all") return SynthAll(o, a, rng);
  if (cmd == "check") return Check(o, a, checkTuning);
  if (cmd == "rebalance") {
    // Logs the distributions as it works, and those lines come out ahead of the table.
    a.SafeSeviyeOlustur();
    if (o.save) a.KaydetButton();
    return TableText(a) + (o.save ? "saved " + a.LevelFile(a.seviyeNumarasi).string() + "\n" : "");
  }
  if (cmd == "capture") {
    // The same time as EgrilereGoreSeviyeGuncelle uses, worked out again here for the message; the
    // two have to stay alike.
    const float time = static_cast<float>(a.seviyeNumarasi) / static_cast<float>(a.BenzersizSeviyeSayisi);
    std::string out = "Seviye_" + std::to_string(a.seviyeNumarasi) + " captured at time " + std::to_string(time) + ":\n";
    for (const auto& [kind, share] : a.MevcutSeviyedeBlokOranlariniHesapla()) {
      const auto has = std::find_if(a.blokYogunlukEgrileri.begin(), a.blokYogunlukEgrileri.end(),
                                    [k = kind](const auto& e) { return static_cast<int>(e.first) == k; });  // a copy: clang 14 cannot capture a binding
      // A kind marked this way is listed for information only, as the capture has no curve to add
      // its key to.
      out += "  " + BlockTypeName(kind) + ": " + std::to_string(share) + (has == a.blokYogunlukEgrileri.end() ? " (no curve)" : "") + "\n";
    }
    // Adds the keys and writes the asset in one call, which works because authoring was restored
    // after the load.
    a.EgrilereGoreSeviyeGuncelle();
    return out + "wrote " + a.assetFile.string() + "\n";
  }
  if (cmd == "init") {
    // A table that already has rows and columns is left alone, yet the asset is written in either
    // case, now holding this level as its table in hand. The level file changes only with --save.
    a.BloklariBaslat();
    a.Save(a.assetFile);
    if (o.save) a.KaydetButton();
    return TableText(a) + "wrote " + a.assetFile.string() + (o.save ? " and " + a.LevelFile(a.seviyeNumarasi).string() : "") + "\n";
  }
  if (cmd == "convert-dat") {
    // A folder from the command line is taken as given, so a relative one starts at the working
    // directory. The asset's own relative folder starts at the data folder: beside data/tuning,
    // Resources/Levels becomes data/Resources/Levels.
    if (!o.positional.empty()) {
      a.sourceFolder = o.positional[0];
    } else if (fs::path(a.sourceFolder).is_relative()) {
      // Relative to the data folder: the one holding the asset's folder.
      a.sourceFolder = (a.assetFile.parent_path().parent_path() / a.sourceFolder).string();
    }
    a.ConvertDatToJson();
    // No text of its own: what the conversion logs is the output.
    return "";
  }
  if (cmd == "render") {
    const int n = a.seviyeNumarasi;
    const std::string title = "Seviye_" + std::to_string(n) + " - " +
                              std::to_string(a.BLOKLAR ? a.BLOKLAR->columns() : 0) + " columns x " +
                              std::to_string(a.BLOKLAR ? a.BLOKLAR->rows() : 0) + " rows - " + LevelKind(a, n);
    // The output path is present because needsOutput made RunLevelTool insist on -o.
    WriteLevelPng(*o.output, a.TextureToIntTablo(), title);
    return "wrote " + o.output->string() + "\n";
  }
  // Reached only by a command that is in the table but has no branch here, as unknown names are
  // turned away earlier.
  throw UsageError("unknown command " + cmd);
}

}  // namespace

LevelToolDefaults LevelToolDefaultsFor(const std::filesystem::path& dataDir) {
  // The last member stays empty. RunLevelTool takes the tuning check from the defaults it was
  // called with, so --assets does not switch it off.
  return {dataDir / "tuning" / "LevelScriptable.json", dataDir / "levels", {}};
}

// Works in two stages with a handler each: arguments, where any exception gives exit code 2, and
// the command itself, where it gives 1. Exceptions caught there become text in the result for the
// caller to print.
LevelToolResult RunLevelTool(const std::vector<std::string>& args, const LevelToolDefaults& defaults) {
  LevelToolResult result;
  Options o;
  const CommandInfo* info = nullptr;
  try {
    // Looked for before parsing, so it answers even beside options that would be refused.
    if (std::find(args.begin(), args.end(), "--version") != args.end()) {
      result.output = std::string("shavings-levels ") + SHAVINGS_VERSION + "\n";
      return result;
    }
    o = Parse(args, defaults);
    if (o.command.empty()) {
      if (o.help) {
        result.output = kLevelToolUsage;
        return result;
      }
      throw UsageError("no command given (try --help)");
    }
    const auto it = Commands().find(o.command);
    if (it == Commands().end()) throw UsageError("unknown command '" + o.command + "' (try --help)");
    info = &it->second;
    // Answered before the arguments are counted, so synth --help needs no level number.
    if (o.help) {
      result.output = CommandHelp(*info);
      return result;
    }
    const std::size_t wanted = info->takesLevel ? 1 : 0;
    if (info->optionalFolder ? o.positional.size() > 1 : o.positional.size() != wanted)
      throw UsageError(std::string("usage: ") + info->usage);
    // The value is thrown away and parsed again in Execute; doing it here makes a bad number a
    // command line error with code 2.
    if (info->takesLevel) ParseLevel(o.positional[0]);
    if (o.force && o.command != "synth-all") throw UsageError("--force applies to synth-all only");
    if (o.save && !info->allowsSave) throw UsageError("--save does not apply to " + o.command);
    if (o.output && !info->needsOutput) throw UsageError("-o does not apply to " + o.command);
    if (info->needsOutput && !o.output) throw UsageError(o.command + " needs -o FILE.png");
  } catch (const std::exception& e) {
    result.exitCode = 2;
    result.error = e.what();
    return result;
  }

  // Set up before the asset is loaded so that lines logged by the load are gathered too.
  eng::LogCapture capture;
  std::string answer;
  try {
    LevelScriptable asset = LevelScriptable::Load(o.asset);
    asset.levelsDir = o.levels;
    // Writing is allowed by default; Execute withdraws it for the read-only commands.
    asset.authoring = true;
    eng::Random rng(o.seed ? *o.seed : std::random_device{}());
    answer = Execute(o, *info, asset, rng, defaults.checkTuning);
  } catch (const std::exception& e) {
    result.exitCode = 1;
    result.error = e.what();
  }
  // The lines are added even after an exception, so the output shows what was logged before the
  // failure.
  std::string firstError;
  int errors = 0;
  for (const eng::LogLine& line : capture.Lines()) {
    result.output += std::string(eng::LevelName(line.level)) + ": " + line.text + "\n";
    // The counter rises only on error lines, and the first of them supplies the message.
    if (line.level == eng::LogLevel::Error && errors++ == 0) firstError = line.text;
  }
  result.output += answer;
  // An exception's message takes precedence over logged errors. Without one, three logged errors
  // give the first text followed by (and 2 more errors), and the command's answer is still in the
  // output.
  if (result.exitCode == 0 && errors > 0) {
    result.exitCode = 1;
    result.error = firstError + (errors > 1 ? " (and " + std::to_string(errors - 1) + " more errors)" : "");
  }
  return result;
}
