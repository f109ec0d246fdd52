#include "engine/redraw/frame_signature.h"

#include <cstring>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "engine/core/engine.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/outline.h"
#include "engine/render/particle_system.h"
#include "engine/render/renderer.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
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

// A word at a time (strings through std::hash): a few thousand values a frame, cheaply.
class Hash {
 public:
  template <class T>
  void Add(const T& value) {
    static_assert(std::is_trivially_copyable_v<T> && sizeof(T) <= sizeof(std::uint64_t));
    std::uint64_t word = 0;
    std::memcpy(&word, &value, sizeof value);
    Mix(word);
  }
  void Add(const std::string& s) { Mix(std::hash<std::string_view>{}(s)), Mix(s.size()); }
  void Add(Vec2 v) { Floats(&v.x, 2); }
  void Add(Vec3 v) { Floats(&v.x, 3); }
  void Add(Vec4 v) { Floats(&v.x, 4); }
  void Add(Color c) { Add(c.r), Add(c.g), Add(c.b), Add(c.a); }
  void Add(const Mat4& m) { Floats(&m[0][0], 16); }
  void Add(const Rect& r) { Add(r.min), Add(r.max); }
  std::uint64_t value() const { return h_; }

 private:
  void Floats(const float* f, int n) {
    for (int i = 0; i < n; ++i) Add(f[i]);
  }
  void Mix(std::uint64_t word) {
    h_ = (h_ ^ word) * 0x9e3779b97f4a7c15ull;
    h_ ^= h_ >> 29;
  }
  std::uint64_t h_ = 0xcbf29ce484222325ull;
};

// What a component is to the picture. Worked out once per dynamic type: a frame looks at every
// component of the scene, and a dynamic_cast for each would cost more than all the hashing.
enum class Kind { Other, Mesh, Skinned, Particles, Label, Outline, Canvas, RectNode, Image };

Kind KindOf(const Component& c) {
  thread_local std::unordered_map<const std::type_info*, Kind> kinds;
  const std::type_info* type = &typeid(c);
  if (auto it = kinds.find(type); it != kinds.end()) return it->second;
  Kind kind = Kind::Other;  // other renderers (lines) are not drawn
  if (dynamic_cast<const MeshRenderer*>(&c)) kind = Kind::Mesh;
  else if (dynamic_cast<const SkinnedMeshRenderer*>(&c)) kind = Kind::Skinned;
  else if (dynamic_cast<const ParticleSystem*>(&c)) kind = Kind::Particles;
  else if (dynamic_cast<const TextLabel*>(&c)) kind = Kind::Label;
  else if (dynamic_cast<const Outline*>(&c)) kind = Kind::Outline;
  else if (dynamic_cast<const Canvas*>(&c)) kind = Kind::Canvas;
  else if (dynamic_cast<const RectNode*>(&c)) kind = Kind::RectNode;
  else if (dynamic_cast<const Image*>(&c)) kind = Kind::Image;
  kinds.emplace(type, kind);
  return kind;
}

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
  // Only what sits on a rect node is drawn: the node first, then its pictures and labels.
  bool placed = false;
  for (const auto& c : object.components()) {
    const Kind kind = KindOf(*c);
    if (kind == Kind::RectNode && !placed) {
      h.Add(static_cast<const RectNode&>(*c).screenRect());
      placed = true;
    }
  }
  if (placed) {
    for (const auto& c : object.components()) {
      const Kind kind = KindOf(*c);
      if (kind == Kind::Image) {
        const auto& image = static_cast<const Image&>(*c);
        h.Add(image.enabled());
        if (!image.enabled()) continue;
        h.Add(image.displayColor()), h.Add(image.fillAmount()), h.Add(image.fillMethod), h.Add(image.fillOrigin);
        h.Add(image.fillClockwise), h.Add(image.preserveAspect);
        AddTexture(h, engine, image.sprite);
      } else if (kind == Kind::Label) {
        const auto& label = static_cast<const TextLabel&>(*c);
        h.Add(label.enabled());
        if (!label.enabled()) continue;
        AddLabel(h, label);
        h.Add(GroupFader::EffectiveAlpha(object));
      }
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

  // One walk over the scene in its order, every active object's drawn components.
  bool scrolls = false;
  scene.ForEachComponent([&](const Component& c) {
    const Kind kind = KindOf(c);
    if (kind == Kind::Other || kind == Kind::RectNode || kind == Kind::Image) return;  // images: with their canvas
    const GameObject& object = c.gameObject();
    if (!object.activeInHierarchy()) return;
    h.Add(&c);
    h.Add(c.enabled());
    if (!c.enabled()) return;
    switch (kind) {
      case Kind::Mesh:
      case Kind::Skinned: {
        const auto& r = static_cast<const Renderer&>(c);
        const Mat4 model = object.localToWorld();
        // What moves out of sight (a gift spinning in a pile far below the board) changes nothing.
        const auto* mr = kind == Kind::Mesh ? static_cast<const MeshRenderer*>(&r) : nullptr;
        const bool away = camera && mr && mr->mesh && OutOfSight(*mr->mesh, viewProjection * model);
        h.Add(away);
        if (away) return;
        // The parent too: an outline shows round what lies below its object.
        h.Add(model), h.Add(r.sortingOrder), h.Add(object.parent());
        scrolls = AddMaterial(h, engine, r.sharedMaterial().get()) || scrolls;
        if (mr) {
          AddMesh(h, mr->mesh.get());
        } else {
          const auto& sr = static_cast<const SkinnedMeshRenderer&>(r);
          AddMesh(h, sr.sharedMesh().get());
          h.Add(sr.deformStamp());
          for (float w : sr.weights()) h.Add(w);
        }
        break;
      }
      case Kind::Outline: {
        const auto& outline = static_cast<const Outline&>(c);
        h.Add(outline.color), h.Add(outline.width);
        break;
      }
      case Kind::Particles: {
        const auto& ps = static_cast<const ParticleSystem&>(c);
        h.Add(ps.particles().size());
        for (const Particle& p : ps.particles()) h.Add(p.position), h.Add(p.color), h.Add(p.size), h.Add(p.age), h.Add(p.lifetime);
        break;
      }
      case Kind::Label: {  // by its placement as a world label; a screen label again with its canvas
        AddLabel(h, static_cast<const TextLabel&>(c));
        h.Add(object.localToWorld());
        break;
      }
      case Kind::Canvas: {
        const auto& canvas = static_cast<const Canvas&>(c);
        h.Add(canvas.sortingOrder), h.Add(canvas.scaleFactor());
        AddUiTree(h, engine, object);
        break;
      }
      default:
        break;
    }
  });
  if (scrolls) h.Add(engine.clock().time());
  return h.value();
}

}  // namespace eng
