#include "game/scrape/stun_scrape_controller.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "engine/base/math.h"
#include "engine/core/engine.h"
#include "engine/log/log.h"
#include "engine/physics/rigid_body.h"
#include "engine/scene/scene.h"
#include "engine/tween/tweens.h"
#include "game/board/gift.h"
#include "game/board/grid.h"
#include "game/board/grid_controller.h"
#include "game/board/trash.h"
#include "game/core/cam_follow.h"
#include "game/core/game_manager.h"
#include "game/core/level_properties.h"
#include "game/core/level_system.h"
#include "game/encounters/boss.h"
#include "game/encounters/chest.h"
#include "game/rules/economy_rules.h"
#include "game/core/effect_grantor.h"
#include "game/ui/menu_manager.h"
#include "game/ui/vibration.h"

namespace {

// Without a board the cell width falls back to 2, so the drop still has a usable spacing.
float GridWidth() {
  GridController* board = GridController::Ins().get();
  return board ? board->gridWidth : 2.0f;
}

bool BossAlive() {
  Boss* boss = Boss::Ins().get();
  return boss && boss->isAlive;
}

const char* const kMainTex = "_MainTex";
const char* const kSecondTex = "_SecondTex";
const char* const kBlendAmount = "_BlendAmount";

}  // namespace

void StunScrapeController::Start() {
  if (const eng::GameObject* t = spiralPrefab.get()) spirals_.Prewarm(*t, kSpiralsAhead);
  if (const eng::GameObject* t = particleDinamit.get()) dinamitBursts_.Prewarm(*t, kDinamitsAhead);
  if (const eng::GameObject* t = particleScraperDestroy.get()) scraperBursts_.Prewarm(*t, kScraperBurstsAhead);
}

// ---- the drop ----

void StunScrapeController::StartDrop() {
  eng::Scene& sc = scene();
  ended_ = false;
  // The falling holder, back at the column's origin (in a sink no fall has lowered yet).
  if (!holder_.get()) {
    sink_ = eng::Ref<eng::GameObject>(sc.CreateObject("Sink", &gameObject()));
    holder_ = eng::Ref<eng::GameObject>(sc.CreateObject("FallingHolder", sink_.get()));
    pileLook_ = eng::Ref<eng::GameObject>(sc.CreateObject("PileLook", holder_.get()));
  }
  eng::GameObject& holder = *holder_;
  eng::KillTweens(holder);
  eng::KillTweens(*pileLook_);
  sink_->SetLocalPosition({0, 0, 0});
  holder.SetLocalPosition({0, 0, 0});
  pileLook_->SetLocalPosition({0, 0, 0});
  const float gw = GridWidth();

  // The scrapers of the board column at this column's place among its siblings.
  if (GridController* board = GridController::Ins().get()) {
    const int index = gameObject().siblingIndex();
    eng::GameObject& boardObject = board->gameObject();
    if (index < boardObject.childCount()) {
      for (Scraper* scraper : board->ColumnScrapers(index)) {
        scrapers.emplace_back(*scraper);
        scraper->gameObject().SetParent(pileLook_.get(), true);
      }
    } else {
      eng::LogError("StunScrapeController: column " + std::to_string(index) + " has no board column above it");
    }
  }

  // Re-pivot: the scraper's origin moves half a cell down, its look stays where it is.
  for (const eng::Ref<Scraper>& ref : scrapers) {
    Scraper* scraper = ref.get();
    if (!scraper) continue;
    eng::GameObject& s = scraper->gameObject();
    std::vector<eng::GameObject*> children = s.children();
    eng::GameObject& pivot = sc.CreateObject("Pivot", &s);
    pivot.SetLocalPosition({0, 0, 0});
    pivot.SetRotation(eng::kIdentity);
    for (eng::GameObject* child : children) child->SetParent(&pivot, true);
    pivot.SetLocalPosition({0, gw * 0.5f, 0});
    s.SetPosition(s.position() - eng::Vec3(0, gw * 0.5f, 0));
  }

  // The blocks, from the top down (a stable ascending sort by height, reversed).
  std::vector<Block*> found = gameObject().GetComponentsInChildren<Block>();
  std::stable_sort(found.begin(), found.end(), [](const Block* a, const Block* b) {
    return a->gameObject().position().y < b->gameObject().position().y;
  });
  std::reverse(found.begin(), found.end());
  blocks.clear();
  for (Block* b : found) blocks.emplace_back(*b);

  nowBlock = {};
  nowScraper = {};
  // The payout factors are looked up once here, in the press, so the scrape frames find them
  // ready (they are searched for again only after the board changed).
  GrantedFactor(UpgradeEffect::Payout);
  // Nothing to drop: the column ends at once.
  if (scrapers.empty()) {
    ReportEnd(false);
    return;
  }
  // The models settle half a cell down, onto the new origin.
  for (const eng::Ref<Scraper>& ref : scrapers) {
    Scraper* scraper = ref.get();
    if (!scraper || !scraper->model.get()) continue;
    eng::KillTweens(*scraper->model);
    eng::TweenLocalPositionY(*scraper->model, gw * -0.5f, kStartDelay).SetEase(eng::Easing::Linear);
  }
  // The pile slides into its stacking places, and the first scraper starts once the models settled.
  FixScrapersPosition(kSlideDuration);
  nowScraper = scrapers.front();
  RestartScrape(kStartDelay);
}

// Stacks the pile upward from the holder by list position: with a cell width of 2, the third
// scraper goes to height 4. Called again after a loss, it closes the gap. Earlier slides are
// killed so that two tweens never drive the same height.
void StunScrapeController::FixScrapersPosition(float duration) {
  const float gw = GridWidth();
  for (std::size_t i = 0; i < scrapers.size(); ++i) {
    Scraper* scraper = scrapers[i].get();
    if (!scraper) continue;
    eng::KillTweens(scraper->gameObject());
    eng::TweenLocalPositionY(scraper->gameObject(), gw * float(i), duration).SetEase(eng::Easing::Linear);
  }
}

// Steps the current block one place down the list. No current block means the first one; the last
// block, or one not in the list, leads to none, which callers read as the column having run out.
void StunScrapeController::FindNextBlock() {
  if (!nowBlock.get()) {
    nowBlock = blocks.empty() ? eng::Ref<Block>() : blocks.front();
    return;
  }
  auto it = std::find_if(blocks.begin(), blocks.end(),
                         [&](const eng::Ref<Block>& b) { return b.get() == nowBlock.get(); });
  if (it == blocks.end() || it + 1 == blocks.end())
    nowBlock = {};
  else
    nowBlock = *(it + 1);
}

void StunScrapeController::RestartScrape(float delay) {
  // Only one scrape routine may run, since two would both move the holder and apply damage.
  StopRoutine(scrapeRoutine_);
  scrapeRoutine_ = StartRoutine(ScrapeBlock(delay));
}

void StunScrapeController::RestartMoveOn(float delay) {
  StopRoutine(moveOnRoutine_);
  moveOnRoutine_ = StartRoutine(ScraperMoveOnComplete(delay));
}

bool StunScrapeController::scrapeRunning() const { return IsRunning(scrapeRoutine_); }
bool StunScrapeController::moveOnRunning() const { return IsRunning(moveOnRoutine_); }

eng::Routine StunScrapeController::ScrapeBlock(float delay) {
  if (PileGone()) co_return;
  co_await eng::WaitSeconds{delay};
  if (PileGone()) co_return;
  tweensScrape.clear();

  // Choose the block: the living boss holds the pile; otherwise the next active one.
  Block* kept = nowBlock.get();
  const bool keep = kept && ((kept->type == BlockType::Boss && BossAlive()) || kept->isActive);
  if (!keep) {
    do FindNextBlock();
    while (nowBlock.get() && !nowBlock->isActive);
  }
  if (!nowBlock.get()) {
    // The blocks ran out before a chest: the pile is let go and the column ends.
    ReleaseRemainingScrapers();
    ReportEnd(false);
    co_return;
  }
  Block& block = *nowBlock;
  eng::GameObject& holder = *holder_;

  // Approach.
  float blockY = block.gameObject().position().y;
  const float gap = holder.position().y - blockY;
  if (gap > 0.1f) {
    eng::KillTweens(holder);
    const float t = gap * kApproachPerUnit;
    tweensScrape.push_back(MoveHolder(blockY, t));
    co_await eng::WaitSeconds{t};
    if (PileGone() || !nowBlock.get()) co_return;
    blockY = block.gameObject().position().y;  // a clear below may have let it fall meanwhile
  }

  // Damage.
  if (DamageToScraper()) co_return;

  // Descent, by kind.
  const float length = float(block.blockLength);
  float d = 0.25f;
  eng::KillTweens(holder);
  if (block.type == BlockType::Boss) {
    float targetY = blockY;
    if (BlockRefs* refs = block.blockRefs.get(); refs && refs->gameObject().childCount() > 0)
      targetY = refs->gameObject().child(0).position().y;
    tweensScrape.push_back(MoveHolder(targetY, 0.25f).SetEase(eng::Easing::InBack));
  } else if (block.type == BlockType::Sandik || block.type == BlockType::LineKiller) {
    tweensScrape.push_back(MoveHolder(blockY - 2 * length * 0.3f, 0.25f).SetEase(eng::Easing::InBack));
  } else {
    float speed = 1;
    if (GameManager* gm = GameManager::Ins().get()) speed = gm->dataOfScrapers.GeneralScrapeSpeed;
    speed *= nowScraper->scrapeSpeed * block.scrapeSpeed;
    if (!(speed > 0)) {
      eng::LogError("StunScrapeController: scrape speed " + std::to_string(speed) + " is not positive; using 1");
      speed = 1;
    }
    d = (holder.position().y - (blockY - 2 * length)) * 0.7f / speed;
    MoveHolder(blockY - 2 * length, d * 1.05f);
  }

  // The move-on step after the descent.
  RestartMoveOn(d);

  // An open gift box goes back to the board when there is room.
  if (block.type == BlockType::HediyeKutusu) {
    Gift* gift = block.blockRefs.get() ? block.blockRefs->gift.get() : nullptr;
    if (gift && gift->isOpenNow) {
      // Kept on purpose, double space included: these two info lines are the fixed trace of a
      // gift's way back (an open gift met; a free cell found for it), found in a log by their
      // exact text. They are not left-over debugging.
      eng::LogInfo("ARANAN DEBUG  2");
      GridController* board = GridController::Ins().get();
      if (Grid* cell = board ? board->GetEmptyGrid() : nullptr) {
        eng::LogInfo("ARANAN DEBUG  3");
        eng::Engine::Current().store().SetInt(block.GetGiftPlayerPref(), 0);
        eng::GameObject& copy =
            scene().Instantiate(gift->gameObject(), gift->gameObject().position(), gift->gameObject().rotation());
        if (Gift* sent = copy.GetComponent<Gift>()) board->GiftToGrid(*sent, *cell, true, true);
      }
      gift->Close();
    }
  }

  // A block that is not scraped lets the spiral fall and pays what it holds; any other is peeled.
  if (!block.isScrapable) {
    DropSpiralandGiveMoney();
    co_return;
  }
  ScrapeEffects(d);
}

eng::Routine StunScrapeController::ScraperMoveOnComplete(float delay) {
  co_await eng::WaitSeconds{delay};
  Block* block = nowBlock.get();
  if (!block) co_return;
  BlockRefs* refs = block->blockRefs.get();

  // The peeled face is gone; the sparks stop.
  if (block->isScrapable) {
    if (refs && refs->smrFront.get()) refs->smrFront->SetEnabled(false);
    if (Scraper* s = nowScraper.get(); s && s->ScrapeParticle.get()) s->ScrapeParticle->Stop();
  }
  // The boss takes the hit; a scraper whose hit does not kill it is lost.
  if (block->type == BlockType::Boss && nowScraper.get()) {
    Boss* boss = Boss::Ins().get();
    const bool dead = boss ? boss->Damage(nowScraper->damageToBoss) : true;
    ShakeCamera(feel.bossHit);
    if (!dead) {
      nowScraper->healt = 0;
      DamageToScraper();
      if (!nowScraper.get()) co_return;
    }
  }
  // On to the next block.
  if (block->type != BlockType::Sandik) RestartScrape(0);
  // A line killer clears its row in every column, this one included.
  if (block->type == BlockType::LineKiller) {
    if (refs && refs->lineKiller.get()) refs->lineKiller->BOOM();
    ShakeCamera(feel.lineClear);
    auto it = std::find_if(blocks.begin(), blocks.end(), [&](const eng::Ref<Block>& b) { return b.get() == block; });
    const int row = int(it - blocks.begin());
    std::vector<eng::Ref<StunScrapeController>> columns;
    if (GameManager* gm = GameManager::Ins().get()) columns = gm->stunScrapeControllers;
    for (const eng::Ref<StunScrapeController>& ref : columns) {
      StunScrapeController* column = ref.get();
      if (!column || row >= int(column->blocks.size())) continue;
      if (Block* at = column->blocks[std::size_t(row)].get(); at && particleDinamit.get())
        SpawnEffect(*particleDinamit, dinamitBursts_, at->gameObject().position() + eng::Vec3(0, -1, 0));
      column->RemoveBlockAtIndex(row);
    }
  }
  // The chest ends the column: the pile is taken off, then the chest is reported.
  if (block->type == BlockType::Sandik) {
    for (std::size_t i = scrapers.size(); i-- > 0;)
      if (i < scrapers.size())
        if (Scraper* s = scrapers[i].get()) DeactiveScraper(*s);
    nowScraper = {};
    ShakeCamera(feel.chestReached);
    if (Chest* chest = refs ? refs->chest.get() : nullptr; chest && feel.chestPunch > 0 && feel.chestPunchSeconds > 0)
      eng::PunchScale(chest->gameObject(), eng::Vec3(feel.chestPunch), feel.chestPunchSeconds, 6, 0.5f);
    ReportEnd(true);
  }
  // The block is done with: choosing the next block passes over it.
  block->isActive = false;
}

bool StunScrapeController::DamageToScraper() {
  Scraper* scraper = nowScraper.get();
  Block* block = nowBlock.get();
  if (!scraper || !block) return false;
  // A block that takes a good part of the scraper at once is felt.
  if (scraper->healt > 0 && block->damage > 0 && float(block->damage) >= feel.bigHitShare * float(scraper->healt))
    ShakeCamera(feel.bigHit);
  scraper->healt -= block->damage;
  if (scraper->healt > 0) return false;
  DeactiveScraper(*scraper);
  nowScraper = {};
  FixScrapersPosition(kSlideDuration);
  if (!scrapers.empty()) {
    nowScraper = scrapers.front();
    RestartScrape(kStartDelay);
  } else {
    // The last one lost, on any block: worn down on a chest block it never reached the chest,
    // so the column ends as out of scrapers.
    ReportEnd(false);
  }
  return true;
}

void StunScrapeController::DeactiveScraper(Scraper& scraper) {
  // The spiral is a child of the scraper, so it must be detached before the scraper is switched
  // off or it would vanish with it.
  DropSpiralandGiveMoney();
  eng::GameObject& s = scraper.gameObject();
  if (particleScraperDestroy.get())
    SpawnEffect(*particleScraperDestroy, scraperBursts_, s.position() + eng::Vec3(0, 1, 0));
  // The sparks outlive the scraper a moment.
  if (eng::ParticleSystem* sparks = scraper.ScrapeParticle.get(); sparks && &sparks->gameObject() != &s) {
    eng::GameObject& obj = sparks->gameObject();
    // Detached for the same reason, then destroyed by objeSil after 0.1 seconds.
    obj.SetParent(nullptr, true);
    StartRoutine(objeSil(0.1f, eng::Ref<eng::GameObject>(obj)));
  }
  std::erase_if(scrapers, [&](const eng::Ref<Scraper>& r) { return !r.get() || r.get() == &scraper; });
  s.SetActive(false);
}

// Returns true when no scraper is left, ending the column if that was not yet reported. When only
// the current one has gone, dead references are dropped, the front of the list takes over and the
// answer is false.
bool StunScrapeController::PileGone() {
  if (nowScraper.get()) return false;
  std::erase_if(scrapers, [](const eng::Ref<Scraper>& r) { return !r.get(); });
  if (!scrapers.empty()) {
    nowScraper = scrapers.front();
    return false;
  }
  if (!ended_) ReportEnd(false);
  return true;
}

void StunScrapeController::ReleaseRemainingScrapers() {
  // Each turn removes at least one entry, as DeactiveScraper erases its own scraper from the list,
  // so the loop ends.
  while (!scrapers.empty()) {
    Scraper* last = scrapers.back().get();
    if (last)
      DeactiveScraper(*last);
    else
      scrapers.pop_back();
  }
  nowScraper = {};
}

void StunScrapeController::RemoveBlockAtIndex(int index) {
  if (index < 0 || index >= int(blocks.size())) return;
  Block* b = blocks[std::size_t(index)].get();
  if (!b) return;
  // The block under the pile goes: its spiral is paid and it is handled at once as reached.
  // A column that has ended keeps its report: nothing is re-run on it.
  if (b == nowBlock.get() && b->isActive && !ended_ && nowScraper.get()) {
    DropSpiralandGiveMoney();
    StopScrape();
    RestartMoveOn(0);
  }
  // A row cleared twice (the charge's own column handles it as reached again) has one gap.
  const bool open = !b->closed();
  b->CloseBlock();
  if (open) CloseGap(index, 2.0f * float(b->blockLength));
}

void StunScrapeController::CloseGap(int row, float height) {
  if (!(height > 0)) return;
  for (int i = 0; i < row; ++i)
    if (Block* above = blocks[std::size_t(i)].get()) above->FallBy(height, feel.stackFall);
  // The pile rides down with the blocks it stands on: those above the row (or all of them, before
  // its first block). On the cleared block itself it stays; the move-on takes it from there.
  if (scrapers.empty() || !holder_.get() || !sink_.get() || !pileLook_.get()) return;
  if (Block* at = nowBlock.get()) {
    auto it = std::find_if(blocks.begin(), blocks.end(), [&](const eng::Ref<Block>& r) { return r.get() == at; });
    if (it - blocks.begin() >= row) return;
  }
  sink_->SetLocalPosition(sink_->localPosition() - eng::Vec3(0, height, 0));
  eng::GameObject& look = *pileLook_;
  eng::KillTweens(look);
  look.SetLocalPosition(look.localPosition() + eng::Vec3(0, height, 0));
  if (feel.stackFall > 0)
    eng::TweenLocalPositionY(look, 0, feel.stackFall).SetEase(eng::Easing::InQuad);
  else
    look.SetLocalPosition({0, 0, 0});
}

void StunScrapeController::ShakeCamera(const Shake& shake) {
  if (CamFollow* cam = CamFollow::Ins().get()) cam->Shake(shake);
}

eng::Tween StunScrapeController::MoveHolder(float y, float seconds) {
  const float sinkY = sink_.get() ? sink_->position().y : 0.0f;
  return eng::TweenLocalPositionY(*holder_, y - sinkY, seconds).SetEase(eng::Easing::Linear);
}

void StunScrapeController::StopScrape() {
  // Leaves the move-on routine alone; RemoveBlockAtIndex replaces that one itself.
  StopRoutine(scrapeRoutine_);
  for (eng::Tween& t : tweensScrape) t.Kill(false);
}

void StunScrapeController::SpawnEffect(const eng::GameObject& original, eng::InstancePool& pool, eng::Vec3 position) {
  eng::GameObject& copy = pool.Spawn(original, position, eng::kIdentity);
  StartRoutine(GiveBack(kEffectLife, pool, eng::Ref<eng::GameObject>(copy)));
}

eng::Routine StunScrapeController::GiveBack(float delay, eng::InstancePool& pool, eng::Ref<eng::GameObject> obj) {
  // The pool is held by reference across the wait, so callers must pass one that outlives the
  // routine, as this component's own pools do.
  co_await eng::WaitSeconds{delay};
  // The object may have been destroyed during the wait; the reference is then empty and nothing is
  // returned.
  if (eng::GameObject* o = obj.get()) pool.Despawn(*o);
}

eng::Routine StunScrapeController::objeSil(float delay, eng::Ref<eng::GameObject> obj) {
  co_await eng::WaitSeconds{delay};
  if (eng::GameObject* o = obj.get()) scene().Destroy(*o);
}

void StunScrapeController::ReportEnd(bool reachedChest) {
  if (ended_) {
    eng::LogWarning("StunScrapeController: " + name() + " has already reported the end of its drop");
    return;
  }
  // Set before the game manager is told, so a call back into this column cannot report a second
  // end.
  ended_ = true;
  GameManager* gm = GameManager::Ins().get();
  if (!gm) {
    eng::LogError("StunScrapeController: no GameManager to report the end of " + name() + " to");
    return;
  }
  Chest* chest = nullptr;
  if (reachedChest) {
    // The chest is found through the current block, so nowBlock must still point at the chest
    // block when the end is reported.
    if (Block* b = nowBlock.get(); b && b->blockRefs.get()) chest = b->blockRefs->chest.get();
  }
  if (chest) {
    gm->ReachedToChest(*chest);
  } else {
    if (reachedChest) eng::LogError("StunScrapeController: the chest block of " + name() + " has no chest");
    // Also reached when the chest block has no chest, so the game manager still hears that this
    // column is finished.
    gm->NoMoreScrapersAtStun();
  }
}

// ---- the spiral and the payout ----

void StunScrapeController::ScrapeEffects(float duration) {
  Block* block = nowBlock.get();
  Scraper* scraper = nowScraper.get();
  if (!block || !scraper) return;
  BlockRefs* refs = block->blockRefs.get();
  if (GameManager* gm = GameManager::Ins().get()) {
    // The level's coin factor and the payout upgrades; a block never pays less than authored.
    const LevelProperties* properties = LevelProperties::Ins().get();
    const int paid = economy::BlockCoins(gm->dataOfBlocks.Of(block->type).PARA, properties ? properties->coinFactor : 1.0f,
                                         GrantedFactor(UpgradeEffect::Payout));
    verilecekPara = economy::AddCoins(verilecekPara, paid);
  }

  // The peel: the face rolls back while the spiral's texture stretches with its growth.
  eng::Ref<StunScrapeController> self(*this);
  eng::Ref<BlockRefs> look = refs ? eng::Ref<BlockRefs>(*refs) : eng::Ref<BlockRefs>();
  const eng::Vec2 tiling = block->defaultSmrFrontTiling;
  tweensScrape.push_back(eng::TweenValue(0, 1, duration, [self, look, tiling](float f) {
                           if (StunScrapeController* c = self.get())
                             if (eng::SkinnedMeshRenderer* smr = c->currentSpiralSMR.get()) {
                               const float w = smr->GetBlendShapeWeight(0);
                               const eng::Vec4 t(0.6f, w * 0.025f, 0, 0);
                               smr->material()->SetVector("_MainTexTiling", t);
                               smr->material()->SetVector("_SecondTexTiling", t);
                             }
                           if (BlockRefs* r = look.get())
                             if (eng::SkinnedMeshRenderer* front = r->smrFront.get()) {
                               front->SetBlendShapeWeight(1, f * 100);
                               front->material()->SetVector("_Tiling", {tiling.x, (1 - f) * tiling.y, 0, 0});
                             }
                         })
                             .SetEase(eng::Easing::Linear)
                             .SetTarget(gameObject()));
  // The front and back faces take their shapes for the scrape.
  if (refs && refs->smrFront.get()) refs->smrFront->SetBlendShapeWeight(0, 8);
  if (refs && refs->smrBack.get()) refs->smrBack->SetBlendShapeWeight(0, 92);
  // The sparks take the block's colour and start.
  if (eng::ParticleSystem* sparks = scraper->ScrapeParticle.get()) {
    if (refs) sparks->startColor = refs->particleColor;
    sparks->Play();
  }
  // The spiral: carried on (cross-fading), or a new one on the scraper.
  if (currentSpiral.get()) {
    SpiralChangeTexture();
  } else if (spiralPrefab.get()) {
    eng::GameObject& spiral =
        spirals_.Spawn(*spiralPrefab, scraper->gameObject().position() + eng::Vec3(0, 0, -0.25f), eng::kIdentity);
    spiral.SetParent(&scraper->gameObject(), true);
    currentSpiral = eng::Ref<eng::GameObject>(spiral);
    currentSpiralSMR = {};
    currentSpiralAnimator = {};
    if (spiral.childCount() > 0 && spiral.child(0).childCount() > 0) {
      eng::GameObject& surface = spiral.child(0).child(0);
      if (auto* smr = surface.GetComponent<eng::SkinnedMeshRenderer>()) currentSpiralSMR = eng::Ref<eng::SkinnedMeshRenderer>(*smr);
      if (auto* anim = surface.GetComponent<eng::Animator>()) currentSpiralAnimator = eng::Ref<eng::Animator>(*anim);
    }
    if (eng::SkinnedMeshRenderer* smr = currentSpiralSMR.get(); smr && refs && refs->smrFront.get())
      if (eng::MaterialPtr shared = refs->smrFront->sharedMaterial())
        smr->material()->SetTexture(kMainTex, shared->GetTexture("_Texture"));
  } else {
    eng::LogError("StunScrapeController: " + name() + " has no spiral template");
  }
  // The growth plays out over the scrape.
  if (eng::Animator* anim = currentSpiralAnimator.get(); anim && duration > 0) anim->speed = 1.5f / duration;
}

void StunScrapeController::SpiralChangeTexture() {
  eng::SkinnedMeshRenderer* smr = currentSpiralSMR.get();
  Block* block = nowBlock.get();
  if (!smr || !block) return;
  eng::MaterialPtr mat = smr->material();
  // A cross-fade still running snaps to its target first.
  if (mat->GetFloat(kBlendAmount) > 0) {
    // Killed before the values are reset, or the old fade would go on raising the blend amount
    // during the new one.
    eng::KillTweens(*mat);
    mat->SetFloat(kBlendAmount, 0);
    mat->SetTexture(kMainTex, mat->GetTexture(kSecondTex));
  }
  if (BlockRefs* refs = block->blockRefs.get(); refs && refs->smrFront.get())
    if (eng::MaterialPtr shared = refs->smrFront->sharedMaterial()) mat->SetTexture(kSecondTex, shared->GetTexture("_Texture"));
  // The completion callback holds the material weakly, so it does not keep it alive. It makes the
  // second texture the main one and returns the blend to 0, leaving the second slot free for the
  // next block.
  std::weak_ptr<eng::Material> weak = mat;
  eng::TweenFloat(mat, kBlendAmount, 1, 0.75f).OnComplete([weak] {
    if (eng::MaterialPtr m = weak.lock()) {
      m->SetTexture(kMainTex, m->GetTexture(kSecondTex));
      m->SetFloat(kBlendAmount, 0);
    }
  });
}

void StunScrapeController::DropSpiralandGiveMoney() {
  eng::GameObject* spiral = currentSpiral.get();
  if (!spiral) return;
  if (verilecekPara >= 1) {
    const eng::Vec3 at = nowScraper.get() ? nowScraper->gameObject().position() : spiral->position();
    if (Trash* trash = Trash::Ins().get()) trash->PopUp(at, verilecekPara);
    if (LevelSystem* levels = LevelSystem::Ins().get()) {
      levels->SetCoinShown(economy::AddCoins(levels->Coin(), verilecekPara));
    }
    verilecekPara = 0;
  }
  if (Vibration* haptics = Vibration::Ins().get()) haptics->Play(kHaptic);
  if (eng::SkinnedMeshRenderer* smr = currentSpiralSMR.get()) smr->material()->SetFloat("_Speed", 0);
  spiral->SetParent(nullptr, true);
  StartRoutine(GiveBack(kSpiralLife, spirals_, eng::Ref<eng::GameObject>(*spiral)));
  if (spiral->childCount() > 0)
    if (auto* body = spiral->child(0).GetComponent<eng::RigidBody>()) {
      body->useGravity = true;
      body->isKinematic = false;
      const int k = eng::Engine::Current().random().IntInclusive(25, 74);
      body->AddRelativeTorque({0, 0, -float(k)});
      body->velocity = {kThrowSpeed, 0, 0};
    }
  currentSpiral = {};
}
