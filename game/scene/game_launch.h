#pragma once
// Starting the game on an engine, the same way for the window, the headless game and the
// automation runner (and through it the browser): the save store and install secret of the data folder, the local analytics
// writing there, the seed, and "MainScene" loaded.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/engine.h"
#include "game/scene/game_data.h"

struct GameLaunch {
  std::filesystem::path saveDir;  // the user's data folder (--data-dir)
  std::shared_ptr<const GameData> data;
  std::uint64_t seed = 5489u;
  std::string scene = "MainScene";  // or one of the demo scenes of the stand-alone modules
  // Heard through the platform's sound output (OpenAL), opened before the scene loads; without
  // one the game plays silently and says so once. Off: sounds are only recorded.
  bool sound = false;
  // Something draws this game (the window, the browser): the pictures are painted before the
  // scene loads. Headless runs need only their names.
  bool pictures = false;
  // The development keys (R, D, O, B) answer: a developer's --dev launch only.
  bool developmentKeys = false;
};

// An unknown scene name is an eng::Error naming it and the scenes there are.
std::unique_ptr<eng::Engine> StartGame(const GameLaunch& launch);
