/*
 * Checks what Scene::Instantiate does to a copied subtree: where its references lead, when its
 * components wake and where it is placed. Components with reference fields and counters are set up
 * on an original, the original is instantiated, and the copy's fields are read back. Because field
 * values are copied before the copy wakes, a counter raised in Awake tells how often original and
 * copy woke together. Originals that must not wake are built under a holder that has already been
 * deactivated.
 */
#include <gtest/gtest.h>

#include "engine/core/engine.h"

using namespace eng;

namespace {
// Holds a reference in each form the copy has to redirect: to an object, to a component, and
// inside a vector. awakes is an ordinary field, so its value travels with the copy.
struct Link : Component {
  Ref<GameObject> target;
  Ref<Link> peer;
  std::vector<Ref<GameObject>> list;
  int value = 0;
  int awakes = 0;
  void Awake() override { ++awakes; }
};
// The unique_ptr member deletes the copy constructor, which makes this a component that cannot be
// duplicated.
struct NoCopy : Component {
  std::unique_ptr<int> owned = std::make_unique<int>(1);
};
}  // namespace

TEST(Copy, ReferencesInsideTheCopyPointToTheCopiesAndOutsideOnesAreKept) {
  Engine engine;
  Scene& s = engine.scene();
  auto& outside = s.CreateObject("outside");
  auto& root = s.CreateObject("root");
  auto& child = s.CreateObject("child", &root);
  auto& rootLink = root.AddComponent<Link>();
  auto& childLink = child.AddComponent<Link>();
  rootLink.target = Ref<GameObject>(child);
  rootLink.peer = Ref<Link>(childLink);
  // One entry lies inside the copied subtree and one outside it, so a single vector must be partly
  // redirected and partly kept.
  rootLink.list = {Ref<GameObject>(root), Ref<GameObject>(outside)};
  rootLink.value = 42;
  childLink.target = Ref<GameObject>(outside);
  // Root and child refer to each other, so neither can be fully redirected until both copies
  // exist.
  childLink.peer = Ref<Link>(rootLink);

  auto& copy = s.Instantiate(root);
  ASSERT_EQ(copy.childCount(), 1);
  auto& copyChild = copy.child(0);
  auto* copyLink = copy.GetComponent<Link>();
  auto* copyChildLink = copyChild.GetComponent<Link>();
  ASSERT_TRUE(copyLink && copyChildLink);
  EXPECT_EQ(copyLink->value, 42);
  EXPECT_EQ(copyLink->target.get(), &copyChild);
  EXPECT_EQ(copyLink->peer.get(), copyChildLink);
  EXPECT_EQ(copyLink->list[0].get(), &copy);
  EXPECT_EQ(copyLink->list[1].get(), &outside);
  EXPECT_EQ(copyChildLink->target.get(), &outside);
  EXPECT_EQ(copyChildLink->peer.get(), copyLink);
  // The original is untouched; the copy carries the field values and wakes once more itself.
  EXPECT_EQ(rootLink.target.get(), &child);
  EXPECT_EQ(rootLink.awakes, 1);
  // The 1 copied from the original plus the copy's own Awake.
  EXPECT_EQ(copyLink->awakes, 2);
  // Refs made after the copy are ordinary.
  Ref<GameObject> later(child);
  EXPECT_EQ(later.get(), &child);
}

TEST(Copy, TemplatesAreInactiveSubtreesAndCopiesArePlacedAsAsked) {
  Engine engine;
  Scene& s = engine.scene();
  auto& templates = s.CreateObject("templates");
  // Must come before the template is filled: a component added under an active parent would wake
  // at once.
  templates.SetActive(false);
  auto& tmpl = s.CreateObject("Block", &templates);
  tmpl.AddComponent<Link>();
  tmpl.SetLocalScale({2, 2, 2});
  EXPECT_EQ(tmpl.GetComponent<Link>()->awakes, 0);

  auto& column = s.CreateObject("column");
  column.SetPosition({0, 10, 0});
  auto& a = s.Instantiate(tmpl, &column);
  // The template's own active flag was never cleared; it was inactive through its holder, so a
  // copy under an active parent is active.
  EXPECT_TRUE(a.activeInHierarchy());
  EXPECT_EQ(a.parent(), &column);
  EXPECT_EQ(a.localScale(), Vec3(2, 2, 2));
  EXPECT_EQ(a.GetComponent<Link>()->awakes, 1);

  // Given a position and no parent, the copy becomes a root object even though the template has a
  // parent.
  auto& b = s.Instantiate(tmpl, Vec3{1, 2, 3}, Euler(0, 90, 0));
  EXPECT_EQ(b.parent(), nullptr);
  EXPECT_NEAR(b.position().x, 1, 1e-5);
  EXPECT_NEAR(b.eulerAngles().y, 90, 1e-3);

  // Instantiating a component copies its whole object and returns the matching component of the
  // copy, here appended as the column's last child.
  auto& c = s.Instantiate(*tmpl.GetComponent<Link>(), &column);
  EXPECT_EQ(&c.gameObject(), column.children().back());
}

TEST(Copy, AnUncopyableComponentIsAClearError) {
  Engine engine;
  auto& o = engine.scene().CreateObject("holder");
  o.AddComponent<NoCopy>();
  // Taken before the attempt, so the comparison after the throw shows that no partly made copy is
  // left in the scene.
  int before = engine.scene().ObjectCount();
  EXPECT_THROW(engine.scene().Instantiate(o), Error);
  EXPECT_EQ(engine.scene().ObjectCount(), before);
}

// Placement comes before the creation steps: a copy's Awake sees where it was put.
TEST(Copy, ACopyPlacedAtAPositionWakesThere) {
  struct Where : Component {
    // A start value that none of the expected positions equals, so a copy whose Awake did not run
    // would fail the check.
    Vec3 seen{-1, -1, -1};
    void Awake() override { seen = gameObject().position(); }
  };
  Engine engine;
  Scene& s = engine.scene();
  auto& holder = s.CreateObject("templates");
  holder.SetActive(false);
  auto& original = s.CreateObject("original", &holder);
  original.SetLocalPosition({1, 1, 1});
  original.AddComponent<Where>();
  auto& parent = s.CreateObject("parent");
  parent.SetPosition({0, 5, 0});
  EXPECT_EQ(s.Instantiate(original, {10, 0, 0}, kIdentity).RequireComponent<Where>().seen, (Vec3{10, 0, 0}));
  // The position is in world space even with a parent: under a parent at (0, 5, 0) the copy still
  // wakes at (3, 0, 0), not (3, 5, 0).
  EXPECT_EQ(s.Instantiate(original, {3, 0, 0}, kIdentity, &parent).RequireComponent<Where>().seen, (Vec3{3, 0, 0}));
  // Without a position the local placement is kept, so (1, 1, 1) under (0, 5, 0) gives (1, 6, 1).
  EXPECT_EQ(s.Instantiate(original, &parent).RequireComponent<Where>().seen, (Vec3{1, 6, 1}));
}
