/*
 * Lets the player paint the vehicle and carries the picture between the painter and the workshop's
 * working copy. Activate fills the row of paints and, once the vehicle has arrived, opens a
 * painter session; Deactivate closes it, clears the controls away and later calls the controller's
 * Move. A forward exit keeps the painting open so that the player can come back to it, whereas
 * going back, or Finalise at the very end, hands it to the working copy through EndPainting.
 */
#include "game/workshop/PaintStation.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/serial/FieldVisitor.h"
#include "engine/serial/SceneFile.h"
#include "engine/serial/Template.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/catalogue/BrushData.h"
#include "game/catalogue/MakeData.h"
#include "game/services/AnalyticsManager.h"
#include "game/services/RewardAdPanel.h"
#include "game/ui/Carousel.h"
#include "game/vehicle/MakeVehicle.h"
#include "game/vehicle/Vehicle.h"
#include "game/vehicle/VehicleData.h"
#include "game/workshop/CarouselItemPaintBrush.h"
#include "game/workshop/MakeSceneAnimationController.h"
#include "game/workshop/MakeSceneController.h"
#include "game/workshop/Painter.h"
#include "game/workshop/SwapSkinBtn.h"

namespace zk {

ENGINE_REGISTER_COMPONENT(PaintStation);

void PaintStation::Visit(engine::FieldVisitor& v) {
  Station::Visit(v);
  engine::Field(v, "painter", painter);
  engine::Field(v, "carouselContainer", carouselContainer);
  engine::Field(v, "itemTemplate", itemTemplate);
  engine::Field(v, "makeVehicle", makeVehicle);
  engine::Field(v, "swapSkinBtn", swapSkinBtn);
  engine::Field(v, "shownY", shownY);
  engine::Field(v, "hiddenY", hiddenY);
}

bool PaintStation::HasPainted() const {
  return painter != nullptr && painter->HasPainted();
}

void PaintStation::Activate(bool isForward) {
  Station::Activate(isForward);
  HasSelectedAPaint = false;
  active = true;
  // The wait matches the vehicle's drive in, so painting starts on a vehicle at rest; the fallback
  // equals the controller's own default.
  const float t = makeSceneController != nullptr ? makeSceneController->transitionTime : 0.75f;
  if (partCarousel) partCarousel->gameObject()->SetActive(true);
  ScaleCarouselButtons(1.0f);
  Fill();
  // Paired with the Remove in Deactivate; without that, each return to this station would add the
  // handler once more.
  if (partCarousel) partCarousel->onItemSelected.Add(this, &PaintStation::OnItemSelected);
  engine::Ref<PaintStation> self(this);
  After(t, [self, isForward] {
    if (self->carouselContainer != nullptr)
      engine::Tweens::LocalMoveY(self->carouselContainer, self->shownY, 0.25f).SetUnscaled();
    if (self->partCarousel) self->partCarousel->ShowScroll(3, 3.0f, 0.0f);
    if (self->painter == nullptr) return;
    self->painter->SetBrushMode(BrushMode::Paint);
    // Coming back from a later station, the painting was never ended, so the session just resumes
    // on it. Starting over is for a forward arrival.
    if (isForward) self->PreparePainting();
    self->painter->StartSession();
    if (self->makeSceneController != nullptr) self->makeSceneController->ShowContinueButton();
    if (self->swapSkinBtn != nullptr) self->swapSkinBtn->Show(self->makeVehicle, self->painter);
  });
  if (AnalyticsManager* a = AnalyticsManager::Instance()) a->UpdateCurrentScene("make", "paint");
}

// Chooses the skin and the picture to paint on. The caller has already checked painter. A new
// vehicle has no stored picture and is not in edit mode, so it takes the second branch; an edited
// one without a picture takes the third unless it wears the user's skin.
void PaintStation::PreparePainting() {
  Vehicle* vehicle = makeVehicle != nullptr ? makeVehicle->vehicle : nullptr;
  if (vehicle == nullptr) return;
  const auto [front, back] = vehicle->GetPaintLayers();
  vehicle->EnablePaintingPhysics();
  const bool editing = makeSceneController != nullptr && makeSceneController->IsEditMode;
  std::shared_ptr<engine::Texture2D> existing =
      makeVehicle->VehicleData ? makeVehicle->VehicleData->userPaintedTexture : nullptr;
  if (existing) {
    // Painted before: go on painting the same picture.
    if (!vehicle->isUserSkin) vehicle->SwitchToWhiteSkin();
    painter->StartPainting(front, back, existing);
  } else if (!editing || vehicle->isUserSkin) {
    vehicle->SwitchToWhiteSkin();
    painter->StartPainting(front, back);
  } else {
    // Factory finish in edit mode: ready, but painted only after a swap to the paint job.
    vehicle->SwitchToWhiteSkin();
    // Painting is set up while the white skin is on, and only then does the factory look return,
    // with the painting physics off so that strokes do not land on it.
    painter->StartPainting(front, back);
    vehicle->SwitchToPaintedSkin();
    vehicle->DisablePaintingPhysics();
  }
}

void PaintStation::Fill() {
  if (makeData == nullptr || !partCarousel || itemTemplate == nullptr) return;
  // The row is rebuilt on each visit, so the old buttons are unbound before their cards are
  // cleared.
  partCarousel->UnbindButtons();
  partCarousel->Clear();
  std::vector<engine::GameObject*> items;
  // Cleared so that no card of the old row is kept and the first card of the new one is picked up
  // below.
  CurrCarouselItem = nullptr;
  // Every paint, in order: paints are never bought.
  for (BrushData* brush : makeData->paintBrushes) {
    if (brush == nullptr) continue;
    engine::GameObject* go = engine::Instantiate(itemTemplate, partCarousel->transform());
    if (go == nullptr) continue;
    auto* card = go->GetComponent<CarouselItemPaintBrush>();
    if (card != nullptr) {
      card->SetBrushData(painter, brush, partCarousel.get());
      if (CurrCarouselItem == nullptr) {
        // The first paint is in the brush until the player picks one.
        CurrCarouselItem = card;
        if (painter != nullptr) painter->SetBrush(brush);
      }
    }
    items.push_back(go);
  }
  partCarousel->SetController(this);
  partCarousel->Setup(items, false, true);
}

void PaintStation::Update() {
  // Once the station is left, this stops at the active flag and no longer overrides the
  // allowScroll that Deactivate sets.
  if (!active || !partCarousel || painter == nullptr) return;
  // A stroke that passes over the row does not scroll it.
  partCarousel->allowScroll = !painter->IsBrushDown() && !confirmObject;
}

void PaintStation::OnItemSelected(engine::GameObject* item) {
  if (item != nullptr && item->GetComponent<CarouselItemPaintBrush>() != nullptr)
    HasSelectedAPaint = true;
}

// Both directions share the clearing away; they differ in what becomes of the painting and in how
// long Move is held back.
void PaintStation::Deactivate(bool isForward) {
  active = false;
  if (partCarousel) {
    partCarousel->onItemSelected.Remove(this, &PaintStation::OnItemSelected);
    partCarousel->UnbindButtons();
    partCarousel->allowScroll = true;
  }
  if (carouselContainer != nullptr)
    engine::Tweens::LocalMoveY(carouselContainer, hiddenY, 0.25f).SetUnscaled();
  ScaleCarouselButtons(0.0f);
  if (painter != nullptr) painter->EndSession(isForward);
  engine::Ref<PaintStation> self(this);
  if (isForward) {
    if (makeSceneController != nullptr) {
      if (makeSceneController->AnimationController != nullptr)
        makeSceneController->AnimationController->PlayTool(
            makeSceneController->AnimationController->spraySkeleton);
      makeSceneController->HideContinueButton();
    }
    if (swapSkinBtn != nullptr) swapSkinBtn->Hide();
    // Gives the spray tool time to play before anything else happens.
    After(1.65f, [self] {
      // The reward offer comes first when one is due; the workshop goes on once it has gone.
      RewardAdPanel::Offer(AdLocation::Make, [self] {
        // The offer can stay open for as long as the player likes, so the station is tested again
        // when it closes.
        MakeSceneController* make = self ? self->makeSceneController : nullptr;
        if (make == nullptr) return;
        // The sticker station is only for a painted vehicle.
        if (self->makeVehicle != nullptr && !self->makeVehicle->IsCustomPaintJob()) {
          Station* next = make->Neighbour(self.get(), 1);
          // The skip must come before Move, which ends up at whatever CurrIndex says. With this
          // station at 2, NextStation has made it 3 and the skip makes it 4.
          if (next != nullptr && next->SkippedWithoutPaintJob()) make->SkipStation(true);
          if (Vehicle* v = self->makeVehicle->vehicle) v->DisablePaintingPhysics();
        }
        make->Move(true);
      });
    });
    return;
  }
  VehicleData* copy = makeVehicle != nullptr ? makeVehicle->VehicleData.get() : nullptr;
  // Going back ends the painting, with the working copy passed in; this comes before the copy's
  // picture is tested below to choose the skin.
  if (painter != nullptr) painter->EndPainting(copy, true);
  if (Vehicle* v = makeVehicle != nullptr ? makeVehicle->vehicle : nullptr) {
    v->DisablePaintingPhysics();
    const bool editing = makeSceneController != nullptr && makeSceneController->IsEditMode;
    if (copy != nullptr && copy->userPaintedTexture && editing)
      v->SwitchToWhiteSkin();
    else
      v->SwitchToPaintedSkin();
  }
  if (makeSceneController != nullptr) makeSceneController->HideContinueButton();
  if (swapSkinBtn != nullptr) swapSkinBtn->Hide();
  // As long as the row takes to slide away, so the vehicle leaves once the controls are gone.
  After(0.25f, [self] {
    if (self->makeSceneController != nullptr) self->makeSceneController->Move(false);
  });
}

// Called for each station when the workshop ends, just before the controller saves the vehicle, so
// the picture has to be in the working copy by the time this returns. The session is closed before
// the painting.
void PaintStation::Finalise() {
  if (painter == nullptr) return;
  painter->EndSession(true);
  VehicleData* copy = makeVehicle != nullptr ? makeVehicle->VehicleData.get() : nullptr;
  painter->EndPainting(copy, false);
}

void PaintStation::OnMoveStart(int a, int b) {
  Station::OnMoveStart(a, b);
}
void PaintStation::OnMoveEnd(int index) {
  Station::OnMoveEnd(index);
}

void PaintStation::OnCarouselIndexChange(int index, engine::GameObject* itemGO) {
  Station::OnCarouselIndexChange(index, itemGO);
  // With no item the last card stays current, so CurrCarouselItem does not fall back to null
  // between paints.
  if (itemGO == nullptr) return;
  if (auto* card = itemGO->GetComponent<CarouselItemPaintBrush>()) CurrCarouselItem = card;
}

}  // namespace zk
