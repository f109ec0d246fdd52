#include "game/scene/tutorial_builder.h"

#include "engine/base/errors.h"
#include "engine/ui/group_fader.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_node.h"
#include "game/tutorial/tutorial_manager.h"
#include "game/economy/market_manager.h"
#include "game/ui/menu_manager.h"

void BuildTutorial(eng::Scene& scene) {
  eng::GameObject* canvas = scene.FindByName("Canvas");
  if (!canvas) throw eng::MissingObjectError("the first-run guide needs the heads-up canvas \"Canvas\"");

  // The hand's pivot is its fingertip, near the top of the picture, so it points at a scraper
  // with the hand below it and presses about the tip. Anchored at the canvas's bottom-left
  // corner; the guide sets its anchored position from screen points.
  auto& hand = scene.CreateObject("TutorialHand", canvas);
  auto& rect = hand.AddComponent<eng::RectNode>();
  rect.anchorMin = rect.anchorMax = {0, 0};
  rect.pivot = {0.35f, 0.92f};
  rect.sizeDelta = {130, 150};
  auto& picture = hand.AddComponent<eng::Image>();
  picture.sprite = "Icon_Hand";
  picture.raycastTarget = false;  // never in the way of a press on the controls
  hand.SetActive(false);          // shown by the guide once there are two scrapers

  eng::GameObject* managers = scene.FindByName("Managers");
  auto& guide = scene.CreateObject("TutorialManager", managers).AddComponent<TutorialManager>();
  guide.hand = eng::Ref<eng::GameObject>(hand);
  // The guide's words are the start hint's; what it does not need dims while it talks.
  if (const MenuManager* menus = scene.FindFirst<MenuManager>())
    if (eng::GameObject* hint = menus->TutorialGO.get())
      if (auto* label = hint->GetComponent<eng::TextLabel>()) guide.words = eng::Ref<eng::TextLabel>(*label);
  // The market's panel (its first child) would lie under the hand.
  if (const MarketManager* market = scene.FindFirst<MarketManager>())
    if (!market->gameObject().children().empty())
      guide.panels.emplace_back(*market->gameObject().children().front());
  // And so would a level's banner.
  if (const MenuManager* menus = scene.FindFirst<MenuManager>())
    for (const eng::Ref<eng::GroupFader>& banner : menus->OnboardCanvases)
      if (const eng::GroupFader* b = banner.get()) guide.panels.emplace_back(b->gameObject());
  for (const char* name : {"UpgradePanel", "Market", "AutoMerge"})
    if (eng::GameObject* o = scene.FindByName(name)) {
      eng::GroupFader* fader = o->GetComponent<eng::GroupFader>();
      if (!fader) fader = &o->AddComponent<eng::GroupFader>();
      guide.dimmed.push_back(eng::Ref<eng::GroupFader>(*fader));
    }
}
