#include "platform/headless/headless_loop.h"

namespace platform {

int RunHeadless(eng::Engine& engine, const HeadlessOptions& options) {
  int ran = 0;
  while (ran < options.frames && !engine.quitRequested()) {
    engine.Frame(eng::Clock::kHeadlessStep);
    ++ran;
  }
  engine.Quit();
  return ran;
}

}  // namespace platform
