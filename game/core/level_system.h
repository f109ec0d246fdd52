#pragma once
// The level number, the coin balance, the start-up settings and the sky of the level.
#include <string>
#include <vector>

#include "engine/render/material.h"
#include "engine/scene/mono_singleton.h"
#include "engine/ui/ui_event.h"
#include "game/tuning/level_income.h"

class LevelSystem : public eng::MonoSingleton<LevelSystem> {
 public:
  // Where the level and the balance are saved (tamper-evident). Every saved key is a constant of
  // the class that owns it, as here; the names are the saved games' own and never change.
  static constexpr const char* kLevelNoKey = "LevelNo";
  static constexpr const char* kCoinKey = "Coin";
  std::vector<std::string> LevelPrefabs;      // copied from levelIncomeOBJ at start-up
  LevelIncome levelIncomeOBJ;
  eng::Ref<eng::GameObject> LevelParent;      // parent of the level's scene objects
  std::vector<eng::MaterialPtr> Skyboxes;     // one sky per band of five levels; five are used
  int levelNo = 0;
  int coin = 0;

  int Coin() const { return coin; }
  // The one setter of the balance: stores it, saves "Coin" (tamper-evident), refreshes the
  // looks of the two spending buttons and tells onCoinChanged. It leaves the coin label alone.
  void SetCoin(int value);
  // SetCoin, and the balance shown at once: the plain number written to the coin label (CoinTXT),
  // whose change notification formats it. What a change the player sees as it happens does (a
  // purchase, a sale, a coin arriving); a reward shown later, as its coins fly in, is SetCoin's.
  void SetCoinShown(int value);
  // Told the new balance after every SetCoin: whatever shows what the coins afford and lives
  // outside the board's tier (the upgrade panel) keeps its looks in step here.
  eng::UiEvent<int> onCoinChanged;

  // Finishes a won level: pays (or invents) the gain, advances and saves "LevelNo", fills the
  // reward panel, and opens the win screen 1.0 s later (WinScOpen).
  void CompleteLvl(int gain, int giftCount, int scraperCount, int scraperLevel);
  // Ends the level as lost: the fail screen opens 1.0 s later (LoseScOpen). The ordinary failed
  // drop does not come here (it retries the level); controls may.
  void FailLevel();

  // The sky of a level: ((levelNo mod 25) - 1) / 5, truncated toward zero.
  static int SkyIndexFor(int levelNo);
  int skyIndex() const { return skyIndex_; }

  void Awake() override;

 private:
  void GetStartPrefs();
  void ShowCoin() const;  // the balance as plain digits to the coin label (CoinTXT), when there is one
  void WinScOpen();   // the in-game menu hidden, the win screen shown and played in
  void LoseScOpen();  // the in-game menu hidden, the fail screen shown and played in
  int skyIndex_ = 0;
};
