#pragma once
// A game object: a name, a tag, a layer, an active flag, a transform and components.
//
// The transform lives on the object itself: parent, ordered children, local position / rotation /
// scale, and world getters and setters computed through the parents. An object is active in the
// scene only if it and every ancestor are active.
#include <cstdint>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "engine/base/math.h"
#include "engine/scene/component.h"
#include "engine/scene/object.h"

namespace eng {

class Scene;

class GameObject final : public Object {
 public:
  ~GameObject() override;
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;

  // --- identity ---
  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  const std::string& tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }
  int layer() const { return layer_; }
  void SetLayer(int layer);                 // 0-31; out of range is an IndexError
  Scene& scene() const { return *scene_; }

  // --- activity ---
  bool activeSelf() const { return active_; }
  bool activeInHierarchy() const;
  void SetActive(bool active);              // runs enable / disable steps of the subtree
  bool destroyPending() const { return destroyPending_; }
  bool dontDestroyOnLoad = false;           // kept when a scene is loaded (roots only)

  // --- hierarchy ---
  GameObject* parent() const { return parent_; }
  // Re-parent; by default the world placement is kept, otherwise the local values are.
  void SetParent(GameObject* parent, bool keepWorld = true);
  const std::vector<GameObject*>& children() const { return children_; }
  int childCount() const { return static_cast<int>(children_.size()); }
  GameObject& child(int index) const;       // checked
  int siblingIndex() const;
  void SetSiblingIndex(int index);          // clamped to the sibling range
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling();
  GameObject* Find(std::string_view path) const;  // descendant by "a/b/c" names, or null
  GameObject& root();
  bool IsChildOf(const GameObject& ancestor) const;  // true for itself too

  // --- local transform ---
  Vec3 localPosition() const { return localPosition_; }
  void SetLocalPosition(Vec3 p) {
    localPosition_ = p;
    Moved();
  }
  Quat localRotation() const { return localRotation_; }
  void SetLocalRotation(Quat q) {
    localRotation_ = glm::normalize(q);
    Moved();
  }
  Vec3 localScale() const { return localScale_; }
  void SetLocalScale(Vec3 s) {
    localScale_ = s;
    Moved();
  }
  Vec3 localEulerAngles() const { return EulerAngles(localRotation_); }
  void SetLocalEulerAngles(Vec3 degrees) {
    localRotation_ = Euler(degrees);
    Moved();
  }

  // --- world transform ---
  Vec3 position() const;
  void SetPosition(Vec3 p);
  Quat rotation() const;
  void SetRotation(Quat q);
  Vec3 eulerAngles() const { return EulerAngles(rotation()); }
  void SetEulerAngles(Vec3 degrees) { SetRotation(Euler(degrees)); }
  Vec3 lossyScale() const;                  // product of the scales up the chain
  Mat4 localToWorld() const;
  Mat4 worldToLocal() const;
  Vec3 TransformPoint(Vec3 local) const;
  Vec3 InverseTransformPoint(Vec3 world) const;
  Vec3 TransformDirection(Vec3 local) const;  // rotation only
  Vec3 forward() const { return TransformDirection({0, 0, 1}); }
  Vec3 right() const { return TransformDirection({1, 0, 0}); }
  Vec3 up() const { return TransformDirection({0, 1, 0}); }
  void Translate(Vec3 delta) { SetPosition(position() + delta); }  // world space

  // --- components ---
  // Adds a component; its creation step runs at once when the object is active (or, inside a
  // scene build, in creation order at the end of the build).
  template <class T, class... Args>
  T& AddComponent(Args&&... args);
  template <class T>
  T* GetComponent() const;
  template <class T>
  T& RequireComponent() const;              // a missing one is a MissingObjectError
  template <class T>
  std::vector<T*> GetComponents() const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;  // itself first, depth first
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  template <class T>
  T* GetComponentInParent() const;          // itself first, then up
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

 private:
  friend class Scene;
  friend class Component;
  GameObject(Scene& scene, std::string name);
  GameObject(Scene& scene, const GameObject& original);  // shallow copy of the object's own data
  // The object's own data a copy takes from its original (a new copy and a reused one alike).
  void TakeOwnDataOf(const GameObject& original);

  Component& Attach(std::unique_ptr<Component> c);
  void CollectSubtree(std::vector<GameObject*>& out);
  void ForgetActiveInHierarchy();  // after its own flag or its parent changed: the subtree asks again
  // After its local placement or its parent changed: the world matrices below are worked out
  // again. A stale object's descendants are all stale, so the walk stops at the first stale one.
  void Moved() {
    if (worldKnown_) ForgetWorld();
  }
  void ForgetWorld();

  Scene* scene_;
  std::size_t slot_ = 0;  // index in the scene's creation-order list
  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool active_ = true;
  bool destroyPending_ = false;
  mutable std::int8_t activeInHierarchy_ = -1;  // cached answer; -1 until asked after a change
  std::uint8_t listedSteps_ = 0;               // the scene's step lists this object is in
  GameObject* parent_ = nullptr;
  std::vector<GameObject*> children_;
  Vec3 localPosition_{0, 0, 0};
  Quat localRotation_{1, 0, 0, 0};
  Vec3 localScale_{1, 1, 1};
  mutable Mat4 world_{1};          // localToWorld, while worldKnown_
  mutable bool worldKnown_ = false;
  std::vector<std::unique_ptr<Component>> components_;
};

// ---- templates ----

template <class T, class... Args>
T& GameObject::AddComponent(Args&&... args) {
  static_assert(std::is_base_of_v<Component, T>, "components derive from eng::Component");
  auto c = std::make_unique<T>(std::forward<Args>(args)...);
  if constexpr (std::is_copy_constructible_v<T>) {
    c->cloner_ = [](const Component& src) -> std::unique_ptr<Component> {
      return std::make_unique<T>(static_cast<const T&>(src));
    };
    // Only the exact type is rebuilt; a copy constructor that throws here ends the program
    // rather than leave a half-made component behind.
    c->rebuilder_ = [](Component& self, const Component& src) noexcept {
      T& t = static_cast<T&>(self);
      const T& from = static_cast<const T&>(src);
      t.~T();
      ::new (static_cast<void*>(&t)) T(from);
    };
  }
  c->typeName_ = typeid(T).name();
  c->steps_ = detail::StepsOf<T>();
  T& ref = *c;
  Attach(std::move(c));
  return ref;
}

template <class T>
T* GameObject::GetComponent() const {
  for (auto& c : components_)
    if (auto* t = dynamic_cast<T*>(c.get())) return t;
  return nullptr;
}

template <class T>
T& GameObject::RequireComponent() const {
  if (T* t = GetComponent<T>()) return *t;
  detail::ThrowMissing(typeid(T));
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
  std::vector<T*> out;
  for (auto& c : components_)
    if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
  return out;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy()) return nullptr;
  if (T* t = GetComponent<T>()) return t;
  for (GameObject* ch : children_)
    if (T* t = ch->GetComponentInChildren<T>(includeInactive)) return t;
  return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
  std::vector<T*> out;
  if (!includeInactive && !activeInHierarchy()) return out;
  for (T* t : GetComponents<T>()) out.push_back(t);
  for (GameObject* ch : children_)
    for (T* t : ch->GetComponentsInChildren<T>(includeInactive)) out.push_back(t);
  return out;
}

template <class T>
T* GameObject::GetComponentInParent() const {
  for (const GameObject* o = this; o; o = o->parent_)
    if (T* t = o->GetComponent<T>()) return t;
  return nullptr;
}

}  // namespace eng
