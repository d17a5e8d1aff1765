/*
 * Runs the settings panel: Awake shows the current sound state and connects the controls to the
 * methods below. Erasing the saved game takes two steps: AskReset opens a confirmation dialog with
 * this panel as its receiver, and the answer arrives in OnSuccess or OnFail. Meanwhile
 * confirmObject marks the question as open, and Close, OpenLanguage, Quit and a second AskReset do
 * nothing while it is set. CloseDialog clears that mark, so both answers go through it first.
 */
#include "game/ui/SettingsPanel.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/platform/Url.h"
#include "engine/serial/FieldVisitor.h"
#include "engine/serial/SceneFile.h"
#include "engine/serial/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Toggle.h"
#include "game/audio/SoundManager.h"
#include "game/core/DataManager.h"
#include "game/core/GameConfigData.h"
#include "game/scenes/SceneController.h"
#include "game/services/WebViewManager.h"
#include "game/ui/ConfirmationPanel.h"

namespace zk {

ENGINE_REGISTER_COMPONENT(SettingsPanel);

// The open language panel and dialog are left out, as they exist only while the panel runs.
void SettingsPanel::Visit(engine::FieldVisitor& v) {
  Field(v, "gameConfigData", gameConfigData);
  Field(v, "languagePanelTemplate", languagePanelTemplate);
  Field(v, "uiGroup", uiGroup);
  Field(v, "musicToggle", musicToggle);
  Field(v, "soundToggle", soundToggle);
  Field(v, "closeButton", closeButton);
  Field(v, "continueBtn", continueBtn);
  Field(v, "languageButton", languageButton);
  Field(v, "resetButton", resetButton);
  Field(v, "rateButton", rateButton);
  Field(v, "quitButton", quitButton);
  Field(v, "confirmationTemplate", confirmationTemplate);
}

void SettingsPanel::Awake() {
  // The buttons and switches are the panel's own children and go with it: no unsubscribing.
  if (closeButton) closeButton->onClick.Add(this, &SettingsPanel::Close);
  if (continueBtn) continueBtn->onClick.Add(this, &SettingsPanel::Close);
  if (languageButton) languageButton->onClick.Add(this, &SettingsPanel::OpenLanguage);
  if (resetButton) resetButton->onClick.Add(this, &SettingsPanel::AskReset);
  if (rateButton) rateButton->onClick.Add(this, &SettingsPanel::Rate);
  if (quitButton) {
    quitButton->onClick.Add(this, &SettingsPanel::Quit);
    // Off the desktop the button is hidden rather than left unconnected.
    if (engine::Url::CurrentPlatform() != engine::Url::Platform::Desktop)
      quitButton->gameObject()->SetActive(false);
  }
  SoundManager* sound = SoundManager::Instance();
  if (musicToggle) {
    // The switch means "on" while the manager stores "muted", hence the negation; without a
    // manager it shows on. Setting it silently and before subscribing keeps the opening of the
    // panel from writing the setting back.
    musicToggle->SetIsOnWithoutNotify(!(sound && sound->GetMusicMute()));
    musicToggle->onValueChanged.Add(this, &SettingsPanel::HandleMusic);
  }
  if (soundToggle) {
    soundToggle->SetIsOnWithoutNotify(!(sound && sound->GetSFXMute()));
    soundToggle->onValueChanged.Add(this, &SettingsPanel::HandleSound);
  }
}

// Climbs to the root and keeps overwriting the result, so the outermost canvas wins over nested
// ones. With no canvas at all, new panels go under this panel itself.
engine::Transform* SettingsPanel::CanvasTransform() const {
  engine::Canvas* canvas = nullptr;
  for (engine::Transform* t = transform(); t; t = t->parent())
    if (auto* c = t->gameObject()->GetComponent<engine::Canvas>()) canvas = c;
  return canvas ? canvas->transform() : transform();
}

void SettingsPanel::HandleMusic(bool on) {
  // Negated again on the way back: switching the toggle off passes true as the mute state.
  if (SoundManager* sound = SoundManager::Instance()) sound->SetMusicMute(!on);
}

void SettingsPanel::HandleSound(bool on) {
  if (SoundManager* sound = SoundManager::Instance()) sound->SetSFXMute(!on);
}

void SettingsPanel::Close() {
  if (confirmObject) return;  // the question is answered first
  engine::Destroy(gameObject());
}

void SettingsPanel::OpenLanguage() {
  // A second tap must not stack another language panel, and none may open over the reset question.
  if (languagePanel || !languagePanelTemplate || confirmObject) return;
  languagePanel = engine::Instantiate(languagePanelTemplate, CanvasTransform());
}

void SettingsPanel::Rate() {
  if (!gameConfigData) return;
  // The store leaves the game: a grown-up passes the gate first.
  WebViewManager* web = WebViewManager::Instance();
  // Without the manager the tap does nothing; no page is opened around it.
  if (!web) return;
  switch (engine::Url::CurrentPlatform()) {
    case engine::Url::Platform::IPhone:
      web->OpenStorePage(gameConfigData->StoreUrlIOS());
      break;
    case engine::Url::Platform::Android:
      web->OpenStorePage(gameConfigData->StoreUrlGoogle());
      break;
    case engine::Url::Platform::Desktop:
      // A desktop has no store app: the same store page, on the web.
      web->OpenStorePage(engine::Url::ForDesktop(gameConfigData->StoreUrlGoogle()));
      break;
  }
}

void SettingsPanel::AskReset() {
  if (confirmObject || !confirmationTemplate) return;
  auto* panel = ConfirmationPanel::Open(confirmationTemplate, CanvasTransform());
  // Nothing has changed up to here, so if the dialog cannot be made the settings stay visible and
  // usable.
  if (!panel) return;
  confirmObject = panel;
  // The dialog shows the bin the child just pressed, so the question reads without words.
  engine::Image* icon = resetButton ? resetButton->GetComponent<engine::Image>() : nullptr;
  // The cast selects the IConfirmable base, through which the dialog can reach OnSuccess and
  // OnFail. A missing button or image only means a dialog without an icon.
  panel->Confirm(kResetTextKey, static_cast<IConfirmable*>(this), icon ? icon->sprite() : nullptr);
  // Hidden last, once the dialog exists; OnFail is the one place that shows the group again.
  if (uiGroup) uiGroup->SetActive(false);
}

void SettingsPanel::CloseDialog() {
  if (confirmObject) engine::Destroy(confirmObject->gameObject());
  // Clearing the reference at once lifts the guards in Close, OpenLanguage, AskReset and Quit.
  // With no dialog open the method has no effect.
  confirmObject.reset();
}

// The data is cleared before the splash scene is requested, so that the game starts over from the
// erased state. The controls stay hidden because the scene is being left.
void SettingsPanel::OnSuccess() {
  CloseDialog();
  if (DataManager* data = DataManager::Instance()) data->ClearData();
  if (SceneController* scenes = SceneController::Instance())
    scenes->LoadScene(SceneName::Splash, true, SceneName::Loading);
}

// Refusing leaves the saved game untouched and returns to the settings as they were.
void SettingsPanel::OnFail() {
  CloseDialog();
  if (uiGroup) uiGroup->SetActive(true);
}

void SettingsPanel::Quit() {
  if (confirmObject) return;
  // The quit path saves the progress before the engine shuts down.
  engine::Application::Quit();
}

}  // namespace zk
