/*
 * Holds the language picked on its buttons as pending until the player continues. Awake takes the
 * stored language as the starting choice, LanguageSelected replaces it and has the other ticks
 * cleared, and OnContinue writes it to PlayerData, dismisses the panel and saves. OnClose
 * dismisses without writing anything.
 */
#include "game/localisation/LanguagePanel.h"

#include <cctype>

#include "engine/core/GameObject.h"
#include "engine/serial/AssetDatabase.h"
#include "engine/serial/FieldVisitor.h"
#include "engine/ui/Button.h"
#include "game/core/DataManager.h"
#include "game/core/PlayerData.h"
#include "game/localisation/LanguageButton.h"

namespace zk {

ENGINE_REGISTER_COMPONENT(LanguagePanel);

namespace {

bool IsBlank(const std::string& s) {
  for (char c : s)
    if (!std::isspace(static_cast<unsigned char>(c))) return false;
  return true;
}

}  // namespace

void LanguagePanel::Visit(engine::FieldVisitor& v) {
  engine::Field(v, "playerData", playerData);
  engine::Field(v, "languageButtons", languageButtons);
  engine::Field(v, "closeBtn", closeBtn);
  engine::Field(v, "continueBtn", continueBtn);
}

void LanguagePanel::Awake() {
  if (!playerData) playerData = engine::AssetDatabase::Get<PlayerData>("PlayerData");
  selected = playerData ? playerData->SelectedLanguage() : std::string();
  if (IsBlank(selected)) {
    // No language chosen yet: one must be picked before the panel can go.
    if (closeBtn) closeBtn->gameObject()->SetActive(false);
    if (continueBtn) continueBtn->gameObject()->SetActive(false);
  }
  if (closeBtn) {
    closeBtn->onClick.Remove(this, &LanguagePanel::OnClose);
    closeBtn->onClick.Add(this, &LanguagePanel::OnClose);
  }
  if (continueBtn) {
    continueBtn->onClick.Remove(this, &LanguagePanel::OnContinue);
    continueBtn->onClick.Add(this, &LanguagePanel::OnContinue);
  }
}

void LanguagePanel::LanguageSelected(const std::string& code) {
  selected = code;
  // The tapped button is left out, as it shows its own tick after this call.
  for (LanguageButton* b : languageButtons)
    if (b && b->languageCode != code) b->LanguageSelected(code);
  // Undoes the hiding in Awake; the close button stays hidden, so a first choice can only be
  // continued.
  if (continueBtn) continueBtn->gameObject()->SetActive(true);
}

void LanguagePanel::OnClose() {
  Dismiss();
}

void LanguagePanel::OnContinue() {
  if (IsBlank(selected)) return;
  if (playerData) playerData->SetSelectedLanguage(selected);
  Dismiss();
  // Dismiss has already passed the panel to Destroy, so nothing from here on should use its
  // members. The language has to be set before this for the save to include it.
  if (DataManager* data = DataManager::Instance()) data->Save();
}

// Destroyed rather than only switched off, so that whoever opened it can open another.
void LanguagePanel::Dismiss() {
  gameObject()->SetActive(false);
  engine::Destroy(gameObject());
}

}  // namespace zk
