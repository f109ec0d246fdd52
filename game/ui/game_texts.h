#pragma once
// The text table the current engine's game shows. The scene registry installs the one loaded
// with the game's data; parts of the game built by hand (tests, tools) read English from the
// default data folder.
#include <memory>
#include <string>

#include "game/tuning/text_table.h"

namespace eng {
class Engine;
}

// The installed table of the current engine, else the default folder's English (loaded once;
// a broken file is its eng::DataError).
const TextTable& Texts();
// Texts().Format(id, values): what a label shows.
std::string GameText(TextId id, TextTable::Values values = {});
// From now on `engine`'s game shows `table` (kept alive by the engine).
void UseTexts(eng::Engine& engine, std::shared_ptr<const TextTable> table);
