#pragma once
// Incremental: a panel of upgrade buttons, each buying one more level of its upgrade for coins
// along the upgrade's price ladder. Button i shows "Lv. " and its level and the next price, one
// of two images for affordable or not, and "MAX" once the ladder is used up. The levels are
// saved under "INC_Levels" + i (tamper-evident store; a stored 0, or none, is level 1) and are
// the panel's own state. Reached as Incremental::Ins().
//
// Prices come from the ladder by level: level L shows Values[L], so entry 0 is never shown, the
// top level is MaxLevels[i] - 1 and a ladder of n prices allows n - 2 purchases; an upgrade that
// continues has no top: past its last price its ladder goes on by the ratio of its last two.
#include <filesystem>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "engine/render/texture.h"
#include "engine/scene/game_object.h"
#include "engine/scene/mono_singleton.h"
#include "engine/ui/button.h"
#include "engine/ui/text_label.h"
#include "game/tuning/price_list.h"
#include "game/core/effect_grantor.h"

class Incremental : public eng::MonoSingleton<Incremental>, public EffectGrantor {
 public:
  static constexpr const char* kLevelKey = "INC_Levels";  // + the upgrade's index in decimal
  // + the index: the perLevel the saved level was bought at, in hundredths of a percent, so a
  // save outlives a change of the upgrade's step (the level is converted, what it gives is kept).
  static constexpr const char* kStepKey = "INC_Steps";
  static constexpr const char* kHaptic = "Icremental";
  static constexpr float kRestScale = 1.25f;     // a pressed button's scale, before and after its punch
  static constexpr float kPunch = 0.1f;
  static constexpr float kPunchDuration = 0.3f;  // seconds, unscaled like every button punch

  std::vector<PriceList> priceLists;                   // upgrade i's ladder at index i
  std::vector<eng::Ref<eng::Button>> IncButtons;       // their count is the number of upgrades
  std::vector<int> INC_Levels;                         // current level of upgrade i, from 1
  std::vector<int> INC_Prices;                         // price of upgrade i's next level
  std::vector<int> MaxLevels;                          // number of prices in upgrade i's ladder
  std::vector<eng::Ref<eng::TextLabel>> incPriceTXTs;  // price label of upgrade i
  std::vector<eng::Ref<eng::TextLabel>> incLevelTXTs;  // level label of upgrade i
  eng::TextureHandle OnSprite;                         // button image when the next level is affordable
  eng::TextureHandle OffSprite;                        // otherwise
  // What upgrade i grants: its effect rises by perLevel[i] (a share) with every level past 1, of
  // its base, or of what it has reached when compound[i] (each level +5 % on top of the last).
  std::vector<UpgradeEffect> effects;
  std::vector<float> perLevel;
  std::vector<bool> compound;
  // Upgrade i's ladder goes on past its authored prices by the ratio of its last two (no "MAX").
  std::vector<bool> continues;
  // The perLevel of upgrade i that a saved level without its step was bought at (saves from
  // before steps were saved); 0 or missing: the current one.
  std::vector<float> unmarkedPerLevel;

  // Reads every upgrade's saved level and shows its level and price, then CheckAllBTNs, and from
  // then on after every change of the coins (LevelSystem::onCoinChanged). A saved
  // level outside the ladder, or a ladder or label missing for a button, is logged as an error;
  // such an upgrade shows "MAX" and its saved value is left as it is.
  void Start() override;
  // The buttons take no presses while a drop runs or the first-run guide keeps the first coins.
  void Update() override;
  // Refreshes every button's image and "MAX" label against the coins of LevelSystem.
  void CheckAllBTNs();
  // The press of upgrade button `index`: always the punch, then one level bought when the coins
  // cover the price and the top level is not reached.
  void INC_BTN(int index);

  // The factor the bought levels put on `effect`, read from the save so that it holds before
  // the panel has started.
  float Factor(UpgradeEffect effect) const override;

  static std::string LevelKey(int index) { return kLevelKey + std::to_string(index); }
  static std::string StepKey(int index) { return kStepKey + std::to_string(index); }
  // Upgrade i has no next level to sell (its button shows "MAX"), or is not usable at all.
  bool AtTop(int i) const;

 private:
  int usable_ = 0;  // upgrades with a ladder and both labels: the first usable_ buttons
  float LevelFactor(std::size_t i, int level) const;  // upgrade i's factor at `level`
  void Punch(eng::GameObject& button);
  bool Continues(std::size_t i) const { return i < continues.size() && continues[i]; }
  int TopLevel(std::size_t i) const;  // the highest level upgrade i's ladder lets play reach
  // Saved `level` of upgrade i as a level at today's step (EquivalentLevel from the saved step).
  int AtTodaysStep(std::size_t i, int level) const;
  void SaveStep(std::size_t i);  // the step upgrade i's saved level is bought at: today's
};

// The authored upgrade panel (data/tuning/Incremental.json):
//   {"OnSprite": "...", "OffSprite": "...",
//    "upgrades": [{"caption": "<text id>", "effect": "scraperHealth|payout|bossDamage", "perLevel": 0.1,
//                  "compound": false, "continues": false}, ...]}   ("compound", "continues" optional)
// One entry per button; button i buys along PriceList<i>.json, so there are at most as many
// entries as ladders.
struct IncrementalPanel {
  struct Upgrade {
    std::string caption;  // text id of what it raises ("upgrade.health": "HEALTH"), shown with a level's rise
    std::string Shown() const;  // "HEALTH +2%": the caption and perLevel as a percentage
    UpgradeEffect effect = UpgradeEffect::ScraperHealth;
    float perLevel = 0;   // the effect's rise per level, as a share (0.1 = +10 %)
    bool compound = false;  // each level's rise on top of the last (else all of the base)
    bool continues = false;  // the ladder goes on past its last price by the ratio of its last two
    float unmarkedPerLevel = 0;  // the perLevel of saves that do not say theirs (0: perLevel)
  };

  std::string OnSprite;
  std::string OffSprite;
  std::vector<Upgrade> upgrades;

  static constexpr const char* kAssetName = "Incremental";

  // `ladders` is the number of price ladders loaded beside it. A problem is an eng::DataError
  // naming the file and the field.
  static IncrementalPanel Load(const std::filesystem::path& file, std::size_t ladders);
  static IncrementalPanel FromJson(const nlohmann::json& json, const std::string& file, std::size_t ladders);
  nlohmann::ordered_json ToJson() const;
};

// Builds the upgrade panel under `canvas`, above the main menu's buttons: one button "Upgrade<i>"
// per upgrade (caption, "Lv. " label and price label), bound to INC_BTN(i). `ladders[i]` is
// upgrade i's ladder. Answers the panel; its node's RectNode places the whole.
Incremental& BuildUpgradePanel(eng::Scene& scene, eng::GameObject& canvas, const IncrementalPanel& panel,
                               const std::vector<PriceList>& ladders);
