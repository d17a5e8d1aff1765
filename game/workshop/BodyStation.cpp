/*
 * Hangs the catalogue's vehicle bodies in a carousel and hands the chosen one to the vehicle being
 * made. Activate builds the items, then Enter waits, slides the carousel in and runs
 * CheckSelection, which runs again on later index changes. CheckSelection keeps selectedPart,
 * canProgress and the continue button in step. Deactivate assigns the choice when going forward,
 * slides the carousel out, asks the scene controller to move on, and clears the items last.
 */
#include "game/workshop/BodyStation.h"

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/serial/AssetDatabase.h"
#include "engine/serial/FieldVisitor.h"
#include "engine/serial/SceneFile.h"
#include "engine/serial/Template.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "game/audio/SoundManager.h"
#include "game/catalogue/MakeData.h"
#include "game/catalogue/VehicleBodyData.h"
#include "game/services/AnalyticsManager.h"
#include "game/ui/Carousel.h"
#include "game/vehicle/MakeVehicle.h"
#include "game/vehicle/Vehicle.h"
#include "game/workshop/MakeSceneController.h"
#include "game/workshop/MakeSceneSoundNames.h"

namespace zk {

ENGINE_REGISTER_COMPONENT(BodyStation);

namespace {

// The body hanging under a carousel item (its first child with a vehicle).
Vehicle* BodyUnder(engine::GameObject* item) {
  return item != nullptr ? item->GetComponentInChildren<Vehicle>(true) : nullptr;
}

}  // namespace

void BodyStation::Visit(engine::FieldVisitor& v) {
  Station::Visit(v);
  engine::Field(v, "bodyItemTemplate", bodyItemTemplate);
  engine::Field(v, "bodyArmOffset", bodyArmOffset);
  engine::Field(v, "lockedVehicleMaterial", lockedVehicleMaterial);
  engine::Field(v, "lockedTint", lockedTint);
}

bool BodyStation::Choosable(const VehicleBodyData* body) const {
  if (body == nullptr || makeData == nullptr) return false;
  // The first body of the make can be chosen without being owned, so a player who owns nothing
  // still has one to build on.
  return Owns(body) || (!makeData->Bodies.empty() && makeData->Bodies.front() == body);
}

void BodyStation::Activate(bool isForward) {
  Station::Activate(isForward);
  Fill();
  Enter();
  if (AnalyticsManager* a = AnalyticsManager::Instance()) a->UpdateCurrentScene("make", "body");
}

void BodyStation::Fill() {
  if (!partCarousel || makeData == nullptr || bodyItemTemplate == nullptr) return;
  partCarousel->Clear();
  std::vector<engine::GameObject*> items;
  for (VehicleBodyData* body : makeData->Bodies) {
    if (body == nullptr) continue;
    engine::GameObject* item = engine::Instantiate(bodyItemTemplate, partCarousel->transform());
    if (item == nullptr) continue;
    items.push_back(item);
    engine::Template* t = engine::AssetDatabase::GetTemplate(body->BodyTemplate());
    engine::GameObject* go = t != nullptr ? engine::Instantiate(t, item->transform()) : nullptr;
    // The item is already in the list at this point, so a body whose template is missing keeps an
    // empty place in the row and the items after it do not shift.
    if (go == nullptr) continue;
    go->transform()->SetLocalPosition(bodyArmOffset);
    go->transform()->SetLocalEulerAngles(glm::vec3(0.0f));
    if (auto* vehicle = go->GetComponent<Vehicle>()) {
      vehicle->SwitchToPaintedSkin();
      if (!Owns(body) && !Choosable(body)) {
        // A locked body reads as a dark silhouette until its cups are won.
        if (lockedVehicleMaterial != nullptr) vehicle->SwitchBodyMaterial(lockedVehicleMaterial);
        for (engine::SpriteRenderer* r : vehicle->spriteRenderers)
          if (r != nullptr) r->color = lockedTint;
      }
    }
  }
  partCarousel->SetController(this);
  partCarousel->Setup(items);
  // A provisional choice that stands until CheckSelection next runs. The front body is the one
  // that Choosable accepts even when it is not owned.
  selectedPart = makeData->Bodies.empty() ? nullptr : makeData->Bodies.front();
}

void BodyStation::Enter() {
  if (!partCarousel) return;
  partCarousel->gameObject()->SetActive(true);
  // The carousel starts to drop halfway through the scene transition: a transitionTime of 1.0
  // gives a delay of 0.5. Without a controller there is no transition to wait for.
  const float delay =
      makeSceneController != nullptr ? makeSceneController->transitionTime * 0.5f : 0.0f;
  engine::Ref<BodyStation> self(this);
  After(delay, [self] {
    engine::Tweens::LocalMoveY(self->partCarousel->transform(), kShownY, 0.4f).SetUnscaled();
    for (auto* b : {self->partCarousel->previousButton.get(), self->partCarousel->nextButton.get()})
      if (b != nullptr) engine::Tweens::Scale(b->transform(), 1.0f, 0.1f).SetUnscaled();
    self->CheckSelection();
  });
}

// Turns the carousel's index into a catalogue entry. An empty list or an index outside it gives
// null, which Choosable rejects, so callers need no range check of their own.
VehicleBodyData* BodyStation::CentredBody() const {
  if (!partCarousel || makeData == nullptr) return nullptr;
  const int i = partCarousel->CurrentIndex();
  if (i < 0 || i >= static_cast<int>(makeData->Bodies.size())) return nullptr;
  return makeData->Bodies[static_cast<std::size_t>(i)];
}

void BodyStation::CheckSelection() {
  SoundManager::PlaySound(MakeSceneSoundNames::arm_bodies);
  // The old choice is dropped before the test, so that stopping at a locked body leaves nothing
  // selected and AssignPart then returns without touching the vehicle.
  selectedPart = nullptr;
  canProgress = false;
  VehicleBodyData* body = CentredBody();
  if (!Choosable(body)) {
    if (makeSceneController != nullptr) makeSceneController->HideContinueButton();
    return;
  }
  selectedPart = body;
  canProgress = true;
  if (makeSceneController != nullptr) makeSceneController->ShowContinueButton();
}

void BodyStation::OnMoveStart(int a, int b) {
  Station::OnMoveStart(a, b);
  // The panel describes the body that was centred, so it goes as soon as the row moves. OnMoveEnd
  // shows it again if the new body is locked.
  if (makeSceneController != nullptr) makeSceneController->HideUnlockInfoPanel();
}

void BodyStation::OnMoveEnd(int index) {
  Station::OnMoveEnd(index);
  VehicleBodyData* body = CentredBody();
  if (body != nullptr && !Choosable(body) && makeSceneController != nullptr)
    makeSceneController->ShowUnlockInfoPanel(body);
}

void BodyStation::OnCarouselIndexChange(int index, engine::GameObject* item) {
  Station::OnCarouselIndexChange(index, item);
  // The choice and the continue button follow the index change, while the unlock panel waits for
  // OnMoveEnd.
  CheckSelection();
}

void BodyStation::AssignPart() {
  if (selectedPart == nullptr || !partCarousel) return;
  if (AnalyticsManager* a = AnalyticsManager::Instance())
    a->TrackContentInteraction("make item selection", selectedPart, "content selection");
  MakeVehicle* makeVehicle =
      makeSceneController != nullptr ? makeSceneController->makeVehicle : nullptr;
  // The object hanging in the carousel is itself passed to SetVehicle, so this must run while the
  // items still exist, before the delayed Clear in Deactivate.
  Vehicle* body = BodyUnder(partCarousel->CurrentItem());
  if (makeVehicle != nullptr && body != nullptr) {
    // The old vehicle on the platform gives way to the new body.
    if (makeVehicle->vehicle != nullptr && makeVehicle->vehicle != body) makeVehicle->Reset();
    makeVehicle->SetVehicle(selectedPart, body->gameObject());
  }
  After(0.9f, [] { SoundManager::PlaySound(MakeSceneSoundNames::drop_body); });
}

void BodyStation::Deactivate(bool isForward) {
  if (!partCarousel) return;
  // Going back leaves the vehicle on the platform as it is.
  if (isForward) AssignPart();
  partCarousel->UnbindButtons();
  for (auto* b : {partCarousel->previousButton.get(), partCarousel->nextButton.get()})
    if (b != nullptr) engine::Tweens::Scale(b->transform(), 0.0f, 0.1f).SetUnscaled();
  if (makeSceneController != nullptr) makeSceneController->HideUnlockInfoPanel();
  engine::Ref<BodyStation> self(this);
  // The wait of 1.3 is longer than the 0.9 before AssignPart's drop sound, so the sound comes
  // before the arms rise.
  After(1.3f, [self, isForward] {
    engine::Tweens::LocalMoveY(self->partCarousel->transform(), kHiddenY, 0.5f)
        .SetUnscaled()
        .OnComplete([self, isForward] {
          // The move to the next station hangs on the end of this slide. The tween runs on the
          // carousel's transform, so the station is checked again here.
          if (self && self->makeSceneController != nullptr)
            self->makeSceneController->Move(isForward);
        });
  });
  // Clearing has to follow the slide, which ends at 1.3 + 0.5 = 1.8. With a transition time of
  // 0.75 the items go at 0.75 + 1.3 = 2.05.
  const float clearAfter =
      (makeSceneController != nullptr ? makeSceneController->transitionTime : 0.75f) + 1.3f;
  After(clearAfter, [self] {
    self->partCarousel->Clear();
    self->partCarousel->gameObject()->SetActive(false);
  });
}

}  // namespace zk
