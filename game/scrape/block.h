#pragma once
// One cell of a column: a slab that scrapers peel, or a special cell (gift box, chest, boss, line
// killer). It shows the look of its kind, copies the kind's numbers from the block kind table
// (GameManager's dataOfBlocks), is closed when used up and is put back untouched when a failed
// level is replayed.
#include <string>

#include "engine/base/math.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "engine/scene/object.h"
#include "game/scrape/block_refs.h"
#include "game/scrape/block_type.h"

class Block : public eng::Component {
 public:
  BlockType type = BlockType::Tahta;
  eng::Ref<eng::GameObject> typesParent;  // one place per kind as its children, child k the look of kind k
  // The looks of every kind, made once for all blocks (child k the look of kind k): a look is
  // copied into its place under typesParent the first time the block needs it, so a block holds
  // the look it shows (and any it showed before), not all ten.
  eng::Ref<eng::GameObject> lookTemplates;
  eng::Ref<BlockRefs> blockRefs;          // the references of the shown look
  float scrapeSpeed = 0;                  // KAZIMA_HIZI of the kind
  int blockLength = 0;                    // UZUNLUGU_KAC_BLOK: 2 units of height per length unit
  long long damage = 0;                   // HASAR: dealt to each scraper that reaches the block
  bool isActive = true;                   // false once used up or removed
  bool isScrapable = false;               // KAZILABILIR_MI
  eng::Vec2 defaultSmrFrontTiling{0, 0};  // the front face's authored "_Tiling" (x, y), to restore it

  // Applies `type`: shows its look, copies its numbers, keeps a scrapable front's tiling, then
  // ReSpawn(). A kind without a look or a table record is an eng::IndexError.
  void TypeChanged();
  // The look of `kind`: child `kind` of typesParent, copied there from lookTemplates the first
  // time it is asked for (shown or not as the copy comes). A kind without a place or a template
  // is an eng::IndexError.
  BlockRefs& Look(BlockType kind);
  // Back to untouched: active, the look shown, the gift shown or not by its key, the charge
  // armed, and a scrapable front whole again (peel 0, bulge 10, back 90, the default tiling).
  void ReSpawn();
  // Used up by a line killer: inactive, its look hidden.
  void CloseBlock();
  bool closed() const;  // its look hidden by CloseBlock (not merely used up)
  // A row below was cleared: the block stands `distance` lower at once, where the scrape loop
  // finds it, while its look falls there over `duration` seconds. ReSpawn puts it back home.
  void FallBy(float distance, float duration);
  bool fallen() const { return fallen_; }
  // "isGiftBlockOpen_" + the column's place among its siblings + "_" + the block's place in the
  // column: the plain-store key of this block's gift (1 or absent: still there; 0: taken). A
  // block outside any column counts as column 0.
  std::string GetGiftPlayerPref() const;


  static constexpr float kFrontRestWeight = 10;  // the front's bulge when untouched
  static constexpr float kBackRestWeight = 90;   // the back's shape when untouched

 private:
  bool fallen_ = false;
  eng::Vec3 home_{0, 0, 0};  // the local position before its first fall
};
