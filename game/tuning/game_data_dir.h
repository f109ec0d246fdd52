#pragma once
// Where the game's authored data lives (tuning/, levels/, sounds/, texts/).
#include <filesystem>

// The data folder: $SHAVINGS_DATA when set, else the installed one beside the executable
// (PREFIX/share/shavings for PREFIX/bin), else the one this build was made from.
std::filesystem::path DefaultGameDataDir();
