/*
 * Keeps a material's named values in one map per kind, so the same name can hold a float and a
 * colour at once. Setters and assignment raise version_, which tells a reader that its bound
 * values are out of date. Writing the public name or shader directly does not raise it.
 */
#include "engine/render/material.h"

namespace eng {

namespace {
template <class M>
bool Has(const M& m, const std::string& key) {
  return m.find(key) != m.end();
}
template <class M, class V>
V Read(const M& m, const std::string& key, V fallback) {
  // Looking up with find keeps a read from adding an entry, which would make the Has... calls
  // answer true.
  auto it = m.find(key);
  return it == m.end() ? fallback : it->second;
}
}  // namespace

Material::Material(std::string materialName, std::string shaderName)
    : name(std::move(materialName)), shader(std::move(shaderName)) {}

// version_ is left out of the list and so starts at 0, and the fresh base keeps the copy's
// ownership apart from the source's.
Material::Material(const Material& other)
    : std::enable_shared_from_this<Material>(),
      name(other.name),
      shader(other.shader),
      floats_(other.floats_),
      vectors_(other.vectors_),
      colors_(other.colors_),
      textures_(other.textures_) {}

Material& Material::operator=(const Material& other) {
  if (this == &other) return *this;
  name = other.name;
  shader = other.shader;
  floats_ = other.floats_;
  vectors_ = other.vectors_;
  colors_ = other.colors_;
  textures_ = other.textures_;
  // Raised, not copied: going from 5 to the other material's 5 would hide the change.
  ++version_;
  return *this;
}

void Material::SetFloat(const std::string& p, float v) {
  // Writing an equal value still counts as a change.
  floats_[p] = v;
  ++version_;
}
float Material::GetFloat(const std::string& p, float fallback) const { return Read(floats_, p, fallback); }
bool Material::HasFloat(const std::string& p) const { return Has(floats_, p); }

void Material::SetVector(const std::string& p, Vec4 v) {
  vectors_[p] = v;
  ++version_;
}
Vec4 Material::GetVector(const std::string& p, Vec4 fallback) const { return Read(vectors_, p, fallback); }
bool Material::HasVector(const std::string& p) const { return Has(vectors_, p); }

void Material::SetColor(const std::string& p, Color v) {
  colors_[p] = v;
  ++version_;
}
Color Material::GetColor(const std::string& p, Color fallback) const { return Read(colors_, p, fallback); }
bool Material::HasColor(const std::string& p) const { return Has(colors_, p); }

void Material::SetTexture(const std::string& p, TextureHandle t) {
  textures_[p] = std::move(t);
  ++version_;
}
TextureHandle Material::GetTexture(const std::string& p) const { return Read(textures_, p, TextureHandle{}); }
bool Material::HasTexture(const std::string& p) const { return Has(textures_, p); }

bool Material::HasProperty(const std::string& p) const {
  return HasFloat(p) || HasVector(p) || HasColor(p) || HasTexture(p);
}

std::shared_ptr<Material> Material::Clone() const {
  auto copy = std::make_shared<Material>(*this);
  // Cloning a clone adds the suffix again.
  copy->name = name + " (Instance)";
  return copy;
}

}  // namespace eng
