#pragma once

#include <functional>
#include <string>

namespace engine {

// The desktop's language preferences as one string of locales in priority order, each with
// language, region and further parts joined by underscores and the whole separated by commas:
// "de_AT,de,en_GB". Read from LANGUAGE (a colon-separated priority list), then the first set of
// LC_ALL, LC_MESSAGES and LANG, as gettext reads them; encodings ("UTF-8") and modifiers
// ("@euro") are dropped, and the "C"/"POSIX" locale (which also switches LANGUAGE off) yields
// nothing.
class DeviceLocale {
 public:
  using Getter = std::function<const char*(const char*)>;

  static std::string Get();
  // The same from any source of variables (nullptr for an unset one).
  static std::string FromVariables(const Getter& get);
};

}  // namespace engine
