/*
 * Animates a payout that is already in the balance. On enable, Play works out the amount from the
 * reward line's text, sets the counter back by it, runs the line's count up and then launches
 * icons through Fly, whose landings call Show.
 */
#include "game/ui/win_coin_count.h"

#include <algorithm>
#include <charconv>
#include <string>

#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "engine/tween/tweens.h"
#include "engine/ui/rect_node.h"
#include "game/core/level_system.h"
#include "game/ui/menu_manager.h"

namespace {

// The whole text must be a number that fits an int: "120" gives 120, while "120 coins", an empty
// text or an overflow gives 0.
int ParseAmount(const std::string& text) {
  int v = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  return ec == std::errc() && end == text.data() + text.size() ? v : 0;
}

eng::Vec2 CentreOf(const eng::GameObject& o) { return o.RequireComponent<eng::RectNode>().screenRect().center(); }

}  // namespace

void WinCoinCount::OnEnable() { StartRoutine(Play()); }

void WinCoinCount::Show(int amount) {
  if (eng::TextLabel* c = counter.get()) c->SetText(MenuManager::KMBHesapla(amount));
}

eng::Routine WinCoinCount::Play() {
  const LevelSystem* levels = LevelSystem::Ins().get();
  const int balance = levels ? std::max(levels->Coin(), 0) : 0;
  const eng::GameObject* line = rewardLine.get();
  eng::TextLabel* count = rewardCount.get();
  // The balance is floored at 0 above, which keeps the clamp's bounds in order, and capping at the
  // balance keeps the counter's start from going negative.
  const int paid = line && line->activeInHierarchy() && count ? std::clamp(ParseAmount(count->text()), 0, balance) : 0;
  Show(balance - paid);
  if (paid == 0) co_return;

  count->SetText("0");
  co_await eng::WaitSeconds{kEntrance};
  // A weak handle, since the label may be gone before the tween ends.
  eng::Ref<eng::TextLabel> countRef(*count);
  eng::TweenValue(0, float(paid), kCountUp, [countRef, paid](float v) {
    if (eng::TextLabel* c = countRef.get()) c->SetText(std::to_string(int(std::clamp(double(v), 0.0, double(paid)))));
  }).SetTarget(*count).OnComplete([countRef, paid] {
    if (eng::TextLabel* c = countRef.get()) c->SetText(std::to_string(paid));
  });
  co_await eng::WaitSeconds{kCountUp};

  const int icons = std::min(paid, kMaxIcons);
  // With paid = 25 there are 10 icons and the shares run 2, 5, 7 ... 22, 25. The product is taken
  // in long long so a large payout cannot overflow.
  for (int i = 1; i <= icons; ++i) {
    // Each icon carries its share; the last brings the counter to the balance.
    Fly(balance - paid + int((long long)paid * i / icons));
    co_await eng::WaitSeconds{kSpacing};
  }
}

void WinCoinCount::Fly(int amount) {
  eng::GameObject* from = rewardIcon.get();
  eng::GameObject* to = counterIcon.get();
  const eng::GameObject* original = coinTemplate.get();
  eng::GameObject* parent = flyParent.get();
  // Without the pieces for a flight the counter steps at once, so it still reaches the balance.
  if (!from || !to || !original || !parent) {
    Show(amount);
    return;
  }
  eng::GameObject& icon = scene().Instantiate(*original, parent);
  auto& rect = icon.RequireComponent<eng::RectNode>();
  rect.anchoredPosition = rect.AnchorAtCornerFor(CentreOf(*from));
  icon.SetLocalScale(eng::Vec3(0.8f));
  eng::Ref<eng::GameObject> iconRef(icon), toRef(*to);
  eng::Ref<WinCoinCount> self(*this);
  eng::TweenScale(icon, 0.6f, kFlight);
  eng::TweenAnchoredPosition(rect, rect.AnchorAtCornerFor(CentreOf(*to)), kFlight)
      .SetEase(eng::Easing::InCubic)
      .OnComplete([iconRef, toRef, self, amount] {
        if (eng::GameObject* o = iconRef.get()) o->scene().Destroy(*o);
        if (WinCoinCount* w = self.get()) w->Show(amount);
        if (eng::GameObject* target = toRef.get()) {
          // Icons land 0.07 s apart but a punch lasts 0.2 s, so punches overlap. Stopping the old
          // one and restoring scale 1 keeps the icon from starting off a half-punched size.
          eng::KillTweens(*target);
          target->SetLocalScale(eng::Vec3(1));
          eng::PunchScale(*target, eng::Vec3(0.2f), 0.2f, 0, 1);
        }
      });
}
