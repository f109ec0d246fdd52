#pragma once
// The one scene of the game, "MainScene", assembled in code: the managers in the order the game
// needs (LevelSystem first, since the others read the level number when they wake), the camera,
// the menus, and the objects of each subsystem. A win's reload and a retry rebuild it.
#include <memory>

#include "engine/core/engine.h"
#include "game/scene/game_data.h"

inline constexpr const char* kMainScene = "MainScene";

// Registers every scene builder of the game with the engine.
void RegisterScenes(eng::Engine& engine, std::shared_ptr<const GameData> data);

// Builds "MainScene" into the scene (what the registered builder runs).
void BuildMainScene(eng::Scene& scene, const GameData& data);
