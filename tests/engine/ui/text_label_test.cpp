/*
 * Checks when text labels are laid out and who is told about it. SetText only marks a label as
 * pending; the end of engine.Frame() lays it out and passes it to the TextLayout subscribers,
 * while ForceRelayout does this at once. The fixture subscribes first and logs each notification
 * in seen, so the tests compare that log with the label's text, laidOutText and layoutPending.
 * Label() runs a frame and clears the log, so labels are created before the changes a test wants
 * to observe.
 */
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/log/log.h"
#include "engine/scene/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/text_label.h"
#include "engine/ui/text_layout.h"

using namespace eng;

namespace {
struct TextScene : ::testing::Test {
  Engine engine;
  // Initialised from engine, so it has to stay declared after it: members are built in declaration
  // order.
  TextLayout& layout = engine.Get<TextLayout>();
  std::vector<std::string> seen;  // "<object>:<text>" per notification

  void SetUp() override {
    layout.Subscribe([this](TextLabel& l) { seen.push_back(l.name() + ":" + l.text()); });
  }
  // The frame run here serves the whole scene, and the clear drops its notifications, so a change
  // still pending on another label would go unrecorded.
  TextLabel& Label(const char* name, const char* text) {
    auto& l = engine.scene().CreateObject(name).AddComponent<TextLabel>(text);
    engine.Frame();  // its first layout
    seen.clear();
    return l;
  }
};

// Rewrites a coin label once into a form it ignores afterwards (like a reformatter would).
struct Reformatter : Component {
  int calls = 0;
  void Start() override {
    // Passing *this ties the subscription to this component, so it ends when the component is
    // destroyed, without a handle to keep.
    Engine::Current().Get<TextLayout>().Subscribe(*this, [this](TextLabel& l) {
      ++calls;
      // "40" becomes "$40", and the notification for "$40" then changes nothing, which is what
      // ends the exchange. An empty label stays empty instead of becoming "$".
      if (!l.text().empty() && l.text()[0] != '$') l.SetText("$" + l.text());
    });
  }
};
}  // namespace

TEST_F(TextScene, ChangedLabelsAreLaidOutAtEndOfFrameOncePerLabel) {
  TextLabel& coin = Label("coin", "0");
  TextLabel& level = Label("level", "LEVEL 1");
  Label("idle", "x");

  coin.SetText("5");
  coin.SetText("12");
  level.SetText("LEVEL 2");
  EXPECT_TRUE(seen.empty());  // nothing until the end of the frame
  EXPECT_TRUE(coin.layoutPending());
  EXPECT_EQ(coin.laidOutText(), "0");
  engine.Frame();
  // Two SetText calls on coin give one entry with the last text, and "idle" is missing because it
  // did not change.
  EXPECT_EQ(seen, (std::vector<std::string>{"coin:12", "level:LEVEL 2"}));
  EXPECT_EQ(coin.laidOutText(), "12");
  EXPECT_FALSE(coin.layoutPending());
  engine.Frame();
  EXPECT_EQ(seen.size(), 2u);

  coin.SetText("12");  // the same text is no change
  engine.Frame();
  EXPECT_EQ(seen.size(), 2u);
}

TEST_F(TextScene, NewLabelIsLaidOutAtTheEndOfItsFirstFrame) {
  // Created without Label(), which would have cleared the very notification this test is about.
  engine.scene().CreateObject("title").AddComponent<TextLabel>("LEVEL 3\nCOMPLETED!");
  engine.Frame();
  EXPECT_EQ(seen, (std::vector<std::string>{"title:LEVEL 3\nCOMPLETED!"}));
  EXPECT_EQ(engine.scene().FindByName("title")->GetComponent<TextLabel>()->lineCount(), 2);
}

TEST_F(TextScene, ForceRelayoutNotifiesAtOnceAndNotAgainAtEndOfFrame) {
  TextLabel& coin = Label("coin", "0");
  coin.SetText("7");
  coin.ForceRelayout();
  EXPECT_EQ(seen, (std::vector<std::string>{"coin:7"}));
  EXPECT_EQ(coin.laidOutText(), "7");
  // The forced layout used up the pending change, so the end of the frame finds nothing to do.
  engine.Frame();
  EXPECT_EQ(seen.size(), 1u);
  coin.ForceRelayout();  // forcing an unchanged label still re-lays it out
  EXPECT_EQ(seen.size(), 2u);
}

TEST_F(TextScene, SubscriberRewritingTextIsLaidOutNextFrameWithoutLooping) {
  auto& r = engine.scene().CreateObject("menu").AddComponent<Reformatter>();
  TextLabel& coin = Label("coin", "$0");
  // Label() ran a frame with the reformatter already in the scene, so its calls are dropped before
  // counting.
  r.calls = 0;
  coin.SetText("40");
  engine.Frame();
  EXPECT_EQ(coin.text(), "$40");
  EXPECT_EQ(coin.laidOutText(), "40");  // the rewrite waits for the next end of frame
  EXPECT_EQ(r.calls, 1);
  // This frame lays out "$40" and makes the second call, which leaves the text alone; from here no
  // layout is pending.
  engine.Frame();
  EXPECT_EQ(coin.laidOutText(), "$40");
  EXPECT_EQ(r.calls, 2);
  engine.Frames(5);
  EXPECT_EQ(r.calls, 2);  // settled
}

TEST_F(TextScene, ForceFromInsideItsOwnNotificationIsDeferred) {
  TextLabel& coin = Label("coin", "0");
  int calls = 0;
  layout.Subscribe([&](TextLabel& l) {
    ++calls;
    // Every call changes the text again, so this label never settles; the count must still grow by
    // just one per frame.
    l.SetText(l.text() + "!");
    l.ForceRelayout();  // would recurse without end if notified at once
  });
  coin.SetText("1");
  engine.Frame();
  EXPECT_EQ(calls, 1);
  // The forced layout itself happens at once, giving "1!". Only its notification is put off, which
  // is why the label is still pending.
  EXPECT_EQ(coin.laidOutText(), "1!");
  EXPECT_TRUE(coin.layoutPending());
  engine.Frame();
  EXPECT_EQ(calls, 2);
}

TEST_F(TextScene, ForcingAnotherLabelInsideANotificationNotifiesItAtOnce) {
  TextLabel& coin = Label("coin", "0");
  TextLabel& shown = Label("shown", "0");
  layout.Subscribe([&](TextLabel& l) {
    // The nested notification for shown comes through this subscriber too; the early return keeps
    // it from forcing shown again from inside its own notification.
    if (&l != &coin) return;
    shown.SetText(coin.text());
    shown.ForceRelayout();
  });
  coin.SetText("99");
  engine.Frame();
  EXPECT_EQ(seen, (std::vector<std::string>{"coin:99", "shown:99"}));
  engine.Frame();
  EXPECT_EQ(seen.size(), 2u);
}

TEST_F(TextScene, UnsubscribedAndDestroyedOwnersAreNotCalled) {
  TextLabel& coin = Label("coin", "0");
  int plain = 0;
  const auto handle = layout.Subscribe([&](TextLabel&) { ++plain; });
  auto& r = engine.scene().CreateObject("menu").AddComponent<Reformatter>();
  engine.Frame();  // Reformatter subscribes in Start
  const int before = layout.subscriberCount();
  layout.Unsubscribe(handle);
  engine.scene().Destroy(r.gameObject());
  engine.Frame();
  // One subscription went through its handle and the other with its destroyed owner.
  EXPECT_EQ(layout.subscriberCount(), before - 2);
  coin.SetText("3");
  engine.Frame();
  EXPECT_EQ(plain, 0);
  EXPECT_EQ(coin.text(), "3");  // the destroyed reformatter did not run
  layout.Unsubscribe(12345);    // unknown: ignored
}

TEST_F(TextScene, InactiveLabelWaitsUntilShown) {
  TextLabel& label = Label("popup", "");
  label.gameObject().SetActive(false);
  label.SetText("$5");
  engine.Frames(3);
  // The change made while hidden is kept, not dropped: it is reported once, after the label is
  // active again.
  EXPECT_TRUE(seen.empty());
  label.gameObject().SetActive(true);
  engine.Frame();
  EXPECT_EQ(seen, (std::vector<std::string>{"popup:$5"}));
}

TEST_F(TextScene, ThrowingSubscriberIsLoggedAndOthersStillHear) {
  LogCapture log;
  TextLabel& coin = Label("coin", "0");
  layout.Subscribe([](TextLabel&) { throw Error("subscriber broke"); });
  coin.SetText("1");
  engine.Frame();
  EXPECT_EQ(seen, (std::vector<std::string>{"coin:1"}));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "subscriber broke"));
}

TEST_F(TextScene, CopiedLabelGetsItsOwnFirstLayout) {
  TextLabel& pop = Label("MoneyPOP", "$1");
  auto& copy = engine.scene().Instantiate(pop);
  copy.SetText("$25");
  engine.Frame();
  // The copy keeps the object name, so the text is what tells the two apart; the source is not
  // notified again.
  EXPECT_EQ(seen, (std::vector<std::string>{"MoneyPOP:$25"}));
  EXPECT_EQ(pop.text(), "$1");
  EXPECT_FALSE(pop.onScreen());
  auto& canvas = engine.scene().CreateObject("canvas");
  canvas.AddComponent<Canvas>();
  // A label counts as on screen only below a Canvas, so the same copy changes its answer just by
  // being given a new parent.
  copy.gameObject().SetParent(&canvas);
  EXPECT_TRUE(copy.onScreen());
}
