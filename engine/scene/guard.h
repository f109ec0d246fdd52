#pragma once
// Runs one step for the engine: an exception escaping it is logged as an error naming the object
// and the step, the rest of the step is skipped, and the caller carries on.
#include <exception>
#include <string_view>

namespace eng {

class Component;
class GameObject;

void ReportStepError(const Component* c, std::string_view step, std::string_view what);
void ReportStepError(const GameObject* o, std::string_view step, std::string_view what);

template <class Who, class F>
bool Guarded(const Who* who, std::string_view step, F&& f) noexcept {
  try {
    f();
    return true;
  } catch (const std::exception& e) {
    ReportStepError(who, step, e.what());
  } catch (...) {
    ReportStepError(who, step, "unknown exception");
  }
  return false;
}

}  // namespace eng
