#pragma once
// The game's pictures, drawn by code into one atlas texture: the interface icons (vector
// shapes), the upgrade and round button backs, and the scraper tier pictures rendered from the
// scraper models. Drawn once per process and shared by every engine.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/render/sprite_library.h"

struct IconAtlas {
  std::shared_ptr<eng::Texture> texture;
  std::map<std::string, eng::Sprite> sprites;  // by sprite name
};

// The atlas, drawn on the first call.
const IconAtlas& GameIcons();

// Adds every picture of the atlas to the engine's SpriteLibrary.
void RegisterGameSprites(eng::Engine& engine);

// The tier picture names the Buy button and the rewards use ("ScraperIcon1" ...).
std::string ScraperIconName(int level);
