#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/log/log.h"
#include "engine/scene/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/group_fader.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_node.h"
#include "engine/ui/text_label.h"
#include "engine/ui/ui_pointer.h"

using namespace eng;

namespace {
// A 720x1280 screen with a canvas holding one 200x100 button at the centre (screen 260-460 x
// 590-690), a label on it, and a board probe that records what the pointer was over.
struct ButtonScene : ::testing::Test {
  Engine engine;
  GameObject& canvas = engine.scene().CreateObject("canvas");
  GameObject& menu = engine.scene().CreateObject("menu", &canvas);
  GameObject& drop = engine.scene().CreateObject("drop", &menu);
  Button* button = nullptr;
  int clicks = 0;
  const Vec2 inside{360, 640};
  const Vec2 outside{100, 100};

  void SetUp() override {
    canvas.AddComponent<Canvas>();
    menu.AddComponent<RectNode>().Stretch();
    drop.AddComponent<RectNode>(Vec2{0, 0}, Vec2{200, 100});
    drop.AddComponent<Image>();
    button = &drop.AddComponent<Button>();
    button->AddListener([this] { ++clicks; });
    auto& label = engine.scene().CreateObject("label", &drop);
    label.AddComponent<RectNode>().Stretch();
    label.AddComponent<TextLabel>("DROP").raycastTarget = true;
  }

  void Tap(Vec2 down, Vec2 up) {
    engine.input().FeedPointerDown(down);
    engine.Frame();
    engine.input().FeedPointerUp(up);
    engine.Frame();
  }

  GameObject& Cover(GameObject* parent = nullptr) {
    auto& cover = engine.scene().CreateObject("cover", parent ? parent : &canvas);
    cover.AddComponent<RectNode>().Stretch();
    cover.AddComponent<Image>(Color{0, 0, 0, 0.5f});
    return cover;
  }
};
}  // namespace

TEST_F(ButtonScene, PressAndReleaseOverTheButtonClicksItOnce) {
  Tap(inside, inside + Vec2{50, 20});
  EXPECT_EQ(clicks, 1);
  engine.Frames(3);
  EXPECT_EQ(clicks, 1);
  // Press and release fed within one frame still count.
  engine.input().FeedPointerDown(inside);
  engine.input().FeedPointerUp(inside);
  engine.Frame();
  EXPECT_EQ(clicks, 2);
}

TEST_F(ButtonScene, ReleaseElsewhereOrPressElsewhereDoesNotClick) {
  Tap(inside, outside);
  Tap(outside, inside);
  EXPECT_EQ(clicks, 0);
}

TEST_F(ButtonScene, CoveringElementThatBlocksRaycastsTakesThePress) {
  GameObject& cover = Cover();  // created later: above the button
  Tap(inside, inside);
  EXPECT_EQ(clicks, 0);
  // A group that lets presses through makes the cover transparent to the pointer.
  cover.AddComponent<GroupFader>().blocksRaycasts = false;
  Tap(inside, inside);
  EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonScene, ElementBelowTheButtonDoesNotStealIt) {
  GameObject& backdrop = Cover();
  backdrop.SetAsFirstSibling();  // drawn first: below the menu
  Tap(inside, inside);
  EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonScene, HigherSortingCanvasLiesAbove) {
  auto& popup = engine.scene().CreateObject("popup");
  popup.AddComponent<Canvas>().sortingOrder = -1;
  Cover(&popup);
  Tap(inside, inside);
  EXPECT_EQ(clicks, 1);  // the popup canvas draws below
  popup.GetComponent<Canvas>()->sortingOrder = 1;
  Tap(inside, inside);
  EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonScene, NotInteractableGroupOrButtonSwallowsThePressWithoutClicking) {
  auto& fader = menu.AddComponent<GroupFader>();
  fader.interactable = false;
  Tap(inside, inside);
  EXPECT_FALSE(button->Click());
  EXPECT_EQ(clicks, 0);
  EXPECT_TRUE(engine.Get<UiPointer>().pointerOverUi());  // still over UI: the board ignores it

  fader.interactable = true;
  button->interactable = false;
  Tap(inside, inside);
  EXPECT_EQ(clicks, 0);
  button->interactable = true;
  Tap(inside, inside);
  EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonScene, HiddenButtonIsNotHitAndNotClickable) {
  drop.SetActive(false);
  Tap(inside, inside);
  EXPECT_FALSE(button->Click());
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(engine.Get<UiPointer>().HitTest(inside), nullptr);
}

TEST_F(ButtonScene, PointerOverUiDuringUpdateOfThePressFrame) {
  struct Board : Component {
    std::vector<bool> pressesOverUi;
    void Update() override {
      Engine& e = Engine::Current();
      if (e.input().pointerDown()) pressesOverUi.push_back(e.Get<UiPointer>().pointerOverUi());
    }
  };
  auto& board = engine.scene().CreateObject("board").AddComponent<Board>();
  Tap(inside, inside);
  Tap(outside, outside);
  EXPECT_EQ(board.pressesOverUi, (std::vector<bool>{true, false}));
}

TEST_F(ButtonScene, ClickRunsListenersInOrderAndAThrowingOneIsLogged) {
  LogCapture log;
  std::vector<int> order;
  button->RemoveAllListeners();
  button->AddListener([&] { order.push_back(1); });
  button->AddListener([] { throw Error("listener failed"); });
  button->AddListener([&] { order.push_back(3); });
  EXPECT_TRUE(button->Click());
  EXPECT_EQ(order, (std::vector<int>{1, 3}));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "listener failed"));
}

TEST_F(ButtonScene, ListenerThatDisablesItsButtonStopsLaterPresses) {
  button->AddListener([this] { button->interactable = false; });
  Tap(inside, inside);
  Tap(inside, inside);
  EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonScene, AButtonThePlayerCannotSeeTakesNoPress) {
  // Scaled to nothing, it holds no point, not even its pivot.
  drop.SetLocalScale(Vec3(0));
  Tap(inside, inside);
  EXPECT_EQ(clicks, 0);
  drop.SetLocalScale(Vec3(1));
  // The rectangle is half-open: its far edges belong to what lies beyond.
  Tap({460, 640}, {460, 640});
  EXPECT_EQ(clicks, 0);
  Tap({260, 590}, {260, 590});
  EXPECT_EQ(clicks, 1);
  // Faded out with its group, it takes no click even where it stands.
  auto& fader = menu.AddComponent<GroupFader>(0.0f);
  EXPECT_FALSE(button->IsClickable());
  Tap(inside, inside);
  EXPECT_EQ(clicks, 1);
  fader.SetAlpha(0.5f);
  Tap(inside, inside);
  EXPECT_EQ(clicks, 2);
}
