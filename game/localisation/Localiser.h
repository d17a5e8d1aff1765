#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/serial/TypeRegistry.h"
#include "game/core/SingletonMB.h"
#include "game/localisation/CopyId.h"
#include "game/localisation/DeviceLanguage.h"
#include "game/localisation/Font.h"
#include "game/localisation/LocalisationData.h"
#include "game/localisation/NumberFormatInfo.h"

namespace engine {
class FontAsset;
class Scene;
}  // namespace engine

namespace zk {

// Every text of the game in every language: chooses the language at start from the device's
// preferences, switches it, tells every text to redraw (after each switch and each scene load),
// swaps fonts per language, knows right-to-left languages and decimal separators, and resolves
// localised links with offline copies of the legal pages.
//
// Screens never show literal texts: a text object carries a TextElementLocaliser with a copy id,
// and code asks GetTextByCopyId(CopyId("areYouSure")). The texts live in
// assets/localisation/localisation.json.
class Localiser : public SingletonMB<Localiser> {
 public:
  ENGINE_TYPE_NAME(Localiser)
  void Visit(engine::FieldVisitor& v) override;

  // Configured.
  std::string defaultLanguage = "en-gb";
  std::string localisationJSON = "localisation/localisation.json";  // under the assets folder
  std::vector<std::string> fallbackLanguages;
  // The fonts the game can swap between; every shipped font asset when left empty.
  std::vector<Font> fonts;

  // Raised with the language code whenever every text must be redrawn.
  engine::Event<std::string> OnLanguageChanged;

  std::vector<DeviceLanguage>& Languages() { return languages; }

  const std::string& SelectedLanguage() const { return selectedLanguage; }
  // Switches to `code` and redraws every text; an empty or white-space code, or one the data
  // doesn't list, is ignored.
  void SetSelectedLanguage(const std::string& code);

  std::optional<std::string> GetTextByCopyId(const std::string& copyId) const;
  // The text for a number: the copy id's plural form for `count` in the current language
  // ("<id>_one", "<id>_few", ... falling back to "<id>_other", then "<id>"), with "{0}" replaced
  // by the number.
  std::optional<std::string> GetTextByCopyId(const std::string& copyId, std::int64_t count) const;
  std::optional<std::string> GetLanguageNameByCode(const std::string& code) const;
  bool IsRTL(const std::string& code) const;
  std::string GetDecimalSeparator(const std::string& code) const;
  const NumberFormatInfo& GetCurrentNumberFormatInfo() const { return numberFormatInfo; }
  std::optional<std::string> GetLinkById(const std::string& linkId) const;
  engine::FontAsset* GetCorrectFont(engine::FontAsset* font) const;
  engine::FontAsset* GetFontById(const std::string& fontId) const;
  void RefreshAllText();
  void RefreshAllTextElements();

  // Replaces the data with a JSON text and chooses the language again, as on creation, without
  // a notification (tests and tools; the game reads its file once). False when it is not JSON.
  bool LoadLocalisationText(const std::string& json);

  // The font texts use when their scene names none: the first configured font.
  engine::FontAsset* DefaultFont() const;
  const LocalisationData& localisationData() const { return data; }
  bool IsLoaded() const { return loaded; }

  // The device's language string ("de_AT,de,en_GB"); the desktop's locale variables.
  static std::string GetDeviceLanguages();
  std::vector<DeviceLanguage> GetAllLanguages() const;
  std::string GetPreferredLanguage() const;

  // Whether a web address answers with status 200 within the time-out. Replaceable (tests).
  static std::function<bool(const std::string& url, int timeoutMs)>& LinkProbe();
  static constexpr int kLinkProbeTimeoutMs = 2000;

  // Helpers for code: the running localiser's text, or an empty one.
  static std::string Text(const std::string& copyId);
  static std::string Text(const std::string& copyId, std::int64_t count);
  static bool CurrentIsRTL();

 protected:
  void OnAwake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void Subscribe();
  void Unsubscribe();
  void HandleSceneLoaded(engine::Scene* scene, engine::LoadSceneMode mode);
  // The copy of the legal page of the current language in the private files folder.
  std::string OfflineLegalPage() const;

  std::vector<DeviceLanguage> languages;
  std::string selectedLanguage;
  LocalisationData data;
  bool loaded = false;
  NumberFormatInfo numberFormatInfo;
  bool subscribed = false;
};

}  // namespace zk
