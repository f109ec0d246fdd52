#pragma once
// A material: a shader name and named properties (floats, vectors, colours, textures) that the
// renderer binds as uniforms. Materials are shared assets, held as std::shared_ptr<Material>;
// a renderer's material() makes a per-object copy the first time (see renderer.h).
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "engine/base/math.h"
#include "engine/render/texture.h"

namespace eng {

class Material : public std::enable_shared_from_this<Material> {
 public:
  static constexpr const char* kColor = "_Color";      // the main colour
  static constexpr const char* kMainTex = "_MainTex";  // the main texture

  explicit Material(std::string name = "Material", std::string shader = "Standard");
  Material(const Material& other);             // copies every property; a fresh version count
  Material& operator=(const Material& other);

  std::string name;
  std::string shader;  // the renderer picks its program by this name

  // --- properties; a missing one reads as the fallback ---
  void SetFloat(const std::string& property, float value);
  float GetFloat(const std::string& property, float fallback = 0) const;
  bool HasFloat(const std::string& property) const;

  void SetVector(const std::string& property, Vec4 value);
  Vec4 GetVector(const std::string& property, Vec4 fallback = {0, 0, 0, 0}) const;
  bool HasVector(const std::string& property) const;

  void SetColor(const std::string& property, Color value);
  Color GetColor(const std::string& property, Color fallback = {1, 1, 1, 1}) const;
  bool HasColor(const std::string& property) const;
  // The main colour "_Color" (white when unset).
  Color color() const { return GetColor(kColor); }
  void SetColor(Color value) { SetColor(kColor, value); }

  void SetTexture(const std::string& property, TextureHandle texture);
  TextureHandle GetTexture(const std::string& property) const;  // empty when unset
  bool HasTexture(const std::string& property) const;
  TextureHandle mainTexture() const { return GetTexture(kMainTex); }
  void SetMainTexture(TextureHandle texture) { SetTexture(kMainTex, std::move(texture)); }

  // Any property of any kind with this name.
  bool HasProperty(const std::string& property) const;

  // A copy named "<name> (Instance)", the way per-object copies are named.
  std::shared_ptr<Material> Clone() const;

  // Bumped by every Set...; the renderer re-binds when it changed.
  std::uint64_t version() const { return version_; }

  // --- for the renderer ---
  const std::map<std::string, float>& floats() const { return floats_; }
  const std::map<std::string, Vec4>& vectors() const { return vectors_; }
  const std::map<std::string, Color>& colors() const { return colors_; }
  const std::map<std::string, TextureHandle>& textures() const { return textures_; }

 private:
  std::map<std::string, float> floats_;
  std::map<std::string, Vec4> vectors_;
  std::map<std::string, Color> colors_;
  std::map<std::string, TextureHandle> textures_;
  std::uint64_t version_ = 0;
};

using MaterialPtr = std::shared_ptr<Material>;

}  // namespace eng
