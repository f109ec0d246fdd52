/*
 * Builds an engine over the save folder, sets its seed, keys, analytics and sound, registers the
 * sprites and scenes, and loads the requested scene last, so its builder finds all of that in
 * place. The launch data may be null for a demo scene, but building MainScene dereferences it.
 */
#include "game/scene/game_launch.h"

#include "engine/analytics/analytics.h"
#include "engine/analytics/local_analytics.h"
#include "engine/audio/audio.h"
#include "engine/audio/openal_audio_device.h"
#include "engine/log/log.h"
#include "engine/store/install_secret.h"
#include "engine/store/save_store.h"
#include "game/art/icon_atlas.h"
#include "game/scene/demo_scenes.h"
#include "game/scene/main_scene.h"
#include "game/scene/sprite_check.h"

std::unique_ptr<eng::Engine> StartGame(const GameLaunch& launch) {
  auto engine = std::make_unique<eng::Engine>(eng::OpenSaveStore(launch.saveDir),
                                              eng::LoadOrCreateInstallSecret(launch.saveDir));
  engine->random().Seed(launch.seed);
  engine->input().developmentKeys = launch.developmentKeys;
  engine->Get<eng::Analytics>().SetBackend(std::make_unique<eng::LocalAnalytics>(engine->clock(), launch.saveDir));
  if (launch.sound) {
    try {
      // SetDevice is reached only once Open has returned, so a failed open sets no device and the
      // launch goes on.
      engine->Get<eng::Audio>().SetDevice(eng::OpenAlAudioDevice::Open());
    } catch (const eng::Error& e) {
      eng::LogWarning(std::string("Audio: ") + e.what() + "; playing without sound");
    }
  }
  if (launch.pictures) PaintGameIcons();
  RegisterGameSprites(*engine);
  RegisterScenes(*engine, launch.data);
  RegisterDemoScenes(*engine);
  // Checked after both registrations, so the demo scenes' names count too.
  if (!engine->HasScene(launch.scene)) throw eng::Error("no scene named \"" + launch.scene + "\" (scenes: " + SceneNames() + ")");
  engine->LoadSceneNow(launch.scene);
  if (launch.data) CheckSpriteNames(*engine, *launch.data);
  return engine;
}
