/*
 * Feeds raw pointer and key events to an engine's Input and checks what it reports once Frame has
 * run. Down and up are edges that last one frame, while held stays true from the press until the
 * release.
 */
#include <gtest/gtest.h>

#include "engine/core/engine.h"

using namespace eng;

TEST(Input, PointerPressHoldReleaseAreFramedAndOnlyTheFirstFingerCounts) {
  Engine engine;
  Input& in = engine.input();
  in.FeedPointerDown({100, 200});
  in.FeedPointerDown({500, 500}, /*finger=*/1);
  engine.Frame();
  EXPECT_TRUE(in.pointerDown());
  EXPECT_TRUE(in.pointerHeld());
  EXPECT_EQ(in.pointerPosition(), Vec2(100, 200));

  in.FeedPointerMove({120, 210});
  // The second finger's release ends neither the hold nor moves the position.
  in.FeedPointerUp({1, 1}, 1);
  engine.Frame();
  EXPECT_FALSE(in.pointerDown());
  EXPECT_TRUE(in.pointerHeld());
  EXPECT_FALSE(in.pointerUp());
  EXPECT_EQ(in.pointerPosition(), Vec2(120, 210));

  in.FeedPointerUp({130, 220});
  in.FeedKey(KeyFromName("r"));
  engine.Frame();
  EXPECT_TRUE(in.pointerUp());
  EXPECT_FALSE(in.pointerHeld());
  EXPECT_TRUE(in.keyDown(Key::R));
  engine.Frame();
  EXPECT_FALSE(in.pointerUp());
  EXPECT_FALSE(in.keyDown(Key::R));
  EXPECT_EQ(KeyFromName("nonsense"), Key::None);
}

TEST(Input, APressAndReleaseInOneFrameIsBothPressedAndReleased) {
  Engine engine;
  engine.input().FeedPointerDown({5, 5});
  // Both edges are kept although the pointer ends the frame released.
  engine.input().FeedPointerUp({5, 5});
  engine.Frame();
  EXPECT_TRUE(engine.input().pointerDown());
  EXPECT_TRUE(engine.input().pointerUp());
  EXPECT_FALSE(engine.input().pointerHeld());
}
