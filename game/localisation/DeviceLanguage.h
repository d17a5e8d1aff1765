#pragma once

#include <optional>
#include <string>

namespace zk {

// One language preference of the device, as parsed from a locale string such as "pt_BR",
// "zh_TW_CHT" or "es-419".
struct DeviceLanguage {
  std::string Code;    // language subtag, lower case
  std::string Script;  // "Latn", "Hant", ...
  std::string Region;  // "GB", "419", ...

  bool IsValid() const;
  // Nothing for an empty string or one without a language subtag.
  static std::optional<DeviceLanguage> FromString(const std::string& text);
};

}  // namespace zk
