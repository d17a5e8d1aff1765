/*
 * Runs the workshop step where parts are put on the vehicle. Activate opens the vehicle's slots,
 * fills the carousel from makeData and slides it in after the transition; each card's draggable
 * reports clicks to PurchaseItem. SetPart and ClearPart pass slot changes on to MakeVehicle.
 * Deactivate closes the slots and then moves the controller on, or back after removing the parts.
 */
#include "game/workshop/PartStation.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/serial/FieldVisitor.h"
#include "engine/serial/Template.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "game/catalogue/MakeData.h"
#include "game/catalogue/PartData.h"
#include "game/services/AnalyticsManager.h"
#include "game/ui/Carousel.h"
#include "game/vehicle/MakeVehicle.h"
#include "game/vehicle/Vehicle.h"
#include "game/vehicle/VehicleData.h"
#include "game/workshop/DraggablePart.h"
#include "game/workshop/MakeSceneController.h"
#include "game/workshop/PartCarouselItem.h"

namespace zk {

ENGINE_REGISTER_COMPONENT(PartStation);

void PartStation::Visit(engine::FieldVisitor& v) {
  Station::Visit(v);
  engine::Field(v, "carouselContainer", carouselContainer);
  engine::Field(v, "itemTemplate", itemTemplate);
  engine::Field(v, "makeVehicle", makeVehicle);
  engine::Field(v, "shownY", shownY);
  engine::Field(v, "hiddenY", hiddenY);
}

void PartStation::SlotsOn(bool on) {
  Vehicle* vehicle = makeVehicle != nullptr ? makeVehicle->vehicle : nullptr;
  if (vehicle == nullptr) return;
  // Only on the way in; switching the slots off does not turn painting physics on again.
  if (on) vehicle->DisablePaintingPhysics();
  vehicle->SetPartIndicators(on);
  vehicle->SetPartColliders(on);
  vehicle->SetPartsInteractivity(on);
}

void PartStation::Activate(bool isForward) {
  Station::Activate(isForward);
  if (makeSceneController != nullptr) makeSceneController->ShowContinueButton();
  // Blocks progress until the delayed step below sets it again, as the carousel starts to slide
  // in.
  canProgress = false;
  const float t = makeSceneController != nullptr ? makeSceneController->transitionTime : 0.75f;
  if (partCarousel) partCarousel->gameObject()->SetActive(true);
  engine::Ref<PartStation> self(this);
  After(t, [self] {
    if (self->carouselContainer != nullptr)
      engine::Tweens::LocalMoveY(self->carouselContainer, self->shownY, 0.25f).SetUnscaled();
    self->canProgress = true;
    if (self->partCarousel) self->partCarousel->ShowScroll(3, 3.0f, 0.0f);
  });
  ScaleCarouselButtons(1.0f);
  SlotsOn(true);
  Fill();
  if (AnalyticsManager* a = AnalyticsManager::Instance()) a->UpdateCurrentScene("make", "parts");
}

void PartStation::Fill(int index) {
  if (makeData == nullptr) return;
  std::vector<BuyableItem*> list(makeData->parts.begin(), makeData->parts.end());
  // Cleared so that the first card filled below becomes the current one.
  CurrCarouselItem = nullptr;
  FillCarousel(
      list, itemTemplate,
      [this](engine::GameObject* go, BuyableItem* item, bool owned, bool affordable) {
        auto* card = go->GetComponent<PartCarouselItem>();
        if (card == nullptr) return;
        // The cast holds because the list was built from makeData's parts alone.
        card->SetPartData(static_cast<PartData*>(item), owned, affordable, partCarousel.get());
        if (card->draggablePart != nullptr)
          card->draggablePart->OnClicked.Add(static_cast<Station*>(this), &Station::PurchaseItem);
        if (CurrCarouselItem == nullptr) CurrCarouselItem = card;
      },
      index);
}

void PartStation::RefreshCarouselItems() {
  // Keeps the current place in the carousel through the refill; -1 is passed when there is no
  // carousel.
  Fill(partCarousel ? partCarousel->CurrentIndex() : -1);
}

void PartStation::SetPart(PartData* newData, int slotId) {
  if (makeVehicle == nullptr) return;
  makeVehicle->SetPartData(newData, slotId);
  makeVehicle->Bounce();
}

void PartStation::ClearPart(int slotId) {
  if (makeVehicle != nullptr) makeVehicle->ClearPartData(slotId);
}

// Going forward keeps the parts and moves on after 2.25 seconds. Going back removes them, unless a
// vehicle is being edited, and moves after 0.25 seconds, as long as the slide out takes.
void PartStation::Deactivate(bool isForward) {
  if (partCarousel) partCarousel->UnbindButtons();
  if (makeSceneController != nullptr) makeSceneController->HideContinueButton();
  if (carouselContainer != nullptr)
    engine::Tweens::LocalMoveY(carouselContainer, hiddenY, 0.25f).SetUnscaled();
  ScaleCarouselButtons(0.0f);
  SlotsOn(false);
  engine::Ref<PartStation> self(this);
  if (isForward) {
    After(2.25f, [self] {
      if (self->makeSceneController != nullptr) self->makeSceneController->Move(true);
    });
    return;
  }
  const bool editing = makeSceneController != nullptr && makeSceneController->IsEditMode;
  // The parts leave both the vehicle on show and its data; clearing just one would leave the two
  // in disagreement.
  if (!editing && makeVehicle != nullptr) {
    if (Vehicle* vehicle = makeVehicle->vehicle) vehicle->ClearParts();
    if (makeVehicle->VehicleData) makeVehicle->VehicleData->parts.clear();
  }
  // The sticker station is only for a painted vehicle.
  if (makeSceneController != nullptr && makeVehicle != nullptr &&
      !makeVehicle->IsCustomPaintJob()) {
    // The skip is asked for now, ahead of the delayed Move, and only if the station before this
    // one says it is passed over without a paint job.
    Station* before = makeSceneController->Neighbour(this, -1);
    if (before != nullptr && before->SkippedWithoutPaintJob())
      makeSceneController->SkipStation(false);
  }
  After(0.25f, [self] {
    if (self->makeSceneController != nullptr) self->makeSceneController->Move(false);
  });
}

void PartStation::OnCarouselIndexChange(int index, engine::GameObject* itemGO) {
  Station::OnCarouselIndexChange(index, itemGO);
  // Without an item or a part card on it, the current card stays as it was.
  if (itemGO == nullptr) return;
  if (auto* card = itemGO->GetComponent<PartCarouselItem>()) CurrCarouselItem = card;
}

}  // namespace zk
