#pragma once
// One column of blocks ("stun", from sütun, column). Its children are the column's blocks, in
// row order from the top, as level spawning places them, and, once a drop has started, the
// falling holder that carries the pile of scrapers down.
//
// A drop: StartDrop takes the scrapers of the board column above, stacks them one cell apart on
// the holder and lets the lowest one (entry 0) scrape block after block: approach, damage,
// descent (by kind), then the move-on step, which handles the block's kind (boss strike, line
// killer, chest) and starts the next scrape. A column keeps at most one scrape routine and one
// move-on routine alive: every start stops the previous one.
//
// The column reports its end to GameManager exactly once per drop (the `ended` flag guards it):
// no scrapers at the start, its last scraper lost (on any block, a chest block included: a
// scraper worn down on the chest never reached it), its chest reached (ReachedToChest), or its
// blocks run out with scrapers left (they are let go like lost ones, their spiral paid, and the
// column reports as out of scrapers).
//
// A line clear closes its gap: every block above the cleared row falls into it, and a pile still
// above the row falls with them. Positions change at once, so the next approach and descent read
// where things now stand; only the looks catch up over feel.stackFall. The holder moves within
// the column's sink, lowered by each such fall, so a move under way lands as much lower too.
//
// The spiral and the payout: the spiral shaving rides on the scraping scraper from block to
// block, cross-fading to each block's texture, and adds up the coins of the blocks it peeled
// (verilecekPara); DropSpiralandGiveMoney throws it off and pays with a floating amount.
#include <vector>

#include "engine/render/animator.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "engine/scene/instance_pool.h"
#include "engine/scene/object.h"
#include "engine/time/routine.h"
#include "engine/tween/tween.h"
#include "game/board/scraper.h"
#include "game/scrape/block.h"
#include "game/tuning/drop_feel.h"

class StunScrapeController : public eng::Component {
 public:
  std::vector<eng::Ref<Block>> blocks;      // the column's blocks, top first; rebuilt at each drop
  std::vector<eng::Ref<Scraper>> scrapers;  // the pile; entry 0 is the lowest, the one scraping
  std::vector<eng::Tween> tweensScrape;     // tweens of the current step a removal must stop
  eng::Ref<Block> nowBlock;                 // the block being approached or scraped
  eng::Ref<Scraper> nowScraper;             // always scrapers[0] while there is one
  // Templates (active roots under an inactive holder). The spiral: its first child carries a
  // RigidBody (kinematic, no gravity) and has a first child with the SkinnedMeshRenderer (blend
  // shape 0 is the growth) and the Animator that grows it.
  eng::Ref<eng::GameObject> spiralPrefab;
  eng::Ref<eng::GameObject> particleDinamit;         // at each block a line killer removes
  eng::Ref<eng::GameObject> particleScraperDestroy;  // where a scraper is lost
  eng::Ref<eng::GameObject> currentSpiral;           // the spiral on the current scraper
  int verilecekPara = 0;                             // coins owed for it; 0 after each payment
  eng::Ref<eng::SkinnedMeshRenderer> currentSpiralSMR;
  eng::Ref<eng::Animator> currentSpiralAnimator;
  DropFeel feel;  // the stack's fall into a cleared row, the shakes and the chest's punch

  // --- the drop (called by GameManager.ButtonDrop, once per drop) ---
  void StartDrop();
  // A line killer of any column cleared row `index`: closes that block; the block being scraped
  // here pays out and is handled at once as reached; the blocks above (and a pile above them)
  // fall into the gap. An index outside the list is ignored.
  void RemoveBlockAtIndex(int index);

  // --- internal steps, public for the level flow and tests ---
  void FixScrapersPosition(float duration);  // pile entry i at gridWidth x i on the holder
  void DeactiveScraper(Scraper& scraper);    // a scraper is lost
  bool DamageToScraper();                    // true when nowScraper was lost
  void FindNextBlock();
  void StopScrape();                         // the scrape routine and tweensScrape stopped
  eng::Routine objeSil(float delay, eng::Ref<eng::GameObject> obj);

  // --- the spiral and the payout ---
  void ScrapeEffects(float duration);  // the peeling of nowBlock by nowScraper over `duration`
  void SpiralChangeTexture();          // cross-fade the spiral to nowBlock's texture
  void DropSpiralandGiveMoney();       // throw the spiral off and pay what it owes

  // --- read-outs ---
  bool ended() const { return ended_; }  // reported its end in the current (or last) drop
  eng::GameObject* fallingHolder() const { return holder_.get(); }
  eng::GameObject* pileLook() const { return pileLook_.get(); }  // the scrapers' parent on the holder
  bool scrapeRunning() const;
  bool moveOnRunning() const;

  static constexpr float kStartDelay = 0.5f;     // the pile settles before the first scrape
  static constexpr float kSlideDuration = 0.5f;  // the pile slides down one cell
  static constexpr float kApproachPerUnit = 0.2f;
  static constexpr float kThrowSpeed = 10;
  static constexpr float kSpiralLife = 1;
  static constexpr float kEffectLife = 2;  // an effect copy is removed after this many seconds
  static constexpr const char* kHaptic = "RollThrow";
  // Copies made ahead for a drop: a spiral riding and one thrown; a line killer's bursts (one
  // per column) and the bursts of scrapers lost close together.
  static constexpr int kSpiralsAhead = 2;
  static constexpr int kDinamitsAhead = 5;
  static constexpr int kScraperBurstsAhead = 2;

  void Start() override;  // makes the copies ahead

 private:
  eng::Routine ScrapeBlock(float delay);
  eng::Routine ScraperMoveOnComplete(float delay);
  void RestartScrape(float delay);
  void RestartMoveOn(float delay);
  // The once-per-drop report: through NoMoreScrapersAtStun, or ReachedToChest when `chest`.
  void ReportEnd(bool reachedChest);
  void ReleaseRemainingScrapers();  // the blocks ran out: the pile is let go
  // The holder towards world height `y` over `seconds`, linear, in the sink's frame.
  eng::Tween MoveHolder(float y, float seconds);
  void CloseGap(int row, float height);  // the blocks above `row`, and a pile over them, fall
  static void ShakeCamera(const Shake& shake);
  // The scraper in front is gone (destroyed under the column, not worn down): the next one takes
  // its place, and with none left the column still reports its end. True when none is left.
  bool PileGone();
  // A copy of an effect template, unrotated; the column takes it back once it has played.
  void SpawnEffect(const eng::GameObject& original, eng::InstancePool& pool, eng::Vec3 position);
  // objeSil for a pooled copy: handed back to its pool after `delay` seconds.
  eng::Routine GiveBack(float delay, eng::InstancePool& pool, eng::Ref<eng::GameObject> obj);

  eng::RoutineHandle scrapeRoutine_;
  eng::RoutineHandle moveOnRoutine_;
  eng::Ref<eng::GameObject> sink_;      // the holder's parent: lowered by each fall of the pile
  eng::Ref<eng::GameObject> holder_;
  eng::Ref<eng::GameObject> pileLook_;  // the scrapers' parent: the pile's look catching up with a fall
  bool ended_ = false;
  // Spirals and effects are spawned every few frames of a drop: their copies are reused.
  eng::InstancePool spirals_;
  eng::InstancePool dinamitBursts_;
  eng::InstancePool scraperBursts_;
};
