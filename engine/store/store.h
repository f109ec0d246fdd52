#pragma once
// The key-value store: string keys to 32-bit int, 32-bit float or string values.
// A get answers the default when the key is missing or holds another type. Every set is
// written through at once; nothing is cached for later.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

namespace eng {

enum class StoreType { Int, Float, String };

class Store {
 public:
  virtual ~Store() = default;

  virtual int GetInt(std::string_view key, int def = 0) const = 0;
  virtual float GetFloat(std::string_view key, float def = 0.0f) const = 0;
  virtual std::string GetString(std::string_view key, std::string_view def = {}) const = 0;
  virtual void SetInt(std::string_view key, int value) = 0;
  virtual void SetFloat(std::string_view key, float value) = 0;
  virtual void SetString(std::string_view key, std::string_view value) = 0;
  virtual bool HasKey(std::string_view key) const = 0;
  virtual std::vector<std::string> Keys() const = 0;  // every key, sorted
  virtual std::optional<StoreType> TypeOf(std::string_view key) const = 0;  // none when missing
};

// In memory only: tests and the automation runner's fresh installs.
class MemoryStore final : public Store {
 public:
  int GetInt(std::string_view key, int def = 0) const override;
  float GetFloat(std::string_view key, float def = 0.0f) const override;
  std::string GetString(std::string_view key, std::string_view def = {}) const override;
  void SetInt(std::string_view key, int value) override;
  void SetFloat(std::string_view key, float value) override;
  void SetString(std::string_view key, std::string_view value) override;
  bool HasKey(std::string_view key) const override;
  std::vector<std::string> Keys() const override;
  std::optional<StoreType> TypeOf(std::string_view key) const override;

 private:
  using Value = std::variant<std::int32_t, float, std::string>;
  std::unordered_map<std::string, Value> values_;
};

}  // namespace eng
