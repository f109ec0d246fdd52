// The redraw rule on real engine objects: a still scene stops being drawn while the engine
// keeps running frames, and each kind of change the picture can have brings the drawing back.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "engine/core/engine.h"
#include "engine/redraw/frame_signature.h"
#include "engine/redraw/redraw_rule.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/outline.h"
#include "engine/render/particle_system.h"
#include "engine/render/sky.h"
#include "engine/render/sprite_library.h"
#include "engine/scene/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/group_fader.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_node.h"
#include "engine/ui/text_label.h"

using namespace eng;

namespace {

// A component that turns its object a little every frame, as game code moves things in Update.
class Spinner : public Component {
 public:
  // The angle is read back and raised by one degree on every update, so successive frames differ
  // and the rule gets no chance to settle while this runs.
  void Update() override { gameObject().SetLocalEulerAngles(gameObject().localEulerAngles() + Vec3(0, 1, 0)); }
};

// A scene built to come to rest, with handles to the parts the tests change. The raw pointers
// refer to objects living in the engine's scene, so they are good only while this struct exists
// and the object has not been destroyed. The mesh and atlas are held by shared_ptr as well, so a
// test edits the very data that the renderer and the sprite use.
struct StillScene {
  Engine engine;
  RedrawRule rule;
  GameObject* camera;
  GameObject* model;
  Material* material;
  std::shared_ptr<Mesh> mesh = std::make_shared<Mesh>();
  Outline* outline;
  ParticleSystem* particles;
  GameObject* node;
  RectNode* rect;
  Image* image;
  TextLabel* label;
  GroupFader* fader;
  TextLabel* worldLabel;
  std::shared_ptr<Texture> atlas = std::make_shared<Texture>("atlas", 4, 4);

  StillScene() {
    Scene& s = engine.scene();
    camera = &s.CreateObject("Camera");
    camera->SetTag(Camera::kMainTag);
    camera->AddComponent<Camera>();
    camera->SetPosition({0, 0, -10});
    mesh->vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    mesh->indices = {0, 2, 1};
    model = &s.CreateObject("Model");
    auto shared = std::make_shared<Material>();
    // The local shared_ptr ends with the constructor, so this raw pointer stays valid only because
    // the renderer keeps its own reference to the material.
    material = shared.get();
    model->AddComponent<MeshRenderer>(mesh, shared);
    outline = &model->AddComponent<Outline>();
    outline->Show(false);
    particles = &s.CreateObject("Sparks").AddComponent<ParticleSystem>();
    // With no steady emission, particles come only from a burst of three, which dies out. A
    // non-zero rate would keep changing the picture and Settle would fail.
    particles->emissionRate = 0;
    particles->burstCount = 3;
    // The image below finds its sprite by the name "Icon", so the "registered anew" case can
    // change the picture without touching the image at all.
    engine.Get<SpriteLibrary>().Add("Icon", Sprite{atlas, {0, 0}, {0.5f, 0.5f}});
    GameObject& ui = s.CreateObject("Canvas");
    ui.AddComponent<Canvas>();
    fader = &ui.AddComponent<GroupFader>();
    node = &s.CreateObject("Icon", &ui);
    rect = &node->AddComponent<RectNode>();
    image = &node->AddComponent<Image>();
    image->sprite = TextureHandle("Icon");
    label = &node->AddComponent<TextLabel>("12");
    // Created without a parent, so this label stands in the world and not under the canvas like
    // the other one.
    worldLabel = &s.CreateObject("Damage").AddComponent<TextLabel>("-3");
  }

  // Frames until the rule stops drawing (ten seconds at most); false when it never does.
  bool Settle() {
    // Due is asked once after each frame, because asking also moves the rule's own state on: it
    // counts the answer as drawn or skipped and uses up the settling draws. Returning at the first
    // refusal means that a later true has to come from something changed since.
    for (int i = 0; i < 600; ++i) {
      engine.Frame();
      if (!rule.Due(engine, 0)) return true;
    }
    return false;
  }
};

TEST(RedrawRule, AStillSceneIsDrawnThenSkippedWhileTheEngineRunsOn) {
  StillScene s;
  ASSERT_TRUE(s.rule.Due(s.engine, 0));  // the first frame
  // Nothing changes between these calls, yet the rule must ask for kSettleFrames further draws.
  // With the first one they make the 1 + kSettleFrames that drawn() reports below, and the 120
  // refusals that follow make up skipped().
  for (int i = 0; i < RedrawRule::kSettleFrames; ++i) ASSERT_TRUE(s.rule.Due(s.engine, 0));
  for (int i = 0; i < 120; ++i) {
    s.engine.Frame();
    EXPECT_FALSE(s.rule.Due(s.engine, 0)) << "frame " << i;
  }
  EXPECT_EQ(s.rule.drawn(), std::uint64_t(1 + RedrawRule::kSettleFrames));
  EXPECT_EQ(s.rule.skipped(), 120u);
}

// Each change is made between two frames, as game code, a tween, an animation or the platform
// makes it; the next frame is drawn, and a few after it, then the scene is still again.
TEST(RedrawRule, EveryKindOfChangeIsDrawn) {
  // Each entry pairs a trace label with one edit to a settled scene. Some edits reach the picture
  // indirectly: the mesh's vertices are written in place and then marked changed, the atlas pixel
  // shows through the sprite that the image names, and Invalidate alters nothing in the scene,
  // only the rule.
  const std::pair<const char*, std::function<void(StillScene&)>> changes[] = {
      {"a model moves (a tween, an animation)", [](StillScene& s) { s.model->SetLocalPosition({0, 0.01f, 0}); }},
      {"a model turns", [](StillScene& s) { s.model->SetLocalEulerAngles({0, 5, 0}); }},
      {"a model grows", [](StillScene& s) { s.model->SetLocalScale({1.1f, 1, 1}); }},
      {"a model is hidden", [](StillScene& s) { s.model->SetActive(false); }},
      {"a material's colour", [](StillScene& s) { s.material->SetColor({1, 0, 0, 1}); }},
      {"a material's float", [](StillScene& s) { s.material->SetFloat("_BlendAmount", 0.5f); }},
      {"a material's texture", [](StillScene& s) { s.material->SetMainTexture(TextureHandle("Icon")); }},
      {"a mesh edited", [](StillScene& s) { s.mesh->vertices[1].x = 2, s.mesh->MarkChanged(); }},
      {"an outline shown", [](StillScene& s) { s.outline->Show(true); }},
      {"the camera moves", [](StillScene& s) { s.camera->SetPosition({0, 0.5f, -10}); }},
      {"the camera's lens", [](StillScene& s) { s.camera->GetComponent<Camera>()->fieldOfView = 50; }},
      {"the sky's light", [](StillScene& s) { s.engine.Get<Sky>().ambientLight = {0.2f, 0.2f, 0.2f, 1}; }},
      {"a new skybox", [](StillScene& s) { s.engine.Get<Sky>().SetSkybox(std::make_shared<Material>()); }},
      {"particles burst", [](StillScene& s) { s.particles->Play(); }},
      {"a picture's colour", [](StillScene& s) { s.image->color = {0.5f, 1, 1, 1}; }},
      {"a picture's fill", [](StillScene& s) { s.image->SetFillAmount(0.5f); }},
      {"a picture's sprite", [](StillScene& s) { s.image->sprite = TextureHandle(); }},
      {"a picture's texture repainted", [](StillScene& s) { s.atlas->SetPixel(0, 0, {0, 0, 0, 1}); }},
      {"a sprite registered anew", [](StillScene& s) { s.engine.Get<SpriteLibrary>().Add("Icon", Sprite{s.atlas}); }},
      {"a label's text", [](StillScene& s) { s.label->SetText("13"); }},
      {"a label's colour", [](StillScene& s) { s.label->color = {1, 1, 0, 1}; }},
      {"a label's size", [](StillScene& s) { s.label->fontSize = 40; }},
      {"a world label's text", [](StillScene& s) { s.worldLabel->SetText("-4"); }},
      {"a group fades", [](StillScene& s) { s.fader->SetAlpha(0.5f); }},
      {"a node moves", [](StillScene& s) { s.rect->anchoredPosition = {3, 0}; }},
      {"a node is punched (its scale)", [](StillScene& s) { s.node->SetLocalScale({1.2f, 1.2f, 1}); }},
      {"an object appears", [](StillScene& s) { s.engine.scene().CreateObject("New").AddComponent<Image>(); }},
      {"the screen resizes", [](StillScene& s) { s.engine.input().screen.width = 700; }},
      {"the safe area changes", [](StillScene& s) { s.engine.input().screen.safeInsets.top = 90; }},
      {"a press", [](StillScene& s) { s.engine.input().FeedPointerDown({10, 10}); }},
      {"a key", [](StillScene& s) { s.engine.input().FeedKey(Key::Space); }},
      {"the picture on screen is lost", [](StillScene& s) { s.rule.Invalidate(); }},
  };
  for (const auto& [what, change] : changes) {
    SCOPED_TRACE(what);
    // A new scene for each entry keeps one change from hiding or causing the next. It must settle
    // first, or the true expected after the change could be left over from the settling draws.
    StillScene s;
    ASSERT_TRUE(s.Settle());
    change(s);
    s.engine.Frame();
    EXPECT_TRUE(s.rule.Due(s.engine, 0));
    // A press is held on: the drag goes on being drawn; released, it settles like the rest.
    s.engine.input().FeedPointerUp({10, 10});
    // This also proves that a change is not reported for ever: the burst has to die out and the
    // key press has to pass within Settle's 600 frames.
    EXPECT_TRUE(s.Settle()) << "never still again";
  }
}

// A model wholly out of the camera's sight moves without a frame drawn; coming into sight it is.
TEST(RedrawRule, WhatMovesOutOfSightIsNotDrawnUntilItComesIntoSight) {
  StillScene s;
  // The constructor filled in the vertices directly, so the bounds are worked out here, before the
  // test relies on the model being judged out of sight.
  s.mesh->RecalculateBounds();
  s.model->SetPosition({0, -100, 0});
  ASSERT_TRUE(s.Settle());
  for (int i = 0; i < 30; ++i) {
    s.model->SetLocalEulerAngles({0, float(i) * 7, 0});
    // The height climbs from -100 to only -97.1 at i = 29, so the model turns and moves on every
    // frame yet stays far below the view.
    s.model->SetPosition({0, -100 + float(i) * 0.1f, 0});
    s.engine.Frame();
    EXPECT_FALSE(s.rule.Due(s.engine, 0)) << "frame " << i;
  }
  s.model->SetPosition({0, 0, 0});
  s.engine.Frame();
  EXPECT_TRUE(s.rule.Due(s.engine, 0));
  // Half in sight, at the picture's edge, is in sight.
  ASSERT_TRUE(s.Settle());
  const Camera& lens = *s.camera->GetComponent<Camera>();
  // An x of -0.5 is half a pixel beyond the left edge, and a depth of 10 from the camera at z =
  // -10 brings the model back to about z = 0. Its origin is thus just outside the picture, and a
  // test of that point alone would wrongly skip the frame.
  s.model->SetPosition(lens.ScreenToWorldPoint({-0.5f, 640, 10}));
  s.engine.Frame();
  EXPECT_TRUE(s.rule.Due(s.engine, 0));
  ASSERT_TRUE(s.Settle());
  // This replaces the whole rotation, so the 203 degrees about y left by the loop (29 * 7) go as
  // well.
  s.model->SetLocalEulerAngles({0, 0, 20});
  s.engine.Frame();
  EXPECT_TRUE(s.rule.Due(s.engine, 0)) << "a turn at the edge";
}

// No engine frame runs after settling, so the surface number is the only thing that differs.
// Settle used 0, so 42 is a change and going back to 0 is another; each brings one draw plus
// kSettleFrames more, then a refusal.
TEST(RedrawRule, AChangeOfTheSurfaceIsDrawn) {
  StillScene s;
  ASSERT_TRUE(s.Settle());
  for (std::uint64_t surface : {42u, 0u}) {
    EXPECT_TRUE(s.rule.Due(s.engine, surface));
    for (int i = 0; i < RedrawRule::kSettleFrames; ++i) EXPECT_TRUE(s.rule.Due(s.engine, surface));
    EXPECT_FALSE(s.rule.Due(s.engine, surface));
  }
}

// What moves on every frame is drawn on every frame, never frozen.
TEST(RedrawRule, WhatMovesEveryFrameIsDrawnEveryFrame) {
  // Each motion is started once and must then keep itself going, except the drag, which the loop
  // feeds. The particles' lifetime of 5 outlasts the 60 frames checked, and their speed makes
  // every frame differ.
  const std::pair<const char*, std::function<void(StillScene&)>> motions[] = {
      {"game code turning a model", [](StillScene& s) { s.model->AddComponent<Spinner>(); }},
      {"particles flying", [](StillScene& s) { s.particles->startSpeed = 1, s.particles->startLifetime = 5, s.particles->Play(); }},
      {"a texture scrolling with the clock", [](StillScene& s) { s.material->SetFloat("_Speed", 0.5f); }},
      {"a finger dragging", [](StillScene& s) { s.engine.input().FeedPointerDown({10, 10}); }},
  };
  for (const auto& [what, start] : motions) {
    SCOPED_TRACE(what);
    StillScene s;
    ASSERT_TRUE(s.Settle());
    start(s);
    for (int i = 0; i < 60; ++i) {
      // Wrapping the label in std::string compares its text and not two pointers. It must match
      // the table's wording exactly, or no moves are fed and the finger merely rests where it was
      // pressed.
      if (std::string(what) == "a finger dragging") s.engine.input().FeedPointerMove({10, 10 + float(i)});
      s.engine.Frame();
      ASSERT_TRUE(s.rule.Due(s.engine, 0)) << "frame " << i;
    }
  }
}

}  // namespace
