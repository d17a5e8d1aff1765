/*
 * Runs the workshop from the first station until another scene is loaded. A step comes in two
 * halves: NextStation or PreviousStation changes CurrIndex and calls Deactivate on the station
 * being left, and the vehicle waits until Move is called, as PaintStation does once its own exit
 * has played. Move drives the vehicle out, and after a delay MoveToPosition brings it in again at
 * CurrIndex and activates the station there. IsInTransition blocks further steps over that span.
 * After the last station isDone turns Move towards the final buttons or the race, and Done stores
 * the vehicle before leaving.
 */
#include "game/workshop/MakeSceneController.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/serial/FieldVisitor.h"
#include "engine/serial/SceneFile.h"
#include "engine/serial/Template.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "game/catalogue/MakeData.h"
#include "game/catalogue/UnlockInfoPanel.h"
#include "game/core/PlayerData.h"
#include "game/core/TransitoryLevelData.h"
#include "game/results/NormalLevelData.h"
#include "game/scenes/SceneController.h"
#include "game/services/AnalyticsManager.h"
#include "game/ui/Carousel.h"
#include "game/ui/ConfirmationPanel.h"
#include "game/ui/IdleTimer.h"
#include "game/vehicle/MakeVehicle.h"
#include "game/vehicle/Vehicle.h"
#include "game/vehicle/VehicleData.h"
#include "game/workshop/BodyStation.h"
#include "game/workshop/MakeSceneAnimationController.h"
#include "game/workshop/Station.h"
#include "game/workshop/Team.h"

namespace zk {

ENGINE_REGISTER_COMPONENT(MakeSceneController);

void MakeSceneController::Visit(engine::FieldVisitor& v) {
  engine::Field(v, "AnimationController", AnimationController);
  engine::Field(v, "transitionTime", transitionTime);
  engine::Field(v, "transitoryLevelData", transitoryLevelData);
  engine::Field(v, "makeData", makeData);
  engine::Field(v, "playerData", playerData);
  engine::Field(v, "stations", stations);
  engine::Field(v, "carPlatform", carPlatform);
  engine::Field(v, "makeVehicle", makeVehicle);
  engine::Field(v, "background", background);
  engine::Field(v, "gradientBackground", gradientBackground);
  engine::Field(v, "coinCounter", coinCounter);
  engine::Field(v, "continueBtn", continueBtn);
  engine::Field(v, "continueBtnHitArea", continueBtnHitArea);
  engine::Field(v, "backBtn", backBtn);
  engine::Field(v, "raceNowBtn", raceNowBtn);
  engine::Field(v, "makeAnotherBtn", makeAnotherBtn);
  engine::Field(v, "confirmationTemplate", confirmationTemplate);
  engine::Field(v, "uiContainer", uiContainer);
  engine::Field(v, "conveyorBelt", conveyorBelt);
  engine::Field(v, "unlockInfoPanel", unlockInfoPanel);
}

namespace {

// The hints wait while the vehicle moves between stations or a question is open.
void SetIdle(bool allowed) {
  // Both checks come before Instance, so a scene without a timer, or one that is quitting, is left
  // as it is.
  if (!IdleTimer::exists() || IdleTimer::Quitting()) return;
  IdleTimer* timer = IdleTimer::Instance();
  if (timer == nullptr) return;
  if (allowed) {
    timer->EnableIdle();
  } else {
    timer->DisableIdle();
  }
}

VehicleData* Selected(const TransitoryLevelData* tld) {
  return tld != nullptr ? tld->SelectedVehicle() : nullptr;
}

// An empty reference is passed over, so a scene may leave out a button.
void SetShown(const engine::Ref<engine::Button>& b, bool shown) {
  if (b) b->gameObject()->SetActive(shown);
}

}  // namespace

void MakeSceneController::Awake() {
  VehicleData* vehicle = Selected(transitoryLevelData);
  // A vehicle that is already valid or saveable is being edited; anything else, no selection
  // included, counts as a new one.
  IsEditMode = vehicle != nullptr && (vehicle->IsValid() || vehicle->IsSaveable());
  // Start reads the vehicle's team to choose the characters, so a missing team is filled in here,
  // one phase earlier.
  if (vehicle != nullptr && vehicle->team == nullptr && makeData != nullptr)
    vehicle->SetTeam(makeData->GetTeamById(""));
  prevIndex = 0;
  IsInTransition = false;
  isDone = false;
  // Editing opens on station 1 while prevIndex is 0, so MoveToPosition finds 0 < 1 and treats the
  // first arrival as forward. A new vehicle opens on 0, where 0 < 0 is false, so it comes in from
  // the other side and the station gets Activate(false).
  CurrIndex = IsEditMode ? 1 : 0;
  HideUnlockInfoPanel();
  SetFinalButtonsShown(false);
}

void MakeSceneController::Start() {
  VehicleData* vehicle = Selected(transitoryLevelData);
  if (AnimationController != nullptr && makeData != nullptr)
    AnimationController->SetCharacters(makeData->GetTeamMakeDataById(
        vehicle != nullptr && vehicle->team != nullptr ? vehicle->team->Id() : ""));
  BindButtons();
  // Disabled and empty entries go first, so that CurrIndex and Neighbour count just the stations
  // in use. This has to happen before MoveToPosition, which keeps a pointer into the vector that a
  // later erase would spoil.
  stations.erase(std::remove_if(stations.begin(), stations.end(),
                                [](const StationDetails& s) {
                                  return !s.isEnabled || s.stationController == nullptr;
                                }),
                 stations.end());
  for (StationDetails& s : stations) s.stationController->makeSceneController = this;
  if (stations.empty()) return;
  // Awake chose the index before the list was cut down: with one station left, an edit start at 1
  // becomes 0. The empty list has returned already, since clamp needs an upper bound that is not
  // below 0.
  CurrIndex = std::clamp(CurrIndex, 0, static_cast<int>(stations.size()) - 1);
  HideContinueButton();
  MoveToPosition(CurrIndex);
  engine::Ref<MakeSceneController> self(this);
  // The first station gets its continue button one second after opening, provided it can already
  // be left and no step has begun meanwhile. The station is looked up when the call fires, through
  // a reference that is tested in case the workshop has gone.
  engine::Tweens::DelayedCall(
      1.0f,
      [self] {
        Station* station = self ? self->CurrentStation() : nullptr;
        if (station != nullptr && !self->IsInTransition && station->canProgress)
          self->ShowContinueButton();
      },
      true, gameObject());
}

void MakeSceneController::BindButtons() {
  if (backBtn) backBtn->onClick.Add(this, &MakeSceneController::PreviousStation);
  if (continueBtn) continueBtn->onClick.Add(this, &MakeSceneController::NextStation);
  if (continueBtnHitArea) continueBtnHitArea->onClick.Add(this, &MakeSceneController::NextStation);
  if (raceNowBtn) raceNowBtn->onClick.Add(this, &MakeSceneController::DoneRace);
  if (makeAnotherBtn) makeAnotherBtn->onClick.Add(this, &MakeSceneController::DoneGarage);
}

Station* MakeSceneController::CurrentStation() const {
  if (CurrIndex < 0 || CurrIndex >= static_cast<int>(stations.size())) return nullptr;
  return stations[static_cast<std::size_t>(CurrIndex)].stationController;
}

// Looks the station up by pointer rather than by CurrIndex, because a station asks while it is
// being left, when CurrIndex has already moved on. A step off either end gives null: from position
// 0, step -1 leads to -1.
Station* MakeSceneController::Neighbour(const Station* station, int step) const {
  for (std::size_t i = 0; i < stations.size(); ++i) {
    if (stations[i].stationController != station) continue;
    const int j = static_cast<int>(i) + step;
    if (j < 0 || j >= static_cast<int>(stations.size())) return nullptr;
    return stations[static_cast<std::size_t>(j)].stationController;
  }
  return nullptr;
}

// The arriving half of a step. It expects CurrIndex and prevIndex to be set already, since the
// direction is taken from them and not from the argument.
void MakeSceneController::MoveToPosition(int position) {
  if (position < 0 || position >= static_cast<int>(stations.size())) return;
  currentStationDetails = &stations[static_cast<std::size_t>(position)];
  // Hints were switched off when the step began and come back once the arrival has had its full
  // time.
  engine::Tweens::DelayedCall(
      transitionTime, [] { SetIdle(true); }, true, gameObject());
  Station* station = currentStationDetails->stationController;
  // The large hit area is offered on the body station alone; elsewhere the player has to use the
  // button itself.
  if (continueBtnHitArea)
    continueBtnHitArea->gameObject()->SetActive(dynamic_cast<BodyStation*>(station) != nullptr);
  if (coinCounter != nullptr) coinCounter->SetActive(currentStationDetails->showCoinCounter);
  SetShown(backBtn, false);
  const bool forward = prevIndex < CurrIndex;
  if (makeVehicle != nullptr) {
    engine::Transform* t = makeVehicle->transform();
    // The exit tween from Move may still be running on this transform and would pull against the
    // new one, so it is killed before the vehicle is placed. A forward step leaves towards -60 and
    // enters from 100, which makes the vehicle travel one way throughout.
    engine::Tweens::Kill(t);
    t->SetLocalPosition({forward ? kEnterX : -kEnterX, 0.0f, 0.0f});
    followVehicle = true;
    engine::Tweens::LocalMoveX(t, 0.0f, transitionTime)
        .SetEase(engine::Ease::OutSine)
        .SetUnscaled();
  }
  engine::Ref<MakeSceneController> self(this);
  if (carPlatform != nullptr) {
    engine::Tweens::Kill(carPlatform);
    // The end of the platform's slide is what closes the transition. Without a platform the flag
    // is cleared at once, or no further step would be accepted.
    engine::Tweens::LocalMoveX(carPlatform, currentStationDetails->position, transitionTime)
        .SetEase(engine::Ease::InOutSine)
        .SetUnscaled()
        .OnComplete([self] {
          if (self) self->IsInTransition = false;
        });
  } else {
    IsInTransition = false;
  }
  if (background != nullptr)
    engine::Tweens::ColorTo(background, currentStationDetails->stationColor, transitionTime)
        .SetUnscaled();
  if (gradientBackground != nullptr)
    engine::Tweens::ColorTo(gradientBackground, currentStationDetails->gradientColor,
                            transitionTime)
        .SetUnscaled();
  // Activate is called as the vehicle sets off, not when it arrives; a station that needs it at
  // rest waits for transitionTime itself, as PaintStation does.
  if (station != nullptr) station->Activate(forward);
  if (CurrIndex > 0 && AnimationController != nullptr) AnimationController->StartCharacterAnims();
}

void MakeSceneController::LateUpdate() {
  // The belt under the car runs with it while it drives on and off.
  if (followVehicle && conveyorBelt != nullptr && makeVehicle != nullptr) {
    // Only x is copied, so the belt keeps its own height and depth. It also jumps with the vehicle
    // when MoveToPosition places it at the far side.
    glm::vec3 p = conveyorBelt->localPosition();
    p.x = makeVehicle->transform()->localPosition().x;
    conveyorBelt->SetLocalPosition(p);
  }
}

// The leaving half of a forward step. It does nothing during a transition, while a question is
// open, or when the station says it cannot be left yet.
void MakeSceneController::NextStation() {
  Station* station = CurrentStation();
  if (IsInTransition || station == nullptr || !station->canProgress || confirmObject) return;
  // Letting go after dragging the row can also count as a click on what lies beneath, so a press
  // that scrolled is not taken as a wish to continue.
  if (station->partCarousel && station->partCarousel->ScrolledSinceMouseDown()) return;
  HideContinueButton();
  if (continueBtnHitArea) continueBtnHitArea->gameObject()->SetActive(false);
  SetIdle(false);
  if (CurrIndex < static_cast<int>(stations.size()) - 1) {
    // The indexes change before Deactivate, because the station may call SkipStation and Move
    // afterwards and both work from the new CurrIndex.
    prevIndex = CurrIndex;
    CurrIndex += 1;
    IsInTransition = true;
  } else {
    // CurrIndex stays on the last station here; the Move that follows reads isDone and ends the
    // workshop instead of driving on.
    isDone = true;
  }
  station->Deactivate(true);
  if (AnimationController != nullptr) {
    AnimationController->StopCharacterAnims();
    AnimationController->PlayToolFor(station);
  }
}

// At index 1 it asks first and leaves the step itself to OnSuccess. From 2 upwards it steps back
// at once, and at 0 there is nowhere to go, so just the characters stop.
void MakeSceneController::PreviousStation() {
  if (IsInTransition || confirmObject) return;
  Station* station = CurrentStation();
  if (CurrIndex == 1) {
    if (station != nullptr && station->partCarousel) station->partCarousel->allowScroll = false;
    CreateConfirmPanel(kLoseProgressTextKey);
  } else if (CurrIndex > 1) {
    SetIdle(false);
    IsInTransition = true;
    prevIndex = CurrIndex;
    CurrIndex -= 1;
    if (station != nullptr) station->Deactivate(false);
    HideContinueButton();
  }
  if (AnimationController != nullptr) AnimationController->StopCharacterAnims();
}

void MakeSceneController::CreateConfirmPanel(const char* message) {
  if (confirmationTemplate == nullptr || uiContainer == nullptr) return;
  // The panel is opened beside uiContainer, under the same parent, because the container is hidden
  // below and would take a child panel with it.
  engine::Transform* parent = uiContainer->transform()->parent();
  auto* panel = ConfirmationPanel::Open(confirmationTemplate, parent);
  if (panel == nullptr) return;
  // While this is set, NextStation and PreviousStation refuse to act.
  confirmObject = panel;
  panel->Confirm(message, static_cast<IConfirmable*>(this));
  uiContainer->SetActive(false);
}

// Works with no panel open too, which OnDestroy relies on. The reset makes Asking false at once,
// without waiting for the object to be destroyed.
void MakeSceneController::CloseDialog() {
  if (confirmObject) engine::Destroy(confirmObject->gameObject());
  confirmObject.reset();
}

// The player agreed to lose the work: this is the step back from 1 to 0 that PreviousStation held
// off.
void MakeSceneController::OnSuccess() {
  SetIdle(false);
  // Taken before CurrIndex drops, otherwise Deactivate would reach the station being entered
  // rather than the one being left.
  Station* station = CurrentStation();
  if (station != nullptr && station->partCarousel) station->partCarousel->allowScroll = true;
  CloseDialog();
  IsInTransition = true;
  prevIndex = CurrIndex;
  CurrIndex -= 1;
  if (station != nullptr) station->Deactivate(false);
  if (makeVehicle != nullptr) makeVehicle->Reset();
  if (uiContainer != nullptr) uiContainer->SetActive(true);
  HideContinueButton();
}

void MakeSceneController::OnFail() {
  Station* station = CurrentStation();
  if (station != nullptr && station->partCarousel) station->partCarousel->allowScroll = true;
  CloseDialog();
  if (uiContainer != nullptr) uiContainer->SetActive(true);
}

// Shifts the target of a step already begun, so it belongs between NextStation and Move. Leaving
// station 2 sets prevIndex 2 and CurrIndex 3; a skip makes it 4, and 2 < 4 still reads as forward.
// At either end of the list the index stays put.
void MakeSceneController::SkipStation(bool isForward) {
  const int next = CurrIndex + (isForward ? 1 : -1);
  if (next >= 0 && next < static_cast<int>(stations.size())) CurrIndex = next;
}

// The second half of a step, called by the station once it has cleared away.
void MakeSceneController::Move(bool isForward) {
  if (isDone) {
    // A player who has not made a vehicle before gets no choice of buttons and goes straight on to
    // the race.
    if (playerData == nullptr || !playerData->HasMadeVehicle()) {
      DoneRace();
    } else {
      ShowFinalButtons();
    }
    return;
  }
  Vehicle* vehicle = makeVehicle != nullptr ? makeVehicle->vehicle : nullptr;
  if (vehicle != nullptr) vehicle->ToggleWheelAnim(true);
  if (makeVehicle != nullptr)
    engine::Tweens::LocalMoveX(makeVehicle->transform(), isForward ? -kLeaveX : kLeaveX,
                               kLeaveSeconds)
        .SetEase(engine::Ease::InSine)
        .SetUnscaled();
  engine::Ref<MakeSceneController> self(this);
  engine::Tweens::DelayedCall(
      kArriveAfter,
      [self] {
        if (!self) return;
        if (self->makeVehicle != nullptr && self->makeVehicle->vehicle != nullptr)
          self->makeVehicle->vehicle->ToggleWheelAnim(false);
        // The wheels are stopped first, then CurrIndex is read at this moment, so a skipped
        // station is never visited on the way.
        self->MoveToPosition(self->CurrIndex);
      },
      true, gameObject());
}

void MakeSceneController::SetFinalButtonsShown(bool shown) {
  SetShown(raceNowBtn, shown);
  SetShown(makeAnotherBtn, shown);
}

void MakeSceneController::ShowFinalButtons() {
  SetFinalButtonsShown(true);
  // A missing button gives null here and is passed over, so either one can be shown alone.
  for (auto* b : {raceNowBtn.get(), makeAnotherBtn.get()}) {
    if (b == nullptr) continue;
    b->transform()->SetLocalScale(glm::vec3(0.8f));
    engine::Tweens::Scale(b->transform(), 1.0f, 1.2f)
        .SetEase(engine::Ease::OutElastic)
        .SetUnscaled();
  }
}

void MakeSceneController::ShowContinueButton() {
  if (continueBtn) {
    engine::Transform* t = continueBtn->transform();
    // HideContinueButton may have left a shrink to 0 running on the same transform; unless it is
    // killed, it would work against the growth from 0.8 to 1.
    continueTween.Kill();
    engine::Tweens::Kill(t);
    continueBtn->gameObject()->SetActive(true);
    t->SetLocalScale(glm::vec3(0.8f));
    continueTween =
        engine::Tweens::Scale(t, 1.0f, 1.2f).SetEase(engine::Ease::OutElastic).SetUnscaled();
  }
  // Back follows the continue button, as both mean the station is ready, but the first station has
  // nothing before it.
  SetShown(backBtn, CurrIndex != 0);
}

void MakeSceneController::HideContinueButton() {
  if (continueBtn) {
    continueTween.Kill();
    engine::Tweens::Kill(continueBtn->transform());
    engine::Tweens::Scale(continueBtn->transform(), 0.0f, 0.25f).SetUnscaled();
    continueBtn->gameObject()->SetActive(false);
  }
  SetShown(backBtn, false);
}

void MakeSceneController::ShowUnlockInfoPanel(VehicleBodyData* vehicleBodyData) {
  if (unlockInfoPanel != nullptr) unlockInfoPanel->Show(vehicleBodyData);
}

void MakeSceneController::HideUnlockInfoPanel() {
  if (unlockInfoPanel != nullptr) unlockInfoPanel->Hide();
}

void MakeSceneController::DoneRace() {
  if (AnalyticsManager* a = AnalyticsManager::Instance())
    a->TrackInteraction("creative complete cta click", "racenowctaevent");
  Done(true);
}

void MakeSceneController::DoneGarage() {
  if (AnalyticsManager* a = AnalyticsManager::Instance())
    a->TrackInteraction("creative complete cta click", "makecarctaevent");
  Done(false);
}

// Ends the workshop: the buttons shrink, the vehicle drives off, and then finish saves and loads
// the next scene.
void MakeSceneController::Done(bool shouldRace) {
  // The buttons stay active for the 0.25 seconds they take to shrink, so a second click can
  // arrive; this keeps finish from being started twice.
  if (leaving) return;
  leaving = true;
  // Read now and captured by finish, so that saving the vehicle cannot change the answer.
  const bool isFirstTime = playerData == nullptr || !playerData->HasMadeVehicle();
  for (auto* b : {raceNowBtn.get(), makeAnotherBtn.get()}) {
    if (b == nullptr) continue;
    engine::Ref<engine::GameObject> go(b->gameObject());
    engine::Tweens::Scale(b->transform(), 0.0f, 0.25f).SetUnscaled().OnComplete([go] {
      if (go) go->SetActive(false);
    });
  }
  Vehicle* vehicle = makeVehicle != nullptr ? makeVehicle->vehicle : nullptr;
  if (vehicle != nullptr) vehicle->ToggleWheelAnim(true);
  engine::Ref<MakeSceneController> self(this);
  auto finish = [self, shouldRace, isFirstTime] {
    if (!self) return;
    // Stations hand over their pending work first, the painted picture among it, because
    // SaveMakeChanges then writes the vehicle as it stands.
    for (StationDetails& s : self->stations)
      if (s.stationController != nullptr) s.stationController->Finalise();
    VehicleData* selected = Selected(self->transitoryLevelData);
    if (self->makeVehicle != nullptr) self->makeVehicle->SaveMakeChanges(selected);
    if (AnalyticsManager* a = AnalyticsManager::Instance())
      a->TrackInteraction("creative process complete", "creativecomplete");
    SceneController* scenes = SceneController::Instance();
    if (shouldRace && isFirstTime && self->playerData != nullptr &&
        self->transitoryLevelData != nullptr) {
      NormalLevelData* first = nullptr;
      for (NormalLevelData* level : self->playerData->levelData)
        if (level != nullptr && level->name() == "Forest1") {
          first = level;
          break;
        }
      // If no level of that name is in the list, the first race falls through to the mode
      // selection below like any later one.
      if (first != nullptr) {
        self->transitoryLevelData->SetSelectedLevel(first);
        self->transitoryLevelData->SetSelectedWorld(first->world);
        self->transitoryLevelData->SetIsTutorialRace(true);
        if (scenes != nullptr) scenes->LoadScene(SceneName::Race, true);
        return;
      }
    }
    if (scenes != nullptr)
      scenes->LoadScene(shouldRace ? SceneName::ModeSelect : SceneName::Garage, false);
  };
  // With nothing to drive off there is no tween to wait for, so saving and leaving happen at once.
  if (makeVehicle == nullptr) {
    finish();
    return;
  }
  engine::Tweens::LocalMoveX(makeVehicle->transform(), kEnterX, kDriveOffSeconds)
      .SetEase(engine::Ease::InSine)
      .SetUnscaled()
      .OnUpdate([self] {
        // Wheel speed follows the distance covered, so the wheels speed up with the vehicle: from
        // rest at 0, the ease has it near 29 halfway through, giving about 2.9, and at 100 the
        // speed is 10.
        if (self && self->makeVehicle != nullptr && self->makeVehicle->vehicle != nullptr)
          self->makeVehicle->vehicle->SetWheelSpeed(
              self->makeVehicle->transform()->localPosition().x / 10.0f);
      })
      .OnComplete(finish);
}

// Undoes BindButtons pair by pair: a handler added there needs its Remove here, or a button that
// outlives this component would call into a destroyed object. The references are tested because a
// button may have gone first.
void MakeSceneController::OnDestroy() {
  continueTween.Kill();
  CloseDialog();
  if (backBtn) backBtn->onClick.Remove(this, &MakeSceneController::PreviousStation);
  if (continueBtn) continueBtn->onClick.Remove(this, &MakeSceneController::NextStation);
  if (continueBtnHitArea)
    continueBtnHitArea->onClick.Remove(this, &MakeSceneController::NextStation);
  if (raceNowBtn) raceNowBtn->onClick.Remove(this, &MakeSceneController::DoneRace);
  if (makeAnotherBtn) makeAnotherBtn->onClick.Remove(this, &MakeSceneController::DoneGarage);
}

}  // namespace zk
