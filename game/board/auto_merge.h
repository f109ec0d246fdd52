#pragma once
// The auto-merge button: each press merges one pair of equal scrapers from a stock of merges;
// with the stock empty it sells a new pack at a price that rises with every pack. Saved as
// "AutoMergeLevel" (packs bought) and "mergeCounter" (merges left).
#include <vector>

#include "engine/scene/game_object.h"
#include "engine/scene/mono_singleton.h"
#include "engine/ui/image.h"
#include "engine/ui/text_label.h"

class AutoMerge : public eng::MonoSingleton<AutoMerge> {
 public:
  static constexpr const char* kPacksKey = "AutoMergeLevel";   // the saved packs bought (level below)
  static constexpr const char* kMergesLeftKey = "mergeCounter";  // the saved merges left
  eng::Ref<eng::TextLabel> tmpCounter;     // "mergeCounter/maxMergeCount"
  eng::Ref<eng::TextLabel> tmpPrice;       // the next pack's price
  eng::Ref<eng::GameObject> topArea;       // shown while merges are left
  eng::Ref<eng::GameObject> botArea;       // the pack offer, shown while none are
  std::vector<eng::Ref<eng::Image>> imgGrays;
  int priceNow = 0;
  int mergeCounter = 0;
  int maxMergeCount = 0;
  int level = 0;                           // packs bought: the index into the pack prices

  void Click();
  void GrayControl();
  void ValuesUpdate();
  void BoughtOne();
  void GrayOpen();
  void GrayClose();
  bool gray() const;

  void Start() override;  // reads the saved packs and merges left
};
