// Chests: the roll, the opening and its totals, the delivery 0.7 s later, the O key and the
// chest's animation states, on the real MainScene board.
#include <algorithm>
#include <cmath>
#include <string>

#include "engine/input/input.h"
#include "engine/render/particle_system.h"
#include "game/art/encounter_art.h"
#include "game/core/game_manager.h"
#include "game/encounters/chest.h"
#include "tests/game/board/board_fixture.h"

namespace {

// The helpers use the launched scene and the GameManager singleton, so each test calls LaunchWith
// first. Its text gives the starting cells, where 0 is a free cell and a positive number is the
// level of the scraper in it.
struct ChestGame : BoardGame {
  // A chest of its own, standing below the board like the chests in the columns.
  Chest& MakeChest() {
    eng::Scene& scene = engine->scene();
    auto& holder = scene.CreateObject("TestChest");
    holder.SetPosition({0, -8, -0.45f});
    return BuildChestLook(scene, holder);
  }
  GameManager& game() { return *GameManager::Ins(); }
  int Count(const std::string& name) {
    // Kept in a local, so that begin and end belong to one and the same list.
    const auto names = Haptics();
    return int(std::count(names.begin(), names.end(), name));
  }
  // Tests compare this number before and after an opening, because the scene may already hold
  // gifts of its own.
  int GiftObjects() { return int(engine->scene().FindAll<Gift>().size()); }
  // Looks at the object's own switch and ignores its parents, because that switch is what an
  // opening turns on.
  static bool On(const eng::Ref<eng::GameObject>& o) { return o->activeSelf(); }
};

// Compares positions and scales axis by axis, with a tolerance for values that come out of a
// tween.
void ExpectNear(eng::Vec3 a, eng::Vec3 b, float tol = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
  EXPECT_NEAR(a.z, b.z, tol);
}

}  // namespace

TEST(Chest, TheRollGivesAGiftBelowItsChanceThenAScraperBelowBothChancesElseCoins) {
  using R = Chest::Reward;
  struct Case {
    float r, gift, scraper;
    R reward;
  };
  // The comparisons are strict: a roll of 0.2 is no longer below the gift's 0.2 and falls to the
  // scraper, whose range ends at 0.2 + 0.2, so 0.4 already pays coins. The gift is asked first,
  // and with both chances at 0 even a roll of 0 gives coins.
  for (Case c : {
           Case{0.0f, 0.2f, 0.2f, R::Gift},     Case{0.19f, 0.2f, 0.2f, R::Gift},
           Case{0.2f, 0.2f, 0.2f, R::Scraper},  Case{0.39f, 0.2f, 0.2f, R::Scraper},
           Case{0.4f, 0.2f, 0.2f, R::Coins},    Case{1.0f, 0.2f, 0.2f, R::Coins},
           Case{0.999f, 1.0f, 0.0f, R::Gift},   Case{1.0f, 1.0f, 0.0f, R::Coins},   // exactly 1.0: coins only
           Case{0.999f, 0.0f, 1.0f, R::Scraper}, Case{1.0f, 0.0f, 1.0f, R::Coins},
           Case{0.0f, 0.0f, 0.0f, R::Coins},
       })
    EXPECT_EQ(Chest::RewardFor(c.r, c.gift, c.scraper), c.reward) << c.r << " " << c.gift << " " << c.scraper;
}

TEST_F(ChestGame, EqualCoinBoundsAlwaysGiveThatManyCoinsAndEveryOpeningAddsItsCoins) {
  LaunchWith(1, "1|1|1|1|1|");
  Chest& chest = MakeChest();
  // Equal bounds leave one possible amount, which makes the total predictable. The board is full,
  // so no delivery interferes.
  chest.GAINminimun = chest.GAINmaximum = 80;
  const int before = game().TotalChestGain;
  // One chest may be opened repeatedly: gain holds the latest amount, while the manager's total
  // adds them up, 5 * 80 = 400.
  for (int i = 0; i < 5; ++i) {
    chest.Open();
    EXPECT_EQ(chest.gain, 80);
  }
  EXPECT_EQ(game().TotalChestGain, before + 400);
}

TEST_F(ChestGame, DefaultRollsSpanTheCoinRangeAndGiveAGiftOrAScraperAboutOneTimeInFiveEach) {
  LaunchWith(1, "1|1|1|1|1|");  // full: nothing is delivered, only rolled
  Chest& chest = MakeChest();
  const int before = game().TotalChestGain;
  // The extremes start outside the coin range on the far sides, so the first roll replaces both.
  int sum = 0, gifts = 0, scrapers = 0, lowest = 1000, highest = 0;
  constexpr int kRolls = 2000;
  for (int i = 0; i < kRolls; ++i) {
    chest.Open();
    ASSERT_FALSE(chest.isGift && chest.isScraper);
    sum += chest.gain;
    lowest = std::min(lowest, chest.gain);
    highest = std::max(highest, chest.gain);
    // isGift and isScraper tell what was rolled, not what was delivered: about a fifth of the
    // openings set each of them here, yet the delivered totals below stay 0.
    gifts += chest.isGift;
    scrapers += chest.isScraper;
  }
  // Both ends of the range belong to it. With 101 equally likely amounts, the chance that 2000
  // rolls miss a given one is roughly two in a billion.
  EXPECT_EQ(lowest, 50);
  EXPECT_EQ(highest, 150);
  // The share of 2000 rolls at a chance of 0.2 has a standard deviation of about 0.009, so 0.03
  // leaves a little more than three of them on either side.
  EXPECT_NEAR(double(gifts) / kRolls, 0.2, 0.03);
  EXPECT_NEAR(double(scrapers) / kRolls, 0.2, 0.03);
  EXPECT_EQ(game().TotalChestGain, before + sum);
  EXPECT_EQ(game().TotalChestGift, 0);  // no free cell: no reward is counted
  EXPECT_EQ(game().TotalChestScraper, 0);
}

TEST_F(ChestGame, AScraperRollTakesTheFirstFreeCellAtOnceAndPopsOutExactlyPointSevenSecondsLater) {
  LaunchWith(1, "0|0|0|0|1|");
  Chest& chest = MakeChest();
  // A gift chance of 0 and a scraper chance of 1 steer the roll to the scraper.
  chest.giftIhtimali = 0;
  chest.scraperIhtimali = 1;
  chest.scraperLevel = 3;

  chest.Open();
  EXPECT_EQ(game().TotalChestScraper, 1);
  EXPECT_EQ(game().TotalChestGift, 0);
  // The two effects are started apart: the unboxing glow at the opening, the coin burst at the
  // delivery.
  EXPECT_TRUE(On(chest.unboxingEffect));
  EXPECT_FALSE(On(chest.particleCoin));
  // Counted and recorded together: the cell is the reward's from the opening on, and saved with
  // the level's advance in the same frame.
  ASSERT_TRUE(cell(0).isFull);
  // The scraper already exists and sits in its cell; the delivery later makes this same object
  // visible, so the reference holds for the whole test.
  Scraper& s = *cell(0).scraper;
  EXPECT_EQ(s.level, 3);
  engine->Frame();
  EXPECT_EQ(Saved(), "3|0|0|0|1|");

  engine->Frames(40);  // 0.7 s counts from the frame after the opening: the delivery is in frame 42
  ExpectNear(s.gameObject().localScale(), eng::Vec3(0));  // out of sight until then
  EXPECT_EQ(Count(Chest::kHaptic), 0);
  engine->Frame();
  EXPECT_EQ(Count(Chest::kHaptic), 1);
  EXPECT_TRUE(On(chest.particleCoin));
  // In the delivery frame the scraper is placed at the unbox point and is still at scale 0; its
  // growth shows from the next frame on.
  ExpectNear(s.gameObject().position(), chest.unboxPoint->position());
  ExpectNear(s.gameObject().localScale(), eng::Vec3(0));

  // The largest scale is kept across the frames because the overshoot is over by the time the
  // tween has settled.
  float biggest = 0;
  for (int i = 0; i < 24; ++i) {  // the 0.4 s pop-in overshoots (out-back) and settles at 0.65
    engine->Frame();
    biggest = std::max(biggest, s.gameObject().localScale().x);
  }
  EXPECT_GT(biggest, Chest::kScraperScale + 0.01f);
  ExpectNear(s.gameObject().localScale(), eng::Vec3(Chest::kScraperScale));
  Seconds(2);  // it is never moved to its cell
  ExpectNear(s.gameObject().position(), chest.unboxPoint->position());
}

TEST_F(ChestGame, AGiftRollLeavesACopyOfTheGiftTemplateAtTheUnboxPointRecordedOnTheFreeCell) {
  LaunchWith(1, "1|0|0|0|1|");
  Chest& chest = MakeChest();
  // The first cell is taken, so the reward must go to cell 1. A gift chance of 1 is asked before
  // the scraper's.
  chest.giftIhtimali = 1;
  chest.scraperIhtimali = 0;
  const int giftsBefore = GiftObjects();

  chest.Open();
  EXPECT_EQ(game().TotalChestGift, 1);
  EXPECT_EQ(game().TotalChestScraper, 0);
  Seconds(0.7f);
  ASSERT_NE(cell(1).gift.get(), nullptr);
  Gift& gift = *cell(1).gift;
  EXPECT_TRUE(cell(1).isFull);
  // The link goes both ways: the cell knows its gift and the gift knows its cell.
  EXPECT_EQ(gift.grid.get(), &cell(1));
  EXPECT_EQ(GiftObjects(), giftsBefore + 1);
  // A gift is saved as -1, which keeps it apart from a free cell (0) and from a scraper's level.
  EXPECT_EQ(Saved(), "1|-1|0|0|1|");
  ExpectNear(gift.gameObject().position(), chest.unboxPoint->position());
  const eng::Quat templateRotation = board().prefabGift->rotation();  // the board's template by default
  // A quaternion and its negative describe the same rotation, so the dot product may be 1 or -1;
  // its absolute value near 1 means the rotations are equal.
  EXPECT_NEAR(std::abs(glm::dot(gift.gameObject().rotation(), templateRotation)), 1.0f, 1e-5f);
  Seconds(0.5f);
  ExpectNear(gift.gameObject().localScale(), eng::Vec3(Chest::kGiftScale));
  ExpectNear(gift.gameObject().position(), chest.unboxPoint->position());  // no move, no pump
}

TEST_F(ChestGame, OnAFullBoardAScraperOrGiftRollPaysCoinsOnlyAndNothingPopsOut) {
  LaunchWith(1, "1|2|1|2|1|");
  // First a certain gift, then a certain scraper, both in the same launch. The counts are
  // therefore taken anew in each pass and compared as differences.
  for (float gift : {1.0f, 0.0f}) {
    Chest& chest = MakeChest();
    chest.giftIhtimali = gift;
    chest.scraperIhtimali = 1 - gift;
    const int gain = game().TotalChestGain;
    const auto scrapers = board().scrapers.size();
    const int gifts = GiftObjects();
    const int haptics = Count(Chest::kHaptic);

    chest.Open();
    EXPECT_EQ(game().TotalChestGain, gain + chest.gain);
    EXPECT_GE(chest.gain, 50);
    EXPECT_FALSE(On(chest.unboxingEffect));
    // Well past the 0.7 s of a delivery, so a late reward would have appeared by now.
    Seconds(1);
    EXPECT_EQ(game().TotalChestGift, 0);
    EXPECT_EQ(game().TotalChestScraper, 0);
    EXPECT_EQ(board().scrapers.size(), scrapers);
    EXPECT_EQ(GiftObjects(), gifts);
    EXPECT_FALSE(On(chest.unboxingEffect));
    EXPECT_TRUE(On(chest.particleCoin));  // the coins still burst, with the haptic
    EXPECT_EQ(Count(Chest::kHaptic), haptics + 1);
    EXPECT_EQ(Saved(), "1|2|1|2|1|");
  }
}

// The win screen shows the totals: they count only what the board receives.
TEST_F(ChestGame, WithOneFreeCellOnlyTheFirstOfTwoRewardChestsCountsAndDelivers) {
  for (float gift : {0.0f, 1.0f}) {
    // Launched again for each kind of reward, so cell 2 is free once more and the totals and
    // haptics start over.
    LaunchWith(1, "1|1|0|1|1|");
    Chest& first = MakeChest();
    Chest& second = MakeChest();
    for (Chest* c : {&first, &second}) {
      c->giftIhtimali = gift;
      c->scraperIhtimali = 1 - gift;
      c->scraperLevel = 2;
    }
    first.Open();
    // Opened in the same frame as the first, before anything has popped out. The first opening has
    // already taken cell 2, so this one finds no free cell.
    second.Open();
    EXPECT_EQ(game().TotalChestScraper + game().TotalChestGift, 1) << gift;
    EXPECT_EQ(gift > 0 ? game().TotalChestGift : game().TotalChestScraper, 1) << gift;
    EXPECT_TRUE(On(first.unboxingEffect));
    EXPECT_FALSE(On(second.unboxingEffect));  // nothing comes out of it
    // A lower bound, because the total was not read before the openings.
    EXPECT_GE(game().TotalChestGain, first.gain + second.gain);  // both pay their coins
    Seconds(0.7f);
    ASSERT_TRUE(cell(2).isFull);
    // The conditional evaluates just the branch it picks, so the member of the cell that holds
    // nothing is not dereferenced.
    eng::GameObject& delivered = gift > 0 ? cell(2).gift->gameObject() : cell(2).scraper->gameObject();
    ExpectNear(delivered.position(), first.unboxPoint->position());
    // Four scrapers stand on the board from the start. A gift leaves them at four, a delivered
    // scraper makes five.
    EXPECT_EQ(board().scrapers.size(), gift > 0 ? 4u : 5u);
    EXPECT_EQ(Saved(), gift > 0 ? "1|1|-1|1|1|" : "1|1|2|1|1|");
    EXPECT_FALSE(On(second.unboxingEffect));
    // One from each chest: the second also bursts its coins, though it has no reward to show.
    EXPECT_EQ(Count(Chest::kHaptic), 2);
    Seconds(0.5f);  // the one delivered popped in
    EXPECT_GT(delivered.localScale().x, 0.5f);
  }
}

TEST_F(ChestGame, AChestOpenedAgainBeforeItsDeliveryStillShowsItsFirstReward) {
  LaunchWith(1, "0|0|0|1|1|");
  Chest& chest = MakeChest();
  chest.giftIhtimali = 0;
  chest.scraperIhtimali = 1;
  chest.scraperLevel = 2;
  chest.Open();
  // The second opening comes before the first delivery. If it replaced the remembered reward, the
  // scraper in cell 0 would stay at scale 0 for good.
  chest.Open();
  EXPECT_EQ(game().TotalChestScraper, 2);
  // Covers the 0.7 s wait and the 0.4 s pop-in, 1.1 s together.
  Seconds(1.2f);
  for (int i : {0, 1}) {
    ASSERT_TRUE(cell(i).isFull) << i;
    ExpectNear(cell(i).scraper->gameObject().localScale(), eng::Vec3(Chest::kScraperScale));
  }
}

TEST_F(ChestGame, TheOKeyOfADevelopmentLaunchOpensEveryShownChestAsOpenDoes) {
  LaunchWith(1, "1|1|1|1|1|");
  Chest& chest = MakeChest();
  chest.GAINminimun = chest.GAINmaximum = 77;
  const int before = game().TotalChestGain;
  // The same key is fed twice, first with development keys off and then on, so the flag is the
  // sole difference between the two outcomes.
  engine->input().FeedKey(eng::Key::O);
  engine->Frame();
  EXPECT_EQ(chest.gain, 0) << "a player's launch has no development keys";
  EXPECT_EQ(game().TotalChestGain, before);
  engine->input().developmentKeys = true;
  engine->input().FeedKey(eng::Key::O);
  engine->Frame();
  EXPECT_EQ(chest.gain, 77);
  EXPECT_TRUE(chest.animator->IsInState("Open"));
  int sum = 0;  // the level's own chests, when shown, open too
  // The sum takes in this test's chest as well. One that was not opened adds its gain of 0, so the
  // sum has to match the growth of the total.
  for (Chest* c : engine->scene().FindAll<Chest>()) sum += c->gain;
  EXPECT_EQ(game().TotalChestGain, before + sum);
  engine->Frame();
  EXPECT_EQ(chest.gain, 77);
  EXPECT_EQ(game().TotalChestGain, before + sum);  // only the frame the key went down
}

TEST_F(ChestGame, ReachingRespawningAndOpeningPlayTheirStatesAndTheLidFollows) {
  LaunchWith(1, "1|1|1|1|1|");
  Chest& chest = MakeChest();
  eng::Animator& anim = *chest.animator;
  eng::GameObject& hinge = *chest.gameObject().Find("LidPivot");
  eng::GameObject& lid = *chest.gameObject().Find("LidPivot/Lid");
  // Follows a point at the front edge of the lid, turned into world space, as a height over the
  // hinge. Subtracting the hinge makes the value independent of where the chest stands; it grows
  // as the lid swings up.
  auto lidFront = [&] { return lid.TransformPoint({0, 0.15f, -0.84f}).y - hinge.position().y; };
  EXPECT_TRUE(anim.IsInState("Idle"));
  const float shut = lidFront();

  chest.FakeOpen();
  engine->Frame();
  EXPECT_TRUE(anim.IsInState("Fake"));
  Seconds(0.4f);
  const float peek = lidFront();
  EXPECT_GT(peek, shut + 0.3f);  // the lid peeks open

  chest.Respawn();
  engine->Frame();
  // One frame is enough for the chest to be back in its resting state with the lid shut, without a
  // closing swing.
  EXPECT_TRUE(anim.IsInState("Idle"));
  EXPECT_NEAR(lidFront(), shut, 1e-4f);

  // Opening clears a pending reach or respawn: the chest goes straight to "Open".
  chest.FakeOpen();
  // Both triggers are now waiting. If Open left them set, they could pull the animator out of its
  // state later, which is why the state is checked again after 0.4 s and the two triggers are read
  // at the end.
  chest.Respawn();
  chest.Open();
  engine->Frame();
  EXPECT_TRUE(anim.IsInState("Open"));
  Seconds(0.4f);
  EXPECT_TRUE(anim.IsInState("Open"));
  EXPECT_GT(lidFront(), peek + 0.1f);  // swung wide: the front edge stands high over the hinge
  EXPECT_FALSE(anim.GetTrigger("Fake"));
  EXPECT_FALSE(anim.GetTrigger("Idle"));

  chest.Respawn();  // a replayed level shuts it again
  engine->Frame();
  EXPECT_TRUE(anim.IsInState("Idle"));
  EXPECT_NEAR(lidFront(), shut, 1e-4f);
}

TEST_F(ChestGame, ACopyOfAChestTemplateOpensWithItsOwnPartsAsTheColumnsCopiesDo) {
  LaunchWith(1, "0|1|1|1|1|");
  eng::Scene& scene = engine->scene();
  auto& templates = scene.CreateObject("Templates");
  // The parent is switched off, so the template inside it does not run while its copy does.
  templates.SetActive(false);
  Chest& original = BuildChestLook(scene, templates);
  auto& column = scene.CreateObject("Column");
  column.SetPosition({2, -10, 0});
  // Copying has to turn the references among the chest's own parts into references to the copied
  // parts. Otherwise the copy would animate the template and release its reward at the template's
  // unbox point.
  Chest& copy = scene.Instantiate(original, &column);
  EXPECT_EQ(&copy.animator->gameObject(), &copy.gameObject());
  EXPECT_TRUE(copy.unboxPoint->IsChildOf(copy.gameObject()));
  EXPECT_TRUE(copy.particleCoin->IsChildOf(copy.gameObject()));
  EXPECT_TRUE(copy.unboxingEffect->IsChildOf(copy.gameObject()));
  // Enough by itself, as the gift is asked before the scraper.
  copy.giftIhtimali = 1;
  copy.FakeOpen();
  engine->Frame();
  EXPECT_TRUE(copy.animator->IsInState("Fake"));
  copy.Open();
  Seconds(0.7f);
  ASSERT_NE(cell(0).gift.get(), nullptr);
  ExpectNear(cell(0).gift->gameObject().position(), copy.unboxPoint->position());
  // The template is untouched, so nothing the copy did went through a shared part.
  EXPECT_TRUE(original.animator->IsInState("Idle"));
  EXPECT_FALSE(original.particleCoin->activeSelf());
}
