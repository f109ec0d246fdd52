/*
 * Polls the data folder's JSON files from the frame update and reloads the game when their set,
 * times or sizes differ from the last snapshot. Start builds the notice and takes the first
 * snapshot; Update compares later ones with it and passes the reason to Reload, whose answer
 * becomes the notice text. The snapshot is renewed before each reload whatever its outcome, so a
 * broken file is reported once and tried again only after another change or key press.
 */
#include "data_watcher.h"

#include <exception>
#include <system_error>

#include "engine/core/engine.h"
#include "engine/log/log.h"
#include "engine/scene/scene.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_node.h"
#include "game/scene/main_scene.h"

namespace fs = std::filesystem;

DataWatcher& DataWatcher::Start(eng::Engine& engine, const fs::path& dataDir, const std::string& language) {
  eng::Scene& scene = engine.scene();
  auto& root = scene.CreateObject("DataWatcher");
  // Reload loads the scene anew; without this the watcher would go with the old one, snapshot and
  // notice included.
  root.dontDestroyOnLoad = true;
  auto& canvas = root.AddComponent<eng::Canvas>();
  canvas.sortingOrder = 30;  // above every screen, the load-failure one included
  canvas.scaleMode = eng::Canvas::ScaleMode::Fit;
  root.AddComponent<eng::RectNode>().Stretch();
  auto& strip = scene.CreateObject("Notice", &root);
  auto& rect = strip.AddComponent<eng::RectNode>(eng::Vec2{0, 90}, eng::Vec2{700, 110});
  rect.anchorMin = rect.anchorMax = {0.5f, 0};
  // The strip must not catch presses meant for the game under it.
  strip.AddComponent<eng::Image>(eng::Color{0.05f, 0.05f, 0.08f, 0.85f}).raycastTarget = false;
  auto& line = scene.CreateObject("Text", &strip);
  line.AddComponent<eng::RectNode>(eng::Vec2{0, 0}, eng::Vec2{680, 100});
  auto& label = line.AddComponent<eng::TextLabel>();
  label.fontSize = 24;
  strip.SetActive(false);
  auto& watcher = root.AddComponent<DataWatcher>();
  watcher.dir = dataDir;
  watcher.language = language;
  watcher.panel = eng::Ref<eng::GameObject>(strip);
  watcher.notice = eng::Ref<eng::TextLabel>(label);
  // Taken now so that the first poll does not see every file as new.
  watcher.seen_ = Scan(dataDir);
  return watcher;
}

DataWatcher::Files DataWatcher::Scan(const fs::path& dir) {
  Files files;
  for (const char* sub : {"levels", "tuning", "texts"}) {
    std::error_code ec;
    // With the error code a missing folder gives an empty range instead of an exception, so its
    // files count as absent.
    for (const auto& entry : fs::directory_iterator(dir / sub, ec)) {
      if (entry.path().extension() != ".json") continue;
      std::error_code e1, e2;
      const auto time = fs::last_write_time(entry.path(), e1);
      const auto size = fs::file_size(entry.path(), e2);
      // A file that vanishes between the listing and these two readings is left out.
      if (!e1 && !e2) files[entry.path()] = {time, size};
    }
  }
  return files;
}

std::string DataWatcher::Reload(const std::string& why) {
  eng::Engine& engine = eng::Engine::Current();
  std::string line;
  try {
    // LoadGameData is evaluated first, so when it throws neither the registered scenes nor the
    // running one has been touched.
    RegisterScenes(engine, LoadGameData(dir, language));
    engine.LoadScene(kMainScene);
    line = "Reloaded the data (" + why + ")";
    eng::LogInfo(line);
  } catch (const std::exception& e) {
    line = std::string(e.what()) + "; the game keeps the data it had";
    eng::LogError(line);
  }
  return line;
}

void DataWatcher::Update() {
  eng::Engine& engine = eng::Engine::Current();
  const double now = engine.clock().unscaledTime();
  // A negative hideAt_ means that no notice is waiting to be hidden.
  if (hideAt_ >= 0 && now >= hideAt_) {
    panel->SetActive(false);
    hideAt_ = -1;
  }
  std::string why;
  // A key is a developer's (--dev): a player's L reloading the scene would abandon a drop.
  if (engine.input().developmentKeyDown(eng::Key::L)) why = "L pressed";
  if (why.empty() && now >= nextPoll_) {
    nextPoll_ = now + pollSeconds;
    Files files = Scan(dir);
    // Names the first new or changed file in path order. If every file found matches its old
    // stamp, the maps can differ only by a missing entry, hence the removal message.
    if (files != seen_) {
      for (const auto& [path, stamp] : files) {
        const auto was = seen_.find(path);
        if (was == seen_.end() || was->second != stamp) {
          why = path.filename().string() + " changed";
          break;
        }
      }
      if (why.empty()) why = "a file was removed";
      seen_ = std::move(files);
    }
  }
  if (why.empty()) return;
  // Needed for the key press, which skips the poll. Scanning before the load also means that a
  // file saved during the load differs at the next poll and is picked up then.
  seen_ = Scan(dir);
  notice->SetText(Reload(why));
  panel->SetActive(true);
  hideAt_ = now + showSeconds;
}
