/*
 * Ticks until the limit or a false Tick, then quits; frames the clock counted before the call are
 * left out.
 */
#include "platform/headless/headless_loop.h"

namespace platform {

int RunHeadless(eng::Engine& engine, const HeadlessOptions& options) {
  const long long first = engine.clock().frameCount();
  for (int i = 0; i < options.frames && engine.Tick(eng::Clock::kHeadlessStep); ++i) {
  }
  engine.Quit();
  return int(engine.clock().frameCount() - first);
}

}  // namespace platform
