// The first-run guide in the real MainScene, played through the real pointer: the hand on Buy,
// its loop between the first two scrapers, then on Drop, the words of each step, the hidden Drop
// control, the blocked trash, the end at the first merge, and what a reload of the scene (or a
// saved "Tutorial" value) makes of it.
#include "game/tutorial/tutorial_manager.h"

#include <string>
#include <vector>

#include "engine/store/tamper_store.h"
#include "engine/tween/tweens.h"
#include "engine/ui/rect_node.h"
#include "tests/game/board/board_fixture.h"

namespace {

constexpr int kLegFrames = 42;   // 0.7 s
constexpr int kLoopFrames = 84;  // 1.4 s

struct GuideView {
  TutorialManager& guide;
  eng::GameObject& hand;
  eng::RectNode& rect;
  // The screen point the hand points at: its pivot (the fingertip).
  eng::Vec2 Point() const {
    const eng::Rect r = rect.screenRect();
    return r.min + r.size() * rect.pivot;
  }
  float Scale() const { return hand.localScale().x; }
};

}  // namespace

class FirstRunGuideTest : public BoardGame {
 protected:
  GuideView View() {
    TutorialManager& guide = *TutorialManager::Ins();
    eng::GameObject& hand = *guide.hand;
    return {guide, hand, hand.RequireComponent<eng::RectNode>()};
  }
  eng::Vec2 ScraperPoint(std::size_t entry) { return ScreenOf(board().scrapers.at(entry)->gameObject().position()); }
  bool DropShown() { return MenuManager::Ins()->dropBTN->activeInHierarchy(); }
  // Where the hand presses a control: on its upper half.
  eng::Vec2 PressPoint(const char* name) {
    const eng::Rect r = engine->scene().FindByName(name)->RequireComponent<eng::RectNode>().screenRect();
    return r.center() + eng::Vec2{0, r.height() * 0.25f};
  }
  std::string Words() {
    const eng::TextLabel* w = TutorialManager::Ins()->words.get();
    return w && w->gameObject().activeInHierarchy() ? w->text() : "";
  }
  // A reload of MainScene, as after a win: every manager starts again from the store.
  void Reload() {
    engine->LoadSceneNow(kMainScene);
    engine->Frame();
  }
  static void ExpectAt(eng::Vec2 actual, eng::Vec2 expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 0.01f) << what;
    EXPECT_NEAR(actual.y, expected.y, 0.01f) << what;
  }
};

TEST_F(FirstRunGuideTest, FirstLaunchHidesDropAndASecondScraperStartsTheHandLoopingEveryOnePointFourSeconds) {
  Launch();
  GuideView v = View();
  EXPECT_TRUE(v.guide.isActive);
  EXPECT_EQ(Cells(), (std::vector<int>{0, 0, 0, 0, 1}));
  EXPECT_FALSE(DropShown());
  // One scraper: the hand presses Buy, over and over.
  engine->Frame();
  EXPECT_TRUE(v.hand.activeSelf());
  EXPECT_EQ(v.guide.step(), "buy");
  EXPECT_EQ(Words(), Texts().Get(TextId::TutorialBuy));
  ExpectAt(v.Point(), PressPoint("Buy"), "on Buy");
  EXPECT_TRUE(eng::IsTweening(v.hand));
  const float rest = v.guide.defaScale.x;

  Click("Buy");  // lands on cell 0, so the hand runs from cell 4 (entry 0) to cell 0 (entry 1)
  ASSERT_EQ(board().scraperCount(), 2);
  EXPECT_FALSE(DropShown());  // the board's own rule waits for the guide
  EXPECT_TRUE(v.hand.activeSelf());
  EXPECT_EQ(v.guide.step(), "merge");
  ExpectAt(v.Point(), ScraperPoint(0), "placed on the first scraper");
  EXPECT_FLOAT_EQ(v.Scale(), TutorialManager::kPressedScale * rest);
  const eng::Vec2 first = ScraperPoint(0), second = ScraperPoint(1);
  EXPECT_GT(glm::distance(first, second), 100.0f);

  // Leg one: arrives at the second scraper after 0.4 s (out-quad: three quarters of the way at
  // half time) and is pressed as the leg ends.
  engine->Frames(12);
  ExpectAt(v.Point(), first + (second - first) * 0.75f, "half time of the 0.4 s move");
  engine->Frames(12);
  ExpectAt(v.Point(), second, "at the second scraper after 0.4 s");
  EXPECT_FLOAT_EQ(v.Scale(), TutorialManager::kPressedScale * rest);  // released by leg 2 only
  // Leg two: the release starts 0.55 s in, the hand arrives back as the leg ends.
  engine->Frames(kLegFrames - 24 + 21);
  ExpectAt(v.Point(), second + (first - second) * 0.75f, "half time of the 0.7 s move back");
  engine->Frames(9);
  EXPECT_FLOAT_EQ(v.Scale(), TutorialManager::kPressedScale * rest);
  engine->Frames(kLegFrames - 30 - 1);
  EXPECT_LT(v.Scale(), rest);
  engine->Frames(1);
  ExpectAt(v.Point(), first, "back on the first scraper after 1.4 s");
  EXPECT_FLOAT_EQ(v.Scale(), rest);

  // And again: every loop ends released on the first scraper, 84 frames apart.
  std::vector<int> backAtRest;
  for (int f = 1; f <= 2 * kLoopFrames; ++f) {
    const float before = v.Scale();
    engine->Frame();
    if (v.Scale() == rest && before != rest) backAtRest.push_back(f);
  }
  EXPECT_EQ(backAtRest, (std::vector<int>{kLoopFrames, 2 * kLoopFrames}));
  ExpectAt(v.Point(), first, "still looping");
  EXPECT_TRUE(v.guide.isActive);
  EXPECT_EQ(Words(), Texts().Get(TextId::TutorialMerge));
  EXPECT_FALSE(engine->store().HasKey("Tutorial"));  // nothing saved until the merge
}

TEST_F(FirstRunGuideTest, TheFirstMergeEndsTheGuideForGoodAndAReloadLeavesItOff) {
  Launch([](eng::Store& s) { s.SetInt("Coin", 100); });
  Click("Buy");
  engine->Frames(30);  // mid-loop
  GuideView v = View();
  ASSERT_TRUE(v.hand.activeSelf());

  Drag(CellPoint(4), CellPoint(0));
  EXPECT_EQ(Cells(), (std::vector<int>{2, 0, 0, 0, 0}));
  EXPECT_FALSE(v.guide.isActive);
  EXPECT_TRUE(DropShown());
  EXPECT_EQ(engine->store().GetInt("Tutorial", 99), 0);
  EXPECT_TRUE(engine->tamperStore().Verify("Tutorial"));
  // The last instruction: Drop.
  EXPECT_EQ(v.guide.step(), "drop");
  EXPECT_EQ(Words(), Texts().Get(TextId::TutorialDrop));
  ExpectAt(v.Point(), PressPoint("Drop"), "on Drop");

  // Two level-1 scrapers again: the hand stays on Drop, and a second merge leaves the saved
  // value alone.
  Click("Buy");
  Click("Buy");
  engine->Frames(kLoopFrames);
  ExpectAt(v.Point(), PressPoint("Drop"), "still on Drop");
  Reload();
  GuideView after = View();
  EXPECT_FALSE(after.guide.isActive);
  EXPECT_EQ(after.guide.step(), "");
  EXPECT_EQ(Words(), "") << "the hint has been followed";
  EXPECT_TRUE(DropShown());  // not hidden by the guide
  EXPECT_EQ(board().scraperCount(), 3);
  Click("Buy");
  engine->Frames(kLoopFrames);
  EXPECT_FALSE(after.hand.activeSelf());
}

TEST_F(FirstRunGuideTest, AReloadShowsTheHandAtOnceOnTheScrapersOrOnBuy) {
  struct Case {
    const char* board;
    const char* step;
  };
  for (const Case c : {Case{"1|0|0|0|1|", "merge"}, Case{"0|3|0|0|7|", "merge"}, Case{"1|1|0|0|1|", "merge"},
                       Case{"0|0|0|0|1|", "buy"}}) {
    LaunchWith(1, c.board, {{"Coin", 1000}});  // enough for what Buy places beside a 7
    GuideView v = View();
    EXPECT_TRUE(v.hand.activeSelf()) << c.board;
    EXPECT_FALSE(DropShown()) << c.board;
    EXPECT_EQ(v.guide.step(), c.step) << c.board;
    if (std::string(c.step) == "buy") {
      ExpectAt(v.Point(), PressPoint("Buy"), c.board);
      continue;
    }
    // Restored in cell order: entry 0 is the leftmost scraper; the loop runs between the first two.
    ExpectAt(v.Point(), ScraperPoint(0), c.board);
    engine->Frames(kLegFrames);
    ExpectAt(v.Point(), ScraperPoint(1), c.board);
  }
}

TEST_F(FirstRunGuideTest, TheTrashDoesNotSellWhileTheGuideIsActive) {
  const int trashLevel = RealData()->tuning.dataOfGrids.trashOpenLevel;
  struct Case {
    const char* what;
    std::vector<std::pair<std::string, int>> ints;
    bool sells;
  };
  for (const Case& c :
       {Case{"guide running", {{"Coin", 400}}, false}, Case{"guide waiting for a second scraper", {{"Coin", 400}}, false},
        Case{"guide finished", {{"Coin", 400}, {"Tutorial", 0}}, true}}) {
    const bool waiting = std::string(c.what).find("waiting") != std::string::npos;
    LaunchWith(trashLevel, waiting ? "0|6|" : "1|6|", c.ints);
    Seconds(MenuManager::kBannerEnd);  // the hand waits for a level's banner
    ASSERT_TRUE(trash().isActive) << c.what;
    const int price = board().TrashRefund(6);
    eng::Ref<Scraper> held = cell(1).scraper;
    Drag(CellPoint(1), TrashPoint());
    Seconds(0.5f);
    EXPECT_EQ(levels().Coin(), c.sells ? 400 + price : 400) << c.what;
    EXPECT_EQ(Cells()[1], c.sells ? 0 : 6) << c.what;
    EXPECT_EQ(Haptics().empty(), !c.sells) << c.what;
    if (c.sells) continue;
    // Glided home; a running loop goes on.
    EXPECT_LT(glm::distance(held->gameObject().position(), cell(1).gameObject().position()), 1e-3f) << c.what;
    EXPECT_TRUE(eng::IsTweening(*TutorialManager::Ins()->hand)) << c.what << ": the hand on Buy or looping";
    EXPECT_EQ(TutorialManager::Ins()->step(), waiting ? "buy" : "merge") << c.what;
  }
}

TEST_F(FirstRunGuideTest, OnlyAStoredOneOrNoEntryRunsTheGuide) {
  struct Case {
    const char* what;
    int stored;  // kAbsent: no entry
    bool active;
  };
  constexpr int kAbsent = 12345;
  for (const Case c : {Case{"no entry", kAbsent, true}, Case{"1", 1, true}, Case{"0", 0, false},
                       Case{"-1 (the sequencer finished)", -1, false}, Case{"3 (a sequencer step)", 3, false}}) {
    Launch([&](eng::Store& s) {
      s.SetString("ScrapersData", "0|0|0|0|0|");
      s.SetInt("Coin", 100);
      if (c.stored != kAbsent) s.SetInt("Tutorial", c.stored);
    });
    GuideView v = View();
    EXPECT_EQ(v.guide.isActive, c.active) << c.what;
    // The empty board's Drop is laid out shown; the guide hides it.
    EXPECT_EQ(DropShown(), !c.active) << c.what;
    Click("Buy");  // the first scraper: the board shows Drop unless the guide runs
    EXPECT_EQ(DropShown(), !c.active) << c.what;
    Click("Buy");
    EXPECT_EQ(v.hand.activeSelf(), c.active) << c.what;
    EXPECT_EQ(DropShown(), !c.active) << c.what;
    Drag(CellPoint(0), CellPoint(1));
    EXPECT_TRUE(DropShown()) << c.what;
    EXPECT_EQ(v.hand.activeSelf(), c.active) << c.what << ": on Drop";
    // An inactive guide writes nothing: a sequencer's number stays as it was.
    EXPECT_EQ(engine->store().GetInt("Tutorial", kAbsent), c.active ? 0 : c.stored) << c.what;
  }
}

TEST_F(FirstRunGuideTest, APurchaseWhileTheHandLoopsRestartsOneLoopAndKeepsTheFirstRestingScale) {
  LaunchWith(1, "1|0|0|0|1|", {{"Coin", 100}});
  GuideView v = View();
  const float rest = v.guide.defaScale.x;
  ASSERT_TRUE(v.hand.activeSelf());
  // The second loop's first leg, pressing: partway to the pressed scale.
  engine->Frames(kLoopFrames + kLegFrames - 3);
  ASSERT_LT(v.Scale(), rest);
  ASSERT_GT(v.Scale(), TutorialManager::kPressedScale * rest);

  Click("Buy");  // a third scraper on cell 1; the first two stay the same
  EXPECT_FLOAT_EQ(v.guide.defaScale.x, rest);
  ExpectAt(v.Point(), ScraperPoint(0), "restarted from the first scraper");
  EXPECT_FLOAT_EQ(v.Scale(), TutorialManager::kPressedScale * rest);
  // One loop only: its legs end exactly on the scrapers, its rest is the first resting scale.
  engine->Frames(kLegFrames);
  ExpectAt(v.Point(), ScraperPoint(1), "end of leg one");
  EXPECT_FLOAT_EQ(v.Scale(), TutorialManager::kPressedScale * rest);
  engine->Frames(kLegFrames);
  ExpectAt(v.Point(), ScraperPoint(0), "end of leg two");
  EXPECT_FLOAT_EQ(v.Scale(), rest);
  engine->Frames(kLegFrames);
  ExpectAt(v.Point(), ScraperPoint(1), "end of the next leg one");
}

TEST_F(FirstRunGuideTest, WithFewerThanTwoScrapersTheHandGoesToBuyOrWithoutCoinsToDrop) {
  // The trash is blocked while the guide runs, so the board is thinned through its own call.
  LaunchWith(1, "1|0|0|0|1|", {{"Coin", 100}});
  GuideView v = View();
  const float rest = v.guide.defaScale.x;
  engine->Frames(10);
  board().ClearThisGrid(cell(0), false, true);
  engine->Frames(2);
  EXPECT_TRUE(v.hand.activeSelf());
  ExpectAt(v.Point(), PressPoint("Buy"), "one scraper left");
  EXPECT_EQ(Words(), Texts().Get(TextId::TutorialBuy));

  Click("Buy");  // back to two: the loop resumes, and rests at the first resting scale
  ExpectAt(v.Point(), ScraperPoint(0), "resumed");
  engine->Frames(2 * kLegFrames);
  EXPECT_FLOAT_EQ(v.Scale(), rest);

  // No coins for a second scraper: Drop is the way forward, and the hand says so.
  LaunchWith(1, "0|0|0|0|1|", {{"Coin", 0}});
  engine->Frames(2);
  EXPECT_TRUE(DropShown());
  ExpectAt(View().Point(), PressPoint("Drop"), "no coins");
  EXPECT_EQ(Words(), Texts().Get(TextId::TutorialDrop));
  Click("Drop");
  engine->Frames(2);
  EXPECT_FALSE(View().hand.activeSelf()) << "nothing to press during the drop";
}

TEST_F(FirstRunGuideTest, TheNextLegHeadsForWhereTheScrapersAreNow) {
  LaunchWith(1, "1|0|0|0|1|");
  GuideView v = View();
  // The first scraper is moved to an empty cell; the points follow at once, and the next leg
  // back to the first scraper ends on its new cell.
  Drag(CellPoint(0), CellPoint(2));
  Seconds(0.25f);  // the scraper has glided onto its cell; leg one is still under way
  EXPECT_EQ(Cells(), (std::vector<int>{0, 0, 1, 0, 1}));
  ExpectAt(v.guide.point1, CellPoint(2), "point1 follows every frame");
  const float rest = v.guide.defaScale.x;
  int frames = 0;
  while (frames < 2 * kLoopFrames) {
    const float before = v.Scale();
    engine->Frame();
    ++frames;
    if (v.Scale() == rest && before != rest) break;
  }
  ASSERT_LT(frames, 2 * kLoopFrames);
  ExpectAt(v.Point(), CellPoint(2), "the end of a leg back to the first scraper");
}
