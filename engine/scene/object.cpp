/*
 * Ties each object to its anchor for as long as it lives. During a copy, Remap redirects handles
 * that point into the copied subtree, and the copy constructor then takes over the anchor those
 * handles already hold.
 */
#include "engine/scene/object.h"

#include <cxxabi.h>

#include <cstdlib>

namespace eng {

namespace detail {

std::shared_ptr<Anchor> Remap(const std::shared_ptr<Anchor>& a) {
  CopyMap* map = ActiveCopyMap();
  if (!map || !a) return a;
  auto it = map->anchors.find(a.get());
  return it == map->anchors.end() ? a : it->second;
}

void ThrowMissing(const std::type_info& type) {
  int status = 0;
  char* name = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
  std::string readable = status == 0 && name ? name : type.name();
  std::free(name);
  throw MissingObjectError("absent " + readable + " used (never set, or destroyed)");
}

}  // namespace detail

Object::Object() : anchor_(std::make_shared<Anchor>()) { anchor_->ptr = this; }

Object::Object(const Object& other) : Object() {
  if (detail::CopyMap* map = detail::ActiveCopyMap()) {
    auto it = map->anchors.find(other.anchor_.get());
    if (it != map->anchors.end()) {
      // Replaces the fresh anchor made by Object(), which stays only when none was prepared.
      anchor_ = it->second;
      anchor_->ptr = this;
    }
  }
}

void Object::RenewIdentity() {
  // Existing handles share the old anchor, so emptying it makes them all read as absent.
  if (anchor_ && anchor_->ptr == this) anchor_->ptr = nullptr;
  anchor_ = std::make_shared<Anchor>();
  anchor_->ptr = this;
}

Object::~Object() {
  if (anchor_ && anchor_->ptr == this) anchor_->ptr = nullptr;
}

}  // namespace eng
