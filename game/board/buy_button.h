#pragma once
// The buy button: each purchase puts a scraper on the first free cell, a few levels below the
// board's highest (DataOfBuyButton.buyLevelsBelowHighest), for the tier's price of a level-1
// scraper times the level-1 scrapers it stands for. The price rises in tiers; a tier ends after
// its own number of purchases. Saved as "scraperLevel" (the tier) and "buyCounter" (purchases in
// the tier). The badge and the picture show the level a purchase places.
#include "engine/scene/mono_singleton.h"
#include "engine/ui/image.h"
#include "engine/ui/text_label.h"

class BuyButton : public eng::MonoSingleton<BuyButton> {
 public:
  static constexpr const char* kBuyCounterKey = "buyCounter";  // the saved purchases towards the next tier
  static constexpr const char* kTierKey = "scraperLevel";      // the saved tier (scraperLevel below)
  eng::Ref<eng::TextLabel> tmpScraperLevel;  // the level a purchase places
  eng::Ref<eng::TextLabel> tmpCounter;       // "buyCounter/targetBuyCount"
  eng::Ref<eng::TextLabel> tmpPrice;
  eng::Ref<eng::Image> imgScraper;           // the picture of the scraper a purchase places
  eng::Ref<eng::Image> counterFillImage;     // buyCounter / targetBuyCount
  eng::Ref<eng::Image> imgGray, imgGray2;    // the gray overlay
  int priceNow = 0;                          // what the next purchase costs
  int placeLevel = 1;                        // the level the next purchase places
  int scraperLevel = 0;
  int buyCounter = 0;
  int targetBuyCount = 0;

  void Click();
  void GrayControl();  // the offer refreshed, then gray unless the coins reach the price and a cell is free
  void ValuesUpdate();
  void RefreshOffer();  // what a purchase places and costs, from the tier and the board
  void BoughtOne();
  void GrayOpen();
  void GrayClose();
  bool gray() const;   // the overlay is showing

  void Start() override;  // reads the saved tier and counter
};
