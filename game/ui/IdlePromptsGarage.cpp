#include "game/ui/IdlePromptsGarage.h"

#include "engine/core/GameObject.h"
#include "engine/serial/FieldVisitor.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/core/PlayerData.h"
#include "game/ui/HandPrompt.h"
#include "game/ui/IdleTimer.h"
#include "game/vehicle/VehicleData.h"

namespace zk {

ENGINE_REGISTER_COMPONENT(IdlePromptsGarage);

void IdlePromptsGarage::Visit(engine::FieldVisitor& v) {
  IdlePrompts::Visit(v);
  engine::Field(v, "playerData", playerData);
  engine::Field(v, "makeBtn", makeBtn);
  engine::Field(v, "raceBtn", raceBtn);
  engine::Field(v, "arrowBtn", arrowBtn);
  engine::Field(v, "editBtn", editBtn);
}

void IdlePromptsGarage::OnAwake() {
  if (arrowBtn) arrowBtn->onClick.Add(this, &IdlePromptsGarage::OnArrowPressed);
}

void IdlePromptsGarage::OnDestroy() {
  if (arrowBtn) arrowBtn->onClick.Remove(this, &IdlePromptsGarage::OnArrowPressed);
  IdlePrompts::OnDestroy();
}

void IdlePromptsGarage::OnArrowPressed() {
  IdleTimer::Reset();
  arrowPressed = true;
}

int IdlePromptsGarage::ValidVehicles() const {
  int n = 0;
  if (playerData != nullptr)
    for (const VehicleData* v : playerData->vehicleData)
      if (v != nullptr && v->IsValid()) ++n;
  return n;
}

void IdlePromptsGarage::RunIdle() {
  if (handPrompt == nullptr || playerData == nullptr) return;
  if (Visible(makeBtn.get()) && ValidVehicles() == 0) {
    Press(&HandPrompt::GuideGarageMakeBtn, ScreenPoint(makeBtn.get()));
  } else if (playerData->HasCompletedWorld2() && Visible(editBtn.get())) {
    Press(&HandPrompt::GuideGarageEditBtn, ScreenPoint(editBtn.get()));
  } else if (arrowPressed || !playerData->HasCompletedWorld1()) {
    if (ValidVehicles() == 1 && Visible(raceBtn.get())) {
      Press(&HandPrompt::GuideGarageRaceBtn, ScreenPoint(raceBtn.get()));
    } else {
      handPrompt->Finish();
    }
  } else if (Visible(arrowBtn.get())) {
    glm::vec3 at = ScreenPoint(arrowBtn.get());
    if (auto* rt = dynamic_cast<engine::RectTransform*>(arrowBtn->transform()))
      at.x -= rt->rect().width * 0.5f;
    Press(&HandPrompt::GuideGarageArrow, at);
  }
}

}  // namespace zk
