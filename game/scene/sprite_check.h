#pragma once
// Start-up check that every sprite name the scene can show resolves to a picture: the images
// and material textures of every object (templates and hidden screens included), the sprites
// the managers swap in later (goal, settings, progress-bar and upgrade pictures) and the tuning
// assets' sprite lists. A name the engine's SpriteLibrary lacks is an eng::DataError naming it,
// so a missing picture stops the game at start-up instead of drawing a blank box.
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "game/scene/game_data.h"

// Every sprite name in use, each once, in the order found.
std::vector<std::string> UsedSpriteNames(eng::Engine& engine, const GameData& data);

// Throws eng::DataError naming every unknown sprite.
void CheckSpriteNames(eng::Engine& engine, const GameData& data);
