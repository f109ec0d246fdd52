/*
 * Adds each frame's scaled delta to both counters, after Start has loaded the total that Update
 * builds on.
 */
#include "game/ui/play_time.h"

#include <cmath>
#include <string>

#include "engine/core/engine.h"
#include "engine/log/log.h"

void PlayTime::Start() {
  const float stored = eng::Engine::Current().store().GetFloat(kKey, 0);
  // NaN or infinity would persist through every later addition and be saved again.
  if (!std::isfinite(stored) || stored < 0) {
    eng::LogWarning(std::string("PlayTime: the stored \"") + kKey + "\" (" + std::to_string(stored) +
                    ") is not a play time; counting starts again from 0");
    totalPlayTimeInSeconds = 0;
    return;
  }
  totalPlayTimeInSeconds = stored;
}

void PlayTime::Update() {
  const float dt = eng::Engine::Current().clock().deltaTime();
  currentPlayTimeInSeconds += dt;
  totalPlayTimeInSeconds += dt;
}

void PlayTime::OnApplicationQuit() { eng::Engine::Current().store().SetFloat(kKey, totalPlayTimeInSeconds); }

void PlayTime::OnDestroy() {
  // The engine may already be gone at shutdown. Writing after OnApplicationQuit is harmless, since
  // the total is overwritten, not added to.
  if (eng::Engine::HasCurrent()) eng::Engine::Current().store().SetFloat(kKey, totalPlayTimeInSeconds);
}
