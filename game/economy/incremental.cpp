/*
 * Sells upgrades along price ladders and turns their saved levels into one factor per effect. The
 * tuning JSON becomes an IncrementalPanel, from which BuildUpgradePanel creates the buttons and
 * fills Incremental's parallel vectors, where index i means the same upgrade throughout. Start
 * then loads the saved levels, a press runs INC_BTN to pay for the next one, and CheckAllBTNs
 * refreshes the buttons after either. A saved level has meaning only together with the step
 * (perLevel) it was bought at, so the two are stored as a pair and the level is converted when the
 * step is tuned.
 */
#include "game/economy/incremental.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/base/math.h"
#include "engine/core/engine.h"
#include "engine/log/log.h"
#include "engine/scene/scene.h"
#include "engine/store/saved_value.h"
#include "engine/tween/tweens.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_node.h"
#include "game/board/grid_controller.h"
#include "game/core/game_manager.h"
#include "game/core/level_system.h"
#include "game/rules/economy_rules.h"
#include "game/tuning/tuning_file.h"
#include "game/tutorial/tutorial_manager.h"
#include "game/tuning/tuning_reader.h"
#include "game/ui/vibration.h"
#include "game/ui/game_texts.h"

namespace {


// The price of `level` on a ladder; past its end only a ladder that continues has one.
int PriceAt(const PriceList& ladder, int level, bool continues) {
  // A negative result is raised to 0, so subtracting a price in INC_BTN cannot add coins.
  return static_cast<int>(std::max<long long>(economy::LadderPrice(ladder.Values, level, continues), 0));
}

void SetLabel(const eng::Ref<eng::TextLabel>& label, std::string text) {
  if (auto* l = label.get()) l->SetText(std::move(text));
}

void ReportShort(const char* field, std::size_t have, std::size_t buttons) {
  eng::LogError("Incremental: " + std::to_string(buttons) + " upgrade buttons but " + field + " holds " +
                std::to_string(have) + "; the buttons past it show \"MAX\"");
}

}  // namespace

// Works out how many buttons have a ladder and both labels, then gives those their level, price
// and texts. IncButtons has to be filled before this runs, since everything here is sized by it.
void Incremental::Start() {
  const std::size_t n = IncButtons.size();
  std::size_t usable = n;
  for (auto [field, size] : {std::pair{"priceLists", priceLists.size()}, std::pair{"incPriceTXTs", incPriceTXTs.size()},
                             std::pair{"incLevelTXTs", incLevelTXTs.size()}}) {
    // The shortest vector decides: 4 buttons with 3 ladders and 4 of each label leave 3 usable.
    if (size < n) ReportShort(field, size, n);
    usable = std::min(usable, size);
  }
  usable_ = static_cast<int>(usable);
  for (auto* v : {&INC_Levels, &INC_Prices, &MaxLevels})
    if (v->size() < n) v->resize(n, 0);

  eng::TamperStore& store = eng::Engine::Current().tamperStore();
  for (std::size_t i = 0; i < n; ++i) {
    if (i >= usable) {
      // AtTop answers true for an index past usable_, so this button cannot buy; the values only
      // keep the vectors filled.
      INC_Levels[i] = 1;
      MaxLevels[i] = 0;
      INC_Prices[i] = 0;
      continue;
    }
    const int index = static_cast<int>(i);
    const PriceList& ladder = priceLists[i];
    // The count of prices, not the highest level: AtTop compares the level with this less one.
    MaxLevels[i] = static_cast<int>(std::min<std::size_t>(ladder.Values.size(), std::numeric_limits<int>::max()));
    // 0 is what a first launch reads; a level past the ladder's last is its last (MAX).
    const int saved =
        store.Plain().HasKey(LevelKey(index)) ? eng::ReadSavedInt(store.Plain(), LevelKey(index), 1, 0, TopLevel(i)) : 0;
    // A level bought at another step is converted and saved at today's; one at today's is
    // marked with it, so a later change of the step can convert it in turn.
    const int converted = saved == 0 ? 0 : std::clamp(AtTodaysStep(i, saved), 1, TopLevel(i));
    // A first launch shows level 1 without writing it: saved and converted are both 0, so neither
    // level nor step is stored until a purchase.
    const int level = saved == 0 ? 1 : converted;
    if (converted != saved) {
      eng::LogInfo("Incremental: upgrade " + std::to_string(i) + "'s saved level " + std::to_string(saved) +
                   " was bought at another step; it is level " + std::to_string(converted) + " now");
      store.SetInt(LevelKey(index), converted);
    }
    // Only after the conversion: AtTodaysStep reads this mark, and marking today's step first
    // would make an old level pass as already converted.
    if (saved != 0) SaveStep(i);
    if (MaxLevels[i] < 2)
      eng::LogError("Incremental: the ladder of upgrade " + std::to_string(i) + " holds " +
                    std::to_string(MaxLevels[i]) + " prices, fewer than the two level 1 needs; it shows \"MAX\"");
    INC_Levels[i] = level;
    INC_Prices[i] = PriceAt(ladder, level, Continues(i));
    SetLabel(incPriceTXTs[i], std::to_string(INC_Prices[i]));
    SetLabel(incLevelTXTs[i], GameText(TextId::UpgradeLevel, {{"level", std::to_string(INC_Levels[i])}}));
  }
  // Comes after the price labels are written, because it replaces those at their top with "MAX".
  CheckAllBTNs();
  // Coins change in many places (sales, payouts, rewards, the other buttons): each one refreshes
  // the panel, so a button never looks off while a press would buy.
  if (LevelSystem* levels = LevelSystem::Ins().get()) {
    eng::Ref<Incremental> self(*this);
    levels->onCoinChanged.AddListener([self](int) {
      if (Incremental* panel = self.get()) panel->CheckAllBTNs();
    });
  }
}

// Sets only whether a button can be pressed; its look follows the coins and belongs to
// CheckAllBTNs. INC_BTN checks both conditions again for itself.
void Incremental::Update() {
  const bool open = !GameManager::BoardLocked() && !TutorialManager::HoldsPurchases();
  for (const eng::Ref<eng::Button>& b : IncButtons)
    if (eng::Button* button = b.get()) button->interactable = open;
}

// True when upgrade i has nothing to sell, which includes an index out of range. A false answer
// therefore guarantees that INC_Levels, MaxLevels and INC_Prices can be indexed by i, and
// CheckAllBTNs and INC_BTN rely on that.
bool Incremental::AtTop(int i) const {
  const auto k = static_cast<std::size_t>(i);
  if (i < 0 || i >= usable_ || k >= INC_Levels.size() || k >= MaxLevels.size() || k >= INC_Prices.size()) return true;
  // A ladder that continues has no top (its prices go on); the level only saturates.
  if (Continues(k)) return MaxLevels[k] < 2 || INC_Levels[k] == std::numeric_limits<int>::max();
  // A ladder of 5 prices sells at levels 1 to 3 and is at its top at level 4, since 4 >= 5 - 1.
  return INC_Levels[k] >= MaxLevels[k] - 1;
}

// Sets the sprites and the "MAX" text; ordinary prices are written by Start and INC_BTN. Without a
// LevelSystem the coins count as 0.
void Incremental::CheckAllBTNs() {
  const LevelSystem* levels = LevelSystem::Ins().get();
  const int coins = levels ? levels->Coin() : 0;
  for (std::size_t i = 0; i < IncButtons.size(); ++i) {
    bool affordable = false;
    if (!AtTop(static_cast<int>(i))) {
      affordable = coins >= INC_Prices[i];
    } else if (i < incPriceTXTs.size()) {
      SetLabel(incPriceTXTs[i], Texts().Get(TextId::UpgradeMax));
    }
    if (auto* button = IncButtons[i].get())
      if (auto* image = button->gameObject().GetComponent<eng::Image>()) image->sprite = affordable ? OnSprite : OffSprite;
  }
}

// Stops a running punch and restores the scale first, so quick presses each start from kRestScale
// and not from wherever the last tween stood.
void Incremental::Punch(eng::GameObject& button) {
  eng::KillTweens(button);
  button.SetLocalScale(eng::Vec3(kRestScale));
  eng::Ref<eng::GameObject> ref(button);
  eng::PunchScale(button, eng::Vec3(kPunch), kPunchDuration, /*vibrato=*/0, /*elasticity=*/1)
      .SetUnscaledTime()
      .OnComplete([ref] {
        if (auto* o = ref.get()) o->SetLocalScale(eng::Vec3(kRestScale));
      });
}

// Tries to buy one level. The button punches even when nothing is sold, but each refusal returns
// before coins, level or store are touched, so a purchase is never left half done.
void Incremental::INC_BTN(int index) {
  if (index < 0 || static_cast<std::size_t>(index) >= IncButtons.size()) {
    eng::LogError("Incremental: there is no upgrade button " + std::to_string(index));
    return;
  }
  if (auto* button = IncButtons[static_cast<std::size_t>(index)].get()) Punch(button->gameObject());
  if (AtTop(index) || GameManager::BoardLocked()) return;
  LevelSystem* levels = LevelSystem::Ins().get();
  if (!levels) {
    eng::LogError("Incremental: no LevelSystem holds the coins; nothing is bought");
    return;
  }
  const auto i = static_cast<std::size_t>(index);
  if (levels->Coin() < INC_Prices[i]) return;
  // The first coins go on scrapers while the guide runs, and no upgrade may leave the player with
  // nothing to drop and nothing to buy.
  if (TutorialManager::HoldsPurchases()) return;
  if (const GridController* board = GridController::Ins().get(); board && !board->PlayableAfterSpending(INC_Prices[i]))
    return;

  if (auto* vibration = Vibration::Ins().get()) vibration->Play(kHaptic);
  // Not negative: the balance was checked against the price above, and PriceAt gives no price
  // below 0.
  const int coins = eng::SaturatingSub(levels->Coin(), INC_Prices[i]);
  // Paying fires onCoinChanged, so CheckAllBTNs already runs inside this call, with the old level
  // and price. That is why it is called again once the new ones are in place.
  levels->SetCoinShown(coins);

  INC_Levels[i] = eng::SaturatingAdd(INC_Levels[i], 1);
  SetLabel(incLevelTXTs[i], GameText(TextId::UpgradeLevel, {{"level", std::to_string(INC_Levels[i])}}));
  // Stored before the scrapers are told below, because Factor works from the stored level and not
  // from INC_Levels.
  eng::Engine::Current().tamperStore().SetInt(LevelKey(index), INC_Levels[i]);
  // On a first purchase there is no mark yet, and without one the new level could be read as
  // bought at unmarkedPerLevel.
  SaveStep(i);
  INC_Prices[i] = PriceAt(priceLists[i], INC_Levels[i], Continues(i));
  SetLabel(incPriceTXTs[i], std::to_string(INC_Prices[i]));
  CheckAllBTNs();
  // The scrapers on the board take the new strength at once.
  if (GridController* board = GridController::Ins().get())
    for (const eng::Ref<Scraper>& s : board->scrapers)
      if (Scraper* scraper = s.get()) scraper->LevelChanged();
}

// Multiplies the factors of the upgrades that share this effect: two at 1.2 and 1.5 give 1.8, and
// none gives 1. It reads and converts the saved levels itself, so it needs the tuning vectors
// filled but not Start.
float Incremental::Factor(UpgradeEffect effect) const {
  const eng::TamperStore& store = eng::Engine::Current().tamperStore();
  float f = 1;
  for (std::size_t i = 0; i < effects.size() && i < perLevel.size(); ++i) {
    if (effects[i] != effect) continue;
    // Within the ladder, as Start reads it (a hand-edited level must not raise the factor).
    const int level = std::clamp(AtTodaysStep(i, store.GetInt(LevelKey(static_cast<int>(i)))), 1, TopLevel(i));
    f *= LevelFactor(i, level);
  }
  return f;
}

// The highest level a saved value may stand for. It is at least 1 even for a missing or empty
// ladder, because callers clamp between 1 and this, and std::clamp needs a lower bound that is not
// above the upper one.
int Incremental::TopLevel(std::size_t i) const {
  if (i >= priceLists.size()) return 1;
  const std::vector<int>& prices = priceLists[i].Values;
  // A ladder that goes on reaches as far as a balance can pay; one that ends, its last price (MAX).
  if (Continues(i)) return static_cast<int>(std::clamp<long long>(economy::LadderTop(prices, true), 1, 1 << 30));
  return static_cast<int>(std::clamp<std::size_t>(prices.size(), 1, 1u << 30));
}

namespace {
// A step of 0.05 is saved as 500.
constexpr double kStepUnit = 1e4;  // a saved step counts hundredths of a percent
}  // namespace

// Translates a level bought at its saved step into the level that stands for it at today's
// perLevel. It only reads; Start stores the result.
int Incremental::AtTodaysStep(std::size_t i, int level) const {
  if (i >= perLevel.size()) return level;
  const int index = static_cast<int>(i);
  const int marked = eng::Engine::Current().tamperStore().GetInt(StepKey(index), 0);
  // A level without a mark counts as bought at unmarkedPerLevel where that is set, otherwise at
  // today's step.
  const double unmarked = i < unmarkedPerLevel.size() && unmarkedPerLevel[i] > 0 ? unmarkedPerLevel[i] : perLevel[i];
  const double saved = marked > 0 ? marked / kStepUnit : unmarked;
  // Both steps are rounded to the saved unit because perLevel is a float: 0.1f widened to double
  // is about 0.1000000015, which would not equal the 0.1 that a mark of 1000 gives.
  const double today = std::round(double(perLevel[i]) * kStepUnit) / kStepUnit;
  return economy::EquivalentLevel(level, std::round(saved * kStepUnit) / kStepUnit, today, i < compound.size() && compound[i]);
}

// Rounds and does not truncate: 0.06f lies just below 0.06 and yields about 599.99999, which has
// to be saved as 600.
void Incremental::SaveStep(std::size_t i) {
  const int index = static_cast<int>(i);
  if (i < perLevel.size())
    eng::Engine::Current().tamperStore().SetInt(StepKey(index), static_cast<int>(std::lround(double(perLevel[i]) * kStepUnit)));
}

// Level 1 is the unimproved state with factor 1, so only level - 1 steps count. With a share of
// 0.1, level 4 gives 1.1^3 = 1.331 when it compounds and 1 + 0.1 * 3 = 1.3 when it does not.
float Incremental::LevelFactor(std::size_t i, int level) const {
  const float share = i < perLevel.size() ? perLevel[i] : 0.0f;
  const float levels = static_cast<float>(std::max(level, 1) - 1);
  const bool compounds = i < compound.size() && compound[i];
  return compounds ? std::pow(1 + share, levels) : 1 + share * levels;
}

// ---- the authored panel ----

std::string IncrementalPanel::Upgrade::Shown() const {
  // What a level adds, from the number the game uses, so the caption can never say another.
  const double percent = std::round(double(perLevel) * 1000.0) / 10.0;
  // The percentage is rounded to a tenth and %g drops trailing zeros: 0.125 shows as 12.5 and 0.1
  // as 10.
  char text[32];
  std::snprintf(text, sizeof text, "%g", percent);
  return GameText(TextId::UpgradeCaption, {{"caption", Texts().Named(caption, caption)}, {"percent", text}});
}


// An entry's place in the list becomes its index, and with it its price ladder and its saved keys.
// Reordering the entries would hand one upgrade's saved level to another.
IncrementalPanel IncrementalPanel::FromJson(const nlohmann::json& json, const std::string& file, std::size_t ladders) {
  TuningReader r(json, file);
  IncrementalPanel p;
  p.OnSprite = r.Name("OnSprite");
  p.OffSprite = r.Name("OffSprite");
  const nlohmann::json& upgrades = r.Array("upgrades", 1);
  if (upgrades.size() > ladders)
    r.Fail("upgrades", "holds " + std::to_string(upgrades.size()) + " upgrades but there are " + std::to_string(ladders) +
                           " price ladders (upgrade i buys along PriceList<i>.json)");
  r.Done();
  for (std::size_t i = 0; i < upgrades.size(); ++i) {
    TuningReader u(upgrades[i], file, "upgrades[" + std::to_string(i) + "]");
    Upgrade up;
    up.caption = u.String("caption");
    const std::string effect = u.Name("effect");
    const std::optional<UpgradeEffect> kind = UpgradeEffectFromName(effect);
    // Fail must not return here, since kind is dereferenced right after.
    if (!kind) u.Fail("effect", "\"" + effect + "\" is not scraperHealth, payout or bossDamage");
    up.effect = *kind;
    up.perLevel = u.FloatIn("perLevel", 0, 10);
    // These three keys are optional; an absent one leaves the value Upgrade starts with.
    if (u.Has("compound")) up.compound = u.Bool("compound");
    if (u.Has("continues")) up.continues = u.Bool("continues");
    if (u.Has("unmarkedPerLevel")) up.unmarkedPerLevel = u.FloatIn("unmarkedPerLevel", 0, 10);
    u.Done();
    p.upgrades.push_back(std::move(up));
  }
  return p;
}

nlohmann::ordered_json IncrementalPanel::ToJson() const {
  nlohmann::ordered_json list = nlohmann::ordered_json::array();
  for (const Upgrade& u : upgrades)
  {
    nlohmann::ordered_json entry = {{"caption", u.caption}, {"effect", UpgradeEffectName(u.effect)}, {"perLevel", u.perLevel}};
    // Optional keys are written only when set, which matches what FromJson accepts as absent.
    if (u.compound) entry["compound"] = true;
    if (u.continues) entry["continues"] = true;
    if (u.unmarkedPerLevel > 0) entry["unmarkedPerLevel"] = u.unmarkedPerLevel;
    list.push_back(std::move(entry));
  }
  nlohmann::ordered_json j = nlohmann::ordered_json::object();
  j["OnSprite"] = OnSprite;
  j["OffSprite"] = OffSprite;
  j["upgrades"] = list;
  return j;
}

IncrementalPanel IncrementalPanel::Load(const std::filesystem::path& file, std::size_t ladders) {
  return FromJson(ReadTuningFile(file), file.string(), ladders);
}

// ---- scene ----

namespace {

eng::TextLabel& ButtonLabel(eng::Scene& scene, eng::GameObject& button, const char* name, float y, float width,
                            float fontSize) {
  auto& o = scene.CreateObject(name, &button);
  // Clear of the button's rounded edges, and smaller rather than over them when the words are long.
  constexpr float kMargin = 12;
  // A button 150 wide gets a label of 150 - 2 * 12 = 126.
  o.AddComponent<eng::RectNode>(eng::Vec2{0, y}, eng::Vec2{width - 2 * kMargin, fontSize + 6});
  auto& label = o.AddComponent<eng::TextLabel>();
  label.fontSize = fontSize;
  label.shrinkToFit = true;
  return label;
}

}  // namespace

// Creates the panel with one button per upgrade. Levels, prices and affordable looks are still
// missing when it returns; Start fills them in.
Incremental& BuildUpgradePanel(eng::Scene& scene, eng::GameObject& canvas, const IncrementalPanel& panel,
                               const std::vector<PriceList>& ladders) {
  constexpr float kPanelWidth = 690, kPanelHeight = 130;
  auto& root = scene.CreateObject("UpgradePanel", &canvas);
  auto& rect = root.AddComponent<eng::RectNode>(eng::Vec2{0, 330}, eng::Vec2{kPanelWidth, kPanelHeight});
  rect.anchorMin = rect.anchorMax = {0.5f, 0};

  auto& inc = root.AddComponent<Incremental>();
  inc.priceLists = ladders;
  inc.OnSprite = panel.OnSprite;
  inc.OffSprite = panel.OffSprite;
  // One push to each vector per upgrade keeps them equal in length and order, as the lookups by
  // index need.
  for (const IncrementalPanel::Upgrade& u : panel.upgrades) {
    inc.effects.push_back(u.effect);
    inc.perLevel.push_back(u.perLevel);
    inc.compound.push_back(u.compound);
    inc.continues.push_back(u.continues);
    inc.unmarkedPerLevel.push_back(u.unmarkedPerLevel);
  }
  eng::Ref<Incremental> self(inc);

  // The buttons sit at rest at the punch's scale, so the first press does not make them jump.
  const auto n = static_cast<float>(panel.upgrades.size());
  // The max avoids dividing by zero when there are no upgrades; three upgrades get 690 / 3 = 230
  // each.
  const float spacing = kPanelWidth / std::max(n, 1.0f);
  // The button is drawn scaled by kRestScale, so its share is divided by that first. Once scaled,
  // it leaves a gap of at least 12 * kRestScale to its neighbour.
  const float width = std::min(150.0f, spacing / Incremental::kRestScale - 12);
  for (std::size_t i = 0; i < panel.upgrades.size(); ++i) {
    const int index = static_cast<int>(i);
    auto& o = scene.CreateObject("Upgrade" + std::to_string(i), &root);
    // Centres the row on the panel: three buttons sit at x = -230, 0 and 230.
    o.AddComponent<eng::RectNode>(eng::Vec2{(float(i) - (n - 1) / 2) * spacing, 0}, eng::Vec2{width, 90});
    o.SetLocalScale(eng::Vec3(Incremental::kRestScale));
    o.AddComponent<eng::Image>().sprite = panel.OffSprite;
    auto& button = o.AddComponent<eng::Button>();
    button.AddListener([self, index] { self->INC_BTN(index); });
    ButtonLabel(scene, o, "Caption", 28, width, 20).SetText(panel.upgrades[i].Shown());
    // Each button adds exactly one level label and one price label, so with enough ladders Start
    // finds them all usable.
    inc.incLevelTXTs.emplace_back(ButtonLabel(scene, o, "Level", 2, width, 22));
    inc.incPriceTXTs.emplace_back(ButtonLabel(scene, o, "Price", -26, width, 24));
    inc.IncButtons.emplace_back(button);
  }
  return inc;
}
