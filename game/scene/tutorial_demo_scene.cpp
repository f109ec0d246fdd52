/*
 * Builds a self-contained scene that plays the authored tutorial steps. The loaded step asset
 * becomes point objects, then the hand and the sequencer are made, and last a button that asks the
 * sequencer for the next tutorial. Points with a tutorial kind also get marker pictures, while the
 * others stay bare positions. The markers and hand are coloured quads in the world, and the button
 * sits on a canvas.
 */
#include "game/scene/tutorial_demo_scene.h"

#include <memory>

#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_node.h"
#include "engine/ui/text_label.h"
#include "game/art/mesh_builder.h"
#include "game/scene/game_data.h"
#include "game/tutorial/tutorial.h"
#include "game/tutorial/tutorial_points.h"
#include "game/tutorial/tutorial_steps_asset.h"
#include "game/ui/game_texts.h"

namespace {

// Each call makes a separate material, so changing one quad's material leaves the others alone.
eng::MaterialPtr White() { return std::make_shared<eng::Material>("TutorialUnlit"); }

// A flat quad drawn in its vertex colour (the material stays white).
void AddQuad(eng::GameObject& o, eng::Vec2 size, eng::Color color, const char* name) {
  o.AddComponent<eng::MeshRenderer>(MeshBuilder().AddQuad({0, 0, 0}, size, color).Build(name), White());
}

// The marker layout TutorialPoints expects: the preview (dot) with the inner dot and the three
// icons under it.
eng::GameObject& MakeMarker(eng::Scene& scene, eng::GameObject& point, TutorialEnum kind, eng::Color color) {
  auto& preview = scene.CreateObject("Preview", &point);
  preview.AddComponent<eng::Image>().raycastTarget = false;
  AddQuad(preview, {0.5f, 0.5f}, color, "MarkerDot");
  auto& inner = scene.CreateObject("InnerDot", &preview);
  // The camera stands at z -10, so a slightly negative z puts the inner dot in front of the dot
  // instead of in the same plane.
  inner.SetLocalPosition({0, 0, -0.01f});
  inner.AddComponent<eng::Image>().raycastTarget = false;
  AddQuad(inner, {0.25f, 0.25f}, TutorialPoints::LightenColor(color, 0.5f), "MarkerInnerDot");
  for (const char* icon : {"TapIcon", "HoldIcon", "SwipeIcon"}) {
    auto& o = scene.CreateObject(icon, &preview);
    // The dot reaches 0.25 from its centre, so 0.35 sets the icons beyond its upper right corner.
    // All three share the one spot.
    o.SetLocalPosition({0.35f, 0.35f, -0.01f});
    o.AddComponent<eng::Image>().raycastTarget = false;
  }
  auto& marker = point.AddComponent<TutorialPoints>();
  marker.tutorialEnum = kind;
  marker.pointColor = color;
  marker.OnValidate();  // the styling an author's edit would have applied
  return point;
}

// The pointing hand, its fingertip at the picture's origin so that it scales about the tip.
eng::Image& MakeHand(eng::Scene& scene) {
  auto& root = scene.CreateObject("HandRoot");
  auto& picture = scene.CreateObject("Hand", &root);
  picture.SetLocalPosition({0, 0, -0.2f});  // in front of the markers
  picture.SetLocalScale({0, 0, 0});         // hidden until the first step grows it in
  const eng::Color skin{1.0f, 0.82f, 0.66f, 1};
  // The finger is 0.6 high and centred at y -0.3, so its top edge lies on the origin. The palm
  // spans y -0.55 to -1.15 and overlaps the finger by 0.05, which leaves no gap between them.
  picture.AddComponent<eng::MeshRenderer>(MeshBuilder()
                                              .AddQuad({0, -0.3f, 0}, {0.2f, 0.6f}, skin)
                                              .AddQuad({0.08f, -0.85f, 0}, {0.6f, 0.6f}, skin)
                                              .Build("Hand"),
                                          White());
  auto& image = picture.AddComponent<eng::Image>();
  image.raycastTarget = false;
  return image;
}

// The listener outlives this call, so it keeps its own copy of the reference. A press after the
// sequencer is gone does nothing.
void MakeNextControl(eng::Scene& scene, const eng::Ref<Tutorial>& tutorial) {
  auto& canvas = scene.CreateObject("Canvas");
  canvas.AddComponent<eng::Canvas>();
  auto& next = scene.CreateObject("NextTutorial", &canvas);
  auto& rect = next.AddComponent<eng::RectNode>(eng::Vec2{0, 90}, eng::Vec2{320, 110});
  // With anchors and pivot at the bottom centre, the offset of 90 is the gap below the button,
  // which then spans heights 90 to 200.
  rect.anchorMin = rect.anchorMax = {0.5f, 0};
  rect.pivot = {0.5f, 0};
  next.AddComponent<eng::Image>(eng::Color{0.18f, 0.55f, 0.95f, 1});
  next.AddComponent<eng::Button>().AddListener([tutorial] {
    if (Tutorial* t = tutorial.get()) t->NextTutorial();
  });
  auto& label = scene.CreateObject("Label", &next);
  label.AddComponent<eng::RectNode>().Stretch();
  label.AddComponent<eng::TextLabel>(Texts().Get(TextId::DemoNext)).fontSize = 44;
}

}  // namespace

void BuildTutorialDemoScene(eng::Scene& scene) {
  const TutorialStepsAsset asset = LoadTutorialSteps(DefaultGameDataDir() / "tuning" / kTutorialStepsFile);
  // The sequencer wakes only once the hand, the points and its steps are all in place.
  eng::Scene::BuildScope build(scene);

  auto& camera = scene.CreateObject("Main Camera");
  camera.SetTag(eng::Camera::kMainTag);
  camera.SetPosition({0, 0, -10});
  camera.AddComponent<eng::Camera>().fieldOfView = 50;

  auto& pointsRoot = scene.CreateObject("TutorialPoints");
  std::vector<eng::GameObject*> points;
  for (const TutorialStepsAsset::Point& p : asset.points) {
    auto& o = scene.CreateObject(p.name, &pointsRoot);
    o.SetPosition(p.position);
    o.SetEulerAngles(p.rotation);
    if (p.tutorialEnum) MakeMarker(scene, o, *p.tutorialEnum, p.pointColor);
    // Points without a marker are listed too, so entry i is always the asset's point i when the
    // steps are made.
    points.push_back(&o);
  }

  eng::Image& hand = MakeHand(scene);

  auto& manager = scene.CreateObject("Tutorial");
  auto& tutorial = manager.AddComponent<Tutorial>();
  tutorial.handImage = eng::Ref<eng::Image>(hand);
  asset.ApplyHand(tutorial);
  tutorial.tutorialSteps = asset.MakeSteps(points, tutorial);

  // This still runs inside the build scope, so the button exists before the sequencer wakes.
  MakeNextControl(scene, eng::Ref<Tutorial>(tutorial));
}
