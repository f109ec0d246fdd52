/*
 * Builds a modal screen out of scene objects when a level cannot start, and leaves it by loading
 * the scene again. Show hangs the message, the two buttons and the component itself on one root,
 * and the button listeners come back to that component through a Ref. Both choices end in
 * LoadScene; Next first stores the number the new scene will start from, so the store is what
 * carries the choice across the reload.
 */
#include "game/level/level_load_failure.h"

#include "engine/core/engine.h"
#include "engine/scene/scene.h"
#include "engine/store/tamper_store.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_node.h"
#include "game/core/game_manager.h"
#include "game/core/level_system.h"
#include "game/ui/game_texts.h"

namespace {

constexpr int kOrder = 20;  // above the menus' overlay
constexpr const char* kScene = "MainScene";

// Both anchors sit at the parent's centre, so `position` is an offset from that centre and `size`
// does not stretch with the parent.
eng::RectNode& Rect(eng::Scene& scene, eng::GameObject& parent, const std::string& name, eng::Vec2 position, eng::Vec2 size) {
  auto& rect = scene.CreateObject(name, &parent).AddComponent<eng::RectNode>(position, size);
  rect.anchorMin = rect.anchorMax = {0.5f, 0.5f};
  return rect;
}

// The buttons are 260 wide, so the x of -150 and 150 that Show passes leaves a gap of 40 between
// them.
eng::Button& Choice(eng::Scene& scene, eng::GameObject& parent, const std::string& name, float x, const std::string& caption) {
  auto& o = Rect(scene, parent, name, {x, -260}, {260, 110}).gameObject();
  o.AddComponent<eng::Image>(eng::Color{0.2f, 0.55f, 0.95f, 1});
  auto& button = o.AddComponent<eng::Button>();
  auto& label = Rect(scene, o, "Caption", {0, 0}, {260, 110}).gameObject().AddComponent<eng::TextLabel>(caption);
  label.fontSize = 44;
  return button;
}

// Lines of at most `width` characters, broken at spaces, a word too long for a line (a path) after
// a '/' or, failing that, anywhere: labels do not wrap by themselves.
std::string Wrapped(const std::string& text, std::size_t width) {
  // With width 10, "levels/Seviye_12.json" becomes "levels/", "Seviye_12." and "json": the first
  // cut follows the slash, the second finds none and falls at the width.
  std::string out, line;
  auto flush = [&] {
    if (!out.empty()) out += '\n';
    out += line;
    line.clear();
  };
  std::size_t i = 0;
  while (i < text.size()) {
    if (text[i] == '\n') {
      flush();
      ++i;
      continue;
    }
    std::size_t end = text.find_first_of(" \n", i);
    if (end == std::string::npos) end = text.size();
    std::string word = text.substr(i, end - i);
    i = end < text.size() && text[end] == ' ' ? end + 1 : end;
    while (word.size() > width) {
      if (!line.empty()) flush();
      // Searching back from width - 1 keeps the slash itself within the line. A slash at index 0
      // does not count, as it would leave a line of its own.
      std::size_t cut = word.rfind('/', width - 1);
      cut = cut == std::string::npos || cut == 0 ? width : cut + 1;
      line = word.substr(0, cut);
      flush();
      word.erase(0, cut);
    }
    // The 1 is the joining space: at width 10, a line of 5 still takes a word of 4 but not one of
    // 5.
    if (!line.empty() && line.size() + 1 + word.size() > width) flush();
    line += (line.empty() ? "" : " ") + word;
  }
  if (!line.empty()) flush();
  return out;
}

}  // namespace

LevelLoadFailure& LevelLoadFailure::Show(eng::Scene& scene, int level, const std::string& message) {
  auto& root = scene.CreateObject("LevelLoadFailure");
  auto& canvas = root.AddComponent<eng::Canvas>();
  canvas.sortingOrder = kOrder;
  canvas.scaleMode = eng::Canvas::ScaleMode::Fit;
  root.AddComponent<eng::RectNode>().Stretch();
  auto& backdrop = scene.CreateObject("Backdrop", &root);
  backdrop.AddComponent<eng::RectNode>().Stretch();
  backdrop.AddComponent<eng::Image>(eng::Color{0.05f, 0.05f, 0.08f, 0.95f});  // takes every press
  auto& screen = root.AddComponent<LevelLoadFailure>();
  screen.level = level;
  auto& label = Rect(scene, root, "Message", {0, 120}, {660, 520}).gameObject().AddComponent<eng::TextLabel>(
      GameText(TextId::LevelLoadFailed, {{"level", std::to_string(level)}}) + "\n\n" + Wrapped(message, 38));
  label.fontSize = 30;
  screen.text = eng::Ref<eng::TextLabel>(label);
  eng::Ref<LevelLoadFailure> self(screen);
  screen.retry = eng::Ref<eng::Button>(Choice(scene, root, "Retry", -150, Texts().Get(TextId::LevelLoadRetry)));
  screen.retry->AddListener([self] { self->Retry(); });
  screen.next = eng::Ref<eng::Button>(Choice(scene, root, "Next", 150, Texts().Get(TextId::LevelLoadNext)));
  screen.next->AddListener([self] { self->Next(); });
  // There may be no GameManager in the scene, and the screen still has to come up then.
  if (auto* gm = GameManager::Ins().get()) gm->isGamePlaying = false;
  return screen;
}

void LevelLoadFailure::Retry() {
  retry->interactable = next->interactable = false;
  eng::Engine::Current().LoadScene(kScene);
}

void LevelLoadFailure::Next() {
  retry->interactable = next->interactable = false;
  eng::Engine& engine = eng::Engine::Current();
  // `level` is the player's own number, not the table's, so Next moves on even when tables repeat.
  // The largest int stays as it is, because adding 1 would overflow.
  engine.tamperStore().SetInt(LevelSystem::kLevelNoKey, level < 2147483647 ? level + 1 : level);
  engine.LoadScene(kScene);
}
