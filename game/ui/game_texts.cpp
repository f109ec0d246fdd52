/*
 * Each engine holds its own text table in a service, and lookups try that before one process-wide
 * default.
 */
#include "game/ui/game_texts.h"

#include "engine/core/engine.h"
#include "engine/core/service.h"
#include "game/tuning/game_data_dir.h"

namespace {

struct InstalledTexts : eng::Service {
  explicit InstalledTexts(eng::Engine&) {}
  std::shared_ptr<const TextTable> table;
};

const TextTable& DefaultTexts() {
  // If Load throws, the static stays uninitialised and the next call loads again.
  static const TextTable table = TextTable::Load(DefaultGameDataDir() / "texts");
  return table;
}

}  // namespace

const TextTable& Texts() {
  if (eng::Engine* engine = eng::Engine::CurrentOrNull())
    if (const auto& table = engine->Get<InstalledTexts>().table) return *table;
  return DefaultTexts();
}

std::string GameText(TextId id, TextTable::Values values) { return Texts().Format(id, values); }

void UseTexts(eng::Engine& engine, std::shared_ptr<const TextTable> table) {
  // This can free the previous table, so no reference from Texts() may be kept across it.
  engine.Get<InstalledTexts>().table = std::move(table);
}
