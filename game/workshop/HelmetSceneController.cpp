/*
 * Runs the screen where a helmet is chosen for the vehicle selected in transitoryLevelData. Start
 * dresses the two characters, shows a helmet the vehicle already has and fills the carousel.
 * SetHelmet stores a choice on the vehicle and lets OnContinue leave the screen. A click on an
 * item goes to PurchaseItem, whose dialog answers through ConfirmPurchase; a completed purchase
 * builds the carousel again so that the owned and affordable flags are up to date.
 */
#include "game/workshop/HelmetSceneController.h"

#include <vector>

#include "engine/anim/AnimationState.h"
#include "engine/anim/SkeletonGraphic.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/serial/FieldVisitor.h"
#include "engine/serial/SceneFile.h"
#include "engine/serial/Template.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/catalogue/HelmetData.h"
#include "game/catalogue/Inventory.h"
#include "game/catalogue/MakeData.h"
#include "game/core/PlayerData.h"
#include "game/core/TransitoryLevelData.h"
#include "game/scenes/SceneController.h"
#include "game/services/AnalyticsManager.h"
#include "game/ui/Carousel.h"
#include "game/ui/ConfirmationPanel.h"
#include "game/ui/IdleTimer.h"
#include "game/vehicle/VehicleData.h"
#include "game/workshop/DraggableHelmet.h"
#include "game/workshop/HelmetCarouselItem.h"
#include "game/workshop/Team.h"
#include "game/workshop/TeamMenuData.h"

namespace zk {

ENGINE_REGISTER_COMPONENT(HelmetSceneController);

void HelmetSceneController::Visit(engine::FieldVisitor& v) {
  engine::Field(v, "transitoryLevelData", transitoryLevelData);
  engine::Field(v, "makeData", makeData);
  engine::Field(v, "helmetItemTemplate", helmetItemTemplate);
  engine::Field(v, "continueButton", continueButton);
  engine::Field(v, "helmetCarousel", helmetCarousel);
  engine::Field(v, "selectedHelmetPosition", selectedHelmetPosition);
  engine::Field(v, "helmetImage", helmetImage);
  engine::Field(v, "playerData", playerData);
  engine::Field(v, "placementIndicator", placementIndicator);
  engine::Field(v, "uiHolder", uiHolder);
  engine::Field(v, "confirmationTemplate", confirmationTemplate);
  engine::Field(v, "charLeft", charLeft);
  engine::Field(v, "charRight", charRight);
  engine::Field(v, "helmetImageRight", helmetImageRight);
}

namespace {

// Null without level data, and callers also test the vehicle itself before using it.
VehicleData* Slot(const TransitoryLevelData* data) {
  return data != nullptr ? data->SelectedVehicle() : nullptr;
}

}  // namespace

void HelmetSceneController::Start() {
  if (continueButton) continueButton->onClick.Add(this, &HelmetSceneController::OnContinue);
  ShowTeam();
  VehicleData* vehicle = Slot(transitoryLevelData);
  // Editing a vehicle that already wears a helmet: it shows, and the player may go straight on.
  if (vehicle != nullptr && vehicle->helmet != nullptr) {
    ShowHelmet(vehicle->helmet);
    HasSelectedHelmet = true;
  } else {
    ShowHelmet(nullptr);
    // Scaled to nothing rather than deactivated; SetHelmet only has to scale it up again.
    if (continueButton) continueButton->transform()->SetLocalScale(glm::vec3(0.0f));
  }
  // The marker over the heads breathes until a helmet is on.
  if (placementIndicator != nullptr)
    engine::Tweens::Scale(placementIndicator->transform(), 1.12f, 0.6f)
        .SetEase(engine::Ease::InOutSine)
        .SetLoops(-1, engine::LoopType::Yoyo)
        .SetUnscaled();
  Fill();
  if (helmetCarousel) {
    helmetCarousel->SetController(this);
    helmetCarousel->ShowScroll(3, 3.0f, 0.0f);
  }
  if (AnalyticsManager* analytics = AnalyticsManager::Instance())
    analytics->TrackInteraction("creative process start", "creativestart");
}

void HelmetSceneController::ShowTeam() {
  VehicleData* vehicle = Slot(transitoryLevelData);
  if (makeData == nullptr) return;
  // A vehicle without a team is looked up with an empty id. If no menu data comes back, the
  // characters stay as they are.
  const std::string teamId =
      vehicle != nullptr && vehicle->team != nullptr ? vehicle->team->Id() : std::string();
  TeamMenuData* data = makeData->GetTeamMenuDataById(teamId);
  if (data == nullptr) return;
  // The character objects keep their sides and only the skeletons trade places: with the swap on,
  // charLeft is given the data's charRight.
  const bool swap = data->shouldSwapPositions;
  auto give = [](engine::SkeletonGraphic* character, engine::SkeletonData* skeleton) {
    if (character == nullptr || skeleton == nullptr) return;
    // The order matters: Initialize works on the asset set just before it, and the animation state
    // is fetched only afterwards.
    character->SetSkeletonDataAsset(skeleton);
    character->Initialize(true);
    character->SetUnscaledTime(true);
    if (engine::AnimationState* state = character->animationState())
      state->SetAnimation(0, "idle", true);
  };
  give(charLeft, swap ? data->charRight : data->charLeft);
  give(charRight, swap ? data->charLeft : data->charRight);
}

void HelmetSceneController::ShowHelmet(HelmetData* helmet) {
  // Both heads wear the same helmet. Either image may be missing, and a null helmet hides both.
  for (engine::Image* image : {helmetImage, helmetImageRight}) {
    if (image == nullptr) continue;
    image->gameObject()->SetActive(helmet != nullptr);
    if (helmet == nullptr) continue;
    image->SetSprite(helmet->SelectionImage());
    image->color = engine::Color::white();
  }
  // The opposite of the images: the marker shows only while no helmet does.
  if (placementIndicator != nullptr) placementIndicator->SetActive(helmet == nullptr);
}

void HelmetSceneController::Fill() {
  // Checked before Clear, so a missing template or catalogue leaves the present row untouched.
  if (!helmetCarousel || makeData == nullptr || helmetItemTemplate == nullptr) return;
  Inventory* inventory = playerData != nullptr ? playerData->Inventory : nullptr;
  helmetCarousel->Clear();
  std::vector<engine::GameObject*> items;
  // Forgets the item of the old row; the first new item takes its place further down.
  CurrCarouselItem = nullptr;
  // The list twice over, so the row is long enough to loop past the player's thumb.
  for (int round = 0; round < 2; ++round) {
    // Five helmets make ten entries. Both entries of a helmet are separate objects, each with its
    // own click handler.
    for (HelmetData* helmet : makeData->Helmets) {
      if (helmet == nullptr) continue;
      engine::GameObject* go = engine::Instantiate(helmetItemTemplate, helmetCarousel->transform());
      if (go == nullptr) continue;
      auto* item = go->GetComponent<HelmetCarouselItem>();
      if (item == nullptr) {
        // An object without the item component would otherwise stay behind as a child of the
        // carousel.
        engine::Destroy(go);
        continue;
      }
      // Without an inventory both flags are false, so the helmet counts as neither owned nor
      // affordable.
      const bool owned = inventory != nullptr && inventory->CheckForItem(helmet);
      const bool affordable = inventory != nullptr && inventory->CanAfford(helmet);
      item->SetHelmetData(helmet, owned, affordable, this, helmetCarousel.get());
      if (item->draggableHelmet != nullptr)
        item->draggableHelmet->OnClicked.Add(this, &HelmetSceneController::PurchaseItem);
      if (CurrCarouselItem == nullptr) CurrCarouselItem = item;
      items.push_back(go);
    }
  }
  helmetCarousel->Setup(items);
}

void HelmetSceneController::RefreshCarousel() {
  if (!helmetCarousel) return;
  // Read before Fill rebuilds the row. The same helmets come back in the same order, so the old
  // index leads to the same helmet.
  const int index = helmetCarousel->CurrentIndex();
  Fill();
  helmetCarousel->SetIndex(index, true);
}

void HelmetSceneController::SetHelmet(HelmetData* helmet) {
  if (helmet == nullptr) return;
  IdleTimer::Reset();
  HasSelectedHelmet = true;
  ShowHelmet(helmet);
  // Without a selected vehicle the helmet is still shown, but stored nowhere.
  if (VehicleData* vehicle = Slot(transitoryLevelData)) vehicle->SetHelmet(helmet);
  if (continueButton) {
    // A second helmet may arrive while the button is still growing. The old tween is stopped first
    // so that two do not write the same scale, and the pop starts over from 0.8.
    continueTween.Kill();
    continueButton->transform()->SetLocalScale(glm::vec3(kContinueGrowFrom));
    continueTween = engine::Tweens::Scale(continueButton->transform(), 1.0f, kContinueGrowSeconds)
                        .SetEase(engine::Ease::OutElastic)
                        .SetUnscaled()
                        .SetTarget(gameObject());
  }
}

void HelmetSceneController::PurchaseItem(BuyableItem* item, engine::Sprite* sprite) {
  Inventory* inventory = playerData != nullptr ? playerData->Inventory : nullptr;
  // A confirmObject that is set means a question is already open, so further clicks are ignored
  // until it is answered.
  if (item == nullptr || inventory == nullptr || confirmObject) return;
  if (!inventory->CanBuyItem(item) || confirmationTemplate == nullptr || uiHolder == nullptr)
    return;
  auto* panel = ConfirmationPanel::Open(confirmationTemplate, uiHolder->transform());
  if (panel == nullptr) return;
  // Kept until the answer arrives, since the callbacks carry only yes or no.
  buyableItem = item;
  confirmObject = panel;
  // The carousel's buttons stay unbound while the question is open; ConfirmPurchase binds them
  // again for either answer.
  if (helmetCarousel) helmetCarousel->UnbindButtons();
  // The callbacks test this reference because the answer may come after the controller has gone.
  engine::Ref<HelmetSceneController> self(this);
  panel->Confirm(
      kBuyTextKey,
      [self] {
        if (self) self->ConfirmPurchase(true);
      },
      [self] {
        if (self) self->ConfirmPurchase(false);
      },
      sprite);
}

void HelmetSceneController::ConfirmPurchase(bool yes) {
  // Closing the dialog and binding the buttons come before the early returns, so a refusal also
  // gives the carousel back to the player.
  CloseDialog();
  if (helmetCarousel) helmetCarousel->BindButtons();
  BuyableItem* item = buyableItem;
  buyableItem = nullptr;
  if (!yes || item == nullptr) return;
  Inventory* inventory = playerData != nullptr ? playerData->Inventory : nullptr;
  // One purchase can change what else is affordable, so the whole row is rebuilt, but only if
  // BuyItem reports success.
  if (inventory != nullptr && inventory->BuyItem(item)) RefreshCarousel();
}

void HelmetSceneController::CloseDialog() {
  if (confirmObject) engine::Destroy(confirmObject->gameObject());
  // Emptied at once so that PurchaseItem accepts the next click.
  confirmObject.reset();
}

void HelmetSceneController::OnContinue() {
  // The leaving flag keeps a second press from loading the scene twice.
  if (leaving || !HasSelectedHelmet) return;
  leaving = true;
  if (SceneController* scenes = SceneController::Instance())
    scenes->LoadScene(SceneName::Make, false, SceneName::Loading);
}

void HelmetSceneController::OnMoveStart(int, int) {
  IdleTimer::Reset();
}
void HelmetSceneController::OnMoveEnd(int) {
  IdleTimer::Reset();
}

void HelmetSceneController::OnCarouselIndexChange(int, engine::GameObject* item) {
  IdleTimer::Reset();
  if (item == nullptr) return;
  // An object without the item component leaves the current item unchanged.
  if (auto* helmetItem = item->GetComponent<HelmetCarouselItem>()) CurrCarouselItem = helmetItem;
}

void HelmetSceneController::OnDestroy() {
  // The tween and the button's handler both refer to this controller, so neither may outlast it.
  continueTween.Kill();
  if (continueButton) continueButton->onClick.Remove(this, &HelmetSceneController::OnContinue);
}

}  // namespace zk
