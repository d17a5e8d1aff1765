/*
 * Reacts to the race's end by updating the player's progress, then leads through the result
 * screens to the next scene. The update happens inside the event; saving and display follow in a
 * coroutine. A single race is handed over to ResultsPanel, which runs its own buttons. A cup goes
 * on here through one continue button whose action is replaced at each step: level results, cup
 * standings, then either the celebration and the mode screen or the next race. Callbacks hold this
 * component through a Ref and check it, since they may run after it is gone.
 */
#include "game/results/RaceResultsController.h"

#include "engine/core/GameObject.h"
#include "engine/serial/FieldVisitor.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "game/catalogue/UnlockScreen.h"
#include "game/core/DataManager.h"
#include "game/core/PlayerData.h"
#include "game/core/TransitoryLevelData.h"
#include "game/race/RaceAnimController.h"
#include "game/results/CupProgressPanel.h"
#include "game/results/CupStandings.h"
#include "game/results/CupStandingsPanel.h"
#include "game/results/CupWinCelebration.h"
#include "game/results/LevelData.h"
#include "game/results/RaceInfoData.h"
#include "game/results/ResultsPanel.h"
#include "game/scenes/SceneController.h"
#include "game/services/AnalyticsManager.h"
#include "game/vehicle/VehicleData.h"

namespace zk {

ENGINE_REGISTER_COMPONENT(RaceResultsController);

void RaceResultsController::Visit(engine::FieldVisitor& v) {
  engine::Field(v, "tld", tld);
  engine::Field(v, "playerData", playerData);
  engine::Field(v, "raceInfo", raceInfo);
  engine::Field(v, "raceAnimController", raceAnimController);
  engine::Field(v, "background", background);
  engine::Field(v, "flash", flash);
  engine::Field(v, "resultsPanel", resultsPanel);
  engine::Field(v, "cupStandingsPanel", cupStandingsPanel);
  engine::Field(v, "cupProgressPanel", cupProgressPanel);
  engine::Field(v, "cupWinCelebration", cupWinCelebration);
  engine::Field(v, "unlockScreen", unlockScreen);
  engine::Field(v, "homeBtn", homeBtn);
  engine::Field(v, "settingsBtn", settingsBtn);
  engine::Field(v, "continueBtn", continueBtn);
}

void RaceResultsController::Subscribe(bool on) {
  if (raceInfo == nullptr) return;
  // Removed before it is added, because both Awake and OnEnable subscribe. A doubled handler would
  // add the coins and advance the cup twice for one race.
  raceInfo->OnRaceEndWithResults.Remove(this, &RaceResultsController::OnRaceEndWithResults);
  if (on) raceInfo->OnRaceEndWithResults.Add(this, &RaceResultsController::OnRaceEndWithResults);
}

void RaceResultsController::Awake() {
  Subscribe(true);
  // The result screens start hidden; ShowResults and the steps after it turn on what they need.
  for (engine::GameObject* go : {background, flash, homeBtn, settingsBtn})
    if (go != nullptr) go->SetActive(false);
  if (resultsPanel != nullptr) resultsPanel->Hide();
  if (cupStandingsPanel != nullptr) cupStandingsPanel->HideInstant();
  if (cupProgressPanel != nullptr) cupProgressPanel->HideInstant();
  if (cupWinCelebration != nullptr) cupWinCelebration->Hide();
  if (continueBtn) {
    continueBtn->gameObject()->SetActive(false);
    continueBtn->onClick.Add(this, &RaceResultsController::PressContinue);
  }
}

void RaceResultsController::OnEnable() {
  Subscribe(true);
}

void RaceResultsController::OnDisable() {
  Subscribe(false);
}

void RaceResultsController::OnDestroy() {
  // The race record outlives the scene, so a handler left on it would point to a destroyed
  // component.
  Subscribe(false);
  continueTween.Kill();
  delay.Kill();
  if (continueBtn) continueBtn->onClick.Remove(this, &RaceResultsController::PressContinue);
}

void RaceResultsController::OnRaceEndWithResults(std::vector<RaceResult> results,
                                                 RaceResult playerResult) {
  // Nothing is booked or shown unless the player data, the level data and the race record are all
  // set.
  if (playerData == nullptr || tld == nullptr || raceInfo == nullptr) return;
  playerData->AddCoins(raceInfo->CoinsCollected());
  if (tld->SelectedGameMode() == GameMode::Cup && tld->CupStandings() != nullptr) {
    // The standings take in this race first, so that CupLevelCompleted is given them already
    // advanced.
    tld->CupStandings()->AdvanceCup(results);
    // Cup mode without standings falls through to the single-race branch. With no selected level
    // either, only the coins are booked.
    playerData->CupLevelCompleted(*tld->CupStandings(), tld->SelectedVehicle());
  } else if (tld->SelectedLevel() != nullptr) {
    playerData->SingleRaceCompleted(tld->SelectedLevel(), playerResult);
  }
  booked = true;
  StartCoroutine(ShowResults(playerResult));
}

// Takes the result by value, so the coroutine keeps its own copy after the event handler has
// returned.
engine::Routine RaceResultsController::ShowResults(RaceResult playerResult) {
  // Waits in real time, so a changed time scale does not stretch the pause.
  co_await engine::SecondsRealtime(kShowAfter);
  if (DataManager* data = DataManager::Instance()) data->Save();
  saved = true;
  if (raceInfo != nullptr) raceInfo->StartCleanUp();
  for (engine::GameObject* go : {background, flash})
    if (go != nullptr) go->SetActive(true);
  // The single race ends here: ResultsPanel takes over, and the home, settings and continue
  // buttons of the cup screens stay hidden.
  if (tld == nullptr || tld->SelectedGameMode() != GameMode::Cup) {
    if (resultsPanel != nullptr && playerData != nullptr)
      resultsPanel->Show(playerData->Stats.NewRecord(), playerResult);
    co_return;
  }
  for (engine::GameObject* go : {homeBtn, settingsBtn})
    if (go != nullptr) go->SetActive(true);
  if (cupStandingsPanel != nullptr) cupStandingsPanel->ShowLevelResults();
  if (cupProgressPanel != nullptr) cupProgressPanel->Show();
  if (raceAnimController != nullptr) raceAnimController->Show(true);
  engine::Ref<RaceResultsController> self(this);
  // The first cup step: the button appears at once and leads to the standings.
  ShowContinueBtn(true, [self] {
    if (self) self->ShowCupStandings();
  });
  if (AnalyticsManager* analytics = AnalyticsManager::Instance())
    analytics->UpdateCurrentScene(SceneName::Race, "race:cup results");
}

void RaceResultsController::PressContinue() {
  if (!continueAction) return;
  // Moved out and cleared before it runs, because the action itself changes continueAction:
  // ShowCupStandings calls HideContinueBtn, which would otherwise destroy the function while it is
  // running. It also means a second press finds nothing to do.
  std::function<void()> action = std::move(continueAction);
  continueAction = nullptr;
  action();
}

// Shows the button at once or after a delay of 3. The action is installed only when the button
// appears, so a press cannot trigger it early. continueTween holds the delay, the pop and the
// pulse in turn, so a single Kill stops whichever stage is running.
void RaceResultsController::ShowContinueBtn(bool instant, std::function<void()> action) {
  if (!continueBtn) return;
  continueTween.Kill();
  engine::Ref<engine::Button> button = continueBtn;
  engine::Ref<RaceResultsController> self(this);
  auto show = [self, button, action] {
    if (!self || !button) return;
    self->continueAction = action;
    button->gameObject()->SetActive(true);
    // Also brings the button back from the zero scale that HideContinueBtn shrinks it to.
    button->transform()->SetLocalScale(glm::vec3(0.8f));
    self->continueTween = engine::Tweens::Scale(button->transform(), 1.0f, 1.2f)
                              .SetEase(engine::Ease::OutElastic)
                              .SetUnscaled()
                              .SetTarget(self->gameObject())
                              .OnComplete([self, button] {
                                if (!self || !button) return;
                                // Once the pop has settled at 1.0, the button swings between 1.0
                                // and 1.1 without end, until continueTween is killed.
                                self->continueTween =
                                    engine::Tweens::Scale(button->transform(), 1.1f, 0.65f)
                                        .SetLoops(-1, engine::LoopType::Yoyo)
                                        .SetUnscaled()
                                        .SetTarget(self->gameObject());
                              });
  };
  if (instant)
    show();
  else
    continueTween = engine::Tweens::DelayedCall(3.0f, show, true, gameObject());
}

void RaceResultsController::HideContinueBtn() {
  // Cleared before the shrink starts, so presses on the shrinking button do nothing.
  continueAction = nullptr;
  if (!continueBtn) return;
  continueTween.Kill();
  engine::Ref<engine::Button> button = continueBtn;
  continueTween = engine::Tweens::Scale(button->transform(), 0.0f, 0.3f)
                      .SetEase(engine::Ease::OutQuart)
                      .SetUnscaled()
                      .SetTarget(gameObject())
                      .OnComplete([button] {
                        if (button) button->gameObject()->SetActive(false);
                      });
}

// The second cup step. Until the delayed button brings in ContinueCup, a press has no action to
// run.
void RaceResultsController::ShowCupStandings() {
  HideContinueBtn();
  engine::Ref<RaceResultsController> self(this);
  ShowContinueBtn(false, [self] {
    if (self) self->ContinueCup();
  });
  if (cupStandingsPanel != nullptr) cupStandingsPanel->ShowCupStandings();
  if (AnalyticsManager* analytics = AnalyticsManager::Instance())
    analytics->UpdateCurrentScene(SceneName::Race, "race:cup leaderboard");
}

// Runs then after the unlock screen has completed, or straight away when there is no such screen,
// so the flow goes on either way.
void RaceResultsController::ShowUnlocks(std::function<void()> then) {
  HideContinueBtn();
  if (unlockScreen == nullptr) {
    then();
    return;
  }
  // Added before Show, so that even a screen that completes at once would be heard.
  unlockScreen->OnComplete.Add(this, then);
  unlockScreen->Show();
}

// The last cup step: clears the screens away and, after a delay of 0.5, picks one of three ways
// on. A won cup gets the celebration first, any other finished cup goes to the unlocks and then
// the mode screen, and an unfinished cup goes to the unlocks and then the next race.
void RaceResultsController::ContinueCup() {
  if (cupStandingsPanel != nullptr) cupStandingsPanel->Hide();
  if (cupProgressPanel != nullptr) cupProgressPanel->Hide();
  for (engine::GameObject* go : {homeBtn, settingsBtn})
    if (go != nullptr) go->SetActive(false);
  if (raceAnimController != nullptr) raceAnimController->Hide();
  HideContinueBtn();
  engine::Ref<RaceResultsController> self(this);
  delay.Kill();
  delay = engine::Tweens::DelayedCall(
      0.5f,
      [self] {
        if (!self) return;
        const CupStandings* standings = self->tld != nullptr ? self->tld->CupStandings() : nullptr;
        // Captures nothing of the controller, so it can still change the scene if the controller
        // is gone by then.
        auto toModes = [] {
          if (SceneController* scenes = SceneController::Instance())
            scenes->LoadScene(SceneName::ModeSelect, true, SceneName::Loading);
        };
        // A won cup without a celebration screen drops to the next branch and still reaches the
        // mode screen.
        if (standings != nullptr && standings->HasCupFinished() && standings->DidPlayerWin() &&
            self->cupWinCelebration != nullptr) {
          self->cupWinCelebration->Show();
          if (AnalyticsManager* analytics = AnalyticsManager::Instance())
            analytics->UpdateCurrentScene(SceneName::Race, "race:cup win");
          self->ShowContinueBtn(false, [self, toModes] {
            if (!self) return;
            if (self->unlockScreen != nullptr)
              self->unlockScreen->OnUnlockStart.Add(self.get(), [self] {
                if (self && self->cupWinCelebration != nullptr) self->cupWinCelebration->Hide();
              });
            self->ShowUnlocks([self, toModes] {
              if (self && self->cupWinCelebration != nullptr) self->cupWinCelebration->Hide();
              toModes();
            });
          });
        } else if (standings != nullptr && standings->HasCupFinished()) {
          self->ShowUnlocks(toModes);
        } else {
          self->ShowUnlocks([] {
            if (SceneController* scenes = SceneController::Instance())
              scenes->LoadScene(SceneName::Race, true, SceneName::LoadingCup);
          });
        }
      },
      true, gameObject());
}

}  // namespace zk
