// The player's finger on the board: holding, dragging, moving, merging, selling, opening gifts.
#include <algorithm>

#include "engine/render/particle_system.h"
#include "engine/ui/text_label.h"
#include "tests/game/board/board_fixture.h"

namespace {
using BoardDrag = BoardGame;
using MergeAnimation = BoardGame;
using TrashSale = BoardGame;

// One flag per scraper in the order of board.scrapers, not per cell: "1|1|2|0|1|" gives four flags
// because the empty cell adds none.
std::vector<bool> Outlines(GridController& board) {
  std::vector<bool> out;
  for (const auto& s : board.scrapers) out.push_back(s->outline->shown());
  return out;
}

// The world scale, so shrinking any parent counts too, not just the scraper's own node.
float ScaleOf(const eng::Ref<Scraper>& s) { return s->dwParent->lossyScale().x; }
}  // namespace

TEST_F(BoardDrag, HoldingAScraperOutlinesItsLevelAndReleasingItHomeSavesAndClearsThem) {
  // One number per cell: 0 is empty, -1 a gift box and anything above 0 a scraper of that level.
  LaunchWith(1, "1|1|2|0|1|");
  Press(CellPoint(0));
  ASSERT_EQ(board().holdingScraper.get(), cell(0).scraper.get());
  // Every level-1 scraper, the held one included; not the level 2.
  EXPECT_EQ(Outlines(board()), (std::vector<bool>{true, true, false, true}));
  EXPECT_FLOAT_EQ(trash().spriteRenderer->material()->color().a, trash().defaultSpriteRendererAlpha);  // switched off

  // Dragged, it follows the drag plane under the finger, lifted by the dragging offset.
  const eng::Vec2 mid = (CellPoint(0) + CellPoint(2)) * 0.5f;
  Move(mid);
  const eng::Vec3 held = cell(0).scraper->gameObject().position();
  const eng::Ray ray = eng::Camera::RequireMain().ScreenPointToRay(mid);
  // Solves origin.z + t * direction.z = 0 for t; with origin.z = -10 and direction.z = 0.5, t is
  // 20.
  const eng::Vec3 hit = ray.GetPoint(-ray.origin.z / ray.direction.z);  // the drag plane's face, z = 0
  EXPECT_NEAR(held.x, hit.x + board().draggingOffset.x, 1e-3f);
  EXPECT_NEAR(held.y, hit.y + board().draggingOffset.y, 1e-3f);
  EXPECT_NEAR(held.z, 0.0f, 1e-5f);

  // The board ends as it began, so the old save would look right even if nothing were written.
  // Overwriting it proves that the release saves.
  engine->store().SetString("ScrapersData", "sentinel");
  Move(CellPoint(0));
  Release(CellPoint(0));
  EXPECT_EQ(board().holdingScraper.get(), nullptr);
  EXPECT_EQ(Outlines(board()), (std::vector<bool>{false, false, false, false}));
  EXPECT_EQ(Saved(), "1|1|2|0|1|");
  // 18 frames, enough for the way home to finish; the comparison is exact, so the move must end on
  // the cell's own position.
  Seconds(0.3f);
  EXPECT_EQ(cell(0).scraper->gameObject().position(), cell(0).gameObject().position());
}

TEST_F(BoardDrag, ReleasingOntoACellMovesMergesOrSendsTheScraperBack) {
  struct Case {
    const char* name;
    int to;  // a cell, or -1 for nowhere on the board
    // The whole board afterwards. A merge of two level 1 scrapers empties cell 0 and leaves a 2 in
    // cell 1; a refused drop leaves all five numbers as they were.
    std::vector<int> after;
  };
  for (const Case& c : {
           Case{"equal level merges onto the target", 1, {0, 2, 2, -1, 0}},
           Case{"another level goes back, no swap", 2, {1, 1, 2, -1, 0}},
           Case{"a gift box sends it back", 3, {1, 1, 2, -1, 0}},
           Case{"an empty cell takes it", 4, {0, 1, 2, -1, 1}},
           Case{"nowhere sends it back", -1, {1, 1, 2, -1, 0}},
       }) {
    // Launches afresh for each case, so no case depends on what the one before did to the board.
    LaunchWith(1, "1|1|2|-1|0|");
    // Taken before the drag, to tell the same scraper coming home from a new one of equal level.
    eng::Ref<Scraper> moved = cell(0).scraper;
    Drag(CellPoint(0), c.to >= 0 ? CellPoint(c.to) : NowherePoint());
    EXPECT_EQ(Cells(), c.after) << c.name;
    EXPECT_EQ(Saved(), eng::TamperStore::EncodeIntArray(c.after)) << c.name;  // saved in the release frame
    Seconds(0.3f);
    // Cell 0 still holds its 1 only in the three cases where the scraper is sent back.
    if (c.after[0] == 1) {
      EXPECT_EQ(cell(0).scraper.get(), moved.get()) << c.name;
      EXPECT_EQ(moved->gameObject().position(), cell(0).gameObject().position()) << c.name;
    }
    // A move has to update both directions, the cell's scraper and the scraper's grid, and also
    // free the cell it left.
    if (c.to == 4) {
      EXPECT_EQ(cell(4).scraper.get(), moved.get());
      EXPECT_EQ(moved->grid.get(), &cell(4));
      EXPECT_FALSE(cell(0).isFull);
      EXPECT_EQ(moved->gameObject().position(), cell(4).gameObject().position());
    }
    EXPECT_EQ(board().holdingScraper.get(), nullptr) << c.name;
  }
}

TEST_F(BoardDrag, TappingAGiftBoxOpensItIntoAScraperOfAGiftLevel) {
  LaunchWith(1, "-1|0|0|0|5|", {{"scraperLevel", 1}});  // buy level 2, highest 5
  const int top = std::max(1, 5 - board().dataOfGrids.giftLevelsBelowHighest);
  eng::Ref<Gift> gift = cell(0).gift;
  const int before = int(engine->scene().FindAll<eng::ParticleSystem>().size());
  Tap(CellPoint(0));
  EXPECT_FALSE(gift->isOpenNow);
  EXPECT_FALSE(gift->renderer->enabled());  // hidden, and it stays so
  EXPECT_FALSE(cell(0).gift.Alive());
  ASSERT_TRUE(cell(0).scraper.Alive());
  EXPECT_TRUE(cell(0).isFull);
  EXPECT_GE(cell(0).scraper->level, 1);
  EXPECT_LE(cell(0).scraper->level, top);
  EXPECT_EQ(Cells()[0], cell(0).scraper->level);
  EXPECT_EQ(Saved().front(), char('0' + cell(0).scraper->level));
  EXPECT_EQ(board().holdingScraper.get(), nullptr);  // opening a box holds nothing
  EXPECT_EQ(Haptics(), (std::vector<std::string>{"GiftOpen"}));
  // The box's burst is shown, and gone once its particles have lived out.
  EXPECT_GT(int(engine->scene().FindAll<eng::ParticleSystem>().size()), before);
  Seconds(2.0f);
  EXPECT_EQ(int(engine->scene().FindAll<eng::ParticleSystem>().size()), before + 1);  // the new scraper's sparks
}

TEST_F(BoardDrag, TheBoardIgnoresThePointerWhileSwitchedOff) {
  LaunchWith(1, "1|1|0|0|0|");
  board().isActive = false;
  // With the board switched on, this same drag would merge the pair into a level 2 on cell 1.
  Drag(CellPoint(0), CellPoint(1));
  EXPECT_EQ(Cells(), (std::vector<int>{1, 1, 0, 0, 0}));
  EXPECT_EQ(board().holdingScraper.get(), nullptr);
}

TEST_F(MergeAnimation, TheResultAppearsFromSeventySevenHundredthsAndThePairVanishesNearNinetyOne) {
  LaunchWith(1, "1|1|0|0|0|");
  eng::Ref<Scraper> first = cell(0).scraper, second = cell(1).scraper;
  Drag(CellPoint(0), CellPoint(1));  // the release frame is the merge
  eng::Ref<Scraper> result = cell(1).scraper;
  ASSERT_NE(result.get(), second.get());
  ASSERT_EQ(result->level, 2);
  eng::Ref<eng::GameObject> node = result->mergeParent;
  ASSERT_TRUE(node.Alive());
  EXPECT_EQ(first->gameObject().parent(), node.get());
  EXPECT_EQ(second->gameObject().parent(), node.get());
  EXPECT_EQ(board().scrapers.size(), 1u);

  const long long merged = engine->clock().frameCount();
  auto until = [&](float seconds) {
    while (float(engine->clock().frameCount() - merged) / 60.0f < seconds - 1e-4f) engine->Frame();
  };
  until(0.75f);
  EXPECT_EQ(ScaleOf(result), 0.0f);
  EXPECT_GT(ScaleOf(first), 0.0f);
  until(0.80f);
  EXPECT_GT(ScaleOf(result), 0.0f);
  // While both show, only the new scraper's number does: the pair's would read "1 1" over it.
  EXPECT_EQ(result->tmpLevel->text(), "2");
  EXPECT_TRUE(result->tmpLevel->isActiveAndEnabled());
  EXPECT_FALSE(first->tmpLevel->isActiveAndEnabled());
  EXPECT_FALSE(second->tmpLevel->isActiveAndEnabled());
  until(0.88f);
  EXPECT_GT(ScaleOf(first), 0.0f);
  EXPECT_GT(ScaleOf(second), 0.0f);
  until(0.93f);
  EXPECT_EQ(ScaleOf(first), 0.0f);
  EXPECT_EQ(ScaleOf(second), 0.0f);
  EXPECT_EQ(Haptics(), (std::vector<std::string>{"Merge", "Merge"}));
  until(1.35f);
  EXPECT_FLOAT_EQ(ScaleOf(result), 1.0f);
  // The node, the pair and the burst go 2 s after the result began to grow.
  until(2.70f);
  EXPECT_TRUE(node.Alive());
  const auto& parts = node->children();  // the pair and the merge's burst
  EXPECT_EQ(std::count_if(parts.begin(), parts.end(),
                          [](eng::GameObject* o) { return o->GetComponent<eng::ParticleSystem>(); }),
            1);
  until(2.85f);
  EXPECT_FALSE(node.Alive());
  EXPECT_FALSE(first.Alive());
  EXPECT_FALSE(second.Alive());
  EXPECT_TRUE(result.Alive());
}

TEST_F(MergeAnimation, TheNodeFollowsTheResultAndAResultMergedAgainAtOnceEndsTheOlderMerge) {
  // The first merge makes a level 2 in cell 1, which can then merge with the level 2 in cell 2
  // into a 3.
  LaunchWith(1, "1|1|2|0|0|");
  eng::Ref<Scraper> a = cell(0).scraper, b = cell(1).scraper;
  Drag(CellPoint(0), CellPoint(1));
  eng::Ref<Scraper> result = cell(1).scraper;
  eng::Ref<eng::GameObject> older = result->mergeParent;
  Press(CellPoint(1));
  Move(CellPoint(3));
  // Exactly equal within the same frame, so the node may not trail a frame behind the dragged
  // result.
  EXPECT_EQ(older->position(), result->gameObject().position());  // the merge follows the drag
  Move(CellPoint(2));
  Release(CellPoint(2));  // well inside the first merge's 0.77 s
  EXPECT_EQ(Cells(), (std::vector<int>{0, 0, 3, 0, 0}));
  EXPECT_FALSE(older.Alive());
  EXPECT_FALSE(a.Alive());
  EXPECT_FALSE(b.Alive());
  EXPECT_TRUE(result.Alive());  // now part of the newer merge
  // The first result is now one half of the second pair, so it hangs under the new node, and only
  // the level 3 is left in board.scrapers.
  EXPECT_EQ(result->gameObject().parent(), cell(2).scraper->mergeParent.get());
  EXPECT_EQ(board().scrapers.size(), 1u);
}

TEST_F(MergeAnimation, TwoHighestLevelScrapersDoNotMergeTheDraggedOneGoesBack) {
  // Level 10 is the top level, so an equal pair has nothing to merge into and is handled like a
  // refused drop.
  LaunchWith(1, "10|10|0|0|0|");
  const eng::Ref<Scraper> dragged = cell(0).scraper;
  Drag(CellPoint(0), CellPoint(1));
  EXPECT_EQ(Cells(), (std::vector<int>{10, 10, 0, 0, 0}));
  EXPECT_EQ(Saved(), "10|10|0|0|0|");
  EXPECT_EQ(board().scrapers.size(), 2u);
  EXPECT_EQ(cell(0).scraper.get(), dragged.get()) << "the dragged scraper is home again";
  EXPECT_FALSE(board().GetOutoMergeList().has_value()) << "auto-merge skips the pair";
}

TEST_F(TrashSale, SellingPaysBackLessThanWasPaidAndTheLastSaleHidesDrop) {
  const int trashLevel = RealData()->tuning.dataOfGrids.trashOpenLevel;
  LaunchWith(trashLevel, "1|6|", {{"Coin", 40}, {"scraperLevel", 2}, {"Tutorial", 0}});  // guide done
  ASSERT_TRUE(trash().isActive);
  const TuningSet& tuning = RealData()->tuning;
  // A level 6 was merged from 32 level-1 scrapers, none cheaper than the first tier's price.
  const int price = int(tuning.dataOfBuyButton.buttonPrices[0] * 32 * tuning.dataOfGrids.trashRefundShare);
  ASSERT_LE(price, 32 * tuning.dataOfBuyButton.buttonPrices[0]);
  eng::GameObject* drop = MenuManager::Ins()->dropBTN.get();
  ASSERT_TRUE(drop->activeSelf());

  eng::Ref<Scraper> sold = cell(1).scraper;
  Press(CellPoint(1));
  EXPECT_FLOAT_EQ(trash().spriteRenderer->material()->color().a, 1.0f);  // shining while held
  for (int i = 1; i <= 10; ++i) Move(CellPoint(1) + (TrashPoint() - CellPoint(1)) * (float(i) / 10.0f));
  Release(TrashPoint());
  EXPECT_EQ(levels().Coin(), 40 + price);
  EXPECT_EQ(engine->store().GetInt("Coin"), 40 + price);
  EXPECT_EQ(MenuManager::Ins()->CoinTXT->text(), "$" + std::to_string(40 + price));
  EXPECT_EQ(Cells()[1], 0);
  EXPECT_EQ(Saved().substr(0, 4), "1|0|");
  EXPECT_EQ(Haptics(), (std::vector<std::string>{"Thrash"}));
  EXPECT_FLOAT_EQ(trash().spriteRenderer->material()->color().a, trash().defaultSpriteRendererAlpha);
  EXPECT_TRUE(drop->activeSelf());

  // The pop-up shows the amount, rises and fades, and is gone after half a second.
  eng::TextLabel* amount = nullptr;
  for (eng::TextLabel* l : engine->scene().FindAll<eng::TextLabel>())
    if (l->gameObject().name() == "Amount") amount = l;
  ASSERT_NE(amount, nullptr);
  EXPECT_EQ(amount->text(), std::to_string(price));
  auto& popUp = amount->gameObject().parent()->RequireComponent<eng::RectNode>();
  const float startY = popUp.anchoredPosition.y;
  EXPECT_NEAR(popUp.screenRect().center().x, ScreenOf(trash().gameObject().position()).x, 1.0f);
  eng::Ref<eng::GameObject> popUpRef(popUp.gameObject());
  Seconds(0.4f);
  EXPECT_GT(popUp.anchoredPosition.y, startY + 60);
  EXPECT_LT(amount->alpha(), 0.7f);
  EXPECT_FALSE(sold.Alive());  // shrank into the trash over 0.3 s
  Seconds(0.15f);
  EXPECT_FALSE(popUpRef.Alive());

  Drag(CellPoint(0), TrashPoint());
  EXPECT_EQ(levels().Coin(), 40 + price + board().TrashRefund(1));  // a level 1 pays one scraper's share
  EXPECT_FALSE(drop->activeSelf());  // the last scraper sold
}

TEST_F(TrashSale, AResultSoldWhileItsMergeAnimatesTakesTheMergeWithIt) {
  LaunchWith(RealData()->tuning.dataOfGrids.trashOpenLevel, "1|1|");
  Drag(CellPoint(0), CellPoint(1));
  eng::Ref<eng::GameObject> node = cell(1).scraper->mergeParent;
  // Press, ten moves and release take 12 frames, 0.2 s, so the sale comes well before the result
  // starts to grow at 0.77 s.
  Drag(CellPoint(1), TrashPoint());  // before the result has even grown
  Seconds(0.35f);
  EXPECT_FALSE(cell(1).isFull);
  EXPECT_FALSE(node.Alive());  // no merge node is left behind with its hidden pair
}

TEST_F(TrashSale, BeforeItsLevelTheTrashIsHiddenAndAReleaseThereSendsTheScraperBack) {
  const int trashLevel = RealData()->tuning.dataOfGrids.trashOpenLevel;
  // One level too early for the trash, on a board with a single scraper.
  LaunchWith(trashLevel - 1, "2|", {{"Coin", 40}});
  EXPECT_FALSE(trash().isActive);
  EXPECT_FALSE(trash().AllParent->activeSelf());
  // The hidden trash still has a position to aim at, but a release there counts as a release on
  // nowhere.
  Drag(CellPoint(0), TrashPoint());
  EXPECT_EQ(levels().Coin(), 40);
  EXPECT_EQ(Cells()[0], 2);
  Seconds(0.3f);
  EXPECT_EQ(cell(0).scraper->gameObject().position(), cell(0).gameObject().position());
  // No haptic at all: neither the sale nor a merge took place.
  EXPECT_TRUE(Haptics().empty());
}

namespace {
// Levels 1 to 9 once each and eleven top scrapers: the most purchases of level 1 ever build on
// twenty cells, since a new top scraper needs ten cells below the top for its ladder.
constexpr const char* kLadderAndTops = "1|2|3|4|5|6|7|8|9|10|10|10|10|10|10|10|10|10|10|10|";

bool HintShown() {
  const eng::GameObject* hint = GridController::Ins()->fullBoardHint.get();
  return hint && hint->activeInHierarchy();
}
}  // namespace

TEST_F(TrashSale, AFullBoardWithNothingToMergeTellsTheWayOutOnlyWhileTheTrashIsTheWay) {
  const int trashLevel = RealData()->tuning.dataOfGrids.trashOpenLevel;
  struct Case {
    int level;
    const char* board;
    bool hint;
    const char* why;
  };
  for (Case c : {Case{30, kLadderAndTops, true, "full, nothing merges"},
                 Case{30, "1|2|3|4|5|6|7|8|9|10|10|10|10|10|10|10|10|10|10|0|", false, "a free cell"},
                 Case{30, "1|2|3|3|5|6|7|8|9|10|10|10|10|10|10|10|10|10|10|10|", false, "two 3s merge"},
                 Case{30, "1|2|3|4|5|6|7|8|9|10|10|10|10|10|10|10|10|10|10|-1|", false, "a gift box to open"},
                 Case{30, "1|10|10|10|10|10|10|10|10|10|10|10|10|10|10|10|10|10|10|10|", false,
                      "one below the top: the board is as strong as it gets"},
                 Case{trashLevel - 1, "1|2|3|4|5|6|7|8|9|10|10|10|10|10|10|", false, "the trash is not open yet"}}) {
    LaunchWith(c.level, c.board, {{"Tutorial", 0}});
    EXPECT_EQ(HintShown(), c.hint) << c.why;
  }

  LaunchWith(30, kLadderAndTops, {{"Tutorial", 0}, {"Coin", 100000}});
  ASSERT_TRUE(HintShown());
  EXPECT_EQ(board().fullBoardHint->RequireComponent<eng::TextLabel>().text(), "BOARD FULL\nDRAG TWO LOW SCRAPERS TO THE TRASH");
  EXPECT_TRUE(buy().gray());
  board().isActive = false;  // a drop: the board's scrapers are in the columns
  engine->Frame();
  EXPECT_FALSE(HintShown());
  board().isActive = true;
  engine->Frame();
  EXPECT_TRUE(HintShown());
  Drag(CellPoint(0), TrashPoint());
  EXPECT_FALSE(HintShown()) << "a cell is free";
  Drag(CellPoint(1), TrashPoint());
  // Buying back places a scraper a few levels below the top, which merges up the ladder: the
  // way out is real.
  Click("Buy");
  const int bought = buy().placeLevel;
  ASSERT_GT(bought, 2);
  std::vector<int> expected = {bought, 0, 3, 4, 5, 6, 7, 8, 9, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10};
  EXPECT_EQ(Cells(), expected);
  EXPECT_FALSE(HintShown());
  Drag(CellPoint(0), CellPoint(bought - 1));  // onto its equal in the ladder
  expected[0] = 0;
  expected[std::size_t(bought - 1)] = bought + 1;
  EXPECT_EQ(Cells(), expected);
}

// What the two freed cells are for: gifts and chests bring scrapers above the ladder's bottom
// (up to five levels below the highest), and one on a freed cell climbs the ladder to a twelfth
// top scraper, which no purchase of level 1 could ever make on this board.
TEST_F(TrashSale, TwoCellsSoldFromAFullBoardLetAChestsScraperClimbToANewTopScraper) {
  const int top = 10;  // the twenty cells hold levels 1 to 9 below it
  const int giftTop = top - RealData()->tuning.dataOfGrids.giftLevelsBelowHighest;
  ASSERT_GE(giftTop, 3) << "gifts and chests never bring more than the two sold cells held: no way out";
  LaunchWith(30, kLadderAndTops, {{"Tutorial", 0}});
  ASSERT_EQ(board().MaxScraperLevel(), top);
  Drag(CellPoint(0), TrashPoint());
  Drag(CellPoint(1), TrashPoint());
  Seconds(0.5f);
  board().InstantiateScraperToGrid(cell(0), 3);  // as a chest or an opened gift box places it
  int at = 0;
  for (int level = 3; level < 10; ++level) {
    int to = -1;
    for (int i = 0; i < int(board().grids.size()); ++i)
      if (i != at && cell(i).scraper.Alive() && cell(i).scraper->level == level) to = i;
    ASSERT_GE(to, 0) << level;
    Drag(CellPoint(at), CellPoint(to));
    ASSERT_EQ(Cells()[std::size_t(to)], level + 1) << "merged into a level " << level + 1;
    at = to;
  }
  const std::vector<int> cells = Cells();
  EXPECT_EQ(std::count(cells.begin(), cells.end(), 10), 12);
  EXPECT_EQ(std::count(cells.begin(), cells.end(), 0), 8);
}
