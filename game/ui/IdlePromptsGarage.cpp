/*
 * Chooses one garage hint each time RunIdle is called and shows it through the hand prompt. The
 * tests run in order of priority: make a first vehicle, edit, race, then look along the row.
 * OnAwake listens to the row's arrows, and a press is remembered in arrowPressed, which turns the
 * choice from the arrow hint to the race hint.
 */
#include "game/ui/IdlePromptsGarage.h"

#include "engine/core/Find.h"
#include "engine/core/GameObject.h"
#include "engine/serial/FieldVisitor.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/core/PlayerData.h"
#include "game/ui/Carousel.h"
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

namespace {
// The carousel whose arrow this is, if any.
Carousel* RowOf(const engine::Button* arrow) {
  if (arrow == nullptr) return nullptr;
  for (Carousel* c : engine::FindObjectsOfType<Carousel>(true))
    if (c->nextButton.get() == arrow || c->previousButton.get() == arrow) return c;
  return nullptr;
}
}  // namespace

void IdlePromptsGarage::OnAwake() {
  // Either arrow may be the forward one, depending on the language.
  Carousel* row = RowOf(arrowBtn.get());
  for (engine::Button* b : {arrowBtn.get(), row ? row->previousButton.get() : nullptr,
                            row ? row->nextButton.get() : nullptr})
    if (b != nullptr) {
      // arrowBtn is itself one of the row's two arrows when RowOf finds a row, so it comes up
      // twice in this list. Removing before adding leaves a single subscription per button.
      b->onClick.Remove(this, &IdlePromptsGarage::OnArrowPressed);
      b->onClick.Add(this, &IdlePromptsGarage::OnArrowPressed);
    }
}

void IdlePromptsGarage::OnDestroy() {
  // OnAwake stores no row, so the same lookup is made again to reach the partner arrow as well.
  Carousel* row = RowOf(arrowBtn.get());
  for (engine::Button* b : {arrowBtn.get(), row ? row->previousButton.get() : nullptr,
                            row ? row->nextButton.get() : nullptr})
    if (b != nullptr) b->onClick.Remove(this, &IdlePromptsGarage::OnArrowPressed);
  IdlePrompts::OnDestroy();
}

engine::Button* IdlePromptsGarage::ForwardArrow() const {
  Carousel* row = RowOf(arrowBtn.get());
  // Without a row, or with a row that has no forward arrow, this falls back to arrowBtn, which may
  // itself be null.
  return row != nullptr && row->ForwardArrow() != nullptr ? row->ForwardArrow() : arrowBtn.get();
}

void IdlePromptsGarage::OnArrowPressed() {
  IdleTimer::Reset();
  // Nothing in this class sets it back, so one press retires the arrow hint for this component.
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
  // With vehicles already made, a visible make button is passed over and the later hints get their
  // turn.
  if (Visible(makeBtn.get()) && ValidVehicles() == 0) {
    Press(&HandPrompt::GuideGarageMakeBtn, ScreenPoint(makeBtn.get()));
  } else if (playerData->HasCompletedWorld2() && Visible(editBtn.get())) {
    Press(&HandPrompt::GuideGarageEditBtn, ScreenPoint(editBtn.get()));
  } else if (arrowPressed || !playerData->HasCompletedWorld1()) {
    // The race hint is for exactly one valid vehicle. With two, or with none while the make button
    // is hidden, the prompt is finished instead.
    if (ValidVehicles() == 1 && Visible(raceBtn.get())) {
      Press(&HandPrompt::GuideGarageRaceBtn, ScreenPoint(raceBtn.get()));
    } else {
      handPrompt->Finish();
    }
  } else if (engine::Button* arrow = ForwardArrow(); Visible(arrow)) {
    glm::vec3 at = ScreenPoint(arrow);
    // Toward the middle of the screen, on the arrow's inner half.
    const float inward = arrow == arrowBtn.get() ? -0.5f : 0.5f;
    // The shift is half the arrow's width: an arrow 80 wide moves the point 40 left if it is
    // arrowBtn, 40 right if it is the partner.
    if (auto* rt = dynamic_cast<engine::RectTransform*>(arrow->transform()))
      at.x += rt->rect().width * inward;
    Press(&HandPrompt::GuideGarageArrow, at);
  }
}

}  // namespace zk
