#pragma once
// The merge board. Its object's five children are the board columns; each stacks its cells
// upwards, one gridWidth apart. GridController builds the rows the level calls for, restores and
// saves the board ("ScrapersData"), places scrapers and gift boxes, and handles the pointer:
// press on a scraper to hold it (or on a gift box to open it), drag it on the drag plane, and
// release it onto a cell (move or merge), onto the trash (sell) or anywhere else (back home).
//
// Cell order: the active cells in a depth-first walk of the board object, board column 0
// first. It is the index of the saved board and the search order for free cells.
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/base/math.h"
#include "engine/physics/raycast_hit.h"
#include "engine/scene/game_object.h"
#include "engine/scene/mono_singleton.h"
#include "game/board/grid.h"
#include "game/board/layers.h"
#include "game/board/scraper.h"
#include "game/tuning/data_of_grids.h"

class Gift;

// Two scrapers of one level: the first leaves its cell, the second's cell gets the result.
using MergeList = std::vector<eng::Ref<Scraper>>;

class GridController : public eng::MonoSingleton<GridController> {
 public:
  eng::Ref<Scraper> holdingScraper;          // the scraper being dragged
  eng::Ref<eng::GameObject> prefabScraper;   // templates (active roots under an inactive holder)
  eng::Ref<eng::GameObject> particleMerge;
  eng::Ref<eng::GameObject> gridPrefab;
  eng::Ref<eng::GameObject> prefabGift;
  eng::Ref<eng::GameObject> particleGift;
  std::uint32_t layerGrid = kMaskGrid;
  std::uint32_t layerDragPlane = kMaskDragPlane;
  std::uint32_t layerThrash = kMaskThrash;
  eng::Vec3 draggingOffset{0, 0, 0};         // its z is added to the held scraper's z every frame
  DataOfGrids dataOfGrids;
  float gridWidth = 2;
  std::vector<eng::Ref<Scraper>> scrapers;   // every board scraper, in placement order
  std::vector<eng::Ref<Grid>> grids;         // every cell, in cell order
  bool isActive = true;                      // takes touches
  // Shown while the board takes touches and is Stuck with scrapers below the top to sell, the
  // trash on and the first-run guide over: the way out, which Buy's gray look alone never tells.
  eng::Ref<eng::GameObject> fullBoardHint;
  static constexpr const char* kScrapersDataKey = "ScrapersData";  // the saved board (tamper-evident)

  // --- the board ---
  Grid* GetEmptyGrid() const;                // the first free cell in cell order, or null
  // The scrapers of board column `column` (a child of the board), bottom cell first: the order
  // they drop into the level's column at the same place. None past the last column.
  std::vector<Scraper*> ColumnScrapers(int column) const;
  void AddScraper(int level = 1);            // a purchase: a scraper of `level` on the first free cell
  // A new scraper of `level` on `grid` (not checked to be free), saved at once.
  Scraper& InstantiateScraperToGrid(Grid& grid, int level);
  void AnimationSpawn(Scraper& scraper, float delay, bool spawnMergeParticle);
  void EmptyGridCountChanged();              // save, then refresh both spending buttons
  void OutlinesOpenByLevel(int level);
  void OutlinesCloseByLevel(int level);
  void PlaceScraperToGrid(Scraper& scraper, Grid& grid);  // glide home over 0.2 s
  int GetHighestLevelOfScrapers() const;     // 1 on an empty board
  int GetBuyButtonLevel() const;             // the buy tier's scraper level, at most MaxScraperLevel
  // The highest scraper level there is: the number of level models of the scraper template.
  int MaxScraperLevel() const;
  // Whether the player still has a way forward after `coins` go on something off the board (an
  // upgrade, a market item): a scraper or gift box on the board, or a scraper still affordable.
  // `without` is a scraper about to leave the board (a sale), not counted as what is left on it.
  bool PlayableAfterSpending(int coins, const Scraper* without = nullptr) const;
  // Two scrapers merge when they are of one level and the result is a level there is.
  bool CanMerge(const Scraper& a, const Scraper& b) const;
  // No free cell, no pair that merges and no gift box to open: nothing on the board moves on
  // until something leaves it.
  bool Stuck() const;
  // Whether the full-board hint is called for now (see fullBoardHint), the board's touches aside.
  bool FullBoardHintWanted() const;
  // A level from 1 to dataOfGrids.giftLevelsBelowHighest below the highest board level (at least
  // 1, at most the highest model), pulled towards the low end for bias below 0.5.
  int GetGiftRandomScraperLevel(float bias) const;
  // What the trash pays for a scraper of `level` (see DataOfGrids.trashRefundShare).
  int TrashRefund(int level) const;
  void GiftToGrid(Gift& gift, Grid& grid, bool pumpscale, bool domove);
  void SaveScrapers();         // writes only when the encoding differs from what is stored
  // Restores the saved board; it writes the board once at the end, and only if it changed.
  void SpawnSavedScrapers();
  void ClearThisGrid(Grid& grid, bool moveToTrash, bool updateGridCount);

  // --- drag, merge and trash ---
  // A ray from the main camera through the pointer, at most 500 units, on the given layers.
  std::optional<eng::RaycastHit> DrawRayByLayer(std::uint32_t layerMask) const;
  void Merge(const MergeList& scrapersMerge);
  void AnimationMerge(const MergeList& scrapersMerge, eng::GameObject& mergeParent, float duration);
  void AutoMergeAction();
  std::optional<MergeList> GetOutoMergeList() const;

  // The board in its saved encoding: per cell the scraper's level, -1 for a gift box, 0 empty.
  std::vector<int> ScrapersData() const;
  // Rows a level adds: leading entries of levelNosOfAddingRow below the level number, at most 3.
  int AddedRowCount(int levelNo) const;
  int scraperCount() const;                  // live scrapers on the board

  void Awake() override;   // start-up: trash by level, rows, cells, saved board
  void Update() override;  // the pointer, while isActive

 private:
  void AddRow();
  void ShowDropForFirstScraper();  // a scraper arrived (bought, or out of a gift box)
  void PointerPressed();
  void PointerHeld();
  void PointerReleased();
  Grid* StruckGrid(std::uint32_t layerMask) const;
  void RemoveFromScrapers(const Scraper& scraper);

  void ShowFullBoardHint();

  bool restoring_ = false;  // SpawnSavedScrapers is placing: the saves wait for its end
  bool hintWanted_ = false;  // FullBoardHintWanted as of the last board change
};
