#include "game/race/PlayerController.h"

#include "engine/input/Input.h"
#include "engine/serial/FieldVisitor.h"
#include "game/race/VehicleControllerV2.h"
#include "game/results/RaceInfoData.h"

namespace zk {

ENGINE_REGISTER_COMPONENT(PlayerController);

void PlayerController::Visit(engine::FieldVisitor& v) {
  engine::Field(v, "raceInfo", raceInfo);
  engine::Field(v, "playerVehicle", playerVehicle);
}

void PlayerController::CheckInputDown(glm::vec2) {
  if (raceInfo != nullptr && (raceInfo->IsPaused() || raceInfo->IsUIDown())) return;
  if (playerVehicle != nullptr) playerVehicle->StartFlipping();
}

void PlayerController::Update() {
  if (raceInfo != nullptr && !raceInfo->IsRaceInProgress()) return;
  for (const engine::Touch& t : engine::Input::touches()) {
    if (t.phase == engine::TouchPhase::Began) {
      CheckInputDown(t.position);
      break;
    }
    // A touch the system cancels lets go of the flip as a lifted one does.
    if ((t.phase == engine::TouchPhase::Ended || t.phase == engine::TouchPhase::Canceled) &&
        playerVehicle != nullptr)
      playerVehicle->StopFlipping();
  }
  // Without a touch screen the mouse's left button is the finger.
  if (!engine::Input::touches().empty()) return;
  if (engine::Input::GetMouseButtonDown(0)) {
    CheckInputDown(glm::vec2(engine::Input::mousePosition()));
  } else if (engine::Input::GetMouseButtonUp(0) && playerVehicle != nullptr) {
    playerVehicle->StopFlipping();
  }
}

}  // namespace zk
