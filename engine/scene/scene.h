#pragma once
// The scene: every game object, in creation order, and the steps that drive their components.
//
// The engine runs a frame in this order (see engine/core/engine.h):
//   creation (Awake, at once when an object is created or copied; inside a scene build, in
//   creation order at the end of the build) -> enable (OnEnable, right after Awake and on every
//   activation) -> before-first-frame (Start, once, before the component's first Update; objects
//   created during a frame start on the next) -> Update -> tweens -> waiting routines and delayed
//   calls -> LateUpdate -> physics and trigger contacts -> end of frame: text labels re-laid out,
//   pending destroys carried out, a requested scene load. Quit runs OnApplicationQuit once.
//
// Destroy is deferred to the end of the frame (the object can be detached from its parent at once
// when asked); handles read as absent once it is carried out. From the moment of the call, the
// object's routines and delayed calls no longer run.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/game_object.h"

namespace eng {

class Engine;

class Scene {
 public:
  explicit Scene(Engine* engine = nullptr);
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  Engine& engine() const;  // the engine this scene belongs to (MissingObjectError when none)

  // --- creating ---
  GameObject& CreateObject(std::string name, GameObject* parent = nullptr);
  // Copies a subtree (a template or a live object). References inside the copy point to the
  // copies; references outside it are kept. The copy keeps the original's local placement under
  // `parent` (none: the scene root, keeping the original's world placement).
  GameObject& Instantiate(const GameObject& original, GameObject* parent = nullptr);
  // The copy is placed at a world position and rotation (under `parent` if given).
  GameObject& Instantiate(const GameObject& original, Vec3 position, Quat rotation, GameObject* parent = nullptr);
  // Copies the component's object and answers the matching component of the copy.
  template <class T>
  T& Instantiate(const T& original, GameObject* parent = nullptr);

  // --- reusing copies (see InstancePool) ---
  // Retires a copy for reuse: switched off at once, its OnDestroy steps run, and every handle to
  // it, its descendants or their components reads as absent from now on, as after a Destroy; the
  // objects themselves stay, inactive, where they are.
  void Retire(GameObject& root);
  // Makes a retired copy of `original` a new copy again, in place: every object takes the
  // original's own data and every component is copied anew from the original's (references inside
  // the subtree pointing to the reused objects), placed as Instantiate places a copy, then woken as
  // a new copy is. False, with nothing changed, when its tree no longer has the original's shape
  // (objects, children and component types).
  bool Revive(GameObject& root, const GameObject& original, GameObject* parent = nullptr);
  bool Revive(GameObject& root, const GameObject& original, Vec3 position, Quat rotation, GameObject* parent = nullptr);

  // --- destroying ---
  void Destroy(GameObject& object, bool detachNow = false);
  void Destroy(Component& component);
  // Destroys at once (scene loads, tools, tests).
  void DestroyImmediate(GameObject& object);

  // --- finding ---
  template <class T>
  T* FindFirst() const;  // first component of type T on an active object, in creation order
  Component* FindFirstMatching(bool (*matches)(const Component&)) const;  // the same, for any test
  template <class T>
  std::vector<T*> FindAll(bool includeInactive = false) const;
  GameObject* FindByName(std::string_view name) const;  // first active object with the name
  std::vector<GameObject*> Roots() const;
  int ObjectCount() const;
  // Changes whenever a component is added or removed or an object destroyed, and differs between
  // scenes: a look-up cached under it is still right while it is unchanged.
  std::uint64_t componentsStamp() const { return componentsStamp_; }
  // Changes whenever a component is added (or a load moves objects in or out), not when one is
  // destroyed: a look-up cached under it must check that what it found is still alive.
  std::uint64_t componentsAddedStamp() const { return componentsAddedStamp_; }
  // Changes whenever a component is added, an object becomes active or a load moves objects: a
  // search among active objects that found nothing still finds nothing while it is unchanged.
  std::uint64_t findableStamp() const { return findableStamp_; }

  // --- building ---
  // While a build scope is open, creation steps wait and then run in creation order when the
  // outermost scope closes, like a scene loading all its objects before waking them.
  class BuildScope {
   public:
    explicit BuildScope(Scene& s);
    ~BuildScope();
    BuildScope(const BuildScope&) = delete;
    BuildScope& operator=(const BuildScope&) = delete;

   private:
    Scene& s_;
  };

  // --- steps, run by the engine ---
  void RunStarts();
  void RunUpdates();
  void RunLateUpdates();
  void FlushDestroys();
  void RunQuit();
  // Destroys every object (survivors too when keepSurvivors is false), at once.
  void Clear(bool keepSurvivors);

  // --- scene loads, run by the engine ---
  // BeginLoad sets every object that does not survive a load aside (alive, untouched, out of every
  // look-up) and opens a build. Then either CommitLoad destroys what was set aside, with its
  // steps, keeping what was built, or CancelLoad destroys what was built (never woken) and puts
  // back what was set aside exactly as it was. EndBuild then wakes what was built.
  struct Load {
    std::vector<std::unique_ptr<GameObject>> setAside;  // the old list; survivors' places empty
    std::vector<std::size_t> survivorPlaces;            // where each survivor stood in it
    std::size_t firstBuilt = 0;                         // in the list while building
    std::vector<Ref<GameObject>> pendingDestroy;
    std::vector<Ref<Component>> pendingComponentDestroy;
  };
  Load BeginLoad();
  void CommitLoad(Load& load);
  void CancelLoad(Load& load);
  void EndBuild();

  // The subtree copy in progress, whose Refs are re-pointed (engine/scene/object.h).
  detail::CopyMap* activeCopy() const { return activeCopy_; }

  // Every component in creation order of their objects (inactive ones too).
  template <class F>
  void ForEachComponent(F&& f) const;

 private:
  friend class GameObject;
  friend class Component;

  void Register(std::unique_ptr<GameObject> o);
  void ActivationChanged(GameObject& root, bool nowActive);
  void Wake(Component& c);                 // Awake (once) + OnEnable
  void Enable(Component& c);
  void Disable(Component& c);
  void ComponentAdded(Component& c);
  void QueueStart(Component& c);
  void DestroyNow(GameObject& o);
  void PutBack(Load& load);  // the survivors into their old places, the old list back in use
  GameObject& CopySubtree(const GameObject& original, GameObject* parent, bool keepWorld);  // not yet woken
  // A new or revived copy's root under `parent` (none: the root, the original's world placement).
  static void PlaceCopy(GameObject& root, const GameObject& original, GameObject* parent, bool keepWorld);
  void WakeCopy(GameObject& root);  // the creation steps of a new copy's active components
  bool ReviveInPlace(GameObject& root, const GameObject& original, GameObject* parent, bool keepWorld);
  template <class Step>
  void RunStep(std::string_view name, std::uint8_t bit, Step step);
  // Per-step lists: the slots, in creation order, of objects with a started component that has
  // the step. A superset of what runs; every visit still checks the component's own state.
  std::vector<std::uint32_t>& StepList(std::uint8_t bit) { return bit == kUpdateStep ? updateList_ : lateUpdateList_; }
  void Listed(Component& c);     // c has just started
  void RebuildStepLists();       // after a load moved objects between lists
  void Compact();                // drops the empty places, keeping the order

  Engine* engine_;
  std::vector<std::unique_ptr<GameObject>> objects_;  // creation order; null once destroyed
  std::vector<Ref<Component>> pendingAwake_;
  std::vector<Ref<Component>> pendingStart_;
  std::vector<Ref<GameObject>> pendingDestroy_;
  std::vector<Ref<Component>> pendingComponentDestroy_;
  std::vector<std::uint32_t> updateList_;
  std::vector<std::uint32_t> lateUpdateList_;
  bool stepListsStale_ = false;     // slots moved (a load): rebuilt before the next step
  std::uint64_t stepListsEpoch_ = 0;  // bumped whenever the lists are rewritten
  std::size_t holes_ = 0;  // destroyed objects' empty places in objects_
  std::uint64_t componentsStamp_;
  std::uint64_t componentsAddedStamp_;
  std::uint64_t findableStamp_;
  void ComponentsChanged(bool added = true);
  int buildDepth_ = 0;
  bool quitRun_ = false;
  detail::CopyMap* activeCopy_ = nullptr;
};

// ---- templates ----

template <class T>
T& Scene::Instantiate(const T& original, GameObject* parent) {
  const GameObject& src = original.gameObject();
  const auto& comps = src.components();
  std::size_t index = 0;
  while (index < comps.size() && comps[index].get() != &original) ++index;
  GameObject& copy = Instantiate(src, parent);
  return dynamic_cast<T&>(*copy.components().at(index));
}

template <class T>
T* Scene::FindFirst() const {
  for (const auto& o : objects_) {
    if (!o || o->destroyPending() || !o->activeInHierarchy()) continue;
    if (T* t = o->template GetComponent<T>()) return t;
  }
  return nullptr;
}

template <class T>
std::vector<T*> Scene::FindAll(bool includeInactive) const {
  std::vector<T*> out;
  for (const auto& o : objects_) {
    if (!o || (!includeInactive && !o->activeInHierarchy())) continue;
    for (T* t : o->template GetComponents<T>()) out.push_back(t);
  }
  return out;
}

template <class F>
void Scene::ForEachComponent(F&& f) const {
  for (std::size_t i = 0; i < objects_.size(); ++i) {
    GameObject* o = objects_[i].get();
    if (!o) continue;
    for (std::size_t k = 0; k < o->components().size(); ++k) f(*o->components()[k]);
  }
}

}  // namespace eng
