#pragma once
// The one scene of the game, "MainScene", assembled in code.
#include "engine/core/engine.h"

inline constexpr const char* kMainScene = "MainScene";

// Registers every scene builder of the game with the engine.
void RegisterScenes(eng::Engine& engine);
