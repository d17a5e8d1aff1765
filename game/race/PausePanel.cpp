/*
 * Shows and hides the pause panel and carries out what the player picks on it. The race's OnPaused
 * and OnResumed events drive Show and Hide, and isOpen tells the delayed close whether the panel
 * was reopened meanwhile. Home, levels and restart go through Ask, which notes the target scene
 * and opens a confirmation dialog; the answer comes back through OnSuccess or OnFail. Continue
 * needs no question: it hides the panel and resumes the race directly.
 */
#include "game/race/PausePanel.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/serial/FieldVisitor.h"
#include "engine/serial/SceneFile.h"
#include "engine/serial/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/Toggle.h"
#include "game/audio/SoundManager.h"
#include "game/core/TransitoryLevelData.h"
#include "game/race/HudMotion.h"
#include "game/results/CupStandings.h"
#include "game/results/RaceInfoData.h"
#include "game/scenes/SceneController.h"
#include "game/ui/ConfirmationPanel.h"

namespace zk {

ENGINE_REGISTER_COMPONENT(PausePanel);

void PausePanel::Visit(engine::FieldVisitor& v) {
  engine::Field(v, "tld", tld);
  engine::Field(v, "raceInfoData", raceInfoData);
  engine::Field(v, "wrapper", wrapper);
  engine::Field(v, "panel", panel);
  engine::Field(v, "musicToggle", musicToggle);
  engine::Field(v, "sfxToggle", sfxToggle);
  engine::Field(v, "homeButton", homeButton);
  engine::Field(v, "levelsButton", levelsButton);
  engine::Field(v, "restartButton", restartButton);
  engine::Field(v, "continueButton", continueButton);
  engine::Field(v, "confirmationTemplate", confirmationTemplate);
}

void PausePanel::Awake() {
  if (wrapper != nullptr) wrapper->SetActive(false);
}

// Both handlers are removed before they are added, so calling this twice with true still leaves
// one of each. With false it stops after the removal.
void PausePanel::Subscribe(bool on) {
  if (raceInfoData == nullptr) return;
  raceInfoData->OnPaused.Remove(this, &PausePanel::Show);
  raceInfoData->OnResumed.Remove(this, &PausePanel::Hide);
  if (!on) return;
  raceInfoData->OnPaused.Add(this, &PausePanel::Show);
  raceInfoData->OnResumed.Add(this, &PausePanel::Hide);
}

void PausePanel::Start() {
  Subscribe(true);
  if (musicToggle != nullptr) musicToggle->onValueChanged.Add(this, &PausePanel::MusicToggled);
  if (sfxToggle != nullptr) sfxToggle->onValueChanged.Add(this, &PausePanel::SoundToggled);
  if (homeButton != nullptr) homeButton->onClick.Add(this, &PausePanel::HomePressed);
  if (levelsButton != nullptr) levelsButton->onClick.Add(this, &PausePanel::LevelsPressed);
  if (restartButton != nullptr) restartButton->onClick.Add(this, &PausePanel::RestartPressed);
  if (continueButton != nullptr) continueButton->onClick.Add(this, &PausePanel::ContinuePressed);
}

void PausePanel::OnDestroy() {
  Subscribe(false);
  auto drop = [this](engine::Button* b) {
    // A widget may be torn down before the panel, so each one is checked with IsGone before its
    // handlers are removed.
    if (b != nullptr && !engine::IsGone(b)) b->onClick.Remove(this);
  };
  drop(homeButton);
  drop(levelsButton);
  drop(restartButton);
  drop(continueButton);
  if (musicToggle != nullptr && !engine::IsGone(musicToggle))
    musicToggle->onValueChanged.Remove(this);
  if (sfxToggle != nullptr && !engine::IsGone(sfxToggle)) sfxToggle->onValueChanged.Remove(this);
}

void PausePanel::Show() {
  isOpen = true;
  if (wrapper != nullptr) wrapper->SetActive(true);
  // The switches show "sound on", the opposite of the stored mute flag: muted music gives an
  // unticked toggle. They are set without notifying, so that opening the panel does not run
  // MusicToggled or SoundToggled and write the settings back.
  if (musicToggle != nullptr) musicToggle->SetIsOnWithoutNotify(!SoundManager::GetMusicMute());
  if (sfxToggle != nullptr) sfxToggle->SetIsOnWithoutNotify(!SoundManager::GetSFXMute());
  if (panel != nullptr) hud::PopIn(panel->transform());
}

void PausePanel::Hide() {
  isOpen = false;
  // With no panel to animate there is nothing to wait for, so the wrapper goes off at once.
  if (panel == nullptr) {
    if (wrapper != nullptr) wrapper->SetActive(false);
    return;
  }
  hud::PopOut(panel->transform(), true);
  // Drops the close left from an earlier Hide. Otherwise, after a quick hide, show and hide, the
  // first timer would find isOpen false and switch the wrapper off in the middle of the second
  // shrink.
  StopCoroutine(closing);
  closing = StartCoroutine(CloseAfterPopOut());
}

engine::Routine PausePanel::CloseAfterPopOut() {
  co_await engine::SecondsRealtime(hud::kPopOutSeconds);
  // Opened again while shrinking: stay.
  if (!isOpen && wrapper != nullptr) wrapper->SetActive(false);
}

void PausePanel::MusicToggled(bool on) {
  SoundManager::SetMusicMute(!on);
}

void PausePanel::SoundToggled(bool on) {
  SoundManager::SetSFXMute(!on);
}

void PausePanel::ContinuePressed() {
  // While a question is open the race stays paused until it is answered.
  if (IsAsking()) return;
  Hide();
  if (raceInfoData != nullptr) raceInfoData->Resume();
}

void PausePanel::Ask(SceneName target, bool restart) {
  // One question at a time: a second tap behind the dialog would stack another.
  if (IsAsking() || confirmationTemplate == nullptr) return;
  // Kept until the dialog answers: OnSuccess reads both to know where to go and whether the cup
  // standings survive.
  targetScene = target;
  isRestart = restart;
  engine::GameObject* go = engine::Instantiate(confirmationTemplate, transform()->parent());
  if (go == nullptr) return;
  confirmObject = go;
  if (auto* dialog = go->GetComponent<ConfirmationPanel>())
    dialog->Confirm("areYouSureLoseProgress", this);
}

void PausePanel::LevelsPressed() {
  // Without level data the mode counts as not a cup, and the world selection is the target.
  const bool cup = tld != nullptr && tld->SelectedGameMode() == GameMode::Cup;
  Ask(cup ? SceneName::CupSelect : SceneName::WorldSelect, false);
}

void PausePanel::HomePressed() {
  Ask(SceneName::Splash, false);
}

void PausePanel::RestartPressed() {
  Ask(SceneName::Race, true);
}

// The player declined: only the dialog goes. Clearing confirmObject makes IsAsking false, so the
// panel's buttons work again.
void PausePanel::OnFail() {
  if (confirmObject.get() != nullptr) engine::Destroy(confirmObject.get());
  confirmObject = nullptr;
}

void PausePanel::OnSuccess() {
  if (confirmObject.get() != nullptr) engine::Destroy(confirmObject.get());
  confirmObject = nullptr;
  // Leaving for home or the level selection gives up the cup, so its standings are cleared. A
  // restart keeps them.
  if (!isRestart && tld != nullptr && tld->CupStandings() != nullptr)
    tld->CupStandings()->ClearAll();
  // Must come before Resume below: the panel stays up while the scene changes, instead of popping
  // out on the resume event.
  if (raceInfoData != nullptr) raceInfoData->OnResumed.Remove(this, &PausePanel::Hide);
  if (SceneController* scenes = SceneController::Instance())
    scenes->LoadScene(targetScene, true, SceneName::Loading);
  if (raceInfoData != nullptr) raceInfoData->Resume();
}

}  // namespace zk
