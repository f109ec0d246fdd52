// The two spending buttons, clicked through the UI pointer.
#include "tests/game/board/board_fixture.h"

namespace {
using BuyButtonTest = BoardGame;
using AutoMergeTest = BoardGame;

const DataOfBuyButton& BuyData() { return BoardGame::RealData()->tuning.dataOfBuyButton; }
const DataOfAutoMerge& MergeData() { return BoardGame::RealData()->tuning.dataOfAutoMerge; }
std::string Of(int a, int b) { return std::to_string(a) + "/" + std::to_string(b); }
}  // namespace

TEST_F(BuyButtonTest, FirstLaunchShowsTierOneAndTheFirstPriceAndThePackOffer) {
  Launch();
  EXPECT_EQ(buy().tmpScraperLevel->text(), "1");
  EXPECT_EQ(buy().tmpCounter->text(), Of(0, BuyData().buyCounts[0]));
  EXPECT_EQ(buy().tmpPrice->text(), std::to_string(BuyData().buttonPrices[0]));
  EXPECT_EQ(buy().imgScraper->sprite.name(), BuyData().sprites.at(0));
  EXPECT_FLOAT_EQ(buy().counterFillImage->fillAmount(), 0.0f);
  EXPECT_FALSE(buy().gray());
  EXPECT_EQ(autoMerge().tmpCounter->text(), Of(0, MergeData().mergeCount));
  EXPECT_EQ(autoMerge().tmpPrice->text(), std::to_string(MergeData().prices[0]));
  EXPECT_FALSE(autoMerge().topArea->activeSelf());
  EXPECT_TRUE(autoMerge().botArea->activeSelf());
  EXPECT_FALSE(MenuManager::Ins()->dropBTN->activeSelf());  // the first-run guide holds Drop back
}

TEST_F(BuyButtonTest, BuyingWithExactlyThePriceLeavesNothingAndPlacesALevelOneScraper) {
  const int price = BuyData().buttonPrices[0];
  LaunchWith(1, "0|0|0|0|3|", {{"Coin", price}});
  Click("Buy");
  EXPECT_EQ(levels().Coin(), 0);
  EXPECT_EQ(engine->store().GetInt("Coin", -1), 0);
  EXPECT_EQ(MenuManager::Ins()->CoinTXT->text(), "$0");  // written plain, reformatted by the menus
  EXPECT_EQ(Cells(), (std::vector<int>{1, 0, 0, 0, 3}));
  EXPECT_EQ(Saved(), "1|0|0|0|3|");
  EXPECT_EQ(buy().tmpCounter->text(), Of(1, BuyData().buyCounts[0]));
  EXPECT_TRUE(buy().gray());  // nothing left to pay with
  // It pops in, and the button punches back to its own scale on unscaled time.
  Scraper& bought = *cell(0).scraper;
  EXPECT_LT(bought.dwParent->localScale().x, 1.0f);
  Seconds(0.6f);
  EXPECT_FLOAT_EQ(bought.dwParent->localScale().x, 1.0f);
  EXPECT_FLOAT_EQ(buy().gameObject().localScale().x, 1.0f);

  Click("Buy");  // too few coins: nothing happens
  EXPECT_EQ(Cells(), (std::vector<int>{1, 0, 0, 0, 3}));
  EXPECT_EQ(buy().buyCounter, 1);
}

TEST_F(BuyButtonTest, TheTierRisesOnThePurchaseThatReachesItsTargetAndABoardOfLevelOnesBuysLevelOne) {
  LaunchWith(1, "0|0|0|0|0|", {{"Coin", 1000}});
  const int target = BuyData().buyCounts[0];
  int paid = 0;
  for (int i = 1; i < target; ++i) {
    Click("Buy");
    paid += BuyData().buttonPrices[0];
    EXPECT_EQ(buy().scraperLevel, 0);
    EXPECT_EQ(buy().buyCounter, i);
    EXPECT_EQ(engine->store().GetInt("buyCounter"), i);
  }
  EXPECT_FLOAT_EQ(buy().counterFillImage->fillAmount(), float(target - 1) / float(target));
  Click("Buy");
  paid += BuyData().buttonPrices[0];
  EXPECT_EQ(levels().Coin(), 1000 - paid);
  EXPECT_EQ(buy().scraperLevel, 1);
  EXPECT_EQ(buy().buyCounter, 0);
  EXPECT_EQ(engine->store().GetInt("scraperLevel"), 1);
  EXPECT_EQ(engine->store().GetInt("buyCounter", -1), 0);
  EXPECT_EQ(buy().priceNow, BuyData().buttonPrices[1]);
  EXPECT_EQ(buy().tmpScraperLevel->text(), "1") << "the badge says what a purchase places";
  EXPECT_EQ(buy().tmpCounter->text(), Of(0, BuyData().buyCounts[1]));
  EXPECT_EQ(buy().tmpPrice->text(), std::to_string(BuyData().buttonPrices[1]));
  // The picture shows what a purchase places: still the level-1 scraper.
  EXPECT_EQ(buy().imgScraper->sprite.name(), BuyData().sprites.at(0));
  EXPECT_FLOAT_EQ(buy().counterFillImage->fillAmount(), 0.0f);
  Click("Buy");  // the new tier still places a level-1 scraper
  std::vector<int> expected(5, 0);
  for (int i = 0; i <= target && i < 5; ++i) expected[std::size_t(i)] = 1;
  EXPECT_EQ(Cells(), expected);
}

TEST_F(BuyButtonTest, ATierPastTheLastPictureShowsTheLevelOnePictureAndTheContinuedPrice) {
  LaunchWith(1, "", {{"scraperLevel", 25}, {"Coin", 0}});
  EXPECT_EQ(buy().imgScraper->sprite.name(), BuyData().sprites.at(0));
  EXPECT_EQ(buy().priceNow, BuyData().buttonPrices[25]);
  EXPECT_EQ(buy().tmpScraperLevel->text(), "1");
  EXPECT_TRUE(buy().gray());
  // A damaged negative tier starts from the first.
  LaunchWith(1, "", {{"scraperLevel", -4}, {"buyCounter", -2}});
  EXPECT_EQ(buy().scraperLevel, 0);
  EXPECT_EQ(buy().buyCounter, 0);
  EXPECT_EQ(buy().imgScraper->sprite.name(), BuyData().sprites.at(0));
}

// Purchases keep pace with the board: Buy places a level the data's distance below the highest
// scraper there, for the tier's price times the level-1 scrapers it stands for, and its badge and
// picture say so; the offer follows every change of the board.
TEST_F(BuyButtonTest, BuyPlacesALevelBelowTheBoardsHighestAtItsWorthAndShowsIt) {
  const int below = BuyData().buyLevelsBelowHighest;
  ASSERT_GT(below, 0);
  ASSERT_LT(below + 2, 10);
  const int highest = below + 2;  // buys level 2
  LaunchWith(1, std::to_string(highest) + "|0|0|0|0|", {{"Coin", 100000}});
  EXPECT_EQ(buy().placeLevel, 2);
  EXPECT_EQ(buy().priceNow, 2 * BuyData().buttonPrices[0]);
  EXPECT_EQ(buy().tmpScraperLevel->text(), "2");
  EXPECT_EQ(buy().tmpPrice->text(), std::to_string(2 * BuyData().buttonPrices[0]));
  EXPECT_EQ(buy().imgScraper->sprite.name(), BuyData().sprites.at(1));
  const int coins = levels().Coin();
  Click("Buy");
  EXPECT_EQ(levels().Coin(), coins - 2 * BuyData().buttonPrices[0]);
  std::vector<int> cells = Cells();
  EXPECT_EQ(std::count(cells.begin(), cells.end(), 2), 1) << "a level-2 scraper was placed";
}

TEST_F(BuyButtonTest, AFullBoardMakesAPurchaseDoNothingAndGraysTheButton) {
  LaunchWith(1, "1|2|3|4|5|", {{"Coin", 500}});
  EXPECT_TRUE(buy().gray());
  Click("Buy");
  EXPECT_EQ(levels().Coin(), 500);
  EXPECT_EQ(buy().buyCounter, 0);
}

TEST_F(AutoMergeTest, APressMergesTheFirstPairInPlacementOrderOntoTheLatersCell) {
  LaunchWith(1, "1|2|1|2|0|", {{"mergeCounter", 2}, {"AutoMergeLevel", 1}});
  EXPECT_TRUE(autoMerge().topArea->activeSelf());
  EXPECT_FALSE(autoMerge().gray());
  Click("AutoMerge");
  EXPECT_EQ(Cells(), (std::vector<int>{0, 2, 2, 2, 0}));  // the two level-1s; the result on the third's cell
  EXPECT_EQ(autoMerge().mergeCounter, 1);
  EXPECT_EQ(engine->store().GetInt("mergeCounter"), 1);
  EXPECT_EQ(autoMerge().tmpCounter->text(), Of(1, MergeData().mergeCount));
  EXPECT_EQ(Haptics(), (std::vector<std::string>{"AutoMergeButton"}));
  Click("AutoMerge");  // the level-2s now: cell 1 leaves, the result lands on the next in placement order
  EXPECT_EQ(autoMerge().mergeCounter, 0);
  EXPECT_FALSE(autoMerge().topArea->activeSelf());
  EXPECT_TRUE(autoMerge().botArea->activeSelf());
}

TEST_F(AutoMergeTest, BuyingAPackMergesNothing) {
  const int price = MergeData().prices[0];
  LaunchWith(1, "1|1|0|0|0|", {{"Coin", price + 5}});
  Click("AutoMerge");
  EXPECT_EQ(Cells(), (std::vector<int>{1, 1, 0, 0, 0}));
  EXPECT_EQ(levels().Coin(), 5);
  EXPECT_EQ(MenuManager::Ins()->CoinTXT->text(), "$5");
  EXPECT_EQ(autoMerge().level, 1);
  EXPECT_EQ(autoMerge().mergeCounter, MergeData().mergeCount);
  EXPECT_EQ(engine->store().GetInt("AutoMergeLevel"), 1);
  EXPECT_EQ(engine->store().GetInt("mergeCounter"), MergeData().mergeCount);
  EXPECT_EQ(autoMerge().tmpPrice->text(), std::to_string(MergeData().prices[1]));
  EXPECT_TRUE(autoMerge().topArea->activeSelf());
  Click("AutoMerge");  // the next press spends the first merge
  EXPECT_EQ(Cells(), (std::vector<int>{0, 2, 0, 0, 0}));
  EXPECT_EQ(autoMerge().mergeCounter, MergeData().mergeCount - 1);
}

TEST_F(AutoMergeTest, WithoutAPairAPressKeepsTheStockAndBuysNoPack) {
  LaunchWith(1, "1|2|0|0|0|", {{"mergeCounter", 3}, {"Coin", 500}});
  EXPECT_TRUE(autoMerge().gray());  // stock, but no pair
  Click("AutoMerge");
  EXPECT_EQ(autoMerge().mergeCounter, 3);
  EXPECT_EQ(Cells(), (std::vector<int>{1, 2, 0, 0, 0}));

  // Out of merges, an affordable pack is offered even without a pair; pressing still does nothing.
  LaunchWith(1, "1|2|0|0|0|", {{"Coin", 500}});
  EXPECT_FALSE(autoMerge().gray());
  Click("AutoMerge");
  EXPECT_EQ(levels().Coin(), 500);
  EXPECT_EQ(autoMerge().level, 0);
  LaunchWith(1, "1|1|0|0|0|", {{"Coin", MergeData().prices[0] - 1}});
  EXPECT_TRUE(autoMerge().gray());  // a pair, but the pack is out of reach
}

TEST_F(AutoMergeTest, TheOverlaysFollowTheBoard) {
  LaunchWith(1, "1|2|0|0|0|", {{"mergeCounter", 1}});
  EXPECT_TRUE(autoMerge().gray());
  Drag(CellPoint(1), CellPoint(2));  // moved: still no pair
  EXPECT_TRUE(autoMerge().gray());
  board().InstantiateScraperToGrid(cell(3), 2);  // a pair appears
  EXPECT_FALSE(autoMerge().gray());
}
