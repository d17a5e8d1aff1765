#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {

// Remotely managed settings: scalar values by key with typed getters. A getter whose key is
// missing, or holds another type, gives the caller's default.
class RuntimeConfig {
 public:
  using Value = std::variant<bool, std::int64_t, double, std::string>;

  bool HasKey(const std::string& key) const { return values.count(key) != 0; }
  std::vector<std::string> Keys() const;
  bool empty() const { return values.empty(); }
  const std::map<std::string, Value>& Values() const { return values; }

  bool GetBool(const std::string& key, bool defaultValue = false) const;
  int GetInt(const std::string& key, int defaultValue = 0) const;
  std::int64_t GetLong(const std::string& key, std::int64_t defaultValue = 0) const;
  float GetFloat(const std::string& key, float defaultValue = 0.0f) const;
  std::string GetString(const std::string& key, const std::string& defaultValue = {}) const;

  void Set(const std::string& key, Value value) { values[key] = std::move(value); }

  bool operator==(const RuntimeConfig&) const = default;

 private:
  std::map<std::string, Value> values;
};

// One answer of the settings service:
// {"assignmentId": "...", "environmentId": "...", "settings": {"key": value, ...}}.
// Nested objects and arrays in "settings" are kept as their JSON text.
struct RemoteConfigAnswer {
  std::string assignmentId;
  std::string environmentId;
  RuntimeConfig settings;
};

// Nothing when the text is not such an answer (not JSON, "settings" missing or not an object,
// an id that is not a string).
std::optional<RemoteConfigAnswer> ParseRemoteConfigAnswer(std::string_view text);
std::string RemoteConfigAnswerToJson(const RemoteConfigAnswer& answer);

// The request: the environment and the two attribute records (JSON objects, "{}" when empty).
std::string RemoteConfigRequestBody(const std::string& environmentId,
                                    const std::string& userAttributesJson,
                                    const std::string& appAttributesJson);

// An identifier in the 8-4-4-4-12 hexadecimal form.
bool IsGuid(std::string_view text);

}  // namespace engine
