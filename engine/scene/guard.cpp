/*
 * Turns an exception caught by Guarded into one error line that names the step, the object and,
 * for a component, its type; a null pointer is logged as "(no object)" and never dereferenced.
 */
#include "engine/scene/guard.h"

#include <string>

#include "engine/log/log.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"

namespace eng {

void ReportStepError(const Component* c, std::string_view step, std::string_view what) {
  std::string who = c ? "'" + c->name() + "' (" + c->TypeName() + ")" : "(no object)";
  LogError("exception in " + std::string(step) + " of " + who + ": " + std::string(what));
}

void ReportStepError(const GameObject* o, std::string_view step, std::string_view what) {
  std::string who = o ? "'" + o->name() + "'" : "(no object)";
  LogError("exception in " + std::string(step) + " of " + who + ": " + std::string(what));
}

}  // namespace eng
