/*
 * Turns a JSON answer into typed settings and back, and builds the request body.
 * ParseRemoteConfigAnswer picks one variant type for each value, and that choice decides which
 * getter will later return it, since the getters test the stored type and hardly convert. Bad
 * input is reported through an empty optional or a default, not an exception from the parser.
 */
#include "engine/platform/RuntimeConfig.h"

#include <cctype>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

namespace engine {

using nlohmann::json;

std::vector<std::string> RuntimeConfig::Keys() const {
  std::vector<std::string> keys;
  for (const auto& [key, value] : values) keys.push_back(key);
  return keys;
}

// A stored 1 or "true" is not a bool and gives the default.
bool RuntimeConfig::GetBool(const std::string& key, bool defaultValue) const {
  auto it = values.find(key);
  if (it == values.end()) return defaultValue;
  if (const bool* b = std::get_if<bool>(&it->second)) return *b;
  return defaultValue;
}

std::int64_t RuntimeConfig::GetLong(const std::string& key, std::int64_t defaultValue) const {
  auto it = values.find(key);
  if (it == values.end()) return defaultValue;
  if (const std::int64_t* i = std::get_if<std::int64_t>(&it->second)) return *i;
  return defaultValue;
}

// A stored 3000000000 does not fit a 32-bit int, so the default comes back rather than a truncated
// number; GetLong returns it whole.
int RuntimeConfig::GetInt(const std::string& key, int defaultValue) const {
  auto it = values.find(key);
  if (it == values.end()) return defaultValue;
  const std::int64_t* i = std::get_if<std::int64_t>(&it->second);
  if (!i || *i < std::numeric_limits<int>::min() || *i > std::numeric_limits<int>::max())
    return defaultValue;
  return static_cast<int>(*i);
}

// Integers are accepted too, because a JSON 2 is stored as an integer while 2.0 is a double.
// Narrowing can round: 16777217 becomes 16777216.
float RuntimeConfig::GetFloat(const std::string& key, float defaultValue) const {
  auto it = values.find(key);
  if (it == values.end()) return defaultValue;
  if (const double* d = std::get_if<double>(&it->second)) return static_cast<float>(*d);
  if (const std::int64_t* i = std::get_if<std::int64_t>(&it->second)) return static_cast<float>(*i);
  return defaultValue;
}

std::string RuntimeConfig::GetString(const std::string& key,
                                     const std::string& defaultValue) const {
  auto it = values.find(key);
  if (it == values.end()) return defaultValue;
  if (const std::string* s = std::get_if<std::string>(&it->second)) return *s;
  return defaultValue;
}

std::optional<RemoteConfigAnswer> ParseRemoteConfigAnswer(std::string_view text) {
  const json j = json::parse(text, nullptr, false);
  if (j.is_discarded() || !j.is_object()) return std::nullopt;
  auto settings = j.find("settings");
  if (settings == j.end() || !settings->is_object()) return std::nullopt;
  RemoteConfigAnswer answer;
  for (const char* id : {"assignmentId", "environmentId"}) {
    auto it = j.find(id);
    // A missing or null id leaves its field empty, but an id of another type rejects the whole
    // answer.
    if (it == j.end() || it->is_null()) continue;
    if (!it->is_string()) return std::nullopt;
    (std::string_view(id) == "assignmentId" ? answer.assignmentId : answer.environmentId) =
        it->get<std::string>();
  }
  // Null values are skipped, so their keys stay absent and getters fall back to the default. An
  // integer such as 9223372036854775808, one past the signed maximum, is stored as a double.
  for (const auto& [key, value] : settings->items()) {
    if (value.is_boolean()) {
      answer.settings.Set(key, value.get<bool>());
    } else if (value.is_number_integer()) {
      // Unsigned values past the signed range are not longs.
      if (value.is_number_unsigned() &&
          value.get<std::uint64_t>() >
              static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
        answer.settings.Set(key, static_cast<double>(value.get<std::uint64_t>()));
      else
        answer.settings.Set(key, value.get<std::int64_t>());
    } else if (value.is_number_float()) {
      const double d = value.get<double>();
      if (std::isfinite(d)) answer.settings.Set(key, d);
    } else if (value.is_string()) {
      answer.settings.Set(key, value.get<std::string>());
    } else if (!value.is_null()) {
      // An array such as [1,2] becomes the string "[1,2]", which GetString returns.
      answer.settings.Set(key, value.dump());
    }
  }
  return answer;
}

std::string RemoteConfigAnswerToJson(const RemoteConfigAnswer& answer) {
  json settings = json::object();
  // Visiting writes each value in its own JSON type. Nested values were kept as text, so they come
  // out as strings, not as objects or arrays.
  for (const auto& [key, value] : answer.settings.Values())
    std::visit([&settings, &key](const auto& v) { settings[key] = v; }, value);
  json j = {{"assignmentId", answer.assignmentId},
            {"environmentId", answer.environmentId},
            {"settings", settings}};
  return j.dump(2);
}

std::string RemoteConfigRequestBody(const std::string& environmentId,
                                    const std::string& userAttributesJson,
                                    const std::string& appAttributesJson) {
  // Empty text, broken JSON and non-object values all become {}, so the request always has both
  // attribute objects.
  auto object = [](const std::string& text) {
    json j = json::parse(text, nullptr, false);
    return j.is_object() ? j : json::object();
  };
  json j = {{"environmentId", environmentId},
            {"userAttributes", object(userAttributesJson)},
            {"appAttributes", object(appAttributesJson)}};
  return j.dump();
}

// 32 hexadecimal digits and 4 dashes make 36 characters; a form with braces is refused.
bool IsGuid(std::string_view text) {
  if (text.size() != 36) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
    // The cast matters because isxdigit is undefined for negative char values.
    if (dash ? text[i] != '-' : !std::isxdigit(static_cast<unsigned char>(text[i]))) return false;
  }
  return true;
}

}  // namespace engine
