#include "engine/redraw/frame_signature.h"

#include <cstring>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/engine.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/outline.h"
#include "engine/render/particle_system.h"
#include "engine/render/renderer.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "engine/render/sky.h"
#include "engine/render/sprite_library.h"
#include "engine/ui/canvas.h"
#include "engine/ui/group_fader.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_node.h"
#include "engine/ui/text_label.h"

namespace eng {
namespace {

// FNV-1a over the bytes of what is added: plain, and fast enough for a few thousand values.
class Hash {
 public:
  template <class T>
  void Add(const T& value) {
    static_assert(std::is_trivially_copyable_v<T>);
    Bytes(&value, sizeof value);
  }
  void Add(const std::string& s) {
    Add(s.size());
    Bytes(s.data(), s.size());
  }
  void Add(Vec2 v) { Add(v.x), Add(v.y); }
  void Add(Vec3 v) { Add(v.x), Add(v.y), Add(v.z); }
  void Add(Vec4 v) { Add(v.x), Add(v.y), Add(v.z), Add(v.w); }
  void Add(Color c) { Add(c.r), Add(c.g), Add(c.b), Add(c.a); }
  void Add(const Mat4& m) { Bytes(&m[0][0], sizeof(float) * 16); }
  void Add(const Rect& r) { Add(r.min), Add(r.max); }
  std::uint64_t value() const { return h_; }

 private:
  void Bytes(const void* data, std::size_t n) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < n; ++i) h_ = (h_ ^ p[i]) * 0x100000001b3ull;
  }
  std::uint64_t h_ = 0xcbf29ce484222325ull;
};

void AddTexture(Hash& h, Engine& engine, const TextureHandle& handle) {
  h.Add(handle.assetName);
  const Sprite* sprite = handle.empty() ? nullptr : engine.Get<SpriteLibrary>().Resolve(handle);
  h.Add(sprite != nullptr);
  if (!sprite) return;
  const Texture* t = sprite->texture.get();
  h.Add(t);
  if (t) h.Add(t->version()), h.Add(t->width), h.Add(t->height);
  h.Add(sprite->uvMin), h.Add(sprite->uvMax);
}

// Every property, not only those the renderer knows today: a material is a handful of them.
// Answers whether it scrolls with the clock.
bool AddMaterial(Hash& h, Engine& engine, const Material* m) {
  h.Add(m);
  if (!m) return false;
  h.Add(m->shader);
  for (const auto& [name, value] : m->floats()) h.Add(name), h.Add(value);
  for (const auto& [name, value] : m->vectors()) h.Add(name), h.Add(value);
  for (const auto& [name, value] : m->colors()) h.Add(name), h.Add(value);
  for (const auto& [name, value] : m->textures()) h.Add(name), AddTexture(h, engine, value);
  return m->GetFloat("_Speed", 0) != 0;
}

void AddMesh(Hash& h, const Mesh* mesh) {
  h.Add(mesh);
  if (mesh) h.Add(mesh->version()), h.Add(mesh->vertices.size()), h.Add(mesh->indices.size());
}

// Whether a mesh drawn with this model-view-projection lies wholly outside the picture: every
// corner of its box, twice its size (a margin for an outline and for bounds not worked out
// again after an edit), beyond one side of the clip volume. A mesh without bounds never is.
bool OutOfSight(const Mesh& mesh, const Mat4& mvp) {
  const Bounds& b = mesh.bounds();
  if (b.extents.x <= 0 && b.extents.y <= 0 && b.extents.z <= 0) return false;
  const Vec3 e = b.extents * 2.0f;
  int outside[6] = {0, 0, 0, 0, 0, 0};
  for (int i = 0; i < 8; ++i) {
    const Vec3 corner = b.center + Vec3(i & 1 ? e.x : -e.x, i & 2 ? e.y : -e.y, i & 4 ? e.z : -e.z);
    const Vec4 c = mvp * Vec4(corner, 1);
    outside[0] += c.x < -c.w, outside[1] += c.x > c.w;
    outside[2] += c.y < -c.w, outside[3] += c.y > c.w;
    outside[4] += c.z < -c.w, outside[5] += c.z > c.w;
  }
  for (int n : outside)
    if (n == 8) return true;
  return false;
}

void AddLabel(Hash& h, const TextLabel& label) {
  h.Add(label.text()), h.Add(label.color), h.Add(label.fontSize), h.Add(label.alignment), h.Add(label.font);
}

void AddUiTree(Hash& h, Engine& engine, const GameObject& object) {
  h.Add(&object);
  h.Add(object.activeInHierarchy());
  if (!object.activeInHierarchy()) return;
  h.Add(object.localScale());
  if (const RectNode* node = object.GetComponent<RectNode>()) {
    h.Add(node->screenRect());
    for (const Image* image : object.GetComponents<Image>()) {
      h.Add(image->enabled());
      if (!image->enabled()) continue;
      h.Add(image->displayColor()), h.Add(image->fillAmount()), h.Add(image->fillMethod), h.Add(image->fillOrigin);
      h.Add(image->fillClockwise), h.Add(image->preserveAspect);
      AddTexture(h, engine, image->sprite);
    }
    for (const TextLabel* label : object.GetComponents<TextLabel>()) {
      h.Add(label->enabled());
      if (!label->enabled()) continue;
      AddLabel(h, *label);
      h.Add(GroupFader::EffectiveAlpha(object));
    }
  }
  h.Add(object.children().size());
  for (const GameObject* child : object.children()) AddUiTree(h, engine, *child);
}

}  // namespace

std::uint64_t FrameSignature(Engine& engine) {
  Hash h;
  const Input& input = engine.input();
  h.Add(input.screen.width), h.Add(input.screen.height);
  h.Add(input.screen.safeInsets.left), h.Add(input.screen.safeInsets.top);
  h.Add(input.screen.safeInsets.right), h.Add(input.screen.safeInsets.bottom);
  // A press, a drag, a release or a key is an answer the player waits for: drawn at once even
  // where it changes nothing the scene shows yet.
  h.Add(input.pointerDown()), h.Add(input.pointerHeld()), h.Add(input.pointerUp()), h.Add(input.anyKeyDown());
  if (input.pointerDown() || input.pointerHeld() || input.pointerUp()) h.Add(input.pointerPosition());

  Scene& scene = engine.scene();
  h.Add(engine.activeSceneName());
  h.Add(scene.componentsStamp());

  const Camera* camera = Camera::Main(engine);
  const Mat4 viewProjection = camera ? camera->viewProjectionMatrix() : Mat4(1);
  h.Add(camera);
  if (camera) {
    h.Add(viewProjection), h.Add(camera->gameObject().localToWorld());
    h.Add(camera->clearFlags), h.Add(camera->backgroundColor), h.Add(camera->nearClip);
  }
  const Sky& sky = engine.Get<Sky>();
  h.Add(sky.clearColor), h.Add(sky.ambientLight);
  AddMaterial(h, engine, sky.skybox().get());

  bool scrolls = false;
  for (const Renderer* r : scene.FindAll<Renderer>()) {
    h.Add(r);
    h.Add(r->visible());
    if (!r->visible()) continue;
    const GameObject& object = r->gameObject();
    const Mat4 model = object.localToWorld();
    // What moves out of sight (a gift spinning in a pile far below the board) changes nothing.
    const auto* mr = dynamic_cast<const MeshRenderer*>(r);
    const bool away = camera && mr && mr->mesh && OutOfSight(*mr->mesh, viewProjection * model);
    h.Add(away);
    if (away) continue;
    h.Add(model), h.Add(r->sortingOrder);
    scrolls = AddMaterial(h, engine, r->sharedMaterial().get()) || scrolls;
    if (mr) {
      AddMesh(h, mr->mesh.get());
    } else if (const auto* sr = dynamic_cast<const SkinnedMeshRenderer*>(r)) {
      AddMesh(h, sr->sharedMesh().get());
      h.Add(sr->deformStamp());
      for (float w : sr->weights()) h.Add(w);
    }
    const Outline* outline = object.GetComponentInParent<Outline>();
    h.Add(outline && outline->shown());
    if (outline && outline->shown()) h.Add(outline->color), h.Add(outline->width);
  }
  if (scrolls) h.Add(engine.clock().time());

  for (const ParticleSystem* ps : scene.FindAll<ParticleSystem>()) {
    h.Add(ps);
    h.Add(ps->isActiveAndEnabled());
    if (!ps->isActiveAndEnabled()) continue;
    h.Add(ps->particles().size());
    for (const Particle& p : ps->particles()) h.Add(p.position), h.Add(p.color), h.Add(p.size), h.Add(p.age), h.Add(p.lifetime);
  }

  // World labels by their placement; screen labels again with the canvases below.
  for (const TextLabel* label : scene.FindAll<TextLabel>()) {
    h.Add(label);
    h.Add(label->isActiveAndEnabled());
    if (!label->isActiveAndEnabled()) continue;
    AddLabel(h, *label);
    h.Add(label->gameObject().localToWorld());
  }

  for (const Canvas* canvas : scene.FindAll<Canvas>()) {
    h.Add(canvas);
    h.Add(canvas->enabled());
    if (!canvas->enabled()) continue;
    h.Add(canvas->sortingOrder), h.Add(canvas->scaleFactor());
    AddUiTree(h, engine, canvas->gameObject());
  }
  return h.value();
}

}  // namespace eng
