// The game in the browser (built by scripts/build-web.sh into build-web/, never by the native
// build): the game's data packed at /data, the save store in the page's storage under
// "shavings", the frame loop on the page's animation frames, sound through Emscripten's OpenAL
// on Web Audio (the page resumes it on the first touch), vibration through the browser,
// and the page's test handle: shavings_command answers the automation runner's reading
// commands ("state", "store", "where", and "layout": where the visible pictures and labels are,
// screen_layout.h) with the runner's own JSON lines.
#include <emscripten/emscripten.h>

#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/audio/wav_file.h"
#include "engine/core/engine.h"
#include "engine/haptics/haptics.h"
#include "game/art/sound_art.h"
#include "game/scene/game_data.h"
#include "platform/web/web_haptics_device.h"
#include "platform/web/web_loop.h"
#include "screen_layout.h"
#include "sim_runner.h"

namespace {

constexpr const char* kSaveName = "shavings";  // the prefix of the page's storage items
constexpr std::uint64_t kSeed = 5489u;          // the native game's seed: the same numbers

// The page's own command: the interface's layout on the canvas as the last frame drew it.
class PageDriver : public sim::Driver {
 public:
  bool Command(const std::string& cmd, const nlohmann::json&, eng::Engine& engine, nlohmann::json& answer) override {
    if (cmd != "layout") return false;
    const eng::Vec2 screen{float(engine.input().screen.width), float(engine.input().screen.height)};
    answer = sim::ScreenLayout(engine, screen);
    answer["ok"] = true;
    answer["width"] = engine.input().screen.width;
    answer["height"] = engine.input().screen.height;
    return true;
  }
};

PageDriver g_driver;
std::unique_ptr<sim::Runner> g_runner;
std::unique_ptr<platform::WebLoop> g_loop;

EM_JS(void, shavings_fail, (const char* text), {
  if (Module["onFailure"]) Module["onFailure"](UTF8ToString(text));
});

// The language the page shows (?lang=, one the page has texts for), for the game to show too.
EM_JS(void, shavings_page_language, (char* out, int size), {
  stringToUTF8(Module["language"] || "en", out, size);
});

std::string PageLanguage() {
  char language[32] = {};
  shavings_page_language(language, int(sizeof language));
  return language;
}

// The sounds are made here rather than downloaded: the same synthesis that wrote data/sounds
// gives the same clips for a fraction of the bytes (the packed data leaves the WAVE files out).
void SynthesiseSounds(const std::filesystem::path& dir) {
  std::filesystem::create_directories(dir);
  for (const std::string& name : SoundArtNames()) eng::WriteWav(dir / (name + ".wav"), SynthesiseSound(name));
}

char* Copy(const std::string& s) {
  char* out = static_cast<char*>(std::malloc(s.size() + 1));
  if (out) std::memcpy(out, s.c_str(), s.size() + 1);
  return out;
}

}  // namespace

// One JSON command line in, the answer line out (malloc'd: the page frees it). Only commands
// that read are answered: input in the browser comes from real touches and clicks.
extern "C" EMSCRIPTEN_KEEPALIVE char* shavings_command(const char* line) {
  using nlohmann::json;
  if (!g_runner) return Copy(R"({"ok":false,"error":"the game is not running"})");
  const json command = json::parse(line ? line : "", nullptr, /*allow_exceptions=*/false);
  if (command.is_object() && command.contains("cmd") && command["cmd"].is_string()) {
    const std::string cmd = command["cmd"].get<std::string>();
    if (cmd != "state" && cmd != "store" && cmd != "where" && cmd != "layout")
      return Copy(json{{"ok", false}, {"error", "the page answers only \"state\", \"store\", \"where\" and \"layout\", not \"" + cmd + "\""}}
                      .dump(-1, ' ', false, json::error_handler_t::replace));
  }
  return Copy(g_runner->HandleLine(line ? line : ""));
}

// The page's one-tab rule (index.html): another tab of the site plays from now on.
extern "C" EMSCRIPTEN_KEEPALIVE void shavings_hand_over() {
  if (g_loop) g_loop->HandOver();
}

extern "C" EMSCRIPTEN_KEEPALIVE double shavings_frame_ms() { return g_loop ? g_loop->meanFrameMs() : 0; }
extern "C" EMSCRIPTEN_KEEPALIVE double shavings_frames_drawn() { return g_loop ? g_loop->framesDrawn() : 0; }

int main() {
  try {
    SynthesiseSounds("/data/sounds");
    g_runner = std::make_unique<sim::Runner>(sim::Options{
        .dataDir = kSaveName, .seed = kSeed, .data = LoadGameData("/data", PageLanguage()), .scene = "MainScene", .echoLog = true, .sound = true,
        .pictures = true, .driver = &g_driver});
    g_runner->engine().Get<eng::Haptics>().SetDevice(std::make_unique<platform::WebHapticsDevice>());
    g_loop = std::make_unique<platform::WebLoop>(
        g_runner->engine(), platform::RendererOptions{.fontFile = "/data/fonts/Comfortaa-Bold.ttf", .samples = 4, .resolveIntoWindow = false});
    g_loop->Start();
  } catch (const std::exception& e) {
    shavings_fail(e.what());
    return 1;
  }
  return 0;
}
