#pragma once
// Where the save store and the install secret live. Every executable takes `--data-dir PATH`
// (or `--data-dir=PATH`) to put them elsewhere.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace eng {

// $XDG_DATA_HOME/shavings when that is set to an absolute path, else $HOME/.local/share/shavings,
// else ".shavings-data" in the working folder.
std::filesystem::path DefaultDataDir();

// The folder named by the last `--data-dir` on the command line (argv[0] is skipped, nothing
// after "--" is read), or nothing when there is none. Throws DataError when the flag has no
// value (end of line, empty, or the next word is another "--" option).
std::optional<std::filesystem::path> DataDirFromArgs(int argc, char** argv);

// The same, removing the flag and its value from `args` (which holds no program name) so the
// rest can be parsed by the caller.
std::optional<std::filesystem::path> TakeDataDirArg(std::vector<std::string>& args);

// DataDirFromArgs, falling back to DefaultDataDir.
std::filesystem::path DataDirFor(int argc, char** argv);

}  // namespace eng
