/*
 * Runs the wheel step of vehicle making, from filling the carousel to noting which axles have
 * received a wheel. Activate brings the carousel in and turns on the vehicle's wheel slots;
 * Deactivate takes both away and tells the scene controller to move on or back. The two assigned
 * flags link SetWheel to the continue button: they survive leaving forward and are cleared by
 * leaving backward.
 */
#include "game/workshop/WheelStation.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/serial/FieldVisitor.h"
#include "engine/serial/Template.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "game/audio/SoundManager.h"
#include "game/catalogue/MakeData.h"
#include "game/catalogue/WheelData.h"
#include "game/services/AnalyticsManager.h"
#include "game/ui/Carousel.h"
#include "game/ui/IdleTimer.h"
#include "game/vehicle/MakeVehicle.h"
#include "game/vehicle/Vehicle.h"
#include "game/workshop/DraggableWheel.h"
#include "game/workshop/MakeSceneController.h"
#include "game/workshop/MakeSceneSoundNames.h"
#include "game/workshop/WheelCarouselItem.h"

namespace zk {

ENGINE_REGISTER_COMPONENT(WheelStation);

void WheelStation::Visit(engine::FieldVisitor& v) {
  Station::Visit(v);
  engine::Field(v, "carouselTemp", carouselTemp);
  engine::Field(v, "itemTemplate", itemTemplate);
  engine::Field(v, "makeVehicle", makeVehicle);
  engine::Field(v, "shownY", shownY);
  engine::Field(v, "hiddenY", hiddenY);
}

void WheelStation::SlotsOn(bool on) {
  Vehicle* vehicle = makeVehicle != nullptr ? makeVehicle->vehicle : nullptr;
  if (vehicle == nullptr) return;
  vehicle->SetWheelIndicators(on);
  vehicle->SetWheelColliders(on);
}

void WheelStation::Activate(bool isForward) {
  Station::Activate(isForward);
  const float t = makeSceneController != nullptr ? makeSceneController->transitionTime : 0.75f;
  engine::Ref<WheelStation> self(this);
  if (partCarousel) partCarousel->gameObject()->SetActive(true);
  // The carousel slides in after the transition time, while the slots, buttons and cards below are
  // set up at once.
  After(t, [self, isForward] {
    if (self->carouselTemp != nullptr)
      engine::Tweens::LocalMoveY(self->carouselTemp, self->shownY, 0.25f).SetUnscaled();
    if (self->partCarousel) self->partCarousel->ShowScroll(3, 3.0f, 0.0f);
    // On a return from a later station the flags still stand from the earlier visit, so continue
    // is offered without a new drop.
    if (!isForward && self->makeSceneController != nullptr)
      self->makeSceneController->ShowContinueButton();
  });
  SlotsOn(true);
  ScaleCarouselButtons(1.0f);
  Fill();
  if (AnalyticsManager* a = AnalyticsManager::Instance()) a->UpdateCurrentScene("make", "wheels");
}

void WheelStation::Fill(int index) {
  if (makeData == nullptr) return;
  // FillCarousel works on the base item type. Since this list holds wheels alone, the cast back to
  // WheelData in the callback is valid.
  std::vector<BuyableItem*> list(makeData->Wheels.begin(), makeData->Wheels.end());
  // Cleared so that the first card filled below becomes the current one; a later index change
  // replaces it.
  CurrCarouselItem = nullptr;
  FillCarousel(
      list, itemTemplate,
      [this](engine::GameObject* go, BuyableItem* item, bool owned, bool affordable) {
        auto* card = go->GetComponent<WheelCarouselItem>();
        if (card == nullptr) return;
        card->SetWheelData(static_cast<WheelData*>(item), owned, affordable, partCarousel.get());
        if (card->draggableWheel != nullptr)
          card->draggableWheel->OnClicked.Add(static_cast<Station*>(this), &Station::PurchaseItem);
        if (CurrCarouselItem == nullptr) CurrCarouselItem = card;
      },
      index);
}

void WheelStation::RefreshCarouselItems() {
  // Refilling at the present index keeps the player's place. Without a carousel it passes -1, the
  // same as Fill's default.
  Fill(partCarousel ? partCarousel->CurrentIndex() : -1);
}

void WheelStation::SetWheel(WheelData* newData, bool isFrontWheel) {
  IdleTimer::Reset();
  if (makeVehicle != nullptr) makeVehicle->SetWheelData(newData, isFrontWheel);
  SoundManager::PlaySound(MakeSceneSoundNames::drop_wheels);
  (isFrontWheel ? frontWheelAssigned : rearWheelAssigned) = true;
  // The order of drops doesn't matter, but both axles must be served: two drops on the front set
  // one flag twice, and continue waits for the rear.
  if (frontWheelAssigned && rearWheelAssigned && makeSceneController != nullptr)
    makeSceneController->ShowContinueButton();
  if (makeVehicle != nullptr) makeVehicle->Bounce();
}

void WheelStation::Deactivate(bool isForward) {
  if (partCarousel) partCarousel->UnbindButtons();
  ScaleCarouselButtons(0.0f);
  if (carouselTemp != nullptr)
    engine::Tweens::LocalMoveY(carouselTemp, hiddenY, 0.25f).SetUnscaled();
  SlotsOn(false);
  if (Vehicle* vehicle = makeVehicle != nullptr ? makeVehicle->vehicle : nullptr)
    vehicle->SetWheelColliders(false);
  // Going forward holds the controller's move back for 2.5 s; going back moves at once and forgets
  // both axles, so the next visit needs two fresh drops.
  if (isForward) {
    engine::Ref<WheelStation> self(this);
    After(2.5f, [self] {
      if (self->makeSceneController != nullptr) self->makeSceneController->Move(true);
    });
  } else {
    frontWheelAssigned = false;
    rearWheelAssigned = false;
    if (makeSceneController != nullptr) makeSceneController->Move(false);
  }
}

void WheelStation::OnMoveStart(int a, int b) {
  Station::OnMoveStart(a, b);
}
void WheelStation::OnMoveEnd(int index) {
  Station::OnMoveEnd(index);
}

void WheelStation::OnCarouselIndexChange(int index, engine::GameObject* itemGO) {
  Station::OnCarouselIndexChange(index, itemGO);
  // A null item or one without a wheel card leaves the current card unchanged.
  if (itemGO == nullptr) return;
  if (auto* card = itemGO->GetComponent<WheelCarouselItem>()) CurrCarouselItem = card;
}

}  // namespace zk
