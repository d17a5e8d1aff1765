/*
 * Gates play behind a switch, with hasAcceptedTerms as the one state that decides which of two
 * buttons shows. Awake and HandleToggle set it and call ShowButtons; HandleContinue tests it again
 * before it writes the agreement.
 */
#include "game/ui/ConsentPanel.h"

#include "engine/core/GameObject.h"
#include "engine/serial/FieldVisitor.h"
#include "engine/ui/Button.h"
#include "engine/ui/Toggle.h"
#include "game/core/DataManager.h"
#include "game/core/PlayerData.h"
#include "game/ui/GDPRAnimController.h"
#include "game/workshop/TeamMenuData.h"

namespace zk {

ENGINE_REGISTER_COMPONENT(ConsentPanel);

void ConsentPanel::Visit(engine::FieldVisitor& v) {
  Field(v, "playerData", playerData);
  Field(v, "teamToShow", teamToShow);
  Field(v, "toggle", toggle);
  Field(v, "disabledBtn", disabledBtn);
  Field(v, "enabledBtn", enabledBtn);
  Field(v, "animController", animController);
}

void ConsentPanel::Awake() {
  // The buttons and switches are the panel's own children and go with it: no unsubscribing.
  if (!animController) animController = GetComponentInChildren<GDPRAnimController>(true);
  if (animController) animController->SetData(teamToShow);
  if (toggle) {
    // Set before the listener is added and without notifying, so this reset does not run
    // HandleToggle.
    toggle->SetIsOnWithoutNotify(false);
    toggle->onValueChanged.Add(this, &ConsentPanel::HandleToggle);
  }
  if (enabledBtn) enabledBtn->onClick.Add(this, &ConsentPanel::HandleContinue);
  hasAcceptedTerms = false;
  ShowButtons();
}

void ConsentPanel::ShowButtons() {
  if (disabledBtn) disabledBtn->SetActive(!hasAcceptedTerms);
  if (enabledBtn) enabledBtn->gameObject()->SetActive(hasAcceptedTerms);
}

void ConsentPanel::HandleToggle(bool agreed) {
  hasAcceptedTerms = agreed;
  ShowButtons();
  if (!animController) return;
  if (agreed)
    animController->AnimateOut(nullptr);
  else
    animController->AnimateIn();
}

void ConsentPanel::HandleContinue() {
  // A second press while the destruction is pending returns here, so the agreement is stored and
  // saved once.
  if (!hasAcceptedTerms || IsDestroyPending()) return;
  engine::Destroy(gameObject());
  // Destruction is still pending at this point, so the members can be used. The flag is set before
  // Save so that the save can include it.
  if (playerData) playerData->SetHasAgreedToTerms(true);
  if (DataManager* data = DataManager::Instance()) data->Save();
}

}  // namespace zk
