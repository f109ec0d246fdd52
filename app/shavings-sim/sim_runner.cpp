/*
 * Runs the game headless on JSON commands, one at a time. HandleLine parses a line and Handle
 * picks the command by its "cmd" field, feeds input where needed and ticks the engine, so game
 * time passes only inside a command. The game's parts are reached through their Ins() accessors
 * and tested for null, because a scene may lack some of them. Helpers report a bad command by
 * throwing CommandError, which Handle turns into an answer with "ok" false. State gathers the
 * whole snapshot without ticking, and a restart tears the engine down and boots a new one from the
 * same options.
 */
#include "sim_runner.h"

#include "controls.h"

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/analytics/analytics.h"
#include "engine/core/engine.h"
#include "engine/analytics/local_analytics.h"
#include "engine/haptics/haptics.h"
#include "engine/haptics/recording_haptics_device.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_node.h"
#include "engine/ui/ui_pointer.h"
#include "game/board/auto_merge.h"
#include "game/board/buy_button.h"
#include "game/board/grid_controller.h"
#include "game/board/trash.h"
#include "game/board/grid.h"
#include "game/board/scraper.h"
#include "game/core/cam_follow.h"
#include "game/core/effect_grantor.h"
#include "game/core/game_manager.h"
#include "game/core/level_properties.h"
#include "game/core/level_system.h"
#include "game/economy/incremental.h"
#include "game/economy/market_manager.h"
#include "game/encounters/boss.h"
#include "game/level/level_generator.h"
#include "game/scene/game_data.h"
#include "game/scene/game_launch.h"
#include "game/tutorial/tutorial.h"
#include "game/tutorial/tutorial_manager.h"
#include "game/ui/menu_manager.h"
#include "game/ui/save_notice.h"

using nlohmann::json;

namespace sim {

namespace {

// This comes to 864000 frames. The limit holds for "frames", "seconds" and "until", so a mistyped
// number cannot keep the runner busy without end.
constexpr long long kMaxFrames = 60LL * 60 * 60 * 4;  // four hours of game time per command
// State trims the log capture to this many lines before it copies them into the answer.
constexpr std::size_t kLogLines = 200;
// With one frame for the press and one for the release, a whole drag takes 12 frames.
constexpr int kDragFrames = 10;  // a drag moves over this many frames between press and release

// Carries a message meant for the sender of the command. Helpers throw it from any depth, and
// Handle catches it and answers with its text.
struct CommandError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

json Fail(const std::string& error) { return json{{"ok", false}, {"error", error}}; }

// The reference points into `c`, so it is good only while the command object lives.
const json& Field(const json& c, const char* name) {
  auto it = c.find(name);
  if (it == c.end()) throw CommandError(std::string("missing field \"") + name + "\"");
  return *it;
}

// NaN must be stopped here: the callers' range checks ask whether a value is too small or too
// large, and both comparisons are false for NaN, so it would pass them.
double Number(const json& c, const char* name) {
  const json& v = Field(c, name);
  if (!v.is_number()) throw CommandError(std::string("field \"") + name + "\" must be a number");
  const double d = v.get<double>();
  if (!std::isfinite(d)) throw CommandError(std::string("field \"") + name + "\" must be finite");
  return d;
}

// `max` must not be negative, since it is also compared as an unsigned number. With a max of
// 864000, 18446744073709551615 fails the first range test instead of being read as -1, while a
// real -1 passes that one and fails the second. A value written as 2.0 is a float to the parser
// and is refused, even though it is whole.
long long Count(const json& c, const char* name, long long max) {
  const json& v = Field(c, name);
  if (!v.is_number_integer() && !v.is_number_unsigned())
    throw CommandError(std::string("field \"") + name + "\" must be a whole number");
  // Read as signed; an unsigned value past the signed range is simply too large.
  if (v.is_number_unsigned() && v.get<std::uint64_t>() > std::uint64_t(max))
    throw CommandError(std::string("field \"") + name + "\" must be at most " + std::to_string(max));
  const long long n = v.get<long long>();
  if (n < 0 || n > max)
    throw CommandError(std::string("field \"") + name + "\" must be between 0 and " + std::to_string(max));
  return n;
}

std::string Text(const json& c, const char* name) {
  const json& v = Field(c, name);
  if (!v.is_string()) throw CommandError(std::string("field \"") + name + "\" must be a string");
  return v.get<std::string>();
}

// The screen point of board cell `value` (cell order) or, where allowed, of the trash, as the
// main camera sees it: where a finger would touch.
eng::Vec2 BoardPoint(const json& value, const char* name, bool trashAllowed) {
  const GridController* board = GridController::Ins().get();
  const eng::Camera* camera = eng::Camera::Main();
  if (!board || !camera) throw CommandError("this scene has no board");
  eng::Vec3 world;
  if (value.is_string() && trashAllowed) {
    if (value.get<std::string>() != "trash")
      throw CommandError(std::string("field \"") + name + "\" must be a cell index or \"trash\"");
    const Trash* trash = Trash::Ins().get();
    if (!trash) throw CommandError("this scene has no trash");
    // Where the trash stands, shown or not: a release there over a hidden trash returns the scraper.
    world = trash->AllParent ? trash->AllParent->position() : trash->gameObject().position();
  } else {
    const long long cells = static_cast<long long>(board->grids.size());
    if (!value.is_number_integer() && !value.is_number_unsigned())
      throw CommandError(std::string("field \"") + name + "\" must be a cell index" +
                         (trashAllowed ? " or \"trash\"" : ""));
    if (value.is_number_unsigned() ? value.get<std::uint64_t>() >= std::uint64_t(cells)
                                   : (value.get<long long>() < 0 || value.get<long long>() >= cells))
      throw CommandError(std::string("field \"") + name + "\" must be a cell index from 0 to " +
                         std::to_string(cells - 1));
    // The index is known to be in range here, so the signed read is exact. The slot itself may
    // still hold no cell, which is tested next.
    const Grid* cell = board->grids[std::size_t(value.get<long long>())].get();
    if (!cell) throw CommandError("that cell is gone");
    world = cell->gameObject().position();
  }
  const eng::Vec3 screen = camera->WorldToScreenPoint(world);
  // The z of the screen point is its depth in front of the camera. At zero or below, x and y name
  // no place a finger could touch.
  if (screen.z <= 0) throw CommandError(std::string("field \"") + name + "\" is behind the camera");
  return {screen.x, screen.y};
}

// The screen rectangle (pixels, origin bottom-left) the scraper of board cell `value` covers: every
// mesh of its model, its boxes' corners as the main camera sees them; on the board or falling.
json ScraperRect(const json& value) {
  const GridController* board = GridController::Ins().get();
  const eng::Camera* camera = eng::Camera::Main();
  if (!board || !camera) throw CommandError("this scene has no board");
  const long long cells = static_cast<long long>(board->grids.size());
  // One signed test is enough here: an unsigned value past the signed range, such as 2^64 - 1,
  // reads as -1 and is refused as negative.
  if (!value.is_number_integer() || value.get<long long>() < 0 || value.get<long long>() >= cells)
    throw CommandError("field \"scraper\" must be a cell index from 0 to " + std::to_string(cells - 1));
  const Grid* cell = board->grids[std::size_t(value.get<long long>())].get();
  const Scraper* scraper = cell ? cell->scraper.get() : nullptr;
  if (!scraper) throw CommandError("cell " + std::to_string(value.get<long long>()) + " holds no scraper");
  // The box starts inside out, so the first corner seen sets both ends. If no corner is seen it
  // stays inside out, which is what the check after the loop looks for.
  eng::Vec2 lo{std::numeric_limits<float>::infinity()}, hi{-std::numeric_limits<float>::infinity()};
  for (const eng::MeshRenderer* r : scraper->gameObject().GetComponentsInChildren<eng::MeshRenderer>()) {
    if (!r->mesh || !r->gameObject().activeInHierarchy()) continue;
    const eng::Bounds& b = r->mesh->bounds();
    const eng::Mat4 toWorld = r->gameObject().localToWorld();
    for (int k = 0; k < 8; ++k) {
      // The three low bits of k choose the sign on each axis, which gives the eight corners. For k
      // = 5 (binary 101) the signs are +1, -1, +1.
      const eng::Vec3 corner = b.center + b.extents * eng::Vec3(k & 1 ? 1 : -1, k & 2 ? 1 : -1, k & 4 ? 1 : -1);
      const eng::Vec3 screen = camera->WorldToScreenPoint(eng::Vec3(toWorld * eng::Vec4(corner, 1)));
      // A corner behind the camera would project to a misleading place and stretch the box, so the
      // rectangle spans just the corners in front.
      if (screen.z <= 0) continue;
      lo = glm::min(lo, eng::Vec2(screen.x, screen.y));
      hi = glm::max(hi, eng::Vec2(screen.x, screen.y));
    }
  }
  if (!(lo.x <= hi.x)) throw CommandError("the scraper of that cell shows nothing in front of the camera");
  return {{"ok", true}, {"level", scraper->level}, {"rect", json::array({lo.x, lo.y, hi.x - lo.x, hi.y - lo.y})}};
}

// {"cmd":"where","ui":NAME} | {"cell":I} | {"trash":true}: the screen point (pixels, origin
// bottom-left, as "pointer" takes them) a finger would touch; nothing is pressed.
// {"cmd":"where","scraper":I}: the screen rectangle of cell I's scraper, {"rect":[x,y,w,h]}.
json Where(eng::Engine& engine, const json& c) {
  eng::Vec2 at;
  // When a command names several targets the first match wins, in the order "scraper", "ui",
  // "cell", "trash".
  if (c.contains("scraper")) return ScraperRect(c["scraper"]);
  if (c.contains("ui")) {
    const std::string name = Text(c, "ui");
    // Only the control's presence is checked, not PressRefusal as the "ui" command does, so
    // getting a point here does not promise that "ui" would agree to press it.
    if (!FindControl(engine.scene(), name)) throw CommandError("no control named \"" + name + "\" is on screen");
    at = PressPoint(engine.scene(), name);
  } else if (c.contains("cell")) {
    at = BoardPoint(c["cell"], "cell", false);
  } else if (c.contains("trash") && c["trash"] == true) {
    at = BoardPoint("trash", "trash", true);
  } else {
    throw CommandError("where needs \"ui\", \"cell\", \"scraper\" or \"trash\":true");
  }
  return {{"ok", true}, {"x", at.x}, {"y", at.y}};
}

}  // namespace

// Data that had to be loaded is kept in options_, so a restart boots from the same assets without
// reading them again.
Runner::Runner(Options options) : options_(std::move(options)) {
  if (!options_.data) options_.data = LoadGameData(DefaultGameDataDir());
  Boot();
}

Runner::~Runner() { Shutdown(); }

// A restart comes through here as well, with the same data folder and the same seed as the first
// boot. The driver is told only after StartGame has returned, so it is handed a finished engine.
void Runner::Boot() {
  engine_ = StartGame({.saveDir = options_.dataDir, .data = options_.data, .seed = options_.seed, .scene = options_.scene,
                       .sound = options_.sound, .pictures = options_.pictures,
                       .developmentKeys = options_.developmentKeys});
  if (options_.driver) options_.driver->Started(*engine_);
}

// The order matters: the engine is told to quit first, the driver then gets its last look while
// the engine still exists, and only after that is the engine destroyed. The null test lets this
// run again with nothing left to stop.
void Runner::Shutdown() {
  if (!engine_) return;
  engine_->Quit();
  if (options_.driver) options_.driver->Stopping(*engine_);
  engine_.reset();
}

// Tells the engine to quit but keeps the object, unlike Shutdown. Commands that come afterwards
// still find an engine, and the destructor does the teardown.
void Runner::Quit() {
  if (engine_) engine_->Quit();
}

// Steps the game by a fixed amount per frame, independent of the wall clock. If the game quits
// partway the call throws, and the frames already played stay played.
void Runner::Frames(long long n) {
  for (long long i = 0; i < n; ++i)
    if (!engine_->Tick(eng::Clock::kHeadlessStep)) throw CommandError("the game has quit");
}

// Answers one line for any input, and exceptions become an answer with "ok" false. Handle deals
// with its own command errors, so the general catch is there for what it lets through, such as an
// exception thrown by the game during a tick. The parse error is caught first because it is the
// more specific type.
std::string Runner::HandleLine(std::string_view line) {
  json answer;
  try {
    json command = json::parse(line.begin(), line.end());
    answer = Handle(command);
  } catch (const json::parse_error& e) {
    answer = Fail(std::string("malformed JSON: ") + e.what());
  } catch (const std::exception& e) {
    answer = Fail(e.what());
  }
  // Invalid UTF-8 in an echoed text must not break the answer line.
  return answer.dump(-1, ' ', false, json::error_handler_t::replace);
}

// The commands are tried from top to bottom and the driver is asked last, so a driver can add
// commands but cannot replace a built-in one. A command that fails partway is not undone: input
// already fed and frames already played remain.
json Runner::Handle(const json& c) {
  try {
    if (!c.is_object()) return Fail("a command is a JSON object");
    const std::string cmd = Text(c, "cmd");
    // This reference belongs to the current engine. "restart" destroys that engine, so nothing in
    // that branch may use `input`.
    eng::Input& input = engine_->input();

    if (cmd == "frames") {
      // With n = 0 nothing is ticked, and the answer just tells the current frame count.
      Frames(Count(c, "n", kMaxFrames));
      return {{"ok", true}, {"frame", engine_->clock().frameCount()}};
    }
    if (cmd == "seconds") {
      const double s = Number(c, "s");
      if (s < 0 || s * 60 > double(kMaxFrames)) throw CommandError("field \"s\" is out of range");
      // Seconds become frames at 60 a second, rounded to the nearest: 0.5 plays 30 frames, while
      // 0.008 gives 0.48 and plays none.
      Frames(std::llround(s * 60.0));
      return {{"ok", true}, {"frame", engine_->clock().frameCount()}};
    }
    if (cmd == "until") {
      const std::string phase = Text(c, "phase");
      const double maxS = Number(c, "max_s");
      if (maxS < 0 || maxS * 60 > double(kMaxFrames)) throw CommandError("field \"max_s\" is out of range");
      const long long limit = std::llround(maxS * 60.0);
      // The phase is tested before the time limit and before any tick. A phase already reached
      // answers 0 frames, and "max_s" 0 only tests the present moment. With "max_s" 1 the phase is
      // tested 61 times around 60 ticks, so one reached on the very last frame still counts.
      for (long long i = 0;; ++i) {
        // Only the phase is read each frame, not the whole state: a wait is long.
        const GameManager* gm = GameManager::Ins().get();
        // A missing manager counts as a phase not reached yet, so the wait goes on through a time
        // without one.
        if (gm && phase == gm->phase()) return {{"ok", true}, {"frames", i}};
        if (i >= limit) return Fail("timeout");
        Frames(1);
      }
    }
    if (cmd == "pointer") {
      const std::string action = Text(c, "action");
      // Both coordinates are required for "up" as well, since the release has a position of its
      // own.
      const eng::Vec2 p{float(Number(c, "x")), float(Number(c, "y"))};
      if (action == "down")
        input.FeedPointerDown(p);
      else if (action == "move")
        input.FeedPointerMove(p);
      else if (action == "up")
        input.FeedPointerUp(p);
      else
        throw CommandError("field \"action\" must be \"down\", \"move\" or \"up\"");
      // The tick lets the game see this event before the next command can feed another, so a press
      // and its release fall in different frames.
      Frames(1);
      return {{"ok", true}};
    }
    if (cmd == "key") {
      const std::string name = Text(c, "key");
      const eng::Key key = eng::KeyFromName(name);
      // The name is checked before the development switch, so a misspelled key is reported as
      // unknown even when the keys are off.
      if (key == eng::Key::None) throw CommandError("unknown key \"" + name + "\"");
      // The keys are development shortcuts: a player's session has none to press.
      if (!options_.developmentKeys) return Fail("the development keys are off (start the runner with --dev)");
      input.FeedKey(key);
      Frames(1);
      return {{"ok", true}};
    }
    if (cmd == "state") return {{"ok", true}, {"state", State()}};
    if (cmd == "store") {
      json all = json::object();
      eng::Store& store = engine_->store();
      for (const std::string& key : store.Keys()) {
        // A key for which the store gives no type is read as a string, so it still shows up in the
        // answer.
        switch (store.TypeOf(key).value_or(eng::StoreType::String)) {
          case eng::StoreType::Int: all[key] = {{"type", "int"}, {"value", store.GetInt(key)}}; break;
          case eng::StoreType::Float: all[key] = {{"type", "float"}, {"value", store.GetFloat(key)}}; break;
          case eng::StoreType::String: all[key] = {{"type", "string"}, {"value", store.GetString(key)}}; break;
        }
      }
      return {{"ok", true}, {"store", all}};
    }
    if (cmd == "set") {
      const std::string key = Text(c, "key");
      if (key.empty()) throw CommandError("field \"key\" must not be empty");
      eng::Store& store = engine_->store();
      // If several values are given, "int" wins over "float" and "float" over "string"; the others
      // are ignored.
      if (c.contains("int")) {
        const json& v = c["int"];
        // An unsigned value is read as unsigned: 2^64 - 1 must not pass as -1.
        const bool inRange = v.is_number_unsigned()
                                 ? v.get<std::uint64_t>() <= std::uint64_t(std::numeric_limits<int>::max())
                                 : v.is_number_integer() && v.get<long long>() >= std::numeric_limits<int>::min() &&
                                       v.get<long long>() <= std::numeric_limits<int>::max();
        if (!inRange) throw CommandError("field \"int\" must be a 32-bit whole number");
        store.SetInt(key, int(v.get<long long>()));
      } else if (c.contains("float")) {
        const double v = Number(c, "float");
        // This must come before the cast, because converting a double outside the float range is
        // undefined behaviour in C++.
        if (std::fabs(v) > double(std::numeric_limits<float>::max()))
          throw CommandError("field \"float\" is out of the 32-bit float range");
        store.SetFloat(key, float(v));
      } else if (c.contains("string")) {
        store.SetString(key, Text(c, "string"));
      } else {
        throw CommandError("set needs one of \"int\", \"float\" or \"string\"");
      }
      return {{"ok", true}};
    }
    if (cmd == "restart") {
      // The old engine has to be gone before the new one starts, as both work on the same data
      // folder.
      Shutdown();
      Boot();
      return {{"ok", true}};
    }
    if (cmd == "ui") {
      const std::string name = Text(c, "name");
      // The control is pressed and released at the centre of its rectangle, through the same
      // pointer path a finger takes; one a finger could not press there is refused, not pressed.
      const std::string refusal = PressRefusal(engine_->scene(), engine_->Get<eng::UiPointer>(), name);
      // A refused press returns before any input is fed, so the game does not advance.
      if (!refusal.empty()) return Fail(refusal);
      // The point is worked out once and used for both press and release. If the control moves in
      // the frame between, the release still lands where the press did.
      const eng::Vec2 centre = PressPoint(engine_->scene(), name);
      input.FeedPointerDown(centre);
      Frames(1);
      input.FeedPointerUp(centre);
      Frames(1);
      return {{"ok", true}, {"interactable", true}};
    }
    if (cmd == "where") return Where(*engine_, c);
    if (cmd == "tap") {
      // The cell's position is looked up before the press, so a bad index fails without leaving
      // the pointer down.
      const eng::Vec2 at = BoardPoint(Field(c, "cell"), "cell", false);
      input.FeedPointerDown(at);
      Frames(1);
      input.FeedPointerUp(at);
      Frames(1);
      return {{"ok", true}};
    }
    if (cmd == "drag") {
      // Both ends are resolved before the press: an invalid "to" found later would leave the
      // pointer held down for the next command. They are also fixed for the whole drag and do not
      // follow a moving camera.
      const eng::Vec2 from = BoardPoint(Field(c, "from"), "from", false);
      const eng::Vec2 to = BoardPoint(Field(c, "to"), "to", true);
      input.FeedPointerDown(from);
      Frames(1);
      for (int i = 1; i <= kDragFrames; ++i) {
        // The pointer moves in equal parts: i = 3 puts it 30 percent of the way, and i = 10
        // exactly on `to`, so the game sees a frame with the pointer over the target before the
        // release.
        input.FeedPointerMove(from + (to - from) * (float(i) / float(kDragFrames)));
        Frames(1);
      }
      input.FeedPointerUp(to);
      Frames(1);
      return {{"ok", true}};
    }
    // The driver returns true when it knows the command, and what it left in `answer` is then sent
    // back; otherwise the name counts as unknown.
    if (json answer; options_.driver && options_.driver->Command(cmd, c, *engine_, answer)) return answer;
    return Fail("unknown command \"" + cmd + "\"");
  } catch (const CommandError& e) {
    return Fail(e.what());
  } catch (const json::exception& e) {
    // The JSON library throws when a value is read as a type it does not hold. That is reported as
    // a bad command too, so the session goes on.
    return Fail(std::string("bad command: ") + e.what());
  }
}

// What a player sees of the economy, so that a bot plays with a player's knowledge: every
// scraper's health, what Buy places, what each upgrade and market item costs and gives, and what
// the last drop paid.
void Runner::AddEconomy(json& s) {
  // One entry per cell in cell order, with 0 for an empty or missing cell, so that index i here is
  // the same cell "cell" and "from" take.
  json health = json::array();
  if (auto* board = GridController::Ins().get()) {
    for (const eng::Ref<Grid>& ref : board->grids) {
      const Grid* cell = ref.get();
      const Scraper* scraper = cell ? cell->scraper.get() : nullptr;
      health.push_back(scraper ? scraper->healt : 0);
    }
    s["top_model"] = board->MaxScraperLevel();
  }
  s["board_health"] = health;
  // State must have filled in "buy" already, because this only adds to it. Without a buy button it
  // is still null and is left so.
  if (auto* buy = BuyButton::Ins().get(); buy && s["buy"].is_object()) {
    s["buy"]["places"] = buy->placeLevel;
    const GameManager* gm = GameManager::Ins().get();
    // With an empty health table the "health" field is left out, so a reader must not count on it.
    if (gm && gm->dataOfScrapers.scraperHealts.Count() > 0)
      s["buy"]["health"] = Scraper::HealthAt(gm->dataOfScrapers, buy->placeLevel);
  }
  json upgrades = json::array();
  if (auto* panel = Incremental::Ins().get())
    for (std::size_t i = 0; i < panel->IncButtons.size() && i < panel->effects.size(); ++i) {
      // The panel keeps its data in parallel lists. Only the buttons and effects bound the loop,
      // so 4 buttons with 3 effects give 3 entries. The other lists may be shorter, and a missing
      // value falls back to level 1, price 0, no gain per level and no compounding.
      const eng::Button* button = panel->IncButtons[i].get();
      const bool top = panel->AtTop(int(i));
      upgrades.push_back({{"name", "Upgrade" + std::to_string(i)},
                          {"effect", UpgradeEffectName(panel->effects[i])},
                          {"level", i < panel->INC_Levels.size() ? panel->INC_Levels[i] : 1},
                          {"price", i < panel->INC_Prices.size() ? panel->INC_Prices[i] : 0},
                          {"per_level", i < panel->perLevel.size() ? panel->perLevel[i] : 0.0f},
                          {"compound", i < panel->compound.size() && panel->compound[i]},
                          {"max", top},
                          {"interactable", button && button->interactable}});
    }
  s["upgrades"] = upgrades;
  json market = json::array();
  // An item without an effect answers null for it. The item's value may hold one of several types,
  // so it is widened to double and the reader meets a single number type.
  if (auto* shop = MarketManager::Ins().get())
    for (const MarketItem& item : shop->marketItems)
      market.push_back({{"name", item.name},
                        {"button", MarketManager::RowName(item.name) + "/PurchaseButton"},
                        {"effect", item.effect ? json(UpgradeEffectName(*item.effect)) : json(nullptr)},
                        {"percent", std::visit([](auto v) { return double(v); }, item.Value())},
                        {"price", item.price},
                        {"owned", shop->Owned(item)}});
  s["market"] = market;
  // Without a game manager the "last_pay" key is missing altogether, unlike the fields that State
  // sets to null beforehand.
  if (auto* gm = GameManager::Ins().get())
    s["last_pay"] = {{"scraped", gm->lastPay().scraped},
                     {"consolation", gm->lastPay().consolation},
                     {"chests", gm->TotalChestGain}};
}

// Reads the current scene into one object and plays no frame, so asking for it does not change the
// play. The one thing it alters is the log capture, which it trims.
json Runner::State() {
  json s;
  eng::Engine& e = *engine_;
  // Parts of the game that have not landed answer null.
  for (const char* absent : {"level", "coins", "phase", "sky", "level_type", "chest_goal", "board", "buy",
                             "automerge", "drop_visible", "trash_active", "columns", "boss", "camera"})
    s[absent] = nullptr;
  if (auto* ls = LevelSystem::Ins().get()) {
    s["level"] = ls->levelNo;
    s["coins"] = ls->Coin();
    s["sky"] = ls->skyIndex();
  }
  if (auto* gm = GameManager::Ins().get()) s["phase"] = gm->phase();
  if (auto* cam = CamFollow::Ins().get()) {
    const eng::Vec3 p = cam->gameObject().position();
    s["camera"] = {{"x", p.x}, {"y", p.y}, {"z", p.z}};
  }
  if (auto* lp = LevelProperties::Ins().get()) {
    s["level_type"] = LevelTypeName(lp->type);
    s["chest_goal"] = lp->chestGoal;
  }
  if (auto* generator = LevelGenerator::Ins().get()) {
    // Every column in order, its blocks from the top (the column's children, as spawned).
    // Built in place rather than from brace lists: the columns are most of the state, and a bot
    // asks for it after every move.
    json::array_t columns;
    columns.reserve(generator->stunScrapeControllers.size());
    for (const eng::Ref<StunScrapeController>& ref : generator->stunScrapeControllers) {
      // A column that is gone still gets an entry, with empty lists and "ended" false, so the
      // positions of the columns after it do not shift.
      const StunScrapeController* column = ref.get();
      json::array_t blocks;
      json::array_t pile;
      if (column) {
        for (const eng::GameObject* child : column->gameObject().children())
          if (const Block* b = child->GetComponent<Block>()) {
            json::object_t block;
            block.emplace("type", BlockTypeName(b->type));
            block.emplace("active", b->isActive);
            block.emplace("damage", b->damage);  // what it deals at this level
            blocks.emplace_back(std::move(block));
          }
        // Scrapers that no longer exist are skipped, so the pile can be shorter than the column's
        // own list and a position in it is no fixed slot.
        for (const eng::Ref<Scraper>& scraper : column->scrapers)
          if (const Scraper* sc = scraper.get()) pile.emplace_back(sc->level);
      }
      json::object_t entry;
      entry.emplace("blocks", std::move(blocks));
      entry.emplace("pile", std::move(pile));
      entry.emplace("ended", column ? column->ended() : false);
      columns.emplace_back(std::move(entry));
    }
    s["columns"] = std::move(columns);
  }
  if (auto* board = GridController::Ins().get()) s["board"] = board->ScrapersData();
  // AddEconomy later adds what Buy places and its health to this object, so it has to be filled in
  // before that call.
  if (auto* buy = BuyButton::Ins().get())
    s["buy"] = {{"tier", buy->scraperLevel}, {"counter", buy->buyCounter}, {"target", buy->targetBuyCount},
                {"price", buy->priceNow}, {"gray", buy->gray()}};
  if (auto* merge = AutoMerge::Ins().get())
    s["automerge"] = {{"left", merge->mergeCounter}, {"size", merge->maxMergeCount}, {"price", merge->priceNow},
                      {"packs", merge->level}, {"gray", merge->gray()}};
  // Visibility takes the parents into account: a button that is on inside a hidden menu answers
  // false. Null means there is no such button.
  if (auto* menus = MenuManager::Ins().get())
    if (auto* drop = menus->dropBTN.get()) s["drop_visible"] = drop->activeInHierarchy();
  if (auto* trash = Trash::Ins().get()) s["trash_active"] = trash->isActive;
  // The boss while one is in the scene (its object active): its health and the HUD's label.
  if (auto* boss = Boss::Ins().get()) {
    const eng::TextLabel* label = boss->tmpHealthPercent.get();
    s["boss"] = {{"health", boss->health}, {"max", boss->maxHealth}, {"alive", boss->isAlive},
                 {"label", label ? json(label->text()) : json(nullptr)}};
  }
  // The first-run guide (MainScene) and the step sequencer (the "tutorial" scene); each part is
  // null in a scene without it.
  s["tutorial"] = nullptr;
  if (auto* guide = TutorialManager::Ins().get())
    s["tutorial"] = {{"active", guide->isActive}, {"hand_visible", guide->handVisible()}, {"step", nullptr}};
  if (auto* sequencer = Tutorial::Ins().get()) {
    // With no guide in the scene the object is made here, and the guide's two fields stay null.
    // When both exist, the sequencer only fills in the step.
    if (s["tutorial"].is_null()) s["tutorial"] = {{"active", nullptr}, {"hand_visible", nullptr}};
    s["tutorial"]["step"] = sequencer->tutorialNumber;
  }
  json notices = json::array();
  for (eng::StoreNotice n : e.store().notices()) notices.push_back(eng::NoticeName(n));
  s["save_notices"] = notices;
  s["time_scale"] = e.clock().timeScale();
  s["frame"] = e.clock().frameCount();

  // Keys are made of the owner's name and the field's, as in "MenuManager.CoinTXT". A label that
  // does not exist is left out, not set to null.
  json labels = json::object();
  if (auto* menus = MenuManager::Ins().get()) {
    // The table holds pointers to the menu manager's own members and copies nothing, so it is only
    // good while `menus` is.
    const std::pair<const char*, const eng::Ref<eng::TextLabel>*> menuLabels[] = {
        {"LevelNoTXT", &menus->LevelNoTXT},
        {"CoinTXT", &menus->CoinTXT},
        {"CoinTXTyeni", &menus->CoinTXTyeni},
        {"levelCompletedTXT", &menus->levelCompletedTXT},
        {"levelGoalCount", &menus->levelGoalCount},
        {"rewardScraperCount", &menus->rewardScraperCount},
        {"rewardGiftCount", &menus->rewardGiftCount},
        {"rewardCoinCount", &menus->rewardCoinCount},
    };
    for (const auto& [field, label] : menuLabels)
      if (auto* l = label->get()) labels[std::string("MenuManager.") + field] = l->text();
  }
  if (auto* buy = BuyButton::Ins().get()) {
    if (auto* l = buy->tmpScraperLevel.get()) labels["BuyButton.tmpScraperLevel"] = l->text();
    if (auto* l = buy->tmpCounter.get()) labels["BuyButton.tmpCounter"] = l->text();
    if (auto* l = buy->tmpPrice.get()) labels["BuyButton.tmpPrice"] = l->text();
  }
  if (auto* merge = AutoMerge::Ins().get()) {
    if (auto* l = merge->tmpCounter.get()) labels["AutoMerge.tmpCounter"] = l->text();
    if (auto* l = merge->tmpPrice.get()) labels["AutoMerge.tmpPrice"] = l->text();
  }
  // The notice's text is reported only while its panel is showing, so the presence of this key
  // tells that the player can see it.
  if (auto* notice = SaveNotice::Ins().get())
    if (auto* panel = notice->panel.get(); panel && panel->activeInHierarchy())
      if (auto* l = notice->message.get()) labels["SaveNotice.message"] = l->text();
  s["labels"] = labels;
  // This must come after "buy" is set, since it extends that object.
  AddEconomy(s);

  // Events can be read back only from the local analytics backend; with another one the list is
  // empty, which does not prove that nothing was sent. The haptics below work the same way with
  // the recording device.
  json events = json::array();
  if (auto* local = e.Get<eng::Analytics>().backendAs<eng::LocalAnalytics>())
    for (const eng::AnalyticsEvent& ev : local->events()) events.push_back({{"event", ev.name()}, {"level", ev.level}});
  s["events"] = events;
  json haptics = json::array();
  if (auto* rec = e.Get<eng::Haptics>().deviceAs<eng::RecordingHapticsDevice>())
    for (const std::string& name : rec->names()) haptics.push_back(name);
  s["haptics"] = haptics;
  // The trim comes before the reserve and the copy, so the answer stays bounded. Of 250 captured
  // lines the oldest 50 are dropped from the capture itself, and a later State cannot bring them
  // back.
  log_.KeepLast(kLogLines);
  json::array_t lines;
  lines.reserve(log_.Lines().size());
  for (const eng::LogLine& l : log_.Lines()) {
    json::object_t line;
    line.emplace("level", eng::LevelName(l.level));
    line.emplace("text", l.text);
    lines.emplace_back(std::move(line));
  }
  s["log"] = std::move(lines);
  return s;
}

}  // namespace sim
