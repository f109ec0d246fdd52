/*
 * Chooses the data folder: a --data-dir argument comes first, then an absolute XDG_DATA_HOME, then
 * HOME, and last a folder relative to the working directory. TakeDataDirArg removes what it
 * recognises from the list, and when the flag is repeated the last one wins.
 */
#include "engine/store/data_dir.h"

#include <cstdlib>
#include <string_view>

#include "engine/base/errors.h"

namespace eng {

namespace {

constexpr std::string_view kFlag = "--data-dir";

std::filesystem::path FlagValue(std::string_view value) {
  if (value.empty()) throw DataError("--data-dir needs a folder: --data-dir PATH or --data-dir=PATH");
  return std::filesystem::path(std::string(value));
}

}  // namespace

std::filesystem::path DefaultDataDir() {
  // Relative values are invalid for XDG variables and are ignored.
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg && xdg[0] == '/') return std::filesystem::path(xdg) / "shavings";
  const char* home = std::getenv("HOME");
  if (home && home[0] != '\0') return std::filesystem::path(home) / ".local" / "share" / "shavings";
  return ".shavings-data";
}

std::optional<std::filesystem::path> TakeDataDirArg(std::vector<std::string>& args) {
  std::optional<std::filesystem::path> dir;
  for (std::size_t i = 0; i < args.size();) {
    std::string_view a = args[i];
    // A bare "--" ends the search; it and everything after it stay in the list.
    if (a == "--") break;
    if (a == kFlag) {
      // A following option does not count as the value, so "--data-dir --x" throws here, before
      // args[i + 1] is used.
      if (i + 1 >= args.size() || std::string_view(args[i + 1]).starts_with("--")) FlagValue({});
      dir = FlagValue(args[i + 1]);
      // The index stays put because the next argument slides into this place.
      args.erase(args.begin() + long(i), args.begin() + long(i) + 2);
    } else if (a.starts_with(kFlag) && a[kFlag.size()] == '=') {
      // The value is copied into a path before the erase, since the view points into the string
      // being removed.
      dir = FlagValue(a.substr(kFlag.size() + 1));
      args.erase(args.begin() + long(i));
    } else {
      ++i;
    }
  }
  return dir;
}

std::optional<std::filesystem::path> DataDirFromArgs(int argc, char** argv) {
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) args.emplace_back(argv[i] ? argv[i] : "");
  return TakeDataDirArg(args);
}

std::filesystem::path DataDirFor(int argc, char** argv) {
  if (auto dir = DataDirFromArgs(argc, argv)) return *dir;
  return DefaultDataDir();
}

}  // namespace eng
