/*
 * Gathers the sprite names held by the scene's components and the game data, then looks each one
 * up in the sprite library. It sees just what the scene holds at the time of the call, so it
 * belongs after the scene is built.
 */
#include "game/scene/sprite_check.h"

#include <algorithm>

#include "engine/base/errors.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite_library.h"
#include "engine/ui/image.h"
#include "game/economy/incremental.h"
#include "game/ui/menu_manager.h"
#include "game/ui/settings_script.h"
#include "game/ui/top_level_slider.h"

std::vector<std::string> UsedSpriteNames(eng::Engine& engine, const GameData& data) {
  std::vector<std::string> names;
  auto add = [&](const eng::TextureHandle& h) {
    if (h.texture || h.assetName.empty()) return;  // pixels in hand, or nothing shown
    // A linear search instead of a set keeps the order of first sight: A, B, A gives A, B.
    if (std::find(names.begin(), names.end(), h.assetName) == names.end()) names.push_back(h.assetName);
  };
  const eng::Scene& scene = engine.scene();
  scene.ForEachComponent([&](eng::Component& c) {
    // The casts are separate tests, not an else chain, and also match derived types, so one
    // component can add names through several of them.
    if (auto* image = dynamic_cast<eng::Image*>(&c)) add(image->sprite);
    if (auto* renderer = dynamic_cast<eng::Renderer*>(&c))
      for (const eng::MaterialPtr& m : renderer->sharedMaterials())
        if (m)
          for (const auto& [property, texture] : m->textures()) add(texture);
    // The comma joins the calls into one statement, so the condition covers them all; a semicolon
    // between them would end it early.
    if (auto* menus = dynamic_cast<MenuManager*>(&c)) add(menus->chestSprite), add(menus->swordSprite);
    if (auto* s = dynamic_cast<SettingsScript*>(&c))
      add(s->muteSprite), add(s->unmuteSprite), add(s->vibrationOnSprite), add(s->vibrationOffSprite);
    if (auto* bar = dynamic_cast<TopLevelSlider*>(&c))
      add(bar->currentLevelIMG), add(bar->hardLevelIMG), add(bar->bossLevelIMG);
    if (auto* inc = dynamic_cast<Incremental*>(&c)) add(inc->OnSprite), add(inc->OffSprite);
  });
  for (const std::string& s : data.tuning.dataOfBuyButton.sprites) add(s);
  for (const MarketItem& item : data.market.marketItems) add(item.itemSprite);
  return names;
}

void CheckSpriteNames(eng::Engine& engine, const GameData& data) {
  const auto& library = engine.Get<eng::SpriteLibrary>();
  std::string missing;
  // Collects all the missing names before throwing, so one run reports the full list: A and B
  // missing reads unknown sprite "A", "B".
  for (const std::string& name : UsedSpriteNames(engine, data))
    if (!library.Has(name)) missing += (missing.empty() ? "\"" : ", \"") + name + "\"";
  if (!missing.empty()) throw eng::DataError("unknown sprite " + missing + ": no picture has that name");
}
