/*
 * Answers ray casts over the registered colliders and, in the physics phase, moves the bodies and
 * then reports trigger contacts that have just begun. Colliders and bodies are held by handle, and
 * the dead ones are dropped at the next step. RaiseContacts finds overlapping pairs by a sweep
 * along x, compares them with the pairs kept in touching_, and passes each new one to Tell.
 * Handlers run only after that geometry pass, since they may change the scene.
 */
#include "engine/physics/physics_world.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "engine/core/engine.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/scene/game_object.h"
#include "engine/scene/guard.h"

namespace eng {

PhysicsWorld::PhysicsWorld(Engine& engine) : engine_(engine) {}

PhysicsWorld& PhysicsWorld::Current() { return Engine::Current().Get<PhysicsWorld>(); }

void PhysicsWorld::Add(Collider& collider) { colliders_.push_back(Ref<Collider>(collider)); }
void PhysicsWorld::Add(RigidBody& body) { bodies_.push_back(Ref<RigidBody>(body)); }

std::vector<Collider*> PhysicsWorld::colliders() const {
  std::vector<Collider*> out;
  for (const auto& ref : colliders_)
    if (Collider* c = ref.get(); c && c->participates()) out.push_back(c);
  return out;
}

// ---- ray casts ----

std::vector<RaycastHit> PhysicsWorld::Hits(const Ray& ray, float maxDistance, std::uint32_t layerMask,
                                           bool nearestOnly) const {
  std::vector<RaycastHit> hits;
  const float len = glm::length(ray.direction);
  // The negated tests also refuse NaN, for the length and for maxDistance.
  if (!(len > 0) || !std::isfinite(len) || !(maxDistance >= 0)) return hits;
  const Ray unit{ray.origin, ray.direction / len};
  float limit = maxDistance;
  for (const auto& ref : colliders_) {
    Collider* c = ref.get();
    if (!c || !c->participates() || !LayerMask::Contains(layerMask, c->layer())) continue;
    if (c->isTrigger && !queriesHitTriggers) continue;
    auto hit = c->Raycast(unit, limit);
    if (!hit) continue;
    if (nearestOnly) {
      // Only a strictly nearer hit replaces the current one: ties go to the earlier collider.
      if (hits.empty()) hits.push_back(*hit);
      else if (hit->distance < hits[0].distance) hits[0] = *hit;
      // Later colliders need only be searched up to the best hit so far.
      limit = hits[0].distance;
    } else {
      hits.push_back(*hit);
    }
  }
  // Stable, so hits at equal distance stay in the order the colliders were added.
  std::stable_sort(hits.begin(), hits.end(),
                   [](const RaycastHit& x, const RaycastHit& y) { return x.distance < y.distance; });
  return hits;
}

std::optional<RaycastHit> PhysicsWorld::Raycast(const Ray& ray, float maxDistance, std::uint32_t layerMask) const {
  auto hits = Hits(ray, maxDistance, layerMask, true);
  if (hits.empty()) return std::nullopt;
  return hits.front();
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(const Ray& ray, float maxDistance, std::uint32_t layerMask) const {
  return Hits(ray, maxDistance, layerMask, false);
}

std::optional<RaycastHit> PhysicsWorld::RaycastFromCamera(const Camera& camera, Vec2 screenPoint, float maxDistance,
                                                          std::uint32_t layerMask) const {
  return Raycast(camera.ScreenPointToRay(screenPoint), maxDistance, layerMask);
}

// ---- the step ----

void PhysicsWorld::OnPhase(Phase p) {
  if (p == Phase::Physics) Step(engine_.clock().deltaTime());
}

// Bodies move first, so contacts are judged at this frame's positions.
void PhysicsWorld::Step(float dt) {
  MoveBodies(dt);
  RaiseContacts();
}

void PhysicsWorld::MoveBodies(float dt) {
  bodies_.erase(std::remove_if(bodies_.begin(), bodies_.end(), [](const Ref<RigidBody>& b) { return !b; }),
                bodies_.end());
  const long long frame = engine_.clock().frameCount();
  // Bodies woken during this step (none should be) wait for the next.
  const std::size_t n = bodies_.size();
  for (std::size_t i = 0; i < n; ++i) {
    RigidBody* b = bodies_[i].get();
    // A body sits out the steps before its firstFrame_.
    if (!b || !b->isActiveAndEnabled() || frame < b->firstFrame_) continue;
    Guarded(b, "physics step", [&] { b->Integrate(dt, gravity); });
  }
}

RigidBody* PhysicsWorld::Entry::Body() {
  // The lookup is put off until a pair needs it. The separate flag lets "no body" be remembered
  // too, as null is a valid answer.
  if (!bodyKnown) {
    body = collider->attachedRigidBody();
    bodyKnown = true;
  }
  return body;
}

void PhysicsWorld::RaiseContacts() {
  colliders_.erase(std::remove_if(colliders_.begin(), colliders_.end(), [](const Ref<Collider>& c) { return !c; }),
                   colliders_.end());

  // The working lists are members, so their storage is reused from step to step.
  std::vector<Entry>& live = live_;
  live.clear();
  for (const auto& ref : colliders_) {
    Collider* c = ref.get();
    if (!c->participates()) continue;
    Shape s = c->worldShape();
    const Aabb box = BoundsOf(s);
    // A transform gone to NaN or infinity can touch nothing (and would upset the sort).
    if (!IsFinite(box)) continue;
    live.push_back({c, s, box, c->isTrigger});
  }

  // Sweep along x. Only pairs with a trigger count, so solids are kept aside and looked at only
  // when a trigger comes along: a board full of solid blocks costs little more than sorting.
  std::vector<std::size_t>& order = order_;
  order.resize(live.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  // Sorts indices rather than `live` itself, whose waking order the pairs below depend on.
  std::sort(order.begin(), order.end(), [&](std::size_t x, std::size_t y) { return live[x].box.min.x < live[y].box.min.x; });
  auto& overlapping = overlapping_;  // indices into `live`, waking order within a pair
  overlapping.clear();
  // Runs the box test first and the exact shape test last, so most distant pairs cost little.
  // Colliders of one object or one body do not touch each other; two null bodies are not a shared
  // body, hence the check on ba.
  auto test = [&](std::size_t i, std::size_t j) {
    Entry& a = live[i];
    Entry& b = live[j];
    if (!a.box.Overlaps(b.box)) return;
    if (&a.collider->gameObject() == &b.collider->gameObject()) return;
    RigidBody* ba = a.Body();
    RigidBody* bb = b.Body();
    if (ba && ba == bb) return;
    if (triggersNeedRigidBody && !ba && !bb) return;
    if (!Overlap(a.shape, b.shape)) return;
    // Stored lower index first: i = 5, j = 2 becomes (2, 5).
    overlapping.emplace_back(std::min(i, j), std::max(i, j));
  };
  // Drops the entries that end before `x`; tests the rest against `j`.
  auto sweep = [&](std::vector<std::size_t>& active, float x, std::size_t j) {
    for (std::size_t k = 0; k < active.size();) {
      // Boxes arrive by rising min.x, so one that ends before x cannot meet a later one either.
      // The last entry fills the gap, and k stays put so that this entry is checked too.
      if (live[active[k]].box.max.x < x) {
        active[k] = active.back();
        active.pop_back();
        continue;
      }
      test(active[k], j);
      ++k;
    }
  };
  std::vector<std::size_t>& triggers = triggers_;
  std::vector<std::size_t>& solids = solids_;
  triggers.clear();
  solids.clear();
  // A pair is tested when its later box arrives: a trigger looks through both lists, a solid only
  // through the triggers. With a trigger spanning x 0 to 2, a solid starting at 1 is tested
  // against it, while one starting at 3 drops it from the list, as 2 < 3.
  for (std::size_t j : order) {
    const float x = live[j].box.min.x;
    sweep(triggers, x, j);
    if (live[j].trigger) {
      sweep(solids, x, j);
      triggers.push_back(j);
    } else {
      solids.push_back(j);
    }
  }
  // Makes handlers run in waking order, wherever the objects stand.
  std::sort(overlapping.begin(), overlapping.end());

  auto byKey = [](const std::pair<PairKey, Contact>& e, const PairKey& k) { return e.first < k; };
  auto touches = [&](const Touching& t, const PairKey& key) {
    auto it = std::lower_bound(t.begin(), t.end(), key, byKey);
    return it != t.end() && it->first == key;
  };
  Touching& still = still_;
  still.clear();
  std::vector<Contact>& begun = begun_;
  begun.clear();
  for (const auto& [i, j] : overlapping) {
    Collider* a = live[i].collider;
    Collider* b = live[j].collider;
    // The erase above keeps the colliders' relative order, so a pair gets the same key in each
    // step.
    const PairKey key{a->anchor().get(), b->anchor().get()};
    Contact contact{Ref<Collider>(a), Ref<Collider>(b)};
    if (touches(touching_, key))
      still.emplace_back(key, std::move(contact));
    else
      begun.push_back(std::move(contact));
  }
  // touching_ is searched with lower_bound, so it must be ordered by key, not by waking order.
  std::sort(still.begin(), still.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
  // Pairs that have parted are not in `still` and drop out here; touching again later counts as a
  // new contact.
  touching_.swap(still);
  still.clear();

  for (const Contact& pair : begun) {
    Collider* a = pair.a.get();
    Collider* b = pair.b.get();
    // An earlier handler may have switched one of them off or destroyed it.
    if (!a || !b || !a->participates() || !b->participates()) continue;
    const PairKey key{a->anchor().get(), b->anchor().get()};
    // Recorded only now, so a pair skipped above is still new if it overlaps at a later step.
    // Inserting at the lower bound keeps the order.
    touching_.insert(std::lower_bound(touching_.begin(), touching_.end(), key, byKey), {key, pair});
    Tell(pair);
  }
  begun.clear();  // let go of the handles until the next step
}

// Tells each collider's object, and its body's object when that is another one, about the opposite
// collider. Both target lists are gathered before the first handler runs, since a handler may
// change the hierarchy.
void PhysicsWorld::Tell(const Contact& pair) {
  // Everything is held by handle: a handler may destroy any of it at once.
  auto targetsOf = [](Collider& c) {
    std::vector<Ref<GameObject>> out{Ref<GameObject>(c.gameObject())};
    if (RigidBody* body = c.attachedRigidBody(); body && &body->gameObject() != &c.gameObject())
      out.emplace_back(body->gameObject());
    return out;
  };
  const auto targetsA = targetsOf(*pair.a.get());
  const auto targetsB = targetsOf(*pair.b.get());
  auto tell = [](const std::vector<Ref<GameObject>>& targets, const Ref<Collider>& other) {
    for (const Ref<GameObject>& target : targets) {
      GameObject* o = target.get();
      if (!o) continue;
      // A copy, because a handler may add or remove components during the loop.
      std::vector<Ref<Component>> comps;
      comps.reserve(o->components().size());
      for (const auto& c : o->components()) comps.emplace_back(c.get());
      for (const Ref<Component>& ref : comps) {
        Component* c = ref.get();
        Collider* with = other.get();
        // Without the other collider there is nothing left to report to this side; a vanished
        // component is merely skipped.
        if (!with) return;
        if (!c) continue;
        Guarded(c, "OnTriggerEnter", [&] { c->OnTriggerEnter(*with); });
      }
    }
  };
  tell(targetsA, pair.b);
  tell(targetsB, pair.a);
}

}  // namespace eng
