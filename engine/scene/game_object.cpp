/*
 * Holds one node of the scene tree: its place among parent and children, its active state, its
 * transform and its components. Only local values are stored as truth; the world matrix and the
 * active-in-hierarchy answer are caches filled on demand. A change to the parent, the active flag
 * or the transform must therefore drop the caches of this object and of the descendants that
 * depend on it.
 */
#include "engine/scene/game_object.h"

#include <algorithm>

#include "engine/scene/scene.h"

namespace eng {

GameObject::GameObject(Scene& scene, std::string name) : scene_(&scene), name_(std::move(name)) {}

GameObject::GameObject(Scene& scene, const GameObject& o) : Object(o), scene_(&scene) { TakeOwnDataOf(o); }

// Parent, children and components are not taken over, only the object's own values. The active
// flag is copied as set, whatever the original's ancestors made of it.
void GameObject::TakeOwnDataOf(const GameObject& o) {
  name_ = o.name_;
  tag_ = o.tag_;
  layer_ = o.layer_;
  active_ = o.active_;
  localPosition_ = o.localPosition_;
  localRotation_ = o.localRotation_;
  localScale_ = o.localScale_;
  Moved();
}

GameObject::~GameObject() = default;

void GameObject::SetLayer(int layer) {
  if (layer < 0 || layer > 31) throw IndexError("layer " + std::to_string(layer) + " outside 0-31");
  layer_ = layer;
}

bool GameObject::activeInHierarchy() const {
  // -1 means not known yet. The recursion fills the ancestors' answers too, so siblings asked
  // later stop at the parent.
  if (activeInHierarchy_ < 0) activeInHierarchy_ = active_ && (!parent_ || parent_->activeInHierarchy()) ? 1 : 0;
  return activeInHierarchy_ == 1;
}

void GameObject::ForgetActiveInHierarchy() {
  activeInHierarchy_ = -1;
  // Below a switched-off child everything stays inactive whatever happens up here.
  for (GameObject* c : children_)
    if (c->active_) c->ForgetActiveInHierarchy();
}

void GameObject::SetActive(bool active) {
  if (active_ == active) return;
  // Read before the flag changes. Under an inactive parent both answers are false, so the scene is
  // not told.
  const bool before = activeInHierarchy();
  active_ = active;
  ForgetActiveInHierarchy();
  const bool after = activeInHierarchy();
  if (before != after) scene_->ActivationChanged(*this, after);
}

void GameObject::SetParent(GameObject* parent, bool keepWorld) {
  if (parent == parent_) return;
  // IsChildOf counts the object itself, so this also refuses making it its own parent. A loop here
  // would make every walk up the tree endless.
  if (parent && parent->IsChildOf(*this)) throw Error("cannot parent '" + name_ + "' under its own descendant");
  // World values are taken while the old parent is still linked, since they are computed through
  // it.
  const Vec3 wp = position();
  const Quat wr = rotation();
  const Vec3 ws = lossyScale();
  const bool before = activeInHierarchy();
  if (parent_) {
    auto& sib = parent_->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
  }
  parent_ = parent;
  if (parent_) parent_->children_.push_back(this);
  ForgetActiveInHierarchy();
  Moved();
  if (keepWorld) {
    SetPosition(wp);
    SetRotation(wr);
    const Vec3 ps = parent_ ? parent_->lossyScale() : Vec3{1, 1, 1};
    // A world scale of 6 under a parent scale of 2 gives a local 3. On an axis where the parent's
    // scale is 0, the world value is kept as the local one.
    auto div = [](float a, float b) { return b == 0 ? a : a / b; };
    localScale_ = {div(ws.x, ps.x), div(ws.y, ps.y), div(ws.z, ps.z)};
    Moved();
  }
  const bool after = activeInHierarchy();
  if (before != after) scene_->ActivationChanged(*this, after);
}

GameObject& GameObject::child(int index) const { return *At(children_, index); }

int GameObject::siblingIndex() const {
  if (!parent_) {
    auto roots = scene_->Roots();
    auto it = std::find(roots.begin(), roots.end(), this);
    return it == roots.end() ? 0 : int(it - roots.begin());
  }
  auto& sib = parent_->children_;
  return int(std::find(sib.begin(), sib.end(), this) - sib.begin());
}

void GameObject::SetSiblingIndex(int index) {
  if (!parent_) return;  // roots keep creation order
  auto& sib = parent_->children_;
  sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
  // Clamped after the removal, so the index is the final place: moving A to 2 in A, B, C gives B,
  // C, A. SetAsLastSibling relies on this, as it passes one more than the last place.
  index = std::clamp(index, 0, int(sib.size()));
  sib.insert(sib.begin() + index, this);
}

void GameObject::SetAsLastSibling() { SetSiblingIndex(parent_ ? int(parent_->children_.size()) : 0); }

// Walks down one name per slash, taking the first child that matches. It does not go back: if the
// first "a" has no "b", "a/b" is null even when a second "a" has one. An empty path gives this
// object.
GameObject* GameObject::Find(std::string_view path) const {
  const GameObject* cur = this;
  while (!path.empty()) {
    const auto slash = path.find('/');
    const std::string_view part = path.substr(0, slash);
    const GameObject* next = nullptr;
    for (GameObject* c : cur->children_)
      if (c->name_ == part) {
        next = c;
        break;
      }
    if (!next) return nullptr;
    cur = next;
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return const_cast<GameObject*>(cur);
}

GameObject& GameObject::root() {
  GameObject* o = this;
  while (o->parent_) o = o->parent_;
  return *o;
}

bool GameObject::IsChildOf(const GameObject& ancestor) const {
  for (const GameObject* o = this; o; o = o->parent_)
    if (o == &ancestor) return true;
  return false;
}

// ---- transform ----

static Mat4 Trs(Vec3 p, Quat r, Vec3 s) {
  Mat4 m = glm::mat4_cast(r);
  // Scaling the rotation's columns equals multiplying by a scale matrix on the right, so a point
  // is scaled, then rotated, then moved.
  m[0] *= s.x;
  m[1] *= s.y;
  m[2] *= s.z;
  m[3] = Vec4(p, 1);
  return m;
}

Mat4 GameObject::localToWorld() const {
  if (!worldKnown_) {
    const Mat4 local = Trs(localPosition_, localRotation_, localScale_);
    world_ = parent_ ? parent_->localToWorld() * local : local;
    worldKnown_ = true;
  }
  return world_;
}

void GameObject::ForgetWorld() {
  worldKnown_ = false;
  // The children's cached matrices contain this one, so they have to be dropped as well.
  for (GameObject* c : children_) c->Moved();
}

Mat4 GameObject::worldToLocal() const { return glm::inverse(localToWorld()); }

Vec3 GameObject::position() const {
  // Needs only the parent's matrix, as an object's own rotation and scale do not move its origin.
  return parent_ ? Vec3(parent_->localToWorld() * Vec4(localPosition_, 1)) : localPosition_;
}

void GameObject::SetPosition(Vec3 p) {
  localPosition_ = parent_ ? Vec3(parent_->worldToLocal() * Vec4(p, 1)) : p;
  Moved();
}

Quat GameObject::rotation() const { return parent_ ? parent_->rotation() * localRotation_ : localRotation_; }

void GameObject::SetRotation(Quat q) {
  // Normalizing keeps rounding errors from building up over repeated sets.
  localRotation_ = glm::normalize(parent_ ? glm::inverse(parent_->rotation()) * q : q);
  Moved();
}

// Multiplied axis by axis, ignoring rotation between levels, so it is only approximate for a
// rotated child of an unevenly scaled parent.
Vec3 GameObject::lossyScale() const { return parent_ ? parent_->lossyScale() * localScale_ : localScale_; }

Vec3 GameObject::TransformPoint(Vec3 local) const { return Vec3(localToWorld() * Vec4(local, 1)); }
Vec3 GameObject::InverseTransformPoint(Vec3 world) const { return Vec3(worldToLocal() * Vec4(world, 1)); }
Vec3 GameObject::TransformDirection(Vec3 local) const { return rotation() * local; }

// ---- components ----

Component& GameObject::Attach(std::unique_ptr<Component> c) {
  // The owner is set before the scene hears of the component, so code run from there can already
  // use gameObject().
  c->owner_ = this;
  // Taken before the move below, which leaves c null.
  Component& ref = *c;
  components_.push_back(std::move(c));
  scene_->ComponentAdded(ref);
  return ref;
}

void GameObject::CollectSubtree(std::vector<GameObject*>& out) {
  // Adds itself first, so a parent always comes before its descendants in the list.
  out.push_back(this);
  for (GameObject* c : children_) c->CollectSubtree(out);
}

}  // namespace eng
