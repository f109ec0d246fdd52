#pragma once
// One pointer (the first finger or the mouse's primary button) and the keys pressed this frame.
// Positions are screen pixels, origin bottom-left. The window, the browser and the automation
// runner all feed events through the same calls; each frame turns the events fed since the last
// one into this frame's state.
#include <string>
#include <vector>

#include "engine/base/math.h"

namespace eng {

enum class Key {
  None, A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Space, Escape, Enter, Left, Right, Up, Down,
};

Key KeyFromName(std::string_view name);  // "R", "space", "escape"...; Key::None when unknown
const char* KeyName(Key key);

struct Screen {
  int width = 720;
  int height = 1280;
  bool neverSleep = false;  // a request to the platform (keep the display awake)
  // Pixels at each edge that the device keeps for itself (a notch, rounded corners, a home
  // bar); set by the platform, 0 on a desktop window. The interface keeps its controls inside.
  struct Insets {
    float left = 0, top = 0, right = 0, bottom = 0;
  } safeInsets{};
};

class Input {
 public:
  // --- this frame's state ---
  bool pointerDown() const { return down_; }       // pressed this frame
  bool pointerHeld() const { return held_; }
  bool pointerUp() const { return up_; }           // released this frame
  Vec2 pointerPosition() const { return position_; }
  bool keyDown(Key key) const;                     // pressed this frame
  bool anyKeyDown() const { return !keys_.empty(); }
  // A development shortcut's key, pressed this frame: only where developmentKeys is set.
  bool developmentKeyDown(Key key) const { return developmentKeys && keyDown(key); }

  // The development shortcuts answer only when set: a developer's launch (--dev), never a
  // player's, whose keyboard must not hand out coins or strike the boss.
  bool developmentKeys = false;

  // Single-touch (the default): only finger 0 counts; other fingers are ignored.
  bool multiTouch = false;
  Screen screen;

  // --- feeding (platform backends, tests, the automation runner) ---
  void FeedPointerDown(Vec2 position, int finger = 0);
  void FeedPointerMove(Vec2 position, int finger = 0);
  void FeedPointerUp(Vec2 position, int finger = 0);
  void FeedKey(Key key);

  // Called by the engine at the start of a frame.
  void BeginFrame();

 private:
  enum class Kind { Down, Move, Up };
  struct Event {
    Kind kind;
    Vec2 position;
    int finger;
  };
  std::vector<Event> events_;
  std::vector<Key> fedKeys_;
  std::vector<Key> keys_;
  bool down_ = false, held_ = false, up_ = false;
  Vec2 position_{0, 0};
};

}  // namespace eng
