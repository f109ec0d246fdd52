#pragma once
// The buy button: each purchase puts a level-1 scraper on the first free cell. The price rises
// in tiers; a tier ends after its own number of purchases. Saved as "scraperLevel" (the tier)
// and "buyCounter" (purchases in the tier).
#include "engine/scene/mono_singleton.h"
#include "engine/ui/image.h"
#include "engine/ui/text_label.h"

class BuyButton : public eng::MonoSingleton<BuyButton> {
 public:
  static constexpr const char* kBuyCounterKey = "buyCounter";  // the saved purchases towards the next tier
  eng::Ref<eng::TextLabel> tmpScraperLevel;  // the tier as a level: scraperLevel + 1
  eng::Ref<eng::TextLabel> tmpCounter;       // "buyCounter/targetBuyCount"
  eng::Ref<eng::TextLabel> tmpPrice;
  eng::Ref<eng::Image> imgScraper;           // the tier's scraper picture
  eng::Ref<eng::Image> counterFillImage;     // buyCounter / targetBuyCount
  eng::Ref<eng::Image> imgGray, imgGray2;    // the gray overlay
  int priceNow = 0;                          // also what the trash pays for any scraper
  int scraperLevel = 0;
  int buyCounter = 0;
  int targetBuyCount = 0;

  void Click();
  void GrayControl();  // gray unless the coins reach the price and a cell is free
  void ValuesUpdate();
  void BoughtOne();
  void GrayOpen();
  void GrayClose();
  bool gray() const;   // the overlay is showing

  void Start() override;  // reads the saved tier and counter
};
