/*
 * Shows one language's name and tick, and reports a tap to its panel. OnClicked goes to the panel
 * first, which calls LanguageSelected on the other buttons to clear their ticks, and then shows
 * its own. Nothing is stored here: the choice is kept only when the player continues from the
 * panel.
 */
#include "game/localisation/LanguageButton.h"

#include "engine/core/GameObject.h"
#include "engine/serial/FieldVisitor.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/core/PlayerData.h"
#include "game/localisation/LanguagePanel.h"
#include "game/localisation/Localiser.h"

namespace zk {

ENGINE_REGISTER_COMPONENT(LanguageButton);

void LanguageButton::Visit(engine::FieldVisitor& v) {
  engine::Field(v, "panel", panel);
  engine::Field(v, "languageCode", languageCode);
  engine::Field(v, "playerData", playerData);
  engine::Field(v, "textElement", textElement);
  engine::Field(v, "btn", btn);
  engine::Field(v, "tick", tick);
}

void LanguageButton::Awake() {
  Localiser* l = Localiser::Instance();
  if (textElement && l) {
    textElement->SetText(l->GetLanguageNameByCode(languageCode).value_or(""));
    // Names are in their own language: the game's font, whose fallbacks cover every script.
    if (!textElement->font) textElement->font = l->DefaultFont();
  }
  if (tick) tick->SetActive(playerData && playerData->SelectedLanguage() == languageCode);
  if (btn) {
    // Removing first keeps a single listener, so one tap is handled once even if Awake runs again.
    btn->onClick.Remove(this, &LanguageButton::OnClicked);
    btn->onClick.Add(this, &LanguageButton::OnClicked);
  }
}

void LanguageButton::OnClicked() {
  if (panel) panel->LanguageSelected(languageCode);
  if (tick) tick->SetActive(true);
}

// Only clears a tick and never sets one.
void LanguageButton::LanguageSelected(const std::string& code) {
  if (tick && code != languageCode) tick->SetActive(false);
}

bool LanguageButton::TickShown() const {
  return tick && tick->activeSelf();
}

}  // namespace zk
