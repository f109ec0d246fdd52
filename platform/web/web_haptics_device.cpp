/*
 * Turns a clip's pulses into one list of milliseconds and hands it to the browser in a single
 * call. Each pulse appends two entries, even an unfelt one, so vibrations and pauses keep their
 * places.
 */
#include "platform/web/web_haptics_device.h"

#include <emscripten/emscripten.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// The pattern alternates vibration and pause in milliseconds.
EM_JS(void, shavings_vibrate, (const int* pattern, int count), {
  if (typeof navigator === "undefined" || typeof navigator.vibrate !== "function") return;
  const ms = [];
  for (let i = 0; i < count; ++i) ms.push(HEAP32[(pattern >> 2) + i]);
  try {
    navigator.vibrate(ms);
  } catch (e) {
  }
});

int Milliseconds(float seconds) {
  // The negated test also turns NaN into 0; longer times are capped at 10000 ms.
  if (!(seconds > 0)) return 0;
  return int(std::lround(std::min(seconds, 10.0f) * 1000.0f));
}

}  // namespace

namespace platform {

void WebHapticsDevice::Play(const eng::HapticClip& clip) {
  std::vector<int> pattern;  // vibrate, pause, vibrate, pause, ...
  for (const eng::HapticPulse& pulse : clip.pulses) {
    const bool felt = pulse.intensity * level_ >= 0.5f;
    pattern.push_back(felt ? Milliseconds(pulse.duration) : 0);
    // An unfelt pulse keeps its time as silence: 0.1 s plus a 0.05 s pause becomes 0, 150.
    pattern.push_back(Milliseconds(pulse.pause) + (felt ? 0 : Milliseconds(pulse.duration)));
  }
  while (!pattern.empty() && pattern.back() == 0) pattern.pop_back();
  if (pattern.empty() || std::none_of(pattern.begin(), pattern.end(), [](int ms) { return ms > 0; })) return;
  shavings_vibrate(pattern.data(), int(pattern.size()));
}

}  // namespace platform
