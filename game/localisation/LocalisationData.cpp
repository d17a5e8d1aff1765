/*
 * Reads the localisation JSON into lookup tables and answers queries on them. Parse fills the
 * members section by section and passes over missing sections and values of the wrong type, so
 * only text that is not a JSON object fails. LanguageName and Text return pointers into these
 * tables, which must not be kept across the next Parse.
 */
#include "game/localisation/LocalisationData.h"

#include <cctype>

#include <nlohmann/json.hpp>

namespace zk {

namespace {

using Json = nlohmann::ordered_json;

std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

template <class Map>
void ReadStrings(const Json& object, Map& out) {
  if (!object.is_object()) return;
  for (auto it = object.begin(); it != object.end(); ++it)
    if (it->is_string()) out[it.key()] = it->template get<std::string>();
}

// Reads one level deeper: {"en": {"yes": "Yes"}} becomes out["en"]["yes"] = "Yes".
template <class Map>
void ReadNested(const Json& object, Map& out) {
  if (!object.is_object()) return;
  for (auto it = object.begin(); it != object.end(); ++it) {
    if (!it->is_object()) continue;
    ReadStrings(*it, out[it.key()]);
  }
}

const Json* Member(const Json& root, const char* name) {
  auto it = root.find(name);
  return it == root.end() ? nullptr : &*it;
}

}  // namespace

// The old contents are dropped before parsing, so they are gone even when the new text is
// rejected.
bool LocalisationData::Parse(const std::string& text, std::string* error) {
  *this = LocalisationData{};
  // The false turns exceptions off: bad text gives a discarded value, tested next.
  Json root = Json::parse(text, nullptr, false);
  if (root.is_discarded() || !root.is_object()) {
    if (error) *error = root.is_discarded() ? "not valid JSON" : "not a JSON object";
    return false;
  }
  if (const Json* m = Member(root, "languages"); m && m->is_object())
    for (auto it = m->begin(); it != m->end(); ++it)
      if (it->is_string()) languages.emplace_back(it.key(), it->get<std::string>());
  if (const Json* m = Member(root, "languagesRTL"); m && m->is_array())
    for (const Json& code : *m)
      if (code.is_string()) languagesRTL.push_back(code.get<std::string>());
  if (const Json* m = Member(root, "decimalSeparator")) ReadStrings(*m, decimalSeparator);
  if (const Json* m = Member(root, "overrides")) ReadStrings(*m, overrides);
  if (const Json* m = Member(root, "fonts")) ReadNested(*m, fonts);
  if (const Json* m = Member(root, "links")) ReadNested(*m, links);
  if (const Json* m = Member(root, "strings")) ReadNested(*m, strings);
  return true;
}

LocalisationData::LocaleMatch LocalisationData::HasLocale(const std::string& code,
                                                          const std::string& region) const {
  // Locale strings spell regions in upper case ("pt_BR") and the keys in lower case ("pt-br"):
  // they are compared without case, or no region-specific language could ever be chosen.
  const std::string form = Lower(code + "-" + region);
  for (const auto& [key, name] : languages)
    if (Lower(key) == form) return {true, true, key};
  // Norwegian desktops say Bokmål ("nb") or Nynorsk ("nn"); the game has one Norwegian.
  const std::string language = code == "nb" || code == "nn" ? "no" : code;
  // Compares the part before the hyphen, so "pt" finds "pt-br"; the first match in file order
  // wins, an order the ordered JSON type preserves. An empty region normally ends up here as well,
  // since the form "pt-" equals neither "pt" nor "pt-br".
  for (const auto& [key, name] : languages)
    if (key.substr(0, key.find('-')) == language) return {true, false, key};
  return {};
}

const std::string* LocalisationData::LanguageName(const std::string& code) const {
  for (const auto& [key, name] : languages)
    if (key == code) return &name;
  return nullptr;
}

// Null when the language or the id is unknown; there is no fall-back to another language here.
const std::string* LocalisationData::Text(const std::string& language,
                                          const std::string& copyId) const {
  auto lang = strings.find(language);
  if (lang == strings.end()) return nullptr;
  auto it = lang->second.find(copyId);
  return it == lang->second.end() ? nullptr : &it->second;
}

}  // namespace zk
