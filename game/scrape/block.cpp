/*
 * Keeps a block's look, numbers and position in step with its kind and its state of use.
 * TypeChanged sets the block up and ends in ReSpawn, which can also be called alone to undo
 * peeling, closing and falling. ReSpawn and CloseBlock work through blockRefs, so a type must have
 * been applied first. A fall is split between two objects: the block moves at once, while
 * typesParent takes an opposite offset that shrinks to zero.
 */
#include "game/scrape/block.h"

#include "engine/core/engine.h"
#include "engine/scene/scene.h"
#include "engine/tween/tweens.h"
#include "game/core/game_manager.h"

namespace {
constexpr const char* kTiling = "_Tiling";
constexpr int kBulgeShape = 0;
constexpr int kPeelShape = 1;
// Also 0, as it indexes the back's own mesh, not the front's.
constexpr int kBackShape = 0;
}  // namespace

void Block::TypeChanged() {
  eng::GameObject& looks = *typesParent;
  // Both look-ups come first, so a kind without a record or a look changes nothing shown.
  const SomeCustomClass& record = GameManager::Ins()->dataOfBlocks.Of(type);
  BlockRefs& refs = Look(type);
  eng::GameObject& look = refs.gameObject();

  for (eng::GameObject* child : looks.children()) child->SetActive(false);
  look.SetActive(true);
  blockRefs = eng::Ref<BlockRefs>(refs);

  scrapeSpeed = record.KAZIMA_HIZI;
  blockLength = record.UZUNLUGU_KAC_BLOK;
  damage = record.HASAR;
  isScrapable = record.KAZILABILIR_MI;

  if (isScrapable) {
    // Read before ReSpawn, which writes the stored tiling back to the material.
    const eng::Vec4 tiling = blockRefs->smrFront->material()->GetVector(kTiling);
    defaultSmrFrontTiling = {tiling.x, tiling.y};
  }
  ReSpawn();
}

BlockRefs& Block::Look(BlockType kind) {
  eng::GameObject& looks = *typesParent;
  const int k = static_cast<int>(kind);
  eng::GameObject& place = looks.child(k);
  if (BlockRefs* built = place.GetComponent<BlockRefs>()) return *built;
  const eng::GameObject* templates = lookTemplates.get();
  if (!templates) return place.RequireComponent<BlockRefs>();  // nothing to build it from
  eng::Scene& sc = scene();
  eng::GameObject& look = sc.Instantiate(templates->child(k), &looks);
  // Looks are found by child index. For kind 2 the copy takes index 2 and pushes the old place to
  // 3 and kind 3 to 4; detaching the old place at once brings kind 3 back to 3.
  look.SetSiblingIndex(k);
  sc.Destroy(place, /*detachNow=*/true);
  return look.RequireComponent<BlockRefs>();
}

void Block::ReSpawn() {
  isActive = true;
  // home_ is recorded only by a fall, so a block that never fell must not be moved to it.
  if (fallen_) {
    fallen_ = false;
    gameObject().SetLocalPosition(home_);
    if (eng::GameObject* looks = typesParent.get()) {
      // A fall still running would otherwise overwrite the reset position.
      eng::KillTweens(*looks);
      looks->SetLocalPosition({0, 0, 0});
    }
  }
  BlockRefs& refs = *blockRefs;
  refs.gameObject().SetActive(true);

  switch (type) {
    case BlockType::HediyeKutusu:
      if (eng::Engine::Current().store().GetInt(GetGiftPlayerPref(), 1) == 1)
        refs.gift->Open();
      else
        refs.gift->Close();
      break;
    case BlockType::LineKiller:
      refs.lineKiller->Respawn();
      break;
    case BlockType::Sandik:
      if (auto* chest = refs.chest.get()) chest->Respawn();
      break;
    default:
      break;
  }

  if (isScrapable) {
    eng::SkinnedMeshRenderer& front = *refs.smrFront;
    // The move-on step of the scrape loop switches the peeled face off, so it has to come back on
    // here.
    front.SetEnabled(true);
    front.SetBlendShapeWeight(kPeelShape, 0);
    front.material()->SetVector(kTiling, {defaultSmrFrontTiling.x, defaultSmrFrontTiling.y, 0, 0});
    front.SetBlendShapeWeight(kBulgeShape, kFrontRestWeight);
    refs.smrBack->SetBlendShapeWeight(kBackShape, kBackRestWeight);
  }
}

void Block::CloseBlock() {
  isActive = false;
  blockRefs->gameObject().SetActive(false);
}

bool Block::closed() const {
  const BlockRefs* refs = blockRefs.get();
  return refs && !refs->gameObject().activeSelf();
}

void Block::FallBy(float distance, float duration) {
  if (!(distance > 0)) return;
  eng::GameObject& self = gameObject();
  // Only the first fall records home: two falls of 2 from y 10 leave the block at 6 with home
  // still at 10.
  if (!fallen_) home_ = self.localPosition();
  fallen_ = true;
  self.SetLocalPosition(self.localPosition() - eng::Vec3(0, distance, 0));
  eng::GameObject* looks = typesParent.get();
  if (!looks) return;
  // The look keeps its place on screen, then drops as if let go (a fall still under way goes on
  // from where it is).
  eng::KillTweens(*looks);
  // A look still 0.5 above its rest when the block drops 2 more starts again from 2.5.
  looks->SetLocalPosition(looks->localPosition() + eng::Vec3(0, distance, 0));
  if (duration > 0)
    eng::TweenLocalPositionY(*looks, 0, duration).SetEase(eng::Easing::InQuad);
  else
    looks->SetLocalPosition({0, 0, 0});
}

// The key follows the current sibling order, so reordering columns or blocks ties a saved gift to
// another block. Column 2, block 5 gives "isGiftBlockOpen_2_5".
std::string Block::GetGiftPlayerPref() const {
  const eng::GameObject& self = gameObject();
  const int column = self.parent() ? self.parent()->siblingIndex() : 0;
  return "isGiftBlockOpen_" + std::to_string(column) + "_" + std::to_string(self.siblingIndex());
}

