#pragma once
// A callback after a number of seconds of game time, timed by a tween.
#include <functional>

namespace eng {
class Component;
}

class DelayExtensions {
 public:
  DelayExtensions() = delete;

  // Runs `action` after `seconds` of scaled game time (a float tween from 0 to 1 with default
  // settings and no target; the action is its completion). The calling component plays no
  // part: the timer outlives it and cannot be cancelled. An empty action is a MissingObjectError.
  static void DELAY(const eng::Component& caller, float seconds, std::function<void()> action);
};
