#pragma once
// DataWatcher: the designer's loop in the window. Twice a second it looks at the level, tuning
// and text files of the data folder; when one has changed on disk (or L is pressed, with --dev: R
// already respawns the blocks) it loads the data again and reloads the scene, so an edited level
// or tuning value is on screen at once. A
// data folder that no longer loads leaves the game as it was. Either way a line on screen (and
// in the log) says what happened. It lives on an object kept across scene loads.
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "engine/core/engine.h"
#include "engine/scene/component.h"
#include "engine/ui/text_label.h"
#include "game/scene/game_data.h"

class DataWatcher : public eng::Component {
 public:
  using Files = std::map<std::filesystem::path, std::pair<std::filesystem::file_time_type, std::uintmax_t>>;

  // Makes the watcher and its notice line in the engine's scene.
  static DataWatcher& Start(eng::Engine& engine, const std::filesystem::path& dataDir,
                            const std::string& language = TextTable::kDefaultLanguage);

  std::filesystem::path dir;
  std::string language;  // of the texts loaded again
  eng::Ref<eng::GameObject> panel;  // the notice, shown for a few seconds
  eng::Ref<eng::TextLabel> notice;
  float pollSeconds = 0.5f;
  float showSeconds = 4;

  // The level, tuning and text files with their times and sizes.
  static Files Scan(const std::filesystem::path& dir);
  // Loads the data again and reloads the scene; answers the line it shows.
  std::string Reload(const std::string& why);

  void Update() override;

 private:
  Files seen_;
  double nextPoll_ = 0;
  double hideAt_ = -1;
};
