#pragma once
// The game's pictures, drawn by code into one atlas texture: the interface icons (vector
// shapes), the upgrade and round button backs, and the scraper tier pictures rendered from the
// scraper models. Laid out once per process and shared by every engine; painted only where
// something draws (the window, the browser), once, by PaintGameIcons: headless runs need the
// names, not the pixels.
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

// The atlas's layout, made on the first call; its texture has no pixels until painted.
const IconAtlas& GameIcons();
// Paints the atlas (once; safe from any thread, e.g. beside the window's start-up). Call it
// before the first frame is drawn.
void PaintGameIcons();

// Adds every picture of the atlas to the engine's SpriteLibrary.
void RegisterGameSprites(eng::Engine& engine);

// The tier picture names the Buy button and the rewards use ("ScraperIcon1" ...).
std::string ScraperIconName(int level);
