/*
 * Keeps a scene's objects in one list in creation order and drives their components from waking to
 * destruction. An object's slot_ is its index in that list, and the per-step lists hold those
 * indexes. A destroyed object therefore leaves a null slot until Compact renumbers objects and
 * lists together. New, copied and revived components pass through Wake, Enable and a queued Start
 * before their first Update. Destroy only marks and queues, and FlushDestroys does the freeing. A
 * scene load builds beside the old objects, then either commits the result or puts the old list
 * back.
 */
#include "engine/scene/scene.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <typeinfo>
#include <unordered_map>

#include "engine/core/engine.h"
#include "engine/log/log.h"
#include "engine/scene/guard.h"

namespace eng {

namespace {
std::atomic<std::uint64_t> lastComponentsStamp{0};  // shared, so no two scenes ever show the same stamp
}  // namespace

Scene::Scene(Engine* engine)
    : engine_(engine),
      componentsStamp_(++lastComponentsStamp),
      componentsAddedStamp_(componentsStamp_),
      findableStamp_(componentsStamp_) {}

// A removal moves only the general stamp. It cannot make anything findable, so a search that found
// nothing under findableStamp_ stays answered, while an addition moves all three stamps to the
// same new value.
void Scene::ComponentsChanged(bool added) {
  componentsStamp_ = ++lastComponentsStamp;
  if (added) componentsAddedStamp_ = findableStamp_ = componentsStamp_;
}

Scene::~Scene() {
  // No callbacks here: the engine clears the scene (with callbacks) before it goes away.
  objects_.clear();
}

// The engine may be null, which is why the steps below test engine_ themselves before stopping
// routines and calls. This accessor throws instead.
Engine& Scene::engine() const {
  if (!engine_) throw MissingObjectError("scene has no engine");
  return *engine_;
}

// ---- creating ----

void Scene::Register(std::unique_ptr<GameObject> o) {
  // The slot has to equal the index the object is about to get: DestroyNow frees an object only
  // when objects_[slot_] is that very object, and the step lists refer to it by this number.
  o->slot_ = objects_.size();
  objects_.push_back(std::move(o));
}

GameObject& Scene::CreateObject(std::string name, GameObject* parent) {
  // The constructor is private and open to Scene as a friend, so std::make_unique could not call
  // it.
  auto o = std::unique_ptr<GameObject>(new GameObject(*this, std::move(name)));
  GameObject& ref = *o;
  if (parent) {
    ref.parent_ = parent;
    parent->children_.push_back(&ref);
  }
  Register(std::move(o));
  return ref;
}

GameObject& Scene::Instantiate(const GameObject& original, GameObject* parent) {
  // Without a parent the copy keeps the original's world placement, even if the original hangs
  // under something moved or scaled. With a parent it keeps the original's local values under the
  // new one.
  GameObject& copy = CopySubtree(original, parent, parent == nullptr);
  WakeCopy(copy);
  return copy;
}

GameObject& Scene::Instantiate(const GameObject& original, Vec3 position, Quat rotation, GameObject* parent) {
  GameObject& copy = CopySubtree(original, parent, false);
  // Placement first, then the creation steps, so Awake sees where it was put (a burst played on
  // waking comes out there, not where the template stands).
  copy.SetPosition(position);
  copy.SetRotation(rotation);
  WakeCopy(copy);
  return copy;
}

namespace {
// Puts the previous map back on every way out, including a throwing copy constructor. A copy
// started inside another copy thus hides the outer map only for its own duration.
struct CopyMapScope {
  CopyMapScope(detail::CopyMap*& active, detail::CopyMap* m) : active(active), prev(active) { active = m; }
  ~CopyMapScope() { active = prev; }
  detail::CopyMap*& active;
  detail::CopyMap* prev;
};
}  // namespace

detail::CopyMap* detail::ActiveCopyMap() {
  Engine* engine = Engine::CurrentOrNull();
  return engine ? engine->scene().activeCopy() : nullptr;
}

GameObject& Scene::CopySubtree(const GameObject& original, GameObject* parent, bool keepWorld) {
  // Ref's copy constructor finds the map through the current engine's scene, so this scene's
  // engine must be current while components are cloned, or handles inside the copy would not be
  // re-pointed.
  Engine::CurrentScope current(engine_);
  std::vector<GameObject*> src;
  const_cast<GameObject&>(original).CollectSubtree(src);

  detail::CopyMap map;
  // The anchors for the whole subtree exist before the first component is cloned. A handle in the
  // root to a component of the last child can then be re-pointed although that child's copy is not
  // made yet.
  for (GameObject* o : src) {
    map.anchors[o->anchor().get()] = std::make_shared<Anchor>();
    for (auto& c : o->components_) map.anchors[c->anchor().get()] = std::make_shared<Anchor>();
  }

  std::vector<std::unique_ptr<GameObject>> made;
  std::unordered_map<const GameObject*, GameObject*> copyOf;
  {
    CopyMapScope scope(activeCopy_, &map);
    for (GameObject* o : src) {
      auto copy = std::unique_ptr<GameObject>(new GameObject(*this, *o));
      copyOf[o] = copy.get();
      for (auto& c : o->components_) {
        // cloner_ is null for a type that is not copy constructible. Nothing has been registered
        // at this point, so the throw discards the partial copies in made and leaves objects_ as
        // it was.
        if (!c->cloner_)
          throw Error("cannot copy '" + o->name() + "': component " + c->TypeName() + " is not copyable");
        std::unique_ptr<Component> cc = c->cloner_(*c);
        cc->owner_ = copy.get();
        copy->components_.push_back(std::move(cc));
      }
      made.push_back(std::move(copy));
    }
  }

  // Hierarchy of the copies mirrors the originals.
  for (std::size_t i = 1; i < made.size(); ++i) {
    // Starts at 1 because src[0] is the original itself, whose parent lies outside the copied set
    // and would make at() throw. The root is linked by PlaceCopy instead.
    GameObject* p = copyOf.at(src[i]->parent_);
    made[i]->parent_ = p;
    p->children_.push_back(made[i].get());
  }
  GameObject& root = *made[0];
  PlaceCopy(root, original, parent, keepWorld);
  for (auto& m : made) Register(std::move(m));
  ComponentsChanged();
  return root;
}

// Links the root of a new or revived copy under its parent and settles its placement. Both cached
// answers, active in hierarchy and world matrix, are dropped after the link changes because they
// depend on the ancestors.
void Scene::PlaceCopy(GameObject& root, const GameObject& original, GameObject* parent, bool keepWorld) {
  if (root.parent_ != parent) {
    if (root.parent_) {
      auto& sib = root.parent_->children_;
      sib.erase(std::remove(sib.begin(), sib.end(), &root), sib.end());
    }
    root.parent_ = parent;
    if (parent) parent->children_.push_back(&root);
  }
  root.ForgetActiveInHierarchy();
  root.Moved();
  if (keepWorld) {
    root.SetPosition(original.position());
    root.SetRotation(original.rotation());
    const Vec3 ps = parent ? parent->lossyScale() : Vec3{1, 1, 1};
    // The local scale is worked out so that the product up the chain matches the original. An
    // original with local scale 3 under a parent of scale 2 has world scale 6, so a copy without a
    // parent gets local scale 6. A zero parent scale skips the division.
    const Vec3 ws = original.lossyScale();
    auto div = [](float a, float b) { return b == 0 ? a : a / b; };
    root.localScale_ = {div(ws.x, ps.x), div(ws.y, ps.y), div(ws.z, ps.z)};
    root.Moved();
  }
}

// A copy that is not active in the hierarchy is left unwoken; ActivationChanged wakes it on its
// first activation. During a build the components only join pendingAwake_, in the order they would
// have woken.
void Scene::WakeCopy(GameObject& root) {
  if (!root.activeInHierarchy()) return;
  std::vector<GameObject*> copies;
  root.CollectSubtree(copies);
  Engine::CurrentScope current(engine_);
  for (GameObject* o : copies) {
    if (!o->activeInHierarchy()) continue;
    // Counts by index and asks for the size each time round, because an Awake may add a component
    // to this object and so reallocate the vector.
    for (std::size_t k = 0; k < o->components_.size(); ++k) {
      Component& c = *o->components_[k];
      if (!o->activeInHierarchy()) break;  // an earlier step switched it off
      if (buildDepth_ > 0)
        pendingAwake_.push_back(Ref<Component>(c));
      else
        Wake(c);
    }
  }
}

// ---- reusing copies ----

void Scene::Retire(GameObject& root) {
  Engine::CurrentScope current(engine_);
  root.SetActive(false);  // the disable steps; routines and delayed calls stopped
  std::vector<GameObject*> sub;
  root.CollectSubtree(sub);
  for (GameObject* o : sub)
    for (std::size_t k = 0; k < o->components_.size(); ++k) {
      Component& c = *o->components_[k];
      // Stopped again although SetActive may have done it: an OnDisable that ran later in the
      // subtree can have started something on this component.
      if (engine_) {
        engine_->routines().StopAll(c);
        engine_->delayedCalls().CancelAll(c);
      }
      if (c.awoken_) Guarded(&c, "OnDestroy", [&] { c.OnDestroy(); });
      c.awoken_ = false;  // gone for good until revived: no second OnDestroy when the scene goes
      c.started_ = false;
    }
  // Identities are renewed in a second pass, after the last OnDestroy, so the components of the
  // subtree can still reach each other through their handles while those steps run.
  for (GameObject* o : sub) {
    for (auto& c : o->components_) c->RenewIdentity();
    o->RenewIdentity();
  }
}

bool Scene::Revive(GameObject& root, const GameObject& original, GameObject* parent) {
  if (!ReviveInPlace(root, original, parent, parent == nullptr)) return false;
  WakeCopy(root);
  return true;
}

bool Scene::Revive(GameObject& root, const GameObject& original, Vec3 position, Quat rotation, GameObject* parent) {
  if (!ReviveInPlace(root, original, parent, false)) return false;
  // As Instantiate does it: placed, then woken.
  root.SetPosition(position);
  root.SetRotation(rotation);
  WakeCopy(root);
  return true;
}

// Makes all its checks before it changes anything, so false means the parked copy is untouched and
// the caller has to get its copy another way. Waking is left to the callers, which may still place
// the copy first.
bool Scene::ReviveInPlace(GameObject& root, const GameObject& original, GameObject* parent, bool keepWorld) {
  if (root.destroyPending_ || root.activeInHierarchy() || &root.scene() != this) return false;
  // A parent inside the copy's own subtree would close the hierarchy into a loop.
  if (parent && parent->IsChildOf(root)) return false;
  std::vector<GameObject*> mine, src;
  root.CollectSubtree(mine);
  const_cast<GameObject&>(original).CollectSubtree(src);
  // The same child counts in the same depth-first order make the same tree.
  if (mine.size() != src.size()) return false;
  for (std::size_t i = 0; i < mine.size(); ++i) {
    const GameObject& a = *mine[i];
    const GameObject& b = *src[i];
    if (a.destroyPending_ || a.children_.size() != b.children_.size() || a.components_.size() != b.components_.size())
      return false;
    for (std::size_t k = 0; k < a.components_.size(); ++k) {
      const Component& ca = *a.components_[k];
      const Component& cb = *b.components_[k];
      // The rebuild constructs the original's type in the storage of the existing component, so
      // the two types must be exactly the same; a derived type might not fit there.
      if (!cb.rebuilder_ || ca.destroyPending_ || typeid(ca) != typeid(cb)) return false;
    }
  }

  Engine::CurrentScope current(engine_);
  detail::CopyMap map;
  for (std::size_t i = 0; i < mine.size(); ++i) {
    // The game object stays and keeps the anchor it has, so handles to the template's object are
    // pointed at it. Components are constructed anew and need fresh anchors to take.
    map.anchors[src[i]->anchor().get()] = mine[i]->anchor();
    for (auto& c : src[i]->components_) map.anchors[c->anchor().get()] = std::make_shared<Anchor>();
  }
  {
    CopyMapScope scope(activeCopy_, &map);
    for (std::size_t i = 0; i < mine.size(); ++i) {
      GameObject& o = *mine[i];
      const GameObject& from = *src[i];
      o.TakeOwnDataOf(from);
      for (std::size_t k = 0; k < o.components_.size(); ++k) {
        Component& c = *o.components_[k];
        const Component& fromC = *from.components_[k];
        fromC.rebuilder_(c, fromC);
        // A copied component starts without an owner. Its address has not changed, so the pointer
        // in components_ still holds it.
        c.owner_ = &o;
      }
    }
  }
  PlaceCopy(root, original, parent, keepWorld);
  return true;
}

// ---- lifecycle of components ----

void Scene::ComponentAdded(Component& c) {
  ComponentsChanged();
  if (!c.owner_->activeInHierarchy()) return;  // wakes on its first activation
  Engine::CurrentScope current(engine_);
  if (buildDepth_ > 0)
    pendingAwake_.push_back(Ref<Component>(c));
  else
    Wake(c);
}

// Awake runs even for a disabled component; only OnEnable waits for the flag. awoken_ is set
// before the call, so a nested activation cannot run Awake twice, and an Awake that throws still
// counts as run. The handle tells afterwards whether Awake destroyed the component.
void Scene::Wake(Component& c) {
  Ref<Component> alive(c);
  if (!c.awoken_) {
    c.awoken_ = true;
    Guarded(&c, "Awake", [&] { c.Awake(); });
  }
  if (alive && c.enabled_ && c.owner_->activeInHierarchy() && !c.owner_->destroyPending_) Enable(c);
}

void Scene::Enable(Component& c) {
  if (c.enableSignalled_) return;
  Engine::CurrentScope current(engine_);
  c.enableSignalled_ = true;
  Guarded(&c, "OnEnable", [&] { c.OnEnable(); });
  QueueStart(c);
}

void Scene::Disable(Component& c) {
  if (!c.enableSignalled_) return;
  Engine::CurrentScope current(engine_);
  c.enableSignalled_ = false;
  Guarded(&c, "OnDisable", [&] { c.OnDisable(); });
}

void Scene::QueueStart(Component& c) {
  // started_ outlives a disable, so Start runs once however often the component is switched.
  // startQueued_ keeps a component that is switched off and on before RunStarts from entering the
  // queue twice.
  if (c.started_ || c.startQueued_) return;
  c.startQueued_ = true;
  pendingStart_.push_back(Ref<Component>(c));
}

void Scene::ActivationChanged(GameObject& root, bool nowActive) {
  if (nowActive) findableStamp_ = ++lastComponentsStamp;
  Engine::CurrentScope current(engine_);
  std::vector<GameObject*> affected;
  // Only the objects whose own flag is on change with their ancestor.
  std::vector<GameObject*> stack{&root};
  while (!stack.empty()) {
    GameObject* o = stack.back();
    stack.pop_back();
    // A descendant whose own flag is off was inactive before the change and still is, so it is
    // skipped together with everything below it.
    if (o != &root && !o->active_) continue;
    affected.push_back(o);
    // Pushed last to first because the stack hands back the newest entry: children A and B go in
    // as B, A and come out as A, B, each followed by its own subtree.
    for (auto it = o->children_.rbegin(); it != o->children_.rend(); ++it) stack.push_back(*it);
  }
  for (GameObject* o : affected) {
    for (std::size_t k = 0; k < o->components_.size(); ++k) {
      Component& c = *o->components_[k];
      if (nowActive) {
        if (!o->activeInHierarchy()) break;  // a step switched it off again
        if (buildDepth_ > 0 && !c.awoken_)
          pendingAwake_.push_back(Ref<Component>(c));
        else
          Wake(c);
      } else {
        // The disable step goes first, so a routine or delayed call it starts on its own component
        // is stopped along with the older ones.
        Disable(c);
        if (engine_) {
          engine_->routines().StopAll(c);
          engine_->delayedCalls().CancelAll(c);
        }
      }
    }
  }
}

Scene::BuildScope::BuildScope(Scene& s) : s_(s) { ++s_.buildDepth_; }

Scene::BuildScope::~BuildScope() {
  // A failed outermost build forgets its pending wakes. A nested scope goes through EndBuild,
  // which merely lowers the depth and leaves the list to the outer scope.
  if (std::uncaught_exceptions() > 0 && s_.buildDepth_ == 1) {
    --s_.buildDepth_;
    s_.pendingAwake_.clear();
    return;
  }
  s_.EndBuild();
}

void Scene::EndBuild() {
  if (--buildDepth_ > 0) return;
  Engine::CurrentScope current(engine_);
  // Components woken here may create more objects; those wake at once (the build is closed).
  auto pending = std::move(pendingAwake_);
  pendingAwake_.clear();
  // An object switched off since it was queued is passed over here. Its components still have
  // awoken_ false, so a later activation wakes them.
  for (auto& ref : pending)
    if (Component* c = ref.get())
      if (c->owner_->activeInHierarchy() && !c->owner_->destroyPending_) Wake(*c);
}

// ---- frame steps ----

void Scene::RunStarts() {
  // A Start may enable further components, whose Starts join a later round of the same call. The
  // limit stops a chain that keeps feeding itself; what is left stays queued for the next call.
  for (int round = 0; round < 64 && !pendingStart_.empty(); ++round) {
    auto batch = std::move(pendingStart_);
    pendingStart_.clear();
    for (auto& ref : batch) {
      Component* c = ref.get();
      if (!c) continue;
      // Cleared before the checks, so a component that was disabled while waiting can be queued
      // again by its next Enable.
      c->startQueued_ = false;
      if (c->started_ || !c->enableSignalled_ || !c->isActiveAndEnabled() || c->destroyPending_) continue;
      // Marked and listed before the call: a Start that throws still counts as run and the
      // component gets its updates, and c is not touched after a Start that may have destroyed it.
      c->started_ = true;
      Listed(*c);
      Guarded(c, "Start", [&] { c->Start(); });
    }
  }
}

void Scene::Listed(Component& c) {
  GameObject& o = *c.owner_;
  if (stepListsStale_) return;  // the rebuild will see it
  for (std::uint8_t bit : {kUpdateStep, kLateUpdateStep}) {
    // An object is listed once per step, however many of its components have that step. The list
    // stays sorted by slot, which is creation order: with 2, 5, 9 listed, slot 12 is appended and
    // slot 7 goes in before 9.
    if (!(c.steps_ & bit) || (o.listedSteps_ & bit)) continue;
    o.listedSteps_ |= bit;
    auto& list = StepList(bit);
    const auto slot = static_cast<std::uint32_t>(o.slot_);
    if (list.empty() || list.back() < slot)
      list.push_back(slot);  // the usual case: the newest object
    else
      list.insert(std::lower_bound(list.begin(), list.end(), slot), slot);
  }
}

void Scene::RebuildStepLists() {
  updateList_.clear();
  lateUpdateList_.clear();
  for (std::size_t i = 0; i < objects_.size(); ++i) {
    GameObject* o = objects_[i].get();
    if (!o) continue;
    o->listedSteps_ = 0;
    // Only started_ counts here, not whether the component is enabled or active. Switching things
    // on and off therefore leaves the lists alone, and RunStep asks for those flags at each visit.
    for (auto& c : o->components_)
      if (c->started_) o->listedSteps_ |= c->steps_;
    if (o->listedSteps_ & kUpdateStep) updateList_.push_back(static_cast<std::uint32_t>(i));
    if (o->listedSteps_ & kLateUpdateStep) lateUpdateList_.push_back(static_cast<std::uint32_t>(i));
  }
  stepListsStale_ = false;
  ++stepListsEpoch_;
}

// Objects made during the pass wait for the next frame (they have not started yet anyway).
template <class Step>
void Scene::RunStep(std::string_view name, std::uint8_t bit, Step step) {
  if (stepListsStale_) RebuildStepLists();
  const std::size_t n = objects_.size();
  auto visit = [&](GameObject* o) {
    for (std::size_t k = 0; k < o->components_.size(); ++k) {
      Component* c = o->components_[k].get();
      // Asked for each component right before its call, since a step that ran earlier in the pass
      // may have disabled, deactivated or destroyed it.
      if (!(c->steps_ & bit) || !c->started_ || !c->enabled_ || c->destroyPending_ || !o->activeInHierarchy() ||
          o->destroyPending_)
        continue;
      Guarded(c, name, [&] { step(*c); });
    }
  };
  const std::vector<std::uint32_t>& list = StepList(bit);
  // Taken after the rebuild above, so only a renumbering caused by a step of this pass makes it
  // differ.
  const std::uint64_t epoch = stepListsEpoch_;
  const std::size_t listed = list.size();
  for (std::size_t j = 0; j < listed; ++j) {
    const std::size_t i = list[j];
    GameObject* o = i < objects_.size() ? objects_[i].get() : nullptr;
    if (o && !o->destroyPending_) visit(o);
    if (stepListsEpoch_ != epoch || stepListsStale_) {
      // A step reloaded or compacted the scene under the pass: finish it in creation order.
      for (std::size_t r = i + 1; r < std::min(n, objects_.size()); ++r) {
        GameObject* later = objects_[r].get();
        if (later && !later->destroyPending_) visit(later);
      }
      return;
    }
  }
}

void Scene::RunUpdates() {
  RunStep("Update", kUpdateStep, [](Component& c) { c.Update(); });
}

void Scene::RunLateUpdates() {
  RunStep("LateUpdate", kLateUpdateStep, [](Component& c) { c.LateUpdate(); });
}

// Runs once per scene. A disabled component on an active object is told as well, provided its
// Awake has run.
void Scene::RunQuit() {
  if (quitRun_) return;
  quitRun_ = true;
  const std::size_t n = objects_.size();
  for (std::size_t i = 0; i < n; ++i) {
    GameObject* o = objects_[i].get();
    if (!o || !o->activeInHierarchy()) continue;
    for (std::size_t k = 0; k < o->components_.size(); ++k) {
      Component* c = o->components_[k].get();
      if (c->awoken_) Guarded(c, "OnApplicationQuit", [&] { c->OnApplicationQuit(); });
    }
  }
}

// ---- destroying ----

void Scene::Destroy(GameObject& object, bool detachNow) {
  // Marks the whole subtree at once, which keeps it out of further steps and searches, but the
  // objects stay alive and their OnDisable and OnDestroy wait for FlushDestroys. A second request
  // for the same object does nothing.
  if (object.destroyPending_) return;
  std::vector<GameObject*> sub;
  object.CollectSubtree(sub);
  for (GameObject* o : sub) {
    o->destroyPending_ = true;
    if (engine_)
      for (auto& c : o->components_) {
        engine_->routines().StopAll(*c);
        engine_->delayedCalls().CancelAll(*c);
      }
  }
  if (detachNow && object.parent_) {
    // Read while the parent link still stands. For an object without a parent, local and world
    // position and rotation are the same, so these values become the local ones.
    const Vec3 wp = object.position();
    const Quat wr = object.rotation();
    auto& sib = object.parent_->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), &object), sib.end());
    object.parent_ = nullptr;
    object.ForgetActiveInHierarchy();
    object.localPosition_ = wp;
    object.localRotation_ = wr;
    object.Moved();
  }
  pendingDestroy_.push_back(Ref<GameObject>(object));
}

void Scene::Destroy(Component& component) {
  if (component.destroyPending_) return;
  component.destroyPending_ = true;
  if (engine_) {
    engine_->routines().StopAll(component);
    engine_->delayedCalls().CancelAll(component);
  }
  pendingComponentDestroy_.push_back(Ref<Component>(component));
}

void Scene::DestroyImmediate(GameObject& object) { DestroyNow(object); }

// Works in passes over the subtree: all disable steps, then all OnDestroy steps, then the
// unlinking and freeing. The steps thus run while the subtree's objects and the link to the parent
// are still in place.
void Scene::DestroyNow(GameObject& object) {
  Engine::CurrentScope current(engine_);
  std::vector<GameObject*> sub;
  object.CollectSubtree(sub);
  for (GameObject* o : sub) {
    const bool wasActive = o->activeInHierarchy();
    o->destroyPending_ = true;
    for (std::size_t k = 0; k < o->components_.size(); ++k) {
      Component& c = *o->components_[k];
      if (wasActive) Disable(c);
      if (engine_) {
        engine_->routines().StopAll(c);
        engine_->delayedCalls().CancelAll(c);
      }
    }
  }
  for (GameObject* o : sub)
    for (std::size_t k = 0; k < o->components_.size(); ++k) {
      Component& c = *o->components_[k];
      // A component that never woke gets no OnDestroy, so objects from a cancelled build go
      // silently.
      if (c.awoken_) Guarded(&c, "OnDestroy", [&] { c.OnDestroy(); });
    }
  if (object.parent_) {
    auto& sib = object.parent_->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), &object), sib.end());
    object.parent_ = nullptr;
    object.ForgetActiveInHierarchy();
    object.Moved();
  }
  // Children first, so no object outlives the list it sits in.
  for (auto it = sub.rbegin(); it != sub.rend(); ++it) {
    GameObject* o = *it;
    o->children_.clear();
    // Frees the object only if this list holds it at its slot. The slot is emptied rather than
    // erased, which keeps the slot numbers of the other objects valid.
    if (o->slot_ < objects_.size() && objects_[o->slot_].get() == o) {
      ComponentsChanged(/*added=*/false);
      objects_[o->slot_].reset();
      ++holes_;
    }
  }
}

void Scene::FlushDestroys() {
  // An OnDestroy may ask for more destroys, which are handled in a further round; past the limit
  // they wait for the next flush.
  for (int round = 0; round < 64 && (!pendingDestroy_.empty() || !pendingComponentDestroy_.empty()); ++round) {
    auto objs = std::move(pendingDestroy_);
    pendingDestroy_.clear();
    for (auto& ref : objs)
      if (GameObject* o = ref.get()) DestroyNow(*o);

    auto comps = std::move(pendingComponentDestroy_);
    pendingComponentDestroy_.clear();
    for (auto& ref : comps) {
      // Reads as absent when the component's object was destroyed in the loop above.
      Component* c = ref.get();
      if (!c) continue;
      GameObject* o = c->owner_;
      if (o->activeInHierarchy()) Disable(*c);
      if (c->awoken_) Guarded(c, "OnDestroy", [&] { c->OnDestroy(); });
      auto& list = o->components_;
      ComponentsChanged(/*added=*/false);
      list.erase(std::remove_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == c; }), list.end());
    }
  }
  // The list is closed up once its holes are a quarter of it: a destroy costs the same in a
  // scene of any size, and the walks over the list never skip more than a third again.
  if (holes_ > 0 && holes_ * 4 >= objects_.size()) Compact();
}

// Closes the gaps in place. With 12 slots, FlushDestroys calls this at the third hole (3 * 4 >=
// 12) but not at the second.
void Scene::Compact() {
  holes_ = 0;
  // Both the objects and the step lists keep their order, so one pass renumbers each list entry.
  std::size_t cursor[2] = {0, 0}, out[2] = {0, 0};
  std::vector<std::uint32_t>* lists[2] = {&updateList_, &lateUpdateList_};
  std::size_t w = 0;
  for (std::size_t r = 0; r < objects_.size(); ++r) {
    if (!objects_[r]) continue;
    if (!stepListsStale_)
      for (int l = 0; l < 2; ++l) {
        auto& list = *lists[l];
        while (cursor[l] < list.size() && list[cursor[l]] < r) ++cursor[l];  // destroyed ones drop out
        if (cursor[l] < list.size() && list[cursor[l]] == r) {
          // With objects A, null, B, C and list entries 1 and 3, entry 1 is passed over when r
          // reaches 2, and entry 3 is written back as 2, the new slot of C. The write position
          // never overtakes the read position, so no unread entry is lost.
          list[out[l]++] = static_cast<std::uint32_t>(w);
          ++cursor[l];
        }
      }
    if (w != r) objects_[w] = std::move(objects_[r]);
    objects_[w]->slot_ = w;
    ++w;
  }
  objects_.resize(w);
  if (!stepListsStale_)
    for (int l = 0; l < 2; ++l) lists[l]->resize(out[l]);
  ++stepListsEpoch_;
}

void Scene::Clear(bool keepSurvivors) {
  for (GameObject* r : Roots()) {
    if (keepSurvivors && r->dontDestroyOnLoad) continue;
    if (r->slot_ < objects_.size() && objects_[r->slot_].get() == r) DestroyNow(*r);
  }
  pendingDestroy_.clear();
  pendingComponentDestroy_.clear();
  pendingStart_.erase(std::remove_if(pendingStart_.begin(), pendingStart_.end(), [](auto& r) { return !r; }),
                      pendingStart_.end());
  // Both destroy queues were just emptied, so this call serves to close up the list if enough
  // holes were left.
  FlushDestroys();
}

// ---- scene loads ----

Scene::Load Scene::BeginLoad() {
  // Sets the old objects aside and leaves only the survivors in objects_, in front of whatever the
  // load builds. From A, S, B, T with S and T surviving, survivorPlaces is 1, 3, the list becomes
  // S, T and firstBuilt is 2.
  stepListsStale_ = true;
  ComponentsChanged();
  Load load;
  load.setAside = std::move(objects_);
  objects_.clear();
  holes_ = 0;  // the survivors are moved over without gaps
  for (std::size_t i = 0; i < load.setAside.size(); ++i) {
    GameObject* o = load.setAside[i].get();
    // The flag of the root decides for its whole tree; on a child it has no effect.
    if (!o || !o->root().dontDestroyOnLoad) continue;
    load.survivorPlaces.push_back(i);
    o->slot_ = objects_.size();
    objects_.push_back(std::move(load.setAside[i]));
  }
  load.firstBuilt = objects_.size();
  // Destroys asked for before the load are the old scene's business (a load drops them).
  load.pendingDestroy = std::move(pendingDestroy_);
  load.pendingComponentDestroy = std::move(pendingComponentDestroy_);
  pendingDestroy_.clear();
  pendingComponentDestroy_.clear();
  // Holds back the waking of everything built. CancelLoad lowers the depth again, while CommitLoad
  // leaves it raised, so the new components stay unwoken until EndBuild.
  ++buildDepth_;
  return load;
}

// Expects objects_ to hold nothing but the survivors in their BeginLoad order, so both callers cut
// it to firstBuilt first; anything beyond would be freed with the replaced list. A survivor
// destroyed during the load goes back as a null and is counted as a hole.
void Scene::PutBack(Load& load) {
  stepListsStale_ = true;
  ComponentsChanged();
  for (std::size_t k = 0; k < load.survivorPlaces.size() && k < objects_.size(); ++k)
    load.setAside[load.survivorPlaces[k]] = std::move(objects_[k]);
  objects_ = std::move(load.setAside);
  load.setAside.clear();
  holes_ = 0;
  for (std::size_t i = 0; i < objects_.size(); ++i)
    if (objects_[i])
      objects_[i]->slot_ = i;
    else
      ++holes_;
}

void Scene::CancelLoad(Load& load) {
  stepListsStale_ = true;
  if (--buildDepth_ == 0) pendingAwake_.clear();
  // What was built never woke: it goes without any step. Roots of the build first, from the last.
  for (std::size_t i = objects_.size(); i-- > load.firstBuilt;) {
    GameObject* o = objects_[i].get();
    // Picks the tops of the built trees: no parent, or a parent among the survivors. DestroyNow
    // takes their descendants along.
    if (o && (!o->parent_ || o->parent_->slot_ < load.firstBuilt || objects_[o->parent_->slot_].get() != o->parent_))
      DestroyNow(*o);
  }
  objects_.resize(load.firstBuilt);
  PutBack(load);
  pendingDestroy_ = std::move(load.pendingDestroy);
  pendingComponentDestroy_ = std::move(load.pendingComponentDestroy);
}

// The built objects step out of the list, the old scene is put back whole, and only then cleared.
// Its OnDisable and OnDestroy steps thus find valid slots and the old objects, not the new ones.
void Scene::CommitLoad(Load& load) {
  stepListsStale_ = true;
  std::vector<std::unique_ptr<GameObject>> built;
  for (std::size_t i = load.firstBuilt; i < objects_.size(); ++i) built.push_back(std::move(objects_[i]));
  objects_.resize(load.firstBuilt);
  // Destroys asked for during the build are kept aside because Clear empties both queues.
  auto builtDestroys = std::move(pendingDestroy_);
  auto builtComponentDestroys = std::move(pendingComponentDestroy_);
  PutBack(load);
  Clear(true);
  for (auto& o : built)
    if (o) {
      // Built objects follow the survivors in the order they were made, with new slots because the
      // survivors may sit elsewhere now.
      o->slot_ = objects_.size();
      objects_.push_back(std::move(o));
    }
  pendingDestroy_ = std::move(builtDestroys);
  pendingComponentDestroy_ = std::move(builtComponentDestroys);
}

// ---- finding ----

Component* Scene::FindFirstMatching(bool (*matches)(const Component&)) const {
  // Walks in creation order, so of several matches the oldest active object's wins. A component's
  // own enabled flag is not asked.
  for (const auto& o : objects_) {
    if (!o || o->destroyPending() || !o->activeInHierarchy()) continue;
    for (const auto& c : o->components())
      if (matches(*c)) return c.get();
  }
  return nullptr;
}


GameObject* Scene::FindByName(std::string_view name) const {
  for (const auto& o : objects_)
    if (o && !o->destroyPending_ && o->activeInHierarchy() && o->name() == name) return o.get();
  return nullptr;
}

// Includes inactive roots and those waiting to be destroyed, in creation order. The result is a
// separate list, so it does not follow later changes.
std::vector<GameObject*> Scene::Roots() const {
  std::vector<GameObject*> out;
  for (const auto& o : objects_)
    if (o && !o->parent_) out.push_back(o.get());
  return out;
}

int Scene::ObjectCount() const {
  int n = 0;
  // Null slots do not count; inactive objects and those waiting to be destroyed do.
  for (const auto& o : objects_) n += o ? 1 : 0;
  return n;
}

}  // namespace eng
