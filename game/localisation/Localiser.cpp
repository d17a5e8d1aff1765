/*
 * Loads the translation table, settles on one language and answers every lookup against it.
 * OnAwake parses the JSON, fills the font list, picks the language from the device list or the
 * save, and then listens for scene loads. Lookups read `data` under selectedLanguage at the time
 * of the call, so a switch needs no rebuilding. The decimal separator is the exception: it is
 * cached in numberFormatInfo, and code that assigns selectedLanguage must set it again. Texts
 * redraw through OnLanguageChanged, which both a language switch and a scene load raise.
 */
#include "game/localisation/Localiser.h"

#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/platform/DeviceLocale.h"
#include "engine/platform/HttpProbe.h"
#include "engine/serial/AssetDatabase.h"
#include "engine/serial/FieldVisitor.h"
#include "engine/ui/text/FontAsset.h"
#include "game/core/PlayerData.h"
#include "game/localisation/PluralRules.h"
#include "game/scenes/SceneController.h"

namespace zk {

ENGINE_REGISTER_COMPONENT(Localiser);

namespace {

// An empty string counts as blank, since the loop finds nothing to reject. The cast matters
// because std::isspace is undefined for negative values, which bytes of UTF-8 text can be where
// char is signed.
bool IsBlank(const std::string& s) {
  for (char c : s)
    if (!std::isspace(static_cast<unsigned char>(c))) return false;
  return true;
}

// Language codes end up in file names: only letters, digits and '-'.
bool IsSafeCode(const std::string& s) {
  if (s.empty()) return false;
  for (char c : s)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-') return false;
  return true;
}

bool IsLegalLink(const std::string& id) {
  return id == "amt" || id == "adsExplainer" || id == "privacyPolicy" || id == "terms";
}

// The search resumes after the inserted text, so a replacement that contains `from` is not
// replaced again. `from` must not be empty, because an empty pattern matches at every position.
std::string ReplaceAll(std::string text, const std::string& from, const std::string& to) {
  for (std::size_t at = text.find(from); at != std::string::npos;
       at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

}  // namespace

void Localiser::Visit(engine::FieldVisitor& v) {
  engine::Field(v, "defaultLanguage", defaultLanguage);
  engine::Field(v, "localisationJSON", localisationJSON);
  engine::Field(v, "fallbackLanguages", fallbackLanguages);
  engine::Field(v, "fonts", fonts);
}

// The static is created on the first call and returned by reference, so assigning to the result
// changes the probe for later GetLinkById calls on any instance.
std::function<bool(const std::string&, int)>& Localiser::LinkProbe() {
  static std::function<bool(const std::string&, int)> probe = &engine::HttpProbe::IsOnline;
  return probe;
}

// A missing or unreadable file only leaves `loaded` false. The later steps still run, so a
// language and a separator are set even then. The data must be parsed before the language is
// chosen, because the choice is matched against it.
void Localiser::OnAwake() {
  const std::string path = engine::Application::ResolveAssetPath(localisationJSON);
  if (path.empty()) {
    engine::Log::Warning("localisation: " + localisationJSON + " is missing");
  } else {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    std::string error;
    loaded = data.Parse(text.str(), &error);
    if (!loaded) engine::Log::Error(path + ": " + error);
  }
  // Only an empty list is filled. Each asset is then listed under its own name, so the ids in the
  // data's font table have to be asset names in that case.
  if (fonts.empty())
    for (engine::FontAsset* f : engine::AssetDatabase::GetAll<engine::FontAsset>())
      fonts.push_back({f->name(), f});
  selectedLanguage = GetPreferredLanguage();
  // The save is loaded before this service comes up, so its language could not reach us then:
  // take it now, or a returning player would see the device's language.
  if (auto* progress = engine::AssetDatabase::Get<PlayerData>("PlayerData");
      progress && progress->IsInitialised() && !IsBlank(progress->SelectedLanguage()) &&
      (!loaded || data.LanguageName(progress->SelectedLanguage())))
    selectedLanguage = progress->SelectedLanguage();
  // This comes after the save has had its say, or numbers would keep the separator of the device's
  // language.
  numberFormatInfo.NumberDecimalSeparator = GetDecimalSeparator(selectedLanguage);
  Subscribe();
}

// The old data is not kept when parsing fails. Unlike OnAwake, this does not consult the saved
// language, so the result depends on the device list, the fallbacks and the default alone.
bool Localiser::LoadLocalisationText(const std::string& json) {
  loaded = data.Parse(json);
  selectedLanguage = GetPreferredLanguage();
  numberFormatInfo.NumberDecimalSeparator = GetDecimalSeparator(selectedLanguage);
  return loaded;
}

void Localiser::OnEnable() {
  // OnAwake makes the first subscription itself. This one restores it after a disable, and only
  // for the instance that is in charge.
  if (awakeCalled() && exists() && Instance() == this) Subscribe();
}

void Localiser::OnDisable() {
  Unsubscribe();
}

void Localiser::Subscribe() {
  if (subscribed) return;
  SceneController* flow = SceneController::Instance();
  // Without a scene controller the flag stays false, so a later enable tries again.
  if (!flow) return;
  flow->SceneLoaded.Remove(this, &Localiser::HandleSceneLoaded);
  flow->SceneLoaded.Add(this, &Localiser::HandleSceneLoaded);
  subscribed = true;
}

void Localiser::Unsubscribe() {
  if (!subscribed) return;
  // Cleared even if the controller is already gone, so that a later enable can subscribe afresh.
  subscribed = false;
  SceneController* flow = SceneController::exists() ? SceneController::Instance() : nullptr;
  if (flow) flow->SceneLoaded.Remove(this, &Localiser::HandleSceneLoaded);
}

void Localiser::HandleSceneLoaded(engine::Scene* /*scene*/, engine::LoadSceneMode /*mode*/) {
  OnLanguageChanged.Invoke(selectedLanguage);
}

void Localiser::SetSelectedLanguage(const std::string& code) {
  if (IsBlank(code)) return;
  // A code the data doesn't know (a damaged save, say) would blank every text: keep the current
  // language instead.
  if (loaded && !data.LanguageName(code)) return;
  // The language and the separator are both set before the event, because handlers read them back
  // while redrawing. Choosing the current language again still raises the event.
  selectedLanguage = code;
  numberFormatInfo.NumberDecimalSeparator = GetDecimalSeparator(code);
  OnLanguageChanged.Invoke(code);
}

// No value means the text is missing, which callers can tell apart from a text that is present but
// empty.
std::optional<std::string> Localiser::GetTextByCopyId(const std::string& copyId) const {
  if (!loaded || copyId.empty()) return std::nullopt;
  const std::string* text = data.Text(selectedLanguage, copyId);
  if (!text) return std::nullopt;
  return *text;
}

std::optional<std::string> Localiser::GetTextByCopyId(const std::string& copyId,
                                                      std::int64_t count) const {
  if (!loaded || copyId.empty()) return std::nullopt;
  // The category is tried first. With copy id "coins", count 3 and language "ru" the lookups are
  // "coins_few", "coins_other" and "coins", stopping at the first that exists.
  const std::string category = PluralRules::Category(selectedLanguage, count);
  const std::string* text = data.Text(selectedLanguage, copyId + "_" + category);
  if (!text) text = data.Text(selectedLanguage, copyId + "_other");
  if (!text) text = data.Text(selectedLanguage, copyId);
  if (!text) return std::nullopt;
  return ReplaceAll(*text, "{0}", std::to_string(count));
}

std::optional<std::string> Localiser::GetLanguageNameByCode(const std::string& code) const {
  if (!loaded) return std::nullopt;
  const std::string* name = data.LanguageName(code);
  if (!name) return std::nullopt;
  return *name;
}

// Codes are compared whole: an entry "ar" does not cover "ar-eg". Before a load the list is empty
// and the answer is false.
bool Localiser::IsRTL(const std::string& code) const {
  for (const std::string& c : data.languagesRTL)
    if (c == code) return true;
  return false;
}

// Tries the code's own entry, then the "default" entry, then a plain dot. There is no step from a
// regional code to its base language, so "de-at" without an entry goes straight to "default".
std::string Localiser::GetDecimalSeparator(const std::string& code) const {
  auto it = data.decimalSeparator.find(code);
  if (it == data.decimalSeparator.end()) it = data.decimalSeparator.find("default");
  return it == data.decimalSeparator.end() ? std::string(".") : it->second;
}

// Only builds the path, for example legal/legal-fr.html for "fr", and does not look whether the
// file exists.
std::string Localiser::OfflineLegalPage() const {
  const std::string code = IsSafeCode(selectedLanguage) ? selectedLanguage : defaultLanguage;
  return (std::filesystem::path(engine::Application::persistentDataPath()) / "legal" /
          ("legal-" + code + ".html"))
      .string();
}

// Ordinary links return what the data holds, without touching the network. Once the data is
// loaded, a legal link yields a result even if the data has no address for the language.
std::optional<std::string> Localiser::GetLinkById(const std::string& linkId) const {
  if (!loaded || linkId.empty()) return std::nullopt;
  std::optional<std::string> url;
  if (auto link = data.links.find(linkId); link != data.links.end())
    if (auto it = link->second.find(selectedLanguage); it != link->second.end()) url = it->second;
  if (!IsLegalLink(linkId)) return url;
  // The probe is called directly, so the caller waits for its answer. An unset probe counts as
  // offline.
  if (url && !url->empty() && LinkProbe() && LinkProbe()(*url, kLinkProbeTimeoutMs)) return url;
  return OfflineLegalPage();
}

engine::FontAsset* Localiser::GetFontById(const std::string& fontId) const {
  for (const Font& f : fonts)
    if (f.name == fontId) return f.fontAsset;
  return nullptr;
}

// Fonts are matched by asset name, not by pointer. One asset may be listed under several ids, and
// each is tried until one decides the matter; with no usable mapping the font comes back
// unchanged.
engine::FontAsset* Localiser::GetCorrectFont(engine::FontAsset* font) const {
  if (!loaded || !font) return font;
  auto language = data.fonts.find(selectedLanguage);
  for (const Font& entry : fonts) {
    if (!entry.fontAsset || entry.fontAsset->name() != font->name()) continue;
    std::optional<std::string> mapped;
    if (language != data.fonts.end())
      if (auto it = language->second.find(entry.name); it != language->second.end())
        mapped = it->second;
    // An id mapped to itself means keep this font, and ends the search before another id of the
    // same asset can swap it.
    if (mapped && *mapped == entry.name) return font;
    if (mapped)
      if (engine::FontAsset* swapped = GetFontById(*mapped)) return swapped;
  }
  return font;
}

engine::FontAsset* Localiser::DefaultFont() const {
  for (const Font& f : fonts)
    if (f.fontAsset) return f.fontAsset;
  return nullptr;
}

void Localiser::RefreshAllText() {
  OnLanguageChanged.Invoke(selectedLanguage);
}

void Localiser::RefreshAllTextElements() {
  OnLanguageChanged.Invoke(selectedLanguage);
}

std::string Localiser::GetDeviceLanguages() {
  return engine::DeviceLocale::Get();
}

std::vector<DeviceLanguage> Localiser::GetAllLanguages() const {
  std::vector<DeviceLanguage> out;
  const std::string device = GetDeviceLanguages();
  std::size_t start = 0;
  // For "de_AT,de" (8 characters) the pieces start at 0 and 6, and then start becomes 9 and the
  // loop ends. Pieces are trimmed, and those that do not parse are dropped.
  while (start <= device.size()) {
    std::size_t end = device.find(',', start);
    if (end == std::string::npos) end = device.size();
    std::string piece = device.substr(start, end - start);
    const std::size_t b = piece.find_first_not_of(" \t");
    const std::size_t e = piece.find_last_not_of(" \t");
    piece = b == std::string::npos ? std::string() : piece.substr(b, e - b + 1);
    if (auto parsed = DeviceLanguage::FromString(piece)) out.push_back(*parsed);
    start = end + 1;
  }
  for (const std::string& fallback : fallbackLanguages)
    if (auto parsed = DeviceLanguage::FromString(fallback)) out.push_back(*parsed);
  return out;
}

std::string Localiser::GetPreferredLanguage() const {
  // The list runs from the most to the least preferred language, fallbacks last: the first
  // language that matches wins, so a fallback never beats a language the device asked for. An
  // exact language-and-region match later in the list is still preferred over a language-only
  // match of the same language ("es_MX,es_419" chooses "es-419").
  const std::vector<DeviceLanguage> candidates = GetAllLanguages();
  for (std::size_t i = 0; i < candidates.size(); ++i) {
    const LocalisationData::LocaleMatch m =
        data.HasLocale(candidates[i].Code, candidates[i].Region);
    if (!m.found) continue;
    if (m.exact) return m.language;
    // With "fr_CA,en_GB,fr_FR" and data holding "fr-fr" and "en-gb", fr_CA matches by language
    // only, en_GB is stepped over for its different Code, and fr_FR then gives the exact match.
    for (std::size_t j = i + 1; j < candidates.size(); ++j) {
      if (candidates[j].Code != candidates[i].Code) continue;
      const LocalisationData::LocaleMatch later =
          data.HasLocale(candidates[j].Code, candidates[j].Region);
      if (later.exact) return later.language;
    }
    return m.language;
  }
  // Reached when no candidate matches, or when there are none. The default is returned without
  // being looked up in the data.
  return IsBlank(defaultLanguage) ? std::string("en-gb") : defaultLanguage;
}

// A missing text and a missing localiser both come back empty here; GetTextByCopyId keeps the
// difference.
std::string Localiser::Text(const std::string& copyId) {
  Localiser* l = exists() ? Instance() : nullptr;
  return l ? l->GetTextByCopyId(copyId).value_or("") : std::string();
}

std::string Localiser::Text(const std::string& copyId, std::int64_t count) {
  Localiser* l = exists() ? Instance() : nullptr;
  return l ? l->GetTextByCopyId(copyId, count).value_or("") : std::string();
}

bool Localiser::CurrentIsRTL() {
  Localiser* l = exists() ? Instance() : nullptr;
  return l && l->IsRTL(l->SelectedLanguage());
}

}  // namespace zk
