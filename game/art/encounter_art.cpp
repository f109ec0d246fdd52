#include "game/art/encounter_art.h"

#include <algorithm>
#include <array>
#include <string>

#include "engine/render/animator.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_node.h"
#include "engine/ui/text_label.h"
#include "game/art/mesh_builder.h"
#include "game/encounters/boss.h"
#include "game/ui/health_bar_flash.h"
#include "game/encounters/chest.h"

namespace {

// --- the chest ---
constexpr float kChestHalfDepth = 0.4f;
constexpr float kChestBodyTop = 0.2f;   // the hinge's height; the body stands from y = -0.5
constexpr float kLidPeek = 30;          // degrees the lid lifts when the chest is reached
constexpr float kLidWide = 115;         // degrees it swings open

// --- the boss ---
constexpr float kRigDrop = -2.2f;       // the feet sit just below the boss row's bottom (row top - 2)
constexpr float kRecoil = 0.35f;        // a hit knocks the boss back this far (+z, away from the camera)
constexpr float kFallBack = 80;         // degrees it topples backwards when it dies

// Brightens or darkens without touching alpha. The result is not clamped: the gold hide's red at
// 1.35 becomes 0.78 * 1.35 = 1.053.
eng::Color Scale(eng::Color c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }

// Makes a new material on each call, so a colour set on one boss model's material does not reach
// another model's.
eng::MaterialPtr VertexColoured(const std::string& name) {
  auto m = std::make_shared<eng::Material>(name, "Standard");
  m->SetColor({1, 1, 1, 1});  // the vertex colours carry the part colours
  return m;
}

// The emission rate is 0, so the burst is the whole effect, and switching the object on is what
// starts it. That is why callers keep the game object and not just the particle system.
eng::ParticleSystem& Burst(eng::Scene& scene, eng::GameObject& parent, const char* name, eng::Color color, int count,
                           float speed) {
  auto& o = scene.CreateObject(name, &parent);
  o.SetLocalRotation(eng::Euler(-90, 0, 0));  // bursts upwards
  auto& ps = o.AddComponent<eng::ParticleSystem>();
  ps.startColor = color;
  ps.startSize = 0.14f;
  ps.startSpeed = speed;
  ps.startLifetime = 0.9f;
  ps.emissionRate = 0;
  ps.burstCount = count;
  ps.duration = 0.5f;
  ps.coneAngle = 55;
  ps.gravityModifier = 0.8f;
  ps.playOnAwake = true;
  o.SetActive(false);  // switched on by the chest
  return ps;
}

// Turns the hinge about x only. A positive angle raises the lid, because the lid's mesh reaches
// towards -z from the hinge.
eng::AnimatorTrack LidTrack(float from, float to) {
  eng::AnimatorTrack t;
  t.kind = eng::AnimatorTrack::Kind::LocalEulerAngles;
  t.path = "LidPivot";
  t.from = {from, 0, 0};
  t.to = {to, 0, 0};
  return t;
}

// "Open" starts at the angle where "Fake" ends, so a peek at 30 degrees carries on to 115 without
// a jump. "Idle" holds a track from 0 to 0, which shuts the lid again whenever that state is
// entered.
void ChestStates(eng::Animator& a) {
  a.AddState("Idle", 1, true).tracks.push_back(LidTrack(0, 0));
  a.AddState("Fake", 0.35f).tracks.push_back(LidTrack(0, kLidPeek));
  a.AddState("Open", 0.3f).tracks.push_back(LidTrack(kLidPeek, kLidWide));
  for (const char* s : {"Idle", "Fake", "Open"}) a.AddTransition("", s).trigger = s;
}

struct BossLook {
  eng::Color hide;
  int horns;     // pairs of horns
  bool crown;
};

// Negative kinds count as 0 and colours repeat after eight, while horns and crown follow the
// unwrapped kind. Kind 9 gives moss (9 % 8 = 1), one pair of horns (9 % 3 = 0) and a crown; kind 5
// gives coal, two pairs and a crown.
BossLook LookOf(int kind) {
  static constexpr std::array<eng::Color, 8> kHides{{
      {0.45f, 0.18f, 0.52f, 1},  // violet
      {0.20f, 0.48f, 0.22f, 1},  // moss
      {0.62f, 0.20f, 0.16f, 1},  // rust
      {0.18f, 0.30f, 0.62f, 1},  // deep blue
      {0.55f, 0.45f, 0.15f, 1},  // bronze
      {0.15f, 0.15f, 0.18f, 1},  // coal
      {0.70f, 0.70f, 0.76f, 1},  // bone
      {0.78f, 0.56f, 0.08f, 1},  // gold
  }};
  const int k = std::max(kind, 0);
  return {kHides[std::size_t(k) % kHides.size()], 1 + (k % 3 == 2 ? 1 : 0), k >= 4};
}

eng::AnimatorTrack RigTrack(eng::AnimatorTrack::Kind kind, eng::Vec3 from, eng::Vec3 to) {
  eng::AnimatorTrack t;
  t.kind = kind;
  t.path = "Rig";
  t.from = from;
  t.to = to;
  return t;
}

// "Hit" can be entered only from "Idle" or from itself, so a late hit cannot pull a dead boss out
// of "Die", which has no way back. A second hit during a recoil restarts it.
void BossStates(eng::Animator& a) {
  using Kind = eng::AnimatorTrack::Kind;
  // Position tracks write the whole local position, so they must include the drop; without it the
  // boss would jump up by 2.2 when a state plays.
  const eng::Vec3 rest{0, kRigDrop, 0};
  auto& idle = a.AddState("Idle", 1, true);
  idle.tracks.push_back(RigTrack(Kind::LocalPosition, rest, rest));
  idle.tracks.push_back(RigTrack(Kind::LocalEulerAngles, {0, 0, 0}, {0, 0, 0}));
  // Begins at the full recoil and eases back, so the blow shows at once: z runs from 0.35 to 0.
  a.AddState("Hit", 0.25f).tracks.push_back(RigTrack(Kind::LocalPosition, rest + eng::Vec3{0, 0, kRecoil}, rest));
  a.AddState("Die", 0.6f).tracks.push_back(RigTrack(Kind::LocalEulerAngles, {0, 0, 0}, {kFallBack, 0, 0}));
  // Death first, so the killing strike (which sets both triggers) goes straight to it.
  a.AddTransition("", "Die").trigger = "Die";
  a.AddTransition("Idle", "Hit").trigger = "Hit";
  a.AddTransition("Hit", "Hit").trigger = "Hit";
  a.AddTransition("Hit", "Idle").atEnd = true;
}

// Makes a child that fills its parent; the caller adds the image or label to the same object.
eng::RectNode& Rect(eng::Scene& scene, eng::GameObject& parent, const char* name) {
  auto& rect = scene.CreateObject(name, &parent).AddComponent<eng::RectNode>();
  rect.Stretch();
  return rect;
}

}  // namespace

eng::MeshPtr ChestBodyMesh() {
  const eng::Color wood{0.55f, 0.32f, 0.14f, 1};
  const eng::Color band{0.85f, 0.68f, 0.25f, 1};
  MeshBuilder b;
  b.AddBox({0, -0.15f, 0}, {1.3f, 0.7f, 2 * kChestHalfDepth}, wood);
  for (float x : {-0.45f, 0.45f}) b.AddBox({x, -0.15f, 0}, {0.12f, 0.72f, 2 * kChestHalfDepth + 0.04f}, band);
  b.AddBox({0, 0.08f, -kChestHalfDepth - 0.03f}, {0.22f, 0.26f, 0.06f}, {0.95f, 0.85f, 0.35f, 1});  // the lock
  // The treasure heaped over the rim, inside the shut lid: an opened chest shows gold.
  const eng::Color gold{1.0f, 0.82f, 0.2f, 1}, shine{1.0f, 0.95f, 0.6f, 1};
  b.AddBox({0, 0.22f, 0}, {1.12f, 0.14f, 0.64f}, gold);
  for (const eng::Vec3 c : {eng::Vec3{-0.25f, 0.3f, -0.1f}, eng::Vec3{0.2f, 0.31f, 0.08f}, eng::Vec3{0.02f, 0.34f, -0.05f}})
    b.AddBox(c, {0.26f, 0.06f, 0.26f}, shine);
  return b.Build("ChestBody");
}

eng::MeshPtr ChestLidMesh() {
  const eng::Color wood{0.63f, 0.37f, 0.16f, 1};
  const eng::Color band{0.85f, 0.68f, 0.25f, 1};
  // Matches the hinge's offset in BuildChestLook: from z = 0.42 the lid reaches back by 0.84 to
  // -0.42, overhanging the body by 0.02 at front and back.
  const float depth = 2 * kChestHalfDepth + 0.04f;
  MeshBuilder b;
  b.AddBox({0, 0.15f, -depth / 2}, {1.34f, 0.3f, depth}, wood);
  for (float x : {-0.45f, 0.45f}) b.AddBox({x, 0.15f, -depth / 2}, {0.12f, 0.34f, depth + 0.04f}, band);
  return b.Build("ChestLid");
}

eng::MaterialPtr ChestMaterial() { return VertexColoured("Chest"); }

Chest& BuildChestLook(eng::Scene& scene, eng::GameObject& parent, eng::Ref<eng::GameObject> giftTemplate) {
  auto& root = scene.CreateObject("Chest", &parent);
  const eng::MaterialPtr material = ChestMaterial();
  scene.CreateObject("Body", &root).AddComponent<eng::MeshRenderer>(ChestBodyMesh(), material);
  auto& hinge = scene.CreateObject("LidPivot", &root);
  hinge.SetLocalPosition({0, kChestBodyTop, kChestHalfDepth + 0.02f});
  scene.CreateObject("Lid", &hinge).AddComponent<eng::MeshRenderer>(ChestLidMesh(), material);
  auto& unbox = scene.CreateObject("UnboxPoint", &root);
  unbox.SetLocalPosition({0, 1.6f, -0.8f});
  // The win's burst, seen up close: a fountain of coins well above the lid.
  eng::ParticleSystem& coins = Burst(scene, root, "CoinBurst", {1.0f, 0.85f, 0.2f, 1}, 90, 7);
  eng::ParticleSystem& sparkles = Burst(scene, unbox, "UnboxingEffect", {1, 1, 1, 1}, 24, 3);

  auto& animator = root.AddComponent<eng::Animator>();
  ChestStates(animator);
  auto& chest = root.AddComponent<Chest>();
  chest.animator = eng::Ref<eng::Animator>(animator);
  chest.unboxPoint = eng::Ref<eng::GameObject>(unbox);
  chest.particleCoin = eng::Ref<eng::GameObject>(coins.gameObject());
  chest.unboxingEffect = eng::Ref<eng::GameObject>(sparkles.gameObject());
  chest.prefabGift = std::move(giftTemplate);
  return chest;
}

eng::Color BossKindColor(int kind) { return LookOf(kind).hide; }

eng::MeshPtr BossBodyMesh(int kind, float width) {
  const BossLook look = LookOf(kind);
  const eng::Color belly = Scale(look.hide, 1.35f);
  const eng::Color eye{1.0f, 0.95f, 0.3f, 1};
  const eng::Color tooth{0.95f, 0.92f, 0.84f, 1};
  // At the minimum width of 2 the shoulders end at 0.44 + 0.55 = 0.99, just inside the body's half
  // width of 1. BossHornsMesh uses the same minimum, so the horns stay in line with the shoulders.
  const float w = std::max(width, 2.0f);
  MeshBuilder b;
  b.AddBox({0, 1.2f, 0}, {w, 2.4f, 1.2f}, look.hide);              // the body, across the columns
  // The front of the body is at z = -0.6. Belly, eyes and teeth are centred at -0.62 and 0.05
  // thick, so they are sunk slightly into it and still stand out.
  b.AddBox({0, 1.0f, -0.62f}, {w * 0.6f, 1.4f, 0.05f}, belly);
  for (float side : {-1.0f, 1.0f}) {
    b.AddBox({side * w * 0.22f, 2.8f, 0}, {1.1f, 0.9f, 1.0f}, look.hide);  // the shoulders
    b.AddBox({side * 0.5f, 2.1f, -0.62f}, {0.45f, 0.3f, 0.05f}, eye);
  }
  for (int i = -3; i <= 3; ++i) b.AddBox({float(i) * 0.3f, 1.5f, -0.62f}, {0.16f, 0.22f, 0.05f}, tooth, eng::Euler(0, 0, 45));
  return b.Build("BossBody_" + std::to_string(kind));
}

eng::MeshPtr BossHornsMesh(int kind, float width) {
  const BossLook look = LookOf(kind);
  const eng::Color horn{0.92f, 0.88f, 0.78f, 1};
  const float w = std::max(width, 2.0f);
  MeshBuilder b;
  for (int pair = 0; pair < look.horns; ++pair)
    for (float side : {-1.0f, 1.0f}) {
      // The second pair sits 0.5 further out, 0.2 lower and leans 40 degrees instead of 25. The
      // angle takes the opposite sign of the side, which tilts both horns outwards.
      const float x = side * (w * 0.18f + 0.5f * float(pair));
      b.AddBox({x, 3.5f - 0.2f * float(pair), 0}, {0.3f, 0.9f, 0.3f}, horn, eng::Euler(0, 0, -side * (25 + 15 * float(pair))));
    }
  if (look.crown)
    for (int i = -2; i <= 2; ++i) b.AddBox({float(i) * 0.35f, 3.45f, 0}, {0.22f, 0.5f, 0.22f}, {1.0f, 0.8f, 0.2f, 1});
  return b.Build("BossHorns_" + std::to_string(kind));
}

eng::MaterialPtr BossBodyMaterial(int kind) {
  auto m = VertexColoured("Boss_" + std::to_string(kind));
  m->SetColor(Boss::kEmission, {0.05f, 0.02f, 0.06f, 1});  // a faint glow of its own; the flash lifts it
  return m;
}

Boss& BuildBoss(eng::Scene& scene, eng::GameObject& bossTrns, eng::GameObject& hud, const DataOfBoss& data, float width,
                int modelCount) {
  // Configured while off, so its enable step never sees it half built.
  const bool wasActive = bossTrns.activeSelf();
  bossTrns.SetActive(false);

  auto& pivot = scene.CreateObject("ScalePivot", &bossTrns);
  auto& types = scene.CreateObject("Types", &pivot);
  const int models = modelCount > 0 ? modelCount : std::max(1, static_cast<int>(data.BossHealts.size()));
  for (int k = 0; k < models; ++k) {
    auto& model = scene.CreateObject("Boss" + std::to_string(k), &types);
    auto& rig = scene.CreateObject("Rig", &model);
    rig.SetLocalPosition({0, kRigDrop, 0});
    scene.CreateObject("Horns", &rig).AddComponent<eng::MeshRenderer>(BossHornsMesh(k, width), VertexColoured("BossHorns"));
    scene.CreateObject("Body", &rig).AddComponent<eng::MeshRenderer>(BossBodyMesh(k, width), BossBodyMaterial(k));
    BossStates(model.AddComponent<eng::Animator>());
    model.SetActive(false);
  }

  // The bar: under the top labels of the HUD, off until the boss shows.
  auto& bar = scene.CreateObject("BossBar", &hud);
  auto& rect = bar.AddComponent<eng::RectNode>();
  rect.anchorMin = rect.anchorMax = {0.5f, 1};
  rect.anchoredPosition = {0, -340};
  rect.sizeDelta = {420, 56};  // clear of the settings' toggles at the left edge
  // Its pictures under one node that punches on a hit; the bar itself is what the boss shows,
  // hides and shrinks away.
  auto& body = Rect(scene, bar, "Body").gameObject();
  auto& back = Rect(scene, body, "Back").gameObject().AddComponent<eng::Image>(eng::Color{0.12f, 0.08f, 0.14f, 0.85f});
  back.raycastTarget = false;
  auto inner = [&](const char* name, eng::Color color) -> eng::Image& {
    auto& r = Rect(scene, body, name);
    r.sizeDelta = {-10, -10};
    auto& image = r.gameObject().AddComponent<eng::Image>(color);
    image.raycastTarget = false;
    return image;
  };
  auto& trail = inner("Trail", {1.0f, 0.82f, 0.55f, 1});  // the health a hit just took
  trail.fillMethod = eng::FillMethod::Horizontal;
  auto& fill = inner("Fill", {0.90f, 0.18f, 0.22f, 1});
  fill.fillMethod = eng::FillMethod::Horizontal;
  fill.fillOrigin = 0;
  auto& flash = inner("Flash", {1, 1, 1, 0});
  auto& label = Rect(scene, body, "Percent").gameObject().AddComponent<eng::TextLabel>("%100");
  label.fontSize = 34;
  bar.SetActive(false);

  auto& boss = bossTrns.AddComponent<Boss>();
  boss.dataOfBoss = data;
  boss.fillImageHealtBar = eng::Ref<eng::Image>(fill);
  boss.tmpHealthPercent = eng::Ref<eng::TextLabel>(label);
  boss.doscalePivot = eng::Ref<eng::GameObject>(pivot);
  boss.canvas = eng::Ref<eng::GameObject>(bar);
  boss.typeParent = eng::Ref<eng::GameObject>(types);
  boss.health = 0;  // nothing authored: with nothing saved the boss starts at full health
  auto& hits = bar.AddComponent<HealthBarFlash>();
  hits.boss = eng::Ref<Boss>(boss);
  hits.flash = eng::Ref<eng::Image>(flash);
  hits.trail = eng::Ref<eng::Image>(trail);
  hits.body = eng::Ref<eng::GameObject>(body);

  bossTrns.SetActive(wasActive);
  return boss;
}
