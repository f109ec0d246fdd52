#pragma once
// Objects and weak handles.
//
// Every game object and component is an Object with a shared Anchor. A Ref<T> holds the anchor,
// not the object, so it reads as absent once the object is destroyed (the generation check of a
// slot map, without the slots). Copying a subtree re-points the Refs inside the copy: while a copy
// is being made, copying a Ref to an object of the copied subtree yields a Ref to its copy.
#include <memory>
#include <string>
#include <typeinfo>
#include <unordered_map>

#include "engine/base/errors.h"

namespace eng {

class Object;

struct Anchor {
  Object* ptr = nullptr;  // cleared when the object is destroyed
};

namespace detail {
// Active while a subtree is being copied: original anchor -> anchor of the copy.
struct CopyMap {
  std::unordered_map<const Anchor*, std::shared_ptr<Anchor>> anchors;
};
CopyMap* ActiveCopyMap();  // the copy in progress in the current engine's scene, if any
std::shared_ptr<Anchor> Remap(const std::shared_ptr<Anchor>& a);
[[noreturn]] void ThrowMissing(const std::type_info& type);
}  // namespace detail

class Object {
 public:
  Object();
  Object(const Object& other);             // a copy takes the anchor prepared for it
  Object& operator=(const Object&) { return *this; }  // identity is never assigned
  virtual ~Object();

  const std::shared_ptr<Anchor>& anchor() const { return anchor_; }

 private:
  friend class Scene;
  // A new identity for a reused object: every handle to the old one reads as absent.
  void RenewIdentity();

  std::shared_ptr<Anchor> anchor_;
};

// Weak handle to an Object of type T (a GameObject or a component type).
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* p) : anchor_(p ? static_cast<const Object*>(p)->anchor() : nullptr) {}
  Ref(T& p) : anchor_(static_cast<const Object&>(p).anchor()) {}
  Ref(const Ref& o) : anchor_(detail::Remap(o.anchor_)) {}
  Ref(Ref&& o) noexcept : anchor_(detail::ActiveCopyMap() ? detail::Remap(o.anchor_) : std::move(o.anchor_)) {}
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& o) : anchor_(detail::Remap(o.anchor_)) {}
  Ref& operator=(const Ref& o) { anchor_ = detail::Remap(o.anchor_); return *this; }
  Ref& operator=(Ref&& o) noexcept { anchor_ = std::move(o.anchor_); return *this; }

  // Null when absent or destroyed.
  T* get() const { return anchor_ && anchor_->ptr ? static_cast<T*>(anchor_->ptr) : nullptr; }
  // Checked access: an absent object is a MissingObjectError, never a null dereference.
  T* operator->() const { return &Get(); }
  T& operator*() const { return Get(); }
  T& Get() const {
    if (T* p = get()) return *p;
    detail::ThrowMissing(typeid(T));
  }
  explicit operator bool() const { return get() != nullptr; }
  bool Alive() const { return get() != nullptr; }
  void Reset() { anchor_.reset(); }

  friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
  friend bool operator==(const Ref& a, std::nullptr_t) { return a.get() == nullptr; }
  friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }

 private:
  template <class U> friend class Ref;
  std::shared_ptr<Anchor> anchor_;
};

}  // namespace eng
