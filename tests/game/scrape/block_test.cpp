// Blocks on the real MainScene: kinds and their looks, the gift key, reset and close, the R key.
#include <gtest/gtest.h>

#include <cmath>

#include <set>

#include "engine/base/errors.h"
#include "engine/input/input.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "game/art/block_art.h"
#include "game/core/game_manager.h"
#include "tests/game/scrape/column_scene.h"

namespace {

eng::Vec4 Tiling(eng::SkinnedMeshRenderer& r) { return r.material()->GetVector("_Tiling"); }

// Tests pick a block by column and row, give it a kind with Retyped, wear it down with HalfPeel
// and compare it with ExpectUntouched. The last two reach through blockRefs, so they act on the
// look of the block's current kind.
struct Blocks : ColumnScene {
  void SetUp() override { Launch(1); }  // four columns of five wood blocks and a chest

  // Setting type is not enough: TypeChanged brings the look and the numbers in line with it, and
  // points blockRefs at the new kind's look. The block returned is the same object BlockAt gives,
  // so a reference taken earlier sees the change too.
  Block& Retyped(int c, int r, BlockType type) {
    Block& b = BlockAt(c, r);
    b.type = type;
    b.TypeChanged();
    return b;
  }
  // What the scrape loop leaves of a block half way down: peeled, squashed, hidden front.
  static void HalfPeel(Block& b) {
    // Each value set here differs from the resting one that ExpectUntouched wants: 50 against 0, 8
    // against 10, 92 against 90, and half the tiling's height. A reset that forgets one of them is
    // therefore caught. The look's object itself stays active, unlike after CloseBlock.
    eng::SkinnedMeshRenderer& front = *b.blockRefs->smrFront;
    front.SetBlendShapeWeight(1, 50);
    front.material()->SetVector("_Tiling", {b.defaultSmrFrontTiling.x, b.defaultSmrFrontTiling.y * 0.5f, 0, 0});
    front.SetBlendShapeWeight(0, 8);
    b.blockRefs->smrBack->SetBlendShapeWeight(0, 92);
    front.SetEnabled(false);
    b.isActive = false;
  }
  // At rest the weights are not all zero: the front holds 0 and 10, the back 90. The tiling is
  // compared with the block's own stored default, so a test that doubts the default has to check
  // it separately.
  static void ExpectUntouched(Block& b) {
    eng::SkinnedMeshRenderer& front = *b.blockRefs->smrFront;
    EXPECT_TRUE(b.isActive);
    EXPECT_TRUE(b.blockRefs->gameObject().activeSelf());
    EXPECT_TRUE(front.enabled());
    EXPECT_FLOAT_EQ(front.GetBlendShapeWeight(1), 0);
    EXPECT_FLOAT_EQ(front.GetBlendShapeWeight(0), 10);
    EXPECT_FLOAT_EQ(b.blockRefs->smrBack->GetBlendShapeWeight(0), 90);
    EXPECT_EQ(Tiling(front), (eng::Vec4{b.defaultSmrFrontTiling.x, b.defaultSmrFrontTiling.y, 0, 0}));
  }
};

}  // namespace

// One block goes through all the kinds in turn, so each step must also hide the look of the step
// before. The kind's number is the index of its look under typesParent, which ties the order of
// the children to the order of BlockType.
TEST_F(Blocks, TypeChangedShowsOnlyTheKindsLookAndCopiesItsNumbers) {
  const DataOfBlocks& table = GameManager::Ins()->dataOfBlocks;
  for (int k = 0; k < kBlockTypeCount; ++k) {
    const auto type = static_cast<BlockType>(k);
    Block& b = Retyped(1, 2, type);
    const eng::GameObject& looks = *b.typesParent;
    for (int i = 0; i < looks.childCount(); ++i) EXPECT_EQ(looks.child(i).activeSelf(), i == k) << k << " " << i;
    EXPECT_EQ(b.blockRefs.get(), looks.child(k).GetComponent<BlockRefs>());
    const SomeCustomClass& record = table.Of(type);
    EXPECT_EQ(b.scrapeSpeed, record.KAZIMA_HIZI);
    EXPECT_EQ(b.blockLength, record.UZUNLUGU_KAC_BLOK);
    EXPECT_EQ(b.damage, record.HASAR);
    EXPECT_EQ(b.isScrapable, record.KAZILABILIR_MI);
    EXPECT_TRUE(b.isActive);
  }
  // A kind the block has no look for is refused and changes nothing.
  Block& b = Retyped(1, 2, BlockType::Altin);
  // The count is one past the last kind, the nearest value out of range. Altin was applied just
  // before, so the checks below have a known look and damage to find unchanged.
  b.type = static_cast<BlockType>(kBlockTypeCount);
  EXPECT_THROW(b.TypeChanged(), eng::IndexError);
  EXPECT_TRUE(b.typesParent->child(int(BlockType::Altin)).activeSelf());
  EXPECT_EQ(b.damage, table.Of(BlockType::Altin).HASAR);
}

TEST_F(Blocks, EveryKindHasItsOwnColourTextureAndParts) {
  // Two kinds with the same colour would fall together in the set and leave it smaller than the
  // number of kinds.
  std::set<std::tuple<float, float, float>> colours;
  Block& b = BlockAt(0, 0);
  const TextureCollection& textures = RealData()->levelScriptable.texturKoleksiyonu;
  for (int k = 0; k < kBlockTypeCount; ++k) {
    const eng::Color c = BlockColor(static_cast<BlockType>(k));
    colours.insert({c.r, c.g, c.b});
    const BlockRefs& refs = b.Look(static_cast<BlockType>(k));  // built here: the block shows wood
    ASSERT_TRUE(refs.smrFront && refs.smrBack) << k;
    EXPECT_EQ(refs.smrFront->blendShapeCount(), 2);
    EXPECT_EQ(refs.smrBack->blendShapeCount(), 1);
    // The level's texture list is indexed by kind, so reordering either the list or the enum
    // breaks the pairing; at() throws if the list is too short.
    EXPECT_EQ(refs.smrFront->sharedMaterial()->GetTexture("_Texture").name(), textures.textures.at(std::size_t(k)));
    EXPECT_TRUE(refs.smrFront->sharedMaterial()->HasVector("_Tiling"));
    EXPECT_EQ(bool(refs.gift), k == int(BlockType::HediyeKutusu)) << k;
    EXPECT_EQ(bool(refs.lineKiller), k == int(BlockType::LineKiller)) << k;
  }
  EXPECT_EQ(colours.size(), std::size_t(kBlockTypeCount));
  EXPECT_TRUE(b.Look(BlockType::LineKiller).lineKiller->setactiveParent);
}

// Mean brightness of a texture, 0..1.
float MeanLuminance(const eng::Texture& t) {
  double sum = 0;
  for (int y = 0; y < t.height; ++y)
    for (int x = 0; x < t.width; ++x) {
      const eng::Color c = t.GetPixel(x, y);
      // The three weights add up to 1, so a white pixel counts as 1 and the mean stays in range.
      sum += 0.299 * c.r + 0.587 * c.g + 0.114 * c.b;
    }
  return float(sum / (t.width * t.height));
}

TEST_F(Blocks, APeeledKindsBodyShowsAnInsideThatReadsApartFromItsFace) {
  Block& b = BlockAt(0, 0);
  for (BlockType kind : {BlockType::Tahta, BlockType::Tas, BlockType::Altin, BlockType::Elmas, BlockType::Zumrut, BlockType::Lav}) {
    const BlockRefs& refs = b.Look(kind);
    const eng::TextureHandle face = refs.smrFront->sharedMaterial()->GetTexture("_Texture");
    const eng::TextureHandle inside = refs.smrBack->sharedMaterial()->GetTexture("_Texture");
    ASSERT_TRUE(face.texture && inside.texture) << BlockTypeName(kind);
    // The body as it stands once the slab is gone, against the face as it stood.
    const float faceLight = MeanLuminance(*face.texture) * refs.smrFront->sharedMaterial()->color().r;
    // The tint's red channel stands for the whole tint, which holds as long as the tint is grey: a
    // texture of 0.6 under a tint of 0.5 reads as 0.3.
    const float insideLight = MeanLuminance(*inside.texture) * refs.smrBack->sharedMaterial()->color().r;
    // The inside may be lighter or darker, only not close: 0.50 against 0.40 passes, 0.50 against
    // 0.45 does not.
    EXPECT_GT(std::fabs(insideLight - faceLight), 0.08f) << BlockTypeName(kind);
  }
  // A chest is never peeled: its body keeps the chest's own face.
  const BlockRefs& chest = b.Look(BlockType::Sandik);
  EXPECT_EQ(chest.smrBack->sharedMaterial()->GetTexture("_Texture"), chest.smrFront->sharedMaterial()->GetTexture("_Texture"));
}

// The column comes first, counted from 0 like the row; row 5 is the chest under the five wood
// blocks. Taken gifts are saved under these names, so another format would no longer find them.
TEST_F(Blocks, TheGiftKeyNamesTheColumnAndTheRow) {
  EXPECT_EQ(BlockAt(2, 4).GetGiftPlayerPref(), "isGiftBlockOpen_2_4");
  EXPECT_EQ(BlockAt(0, 0).GetGiftPlayerPref(), "isGiftBlockOpen_0_0");
  EXPECT_EQ(BlockAt(3, 5).GetGiftPlayerPref(), "isGiftBlockOpen_3_5");
}

// The stored number tells whether the gift is still there: 0 means taken, while 1 or no key at all
// means it can be had. ReSpawn reads the key again, which is why it follows each change of the
// store.
TEST_F(Blocks, AGiftBlockShowsItsGiftUnlessItsKeySaysItWasTaken) {
  Block& b = Retyped(2, 4, BlockType::HediyeKutusu);
  Gift& gift = *b.blockRefs->gift;
  EXPECT_TRUE(gift.isOpenNow);  // no key: the gift is still there
  EXPECT_TRUE(gift.renderer->enabled());
  EXPECT_FALSE(engine->store().HasKey("isGiftBlockOpen_2_4"));  // reading writes nothing

  engine->store().SetInt("isGiftBlockOpen_2_4", 0);
  b.ReSpawn();
  EXPECT_FALSE(gift.isOpenNow);
  EXPECT_FALSE(gift.renderer->enabled());

  engine->store().SetInt("isGiftBlockOpen_2_4", 1);
  b.ReSpawn();
  EXPECT_TRUE(gift.isOpenNow);
  // Another block's key is its own.
  engine->store().SetInt("isGiftBlockOpen_2_4", 0);
  Block& other = Retyped(1, 4, BlockType::HediyeKutusu);
  EXPECT_TRUE(other.blockRefs->gift->isOpenNow);
}

TEST_F(Blocks, ANonScrapableKindKeepsTheStoredTilingAndItsSurfaces) {
  Block& b = BlockAt(0, 1);  // wood: its front's tiling is stored
  const eng::Vec2 woodTiling = b.defaultSmrFrontTiling;
  EXPECT_EQ(woodTiling, (eng::Vec2{1, 1}));

  // The gift look carries a tiling and weights of its own; none of them may be read or reset.
  BlockRefs& giftLook = b.Look(BlockType::HediyeKutusu);
  // None of these numbers is a resting value, so a reset that wrongly ran would show. They are set
  // before the block changes kind, because TypeChanged is where the tiling could be read by
  // mistake.
  giftLook.smrFront->material()->SetVector("_Tiling", {3, 7, 0, 0});
  giftLook.smrFront->SetBlendShapeWeight(0, 42);
  giftLook.smrFront->SetBlendShapeWeight(1, 33);
  giftLook.smrBack->SetBlendShapeWeight(0, 55);
  giftLook.smrFront->SetEnabled(false);

  Retyped(0, 1, BlockType::HediyeKutusu);
  EXPECT_FALSE(b.isScrapable);
  // Had the gift look's tiling been read, this would now be 3 by 7 and wood would later be
  // restored with it.
  EXPECT_EQ(b.defaultSmrFrontTiling, woodTiling);
  b.ReSpawn();
  EXPECT_EQ(Tiling(*giftLook.smrFront), (eng::Vec4{3, 7, 0, 0}));
  EXPECT_FLOAT_EQ(giftLook.smrFront->GetBlendShapeWeight(0), 42);
  EXPECT_FLOAT_EQ(giftLook.smrFront->GetBlendShapeWeight(1), 33);
  EXPECT_FLOAT_EQ(giftLook.smrBack->GetBlendShapeWeight(0), 55);
  EXPECT_FALSE(giftLook.smrFront->enabled());
}

TEST_F(Blocks, ResettingAHalfPeeledBlockMakesItWholeAgain) {
  for (BlockType type : {BlockType::Tahta, BlockType::Lav}) {
    Block& b = Retyped(3, 2, type);
    const eng::Vec2 tiling = b.defaultSmrFrontTiling;
    HalfPeel(b);
    b.ReSpawn();
    ExpectUntouched(b);
    // ExpectUntouched alone would miss a default overwritten by the half-peeled tiling: front and
    // default would both be halved and still agree.
    EXPECT_EQ(b.defaultSmrFrontTiling, tiling);
  }
}

// Three kinds of wear are set up in three columns, a closed block, a half-peeled one and a spent
// line killer, and one press of R must undo them all.
TEST_F(Blocks, CloseBlockHidesTheLookAndTheRKeyRespawnsEveryBlock) {
  Block& closed = BlockAt(0, 2);
  closed.CloseBlock();
  EXPECT_FALSE(closed.isActive);
  EXPECT_FALSE(closed.blockRefs->gameObject().activeSelf());

  Block& peeled = BlockAt(1, 0);
  HalfPeel(peeled);
  Block& charge = Retyped(2, 3, BlockType::LineKiller);
  charge.blockRefs->lineKiller->BOOM();
  EXPECT_FALSE(charge.blockRefs->lineKiller->setactiveParent->activeSelf());

  engine->Frame();  // no key: nothing comes back by itself
  EXPECT_FALSE(closed.isActive);

  engine->input().FeedKey(eng::Key::R);
  engine->Frame();
  EXPECT_FALSE(closed.isActive) << "a player's launch has no development keys";
  // The switch has to be on before the frame that reads the key, and the key is fed again for that
  // frame.
  engine->input().developmentKeys = true;
  engine->input().FeedKey(eng::Key::R);
  engine->Frame();
  EXPECT_TRUE(closed.isActive);
  EXPECT_TRUE(closed.blockRefs->gameObject().activeSelf());
  ExpectUntouched(peeled);
  EXPECT_TRUE(charge.blockRefs->lineKiller->setactiveParent->activeSelf());
  EXPECT_TRUE(Errors().empty()) << Errors().front();
}

TEST_F(Blocks, ABlockHoldsOnlyTheLooksItHasShownEachInItsKindsPlace) {
  Block& b = BlockAt(0, 0);  // wood
  const eng::GameObject& looks = *b.typesParent;
  // Every kind has a place under typesParent from the start, but only a place whose look was built
  // carries a BlockRefs. The count goes from 1 to 2 with stone and stays at 2 on the way back to
  // wood.
  auto built = [&] {
    int n = 0;
    for (const eng::GameObject* place : looks.children()) n += place->GetComponent<BlockRefs>() != nullptr;
    return n;
  };
  ASSERT_EQ(looks.childCount(), kBlockTypeCount);
  for (int k = 0; k < kBlockTypeCount; ++k) EXPECT_EQ(looks.child(k).name(), BlockTypeName(static_cast<BlockType>(k)));
  EXPECT_EQ(built(), 1);
  // Held as a reference to the look itself, since blockRefs moves on with the next kind. Comparing
  // addresses at the end shows that the same look came back and not a new one.
  BlockRefs& wood = *b.blockRefs;

  Retyped(0, 0, BlockType::Tas);
  EXPECT_EQ(built(), 2);
  EXPECT_EQ(b.blockRefs.get(), looks.child(int(BlockType::Tas)).GetComponent<BlockRefs>());
  EXPECT_FALSE(wood.gameObject().activeSelf());
  Retyped(0, 0, BlockType::Tahta);
  EXPECT_EQ(built(), 2) << "a look once made is kept";
  EXPECT_EQ(b.blockRefs.get(), &wood);
  EXPECT_TRUE(wood.gameObject().activeSelf());
}
