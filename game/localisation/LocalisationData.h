#pragma once

#include <map>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace zk {

// The localisation JSON, read once. Members absent from the file, or of the wrong type, stay
// empty; entries of the wrong type inside a member are skipped; extra members are ignored.
struct LocalisationData {
  // Language code → display name, in file order (the order decides language-only matches).
  std::vector<std::pair<std::string, std::string>> languages;
  std::vector<std::string> languagesRTL;
  std::map<std::string, std::string> decimalSeparator;
  std::map<std::string, std::string> overrides;
  // Language → (font id → font id).
  std::map<std::string, std::map<std::string, std::string>> fonts;
  // Link id → (language → URL).
  std::map<std::string, std::map<std::string, std::string>> links;
  // Language → (copy id → text).
  std::unordered_map<std::string, std::unordered_map<std::string, std::string>> strings;

  struct LocaleMatch {
    bool found = false;
    bool exact = false;
    std::string language;
  };

  // Reads the JSON text; false (and `error` set, the data left empty) when it is not a JSON
  // object.
  bool Parse(const std::string& text, std::string* error = nullptr);
  // The language key for a device language: exactly code-region, else the first key of that
  // language.
  LocaleMatch HasLocale(const std::string& code, const std::string& region) const;
  const std::string* LanguageName(const std::string& code) const;
  const std::string* Text(const std::string& language, const std::string& copyId) const;
};

}  // namespace zk
