#include "game/scene/main_scene.h"

#include <array>

#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/group_fader.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_node.h"
#include "engine/ui/text_label.h"
#include "game/core/cam_follow.h"
#include "game/core/game_manager.h"
#include "game/core/level_properties.h"
#include "game/core/level_system.h"
#include "game/economy/incremental.h"
#include "game/economy/market_manager.h"
#include "game/scene/board_builder.h"
#include "game/scene/column_builder.h"
#include "game/scene/menu_builder.h"
#include "game/scene/sound_builder.h"
#include "game/scene/tutorial_builder.h"
#include "game/ui/audio_manager.h"
#include "game/ui/game_texts.h"
#include "game/ui/menu_manager.h"
#include "game/ui/settings_script.h"
#include "game/ui/sound_on_enable.h"
#include "game/ui/vibration.h"

#ifndef SHAVINGS_VERSION
#define SHAVINGS_VERSION "unknown"
#endif

namespace {

// Five skies, one per band of five levels: gradients from the top colour to the horizon colour.
std::vector<eng::MaterialPtr> MakeSkies() {
  struct Sky {
    const char* name;
    eng::Color top, horizon;
  };
  const std::array<Sky, 5> skies{{
      {"Sky_Morning", {0.45f, 0.70f, 0.95f, 1}, {0.95f, 0.88f, 0.75f, 1}},
      {"Sky_Noon", {0.25f, 0.55f, 0.95f, 1}, {0.80f, 0.92f, 1.00f, 1}},
      {"Sky_Dusk", {0.55f, 0.35f, 0.70f, 1}, {1.00f, 0.65f, 0.45f, 1}},
      {"Sky_Night", {0.05f, 0.08f, 0.22f, 1}, {0.25f, 0.30f, 0.55f, 1}},
      {"Sky_Mint", {0.30f, 0.75f, 0.70f, 1}, {0.90f, 1.00f, 0.90f, 1}},
  }};
  std::vector<eng::MaterialPtr> out;
  for (const Sky& s : skies) {
    auto m = std::make_shared<eng::Material>(s.name, "Skybox/Gradient");
    m->SetColor("_TopColor", s.top);
    m->SetColor("_HorizonColor", s.horizon);
    out.push_back(std::move(m));
  }
  return out;
}

eng::RectNode& MakeRect(eng::Scene& scene, eng::GameObject& parent, const char* name, eng::Vec2 anchor,
                        eng::Vec2 position, eng::Vec2 size) {
  auto& o = scene.CreateObject(name, &parent);
  auto& rect = o.AddComponent<eng::RectNode>();
  rect.anchorMin = rect.anchorMax = anchor;
  rect.anchoredPosition = position;
  rect.sizeDelta = size;
  return rect;
}

eng::TextLabel& MakeLabel(eng::Scene& scene, eng::GameObject& parent, const char* name, eng::Vec2 anchor,
                          eng::Vec2 position, eng::Vec2 size, float fontSize, std::string text) {
  auto& label = MakeRect(scene, parent, name, anchor, position, size).gameObject().AddComponent<eng::TextLabel>(std::move(text));
  label.fontSize = fontSize;
  label.shrinkToFit = true;  // other languages' words may be longer
  return label;
}

constexpr float kPastTheEdges = 2000;  // canvas units a menu's dim reaches past its safe area

// The settings button in the top-left corner opens the settings: a dim over the screen (a press
// on it closes them) with a card holding the two toggles, each with its word beside it, the
// game's version and a close control. Each toggle is a background image (the node that grows)
// with its icon as the child image. Drawn above the rest of the heads-up display (the builder
// moves it last), the button above its own dim, so it closes what it opened.
SettingsScript& BuildSettingsPanel(eng::Scene& scene, eng::GameObject& canvas) {
  auto& panel = scene.CreateObject("SettingsPanel", &canvas);
  panel.AddComponent<eng::RectNode>().Stretch();  // the whole screen, so the corner anchors are the screen's
  auto& settings = panel.AddComponent<SettingsScript>();
  settings.muteSprite = "Icon_SoundOff";
  settings.unmuteSprite = "Icon_SoundOn";
  settings.vibrationOnSprite = "Icon_VibrationOn";
  settings.vibrationOffSprite = "Icon_VibrationOff";
  eng::Ref<SettingsScript> script(settings);
  auto toggleMenu = [script] { script->ToggleSettingsButtons(); };

  auto& menu = scene.CreateObject("SettingsMenu", &panel);
  auto& dim = menu.AddComponent<eng::RectNode>();
  dim.Stretch();
  dim.sizeDelta = eng::Vec2(kPastTheEdges);  // past the safe area, over notches and home bars too
  menu.AddComponent<eng::Image>(eng::Color{0.02f, 0.02f, 0.05f, 0.6f});
  menu.AddComponent<eng::Button>().AddListener(toggleMenu);
  menu.AddComponent<eng::GroupFader>();  // fades out as it closes
  constexpr float kCardW = 520, kCardH = 430;
  // The card keeps to the safe area, as every control does.
  auto& safe = scene.CreateObject("SafeArea", &menu).AddComponent<eng::RectNode>();
  safe.Stretch();
  safe.safeArea = true;
  auto& card = MakeRect(scene, safe.gameObject(), "SettingsCard", {0.5f, 1}, {0, -160 - kCardH / 2}, {kCardW, kCardH}).gameObject();
  card.AddComponent<eng::Image>(eng::Color{0.09f, 0.10f, 0.15f, 0.97f}).sprite = "Button_Face";
  card.AddComponent<eng::Button>().interactable = false;  // a press on the card is no press outside it
  MakeLabel(scene, card, "Title", {0.5f, 1}, {0, -46}, {kCardW - 180, 64}, 44, GameText(TextId::SettingsTitle)).color = {1.0f, 0.85f, 0.3f, 1};
  auto& shut = MakeRect(scene, card, "SettingsClose", {1, 1}, {-44, -42}, {64, 64}).gameObject();
  shut.AddComponent<eng::Image>().sprite = "Icon_Close";
  shut.AddComponent<eng::Button>().AddListener(toggleMenu);

  auto makeToggle = [&](const char* name, float y, const char* icon, const std::string& word,
                        void (SettingsScript::*action)()) {
    auto& back = MakeRect(scene, card, name, {0.5f, 1}, {-150, y}, {110, 110});
    back.gameObject().AddComponent<eng::Image>().sprite = "Button_Round";
    back.gameObject().AddComponent<eng::Button>().AddListener([script, action] { (script.Get().*action)(); });
    auto& iconRect = MakeRect(scene, back.gameObject(), (std::string(name) + "Icon").c_str(), {0.5f, 0.5f}, {0, 0},
                              {66, 66});
    auto& image = iconRect.gameObject().AddComponent<eng::Image>();
    image.sprite = icon;
    image.raycastTarget = false;  // the press belongs to the button behind it
    // What the toggle is for, in words, beside it.
    MakeLabel(scene, card, (std::string(name) + "Word").c_str(), {0.5f, 1}, {70, y}, {290, 60}, 38, word).alignment =
        eng::TextAlign::Left;
    return eng::Ref<eng::Image>(image);
  };
  settings.soundButtonImage = makeToggle("Sound", -150, "Icon_SoundOn", GameText(TextId::SettingsSound), &SettingsScript::ToggleSound);
  settings.vibrationButtonImage =
      makeToggle("Vibration", -280, "Icon_VibrationOn", GameText(TextId::SettingsVibration), &SettingsScript::ToggleVibration);
  // The game's version at the card's foot, so it comes and goes with the settings.
  auto& version = MakeLabel(scene, card, "Version", {0.5f, 0}, {0, 58}, {kCardW - 40, 36}, 24,
                            GameText(TextId::SettingsVersion, {{"version", SHAVINGS_VERSION}}));
  version.color = {0.75f, 0.78f, 0.85f, 1};
  menu.SetActive(false);
  settings.menu = eng::Ref<eng::GameObject>(menu);

  // After the menu, so it draws (and is pressed) above the menu's dim.
  auto& toggleButton = MakeRect(scene, panel, "Settings", {0, 1}, {75, -75}, {110, 110});
  toggleButton.gameObject().AddComponent<eng::Image>().sprite = "Icon_Settings";
  toggleButton.gameObject().AddComponent<eng::Button>().AddListener(toggleMenu);
  return settings;
}

}  // namespace

constexpr float kUpgradeRowY = 268;  // canvas units above the bottom of the safe area

void BuildMainScene(eng::Scene& scene, const GameData& data) {
  // Managers first, LevelSystem before every other (they read the level number when they wake).
  auto& managers = scene.CreateObject("Managers");
  auto& levelSystem = scene.CreateObject("LevelSystem", &managers).AddComponent<LevelSystem>();
  levelSystem.levelIncomeOBJ = data.tuning.levelIncomeOBJ;
  levelSystem.Skyboxes = MakeSkies();
  levelSystem.LevelParent = eng::Ref<eng::GameObject>(scene.CreateObject("Level"));

  auto& gameManager = scene.CreateObject("GameManager", &managers).AddComponent<GameManager>();
  gameManager.dataOfScrapers = data.tuning.dataOfScrapers;
  gameManager.dataOfBlocks = data.dataOfBlocks;
  gameManager.dataOfBuyButton = data.tuning.dataOfBuyButton;
  gameManager.dataOfAutoMerge = data.tuning.dataOfAutoMerge;
  scene.CreateObject("LevelProperties", &managers).AddComponent<LevelProperties>();
  scene.CreateObject("Vibration", &managers).AddComponent<Vibration>(data.vibs);
  // The sound player outlives scene loads, so only the first load makes it, and starts the
  // music that then plays across levels; finding it alive means this load is a reload.
  const bool reload = AudioManager::Ins() != nullptr;
  if (!reload) {
    auto& audio = scene.CreateObject("AudioManager");
    audio.AddComponent<AudioManager>(data.sounds);
    audio.AddComponent<SoundOnEnable>("Music");
  }

  // The camera looks down at the board from above and in front, as a portrait phone is held;
  // far enough back that five board columns and four rows fit the portrait screen. CamFollow
  // then slides it so the columns and their chests stand between the panels and the controls.
  auto& camera = scene.CreateObject("Main Camera");
  camera.SetTag(eng::Camera::kMainTag);
  camera.SetPosition({0, 15.5f, -18});
  camera.SetRotation(eng::Euler(35, 0, 0));
  auto& lens = camera.AddComponent<eng::Camera>();
  lens.fieldOfView = 50;
  lens.minAspect = 9.0f / 16;  // taller phones see more sky, never less of the board's width

  // The heads-up display: the 720x1280 layout fits inside the safe area of any screen, and its
  // controls live in "SafeArea"; what follows world points (the trash's pop-ups) stays on the
  // whole canvas.
  auto& canvas = scene.CreateObject("Canvas");
  canvas.AddComponent<eng::Canvas>().scaleMode = eng::Canvas::ScaleMode::Fit;
  canvas.AddComponent<eng::RectNode>();
  auto& safe = scene.CreateObject("SafeArea", &canvas);
  auto& safeRect = safe.AddComponent<eng::RectNode>();
  safeRect.Stretch();
  safeRect.safeArea = true;
  auto& menus = scene.CreateObject("MenuManager", &managers).AddComponent<MenuManager>();
  SettingsScript& settings = BuildSettingsPanel(scene, safe);
  // The upgrades sit just above the board's row of controls, so together they take the bottom
  // quarter of the screen and the chests stay in view above them.
  if (auto* upgrades = BuildUpgradePanel(scene, safe, data.incremental, data.tuning.priceLists).gameObject().GetComponent<eng::RectNode>())
    upgrades->anchoredPosition.y = kUpgradeRowY;
  MarketManager& market = BuildMarket(scene, safe, data.market);
  BuildBoard(scene, data);
  BuildColumns(scene, data);  // after the managers (LevelSystem first) and the board
  BuildMenus(scene, safe, menus, reload);  // after the board: it joins the board's main menu and Drop control
  BuildTutorial(scene);  // after the board and the menus: the guide hides Drop on a first launch
  // The menus (market, settings) draw over the heads-up display, each with a dim that covers it:
  // the level's labels and the boss's bar go under the board's controls, the settings above all.
  // A banner gives way to an open menu.
  if (eng::GameObject* bar = safe.Find("BossBar")) bar->SetAsFirstSibling();  // hidden until a boss shows
  if (eng::GameObject* hud = menus.InGameMenuGO.get()) hud->SetAsFirstSibling();
  settings.gameObject().SetAsLastSibling();
  menus.menuPanels.emplace_back(*settings.menu);
  menus.menuPanels.emplace_back(market.gameObject().child(0));
  // Last, so it wakes after the board and the level (which raise the camera and lay the columns
  // out), and frames them between the top panels and the upgrades.
  auto* frame = &camera.AddComponent<CamFollow>();
  frame->closeUp = data.dropFeel.winCloseUp;
  if (eng::GameObject* goal = menus.levelGoalOBJ.get())
    frame->frameAbove.emplace_back(goal->RequireComponent<eng::RectNode>());
  if (eng::GameObject* upgrades = scene.FindByName("UpgradePanel"))
    frame->frameBelow = eng::Ref<eng::RectNode>(upgrades->RequireComponent<eng::RectNode>());
  BindSounds(scene);     // last: it binds every control built above
}

void RegisterScenes(eng::Engine& engine, std::shared_ptr<const GameData> data) {
  if (data) UseTexts(engine, std::shared_ptr<const TextTable>(data, &data->texts));
  engine.RegisterScene(kMainScene, [data](eng::Scene& scene) { BuildMainScene(scene, *data); });
}
