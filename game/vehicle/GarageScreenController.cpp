/*
 * Drives the garage screen from the carousel's movement. Start fills the carousel with pedestals
 * and binds the buttons; from then on OnMoveStart clears away what belonged to the old pedestal
 * and OnMoveEnd shows what suits the new one. Button handlers act on the centred pedestal: they
 * store its vehicle in transitoryLevelData and load a scene, or open a confirmation panel. While a
 * question is open, confirmGO blocks the other actions and the carousel's buttons are off. A
 * confirmed delete or purchase updates the pedestal, then saves.
 */
#include "game/vehicle/GarageScreenController.h"

#include <algorithm>
#include <cctype>
#include <string>

#include <glm/vec3.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/serial/FieldVisitor.h"
#include "engine/serial/SceneFile.h"
#include "engine/serial/Template.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/catalogue/Inventory.h"
#include "game/catalogue/MakeData.h"
#include "game/core/DataManager.h"
#include "game/core/PlayerData.h"
#include "game/core/TransitoryLevelData.h"
#include "game/results/CupGalleryButton.h"
#include "game/scenes/SceneController.h"
#include "game/services/AnalyticsManager.h"
#include "game/ui/Carousel.h"
#include "game/ui/ConfirmationPanel.h"
#include "game/ui/IdleTimer.h"
#include "game/ui/UIEvents.h"
#include "game/vehicle/CarPedestal.h"
#include "game/vehicle/GarageAnimController.h"
#include "game/vehicle/VehicleData.h"
#include "game/workshop/Team.h"

namespace zk {

ENGINE_REGISTER_COMPONENT(GarageScreenController);

namespace {

constexpr float kButtonSeconds = 0.1f;
constexpr float kRacePanelSeconds = 0.25f;

// The lambda takes unsigned char because std::tolower is undefined for negative values, which a
// plain char can hold.
std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

}  // namespace

void GarageScreenController::Visit(engine::FieldVisitor& v) {
  engine::Field(v, "UIEvents", uiEvents);
  engine::Field(v, "playerData", playerData);
  engine::Field(v, "transitoryLevelData", transitoryLevelData);
  engine::Field(v, "cupGalleryButton", cupGalleryButton);
  engine::Field(v, "vehiclePedestalTemplate", vehiclePedestalTemplate);
  engine::Field(v, "racePanel", racePanel);
  engine::Field(v, "makeBtn", makeBtn);
  engine::Field(v, "raceBtn", raceBtn);
  engine::Field(v, "deleteBtn", deleteBtn);
  engine::Field(v, "editBtn", editBtn);
  engine::Field(v, "buyBtn", buyBtn);
  engine::Field(v, "arrowLeftBtn", arrowLeftBtn);
  engine::Field(v, "arrowRightBtn", arrowRightBtn);
  engine::Field(v, "pricetag", pricetag);
  engine::Field(v, "pricetagText", pricetagText);
  engine::Field(v, "carCarousel", carCarousel);
  engine::Field(v, "confirmationTemplate", confirmationTemplate);
  engine::Field(v, "animController", animController);
}

// Each handler is removed before it is added, so enabling again never leaves it subscribed twice.
void GarageScreenController::OnEnable() {
  if (!uiEvents) return;
  uiEvents->OnDisableTouchControls.Remove(this, &GarageScreenController::DisableCarousel);
  uiEvents->OnDisableTouchControls.Add(this, &GarageScreenController::DisableCarousel);
  uiEvents->OnEnableTouchControls.Remove(this, &GarageScreenController::EnableCarousel);
  uiEvents->OnEnableTouchControls.Add(this, &GarageScreenController::EnableCarousel);
}

void GarageScreenController::OnDisable() {
  if (!uiEvents) return;
  uiEvents->OnDisableTouchControls.Remove(this, &GarageScreenController::DisableCarousel);
  uiEvents->OnEnableTouchControls.Remove(this, &GarageScreenController::EnableCarousel);
}

void GarageScreenController::SaveProgress() {
  if (auto* data = DataManager::Instance()) data->Save();
}

// Binds the buttons and sets their hidden state even when the carousel or player data is missing;
// the pedestals need both.
void GarageScreenController::Start() {
  SaveProgress();
  BindButtonHandlers();
  // Nothing shows until the carousel settles on a pedestal.
  for (engine::Button* b : {makeBtn, buyBtn}) {
    if (!b) continue;
    b->transform()->SetLocalScale(glm::vec3(0.0f));
    b->gameObject()->SetActive(false);
  }
  if (racePanel) racePanel->SetAnchoredPosition({racePanel->anchoredPosition().x, kRacePanelOutY});
  if (!carCarousel || !playerData) return;

  carCarousel->SetController(this);
  carCarousel->moveToScrollDist = kScrollDistance;
  std::vector<engine::GameObject*> pedestals;
  const int usable = UsableSlots();
  // Pedestal i shows vehicleData[i]. With 3 usable slots out of 5, entries 0 to 2 get ordinary
  // pedestals and entry 3 becomes the locked one below, if the inventory offers a slot for sale.
  for (int i = 0; i < usable; ++i) {
    CarPedestal* pedestal = MakePedestal();
    if (!pedestal) break;
    pedestal->Setup(this, playerData->vehicleData[static_cast<std::size_t>(i)]);
    pedestals.push_back(pedestal->gameObject());
  }
  Inventory* inventory = playerData->Inventory;
  if (inventory && inventory->ShouldShowSlotToBuy() &&
      usable < static_cast<int>(playerData->vehicleData.size())) {
    if (CarPedestal* locked = MakePedestal()) {
      locked->SetupLocked(this, playerData->vehicleData[static_cast<std::size_t>(usable)],
                          inventory->GetNextSlotCost());
      pedestals.push_back(locked->gameObject());
    }
  }
  carCarousel->Setup(pedestals);

  if (playerData->HasMadeVehicle()) {
    carCarousel->ShowButtons();
    const int selected = playerData->SelectedVehiclePosition();
    // A saved position outside the usable slots falls back to the first pedestal: with 3 usable,
    // position 3 or -1 gives index 0.
    carCarousel->SetIndex(selected >= 0 && selected < usable ? selected : 0, true);
  } else {
    carCarousel->HideButtons();
    PulseMakeButton();
  }
}

// Owned slots limited to the entries that exist, so an index below the result is valid in
// vehicleData: 7 owned with 5 entries gives 5. Without player data or an inventory it is 0.
int GarageScreenController::UsableSlots() const {
  if (!playerData) return 0;
  const int owned = playerData->Inventory ? playerData->Inventory->OwnedSlots() : 0;
  return std::clamp(owned, 0, static_cast<int>(playerData->vehicleData.size()));
}

CarPedestal* GarageScreenController::MakePedestal() {
  if (!vehiclePedestalTemplate || !carCarousel) return nullptr;
  return engine::InstantiateAs<CarPedestal>(vehiclePedestalTemplate, carCarousel->transform());
}

void GarageScreenController::BindButtonHandlers() {
  auto bind = [this](engine::Button* b, void (GarageScreenController::*handler)()) {
    if (b) b->onClick.Add(this, handler);
  };
  bind(makeBtn, &GarageScreenController::OnMakeBtn);
  bind(raceBtn, &GarageScreenController::OnRaceBtn);
  bind(editBtn, &GarageScreenController::OnEditBtn);
  bind(deleteBtn, &GarageScreenController::OnDeleteBtn);
  bind(buyBtn, &GarageScreenController::OnBuyBtn);
}

// Null when there is no carousel, no current item, or an item without a CarPedestal; callers check
// for it.
CarPedestal* GarageScreenController::CentredPedestal() const {
  if (!carCarousel) return nullptr;
  engine::GameObject* item = carCarousel->CurrentItem();
  return item ? item->GetComponent<CarPedestal>() : nullptr;
}

std::vector<CarPedestal*> GarageScreenController::Pedestals() const {
  std::vector<CarPedestal*> out;
  if (!carCarousel) return out;
  for (engine::GameObject* item : carCarousel->Items())
    if (item)
      if (auto* p = item->GetComponent<CarPedestal>()) out.push_back(p);
  return out;
}

// The slot must be the same one HideButton gets for this button. Killing it first stops a running
// hide, which would otherwise go on shrinking the button while this grows it.
void GarageScreenController::ShowButton(engine::Button* button, engine::Tween& slot,
                                        std::function<void()> done) {
  if (!button) return;
  slot.Kill();
  button->gameObject()->SetActive(true);
  auto tween = engine::Tweens::Scale(button->transform(), 1.0f, kButtonSeconds);
  tween.SetUnscaled();
  if (done) tween.OnComplete(std::move(done));
  slot = tween;
}

// The button is deactivated once it has shrunk to zero. A button that is already inactive has its
// tween killed and is left alone.
void GarageScreenController::HideButton(engine::Button* button, engine::Tween& slot) {
  if (!button) return;
  slot.Kill();
  if (!button->gameObject()->activeSelf()) return;
  // Held as a Ref so that the callback can tell whether the button still exists when the tween
  // ends.
  engine::Ref<engine::GameObject> go(button->gameObject());
  auto tween = engine::Tweens::Scale(button->transform(), 0.0f, kButtonSeconds);
  tween.SetUnscaled().OnComplete([go] {
    if (go) go->SetActive(false);
  });
  slot = tween;
}

// Swings the scale towards 1.1 and back without end, so it has to be killed before another tween
// takes over the button's scale.
void GarageScreenController::PulseMakeButton() {
  if (!makeBtn) return;
  makeBtnIdleTween.Kill();
  makeBtnIdleTween = engine::Tweens::Scale(makeBtn->transform(), 1.1f, 0.65f);
  makeBtnIdleTween.SetLoops(-1, engine::LoopType::Yoyo).SetUnscaled();
}

void GarageScreenController::SlideRacePanel(float y) {
  if (!racePanel) return;
  racePanelTween.Kill();
  racePanelTween = engine::Tweens::AnchorPosY(racePanel, y, kRacePanelSeconds);
  racePanelTween.SetUnscaled();
}

// Sets the full scale directly, without a tween. Deleting a vehicle reaches this twice, through
// CarPedestal::Delete and OnSuccess; the second call changes nothing.
void GarageScreenController::ShowMakeButton() {
  if (!makeBtn) return;
  makeBtnTween.Kill();
  makeBtn->gameObject()->SetActive(true);
  makeBtn->transform()->SetLocalScale(glm::vec3(1.0f));
}

void GarageScreenController::OnMoveStart(int, int) {
  // The pulse has its own slot, which HideButton does not kill, so it is stopped here before the
  // shrink begins.
  makeBtnIdleTween.Kill();
  HideButton(buyBtn, buyBtnTween);
  HideButton(makeBtn, makeBtnTween);
  SlideRacePanel(kRacePanelOutY);
  if (cupGalleryButton) cupGalleryButton->Hide();
  if (animController) animController->SetData(nullptr);
}

// Decides what the centred pedestal offers. The purchasable test comes first because a locked slot
// can be vacant as well and would otherwise get the make button.
void GarageScreenController::OnMoveEnd(int) {
  CarPedestal* pedestal = CentredPedestal();
  if (!pedestal) return;
  if (pedestal->IsPurchasable()) {
    // BuyConfirmed shrinks the price tag to zero, so it is put back to full size for the next
    // locked slot.
    if (pricetag) {
      pricetagTween.Kill();
      pricetag->SetLocalScale(glm::vec3(1.0f));
    }
    if (pricetagText) pricetagText->SetText(std::to_string(pedestal->price));
    ShowButton(buyBtn, buyBtnTween, nullptr);
    return;
  }
  if (pedestal->IsVacant()) {
    // The pulse waits for the pop-in to finish, since both tween the same scale. It invites a
    // player who has not made a vehicle yet.
    ShowButton(makeBtn, makeBtnTween, [this] {
      if (playerData && !playerData->HasMadeVehicle()) PulseMakeButton();
    });
    return;
  }
  SlideRacePanel(kRacePanelInY);
  VehicleData* data = pedestal->GetVehicleData();
  if (animController && data && data->team) {
    MakeData* make = animController->makeData;
    if (make) animController->SetData(make->GetTeamMenuDataById(data->team->Id()));
  }
  if (cupGalleryButton) cupGalleryButton->Show(data);
}

// The buttons follow OnMoveStart and OnMoveEnd, so the index change itself needs no work.
void GarageScreenController::OnCarouselIndexChange(int, engine::GameObject*) {}

void GarageScreenController::EnableCarousel() {
  if (!carCarousel) return;
  carCarousel->BindButtons();
  carCarousel->ShowButtons();
}

void GarageScreenController::DisableCarousel() {
  if (!carCarousel) return;
  carCarousel->UnbindButtons();
  carCarousel->HideButtons();
}

// Closes a panel that is still open, so confirmGO refers to the newest one. Returns null without a
// template. The panel goes under the object named "2DCanvas", or under this one if that is not
// found.
ConfirmationPanel* GarageScreenController::OpenConfirmation() {
  CloseConfirmation();
  if (!confirmationTemplate) return nullptr;
  engine::GameObject* canvas = engine::GameObject::Find("2DCanvas");
  engine::Transform* parent = canvas ? canvas->transform() : transform();
  ConfirmationPanel* panel = engine::InstantiateAs<ConfirmationPanel>(confirmationTemplate, parent);
  confirmGO = panel;
  return panel;
}

void GarageScreenController::CloseConfirmation() {
  if (!confirmGO) return;
  // Gone once its shrink (real time) has played.
  engine::Ref<engine::GameObject> go(confirmGO->gameObject());
  // Cleared at once rather than after the shrink, so the button handlers, which refuse to act
  // while it is set, work again immediately. The delayed call keeps its own Ref to the closing
  // panel.
  confirmGO = nullptr;
  engine::Tweens::DelayedCall(
      ConfirmationPanel::kShrinkSeconds,
      [go] {
        if (go) engine::Destroy(go.get());
      },
      true);
}

void GarageScreenController::SelectCentredVehicle() {
  CarPedestal* pedestal = CentredPedestal();
  if (transitoryLevelData && pedestal)
    transitoryLevelData->SetSelectedVehicle(pedestal->GetVehicleData());
}

void GarageScreenController::OnMakeBtn() {
  CarPedestal* pedestal = CentredPedestal();
  // A locked slot may be vacant too, so it has to be ruled out separately.
  if (!pedestal || !pedestal->IsVacant() || pedestal->IsPurchasable() || confirmGO) return;
  // The choice is stored before the scene loads; edit and race keep the same order.
  SelectCentredVehicle();
  if (auto* scenes = SceneController::Instance()) scenes->LoadScene(SceneName::TeamSelect, true);
}

void GarageScreenController::OnEditBtn() {
  CarPedestal* pedestal = CentredPedestal();
  if (!pedestal || pedestal->IsVacant() || confirmGO) return;
  SelectCentredVehicle();
  if (auto* scenes = SceneController::Instance()) scenes->LoadScene(SceneName::Make, true);
}

void GarageScreenController::OnRaceBtn() {
  CarPedestal* pedestal = CentredPedestal();
  if (!pedestal || pedestal->IsVacant() || confirmGO) return;
  SelectCentredVehicle();
  VehicleData* data = pedestal->GetVehicleData();
  if (auto* analytics = AnalyticsManager::Instance()) {
    const std::string team = data && data->team ? Lower(data->team->analyticsName) : "";
    analytics->TrackInteraction("race button click", "", team, "racebuttonclick");
  }
  if (auto* scenes = SceneController::Instance()) scenes->LoadScene(SceneName::ModeSelect, false);
}

// Only asks the question. The panel is given this object and the answer comes back through
// OnSuccess or OnFail; OnFail slides the race panel in again.
void GarageScreenController::OnDeleteBtn() {
  IdleTimer::Reset();
  CarPedestal* pedestal = CentredPedestal();
  if (!pedestal || pedestal->IsVacant() || confirmGO) return;
  DisableCarousel();
  if (ConfirmationPanel* panel = OpenConfirmation()) panel->Confirm(kDeleteQuestion, this);
  SlideRacePanel(kRacePanelOutY);
}

// The pedestal is emptied before SaveProgress, so that the save holds the cleared slot.
void GarageScreenController::OnSuccess() {
  CloseConfirmation();
  if (CarPedestal* pedestal = CentredPedestal()) pedestal->Delete();
  ShowMakeButton();
  if (animController) animController->SetData(nullptr);
  if (cupGalleryButton) cupGalleryButton->Hide();
  SaveProgress();
  EnableCarousel();
}

void GarageScreenController::OnFail() {
  CloseConfirmation();
  SlideRacePanel(kRacePanelInY);
  EnableCarousel();
}

// If the inventory refuses the purchase, the button shakes and no panel opens. Otherwise the
// answer arrives in the two callbacks, not in OnSuccess and OnFail, which belong to deleting. Both
// callbacks turn the carousel's buttons back on.
void GarageScreenController::OnBuyBtn() {
  CarPedestal* pedestal = CentredPedestal();
  if (!pedestal || !pedestal->IsPurchasable() || confirmGO) return;
  // Finishes a shake still running, so that quick taps do not start one shake on top of another.
  buyBtnFailedTween.Complete();
  Inventory* inventory = playerData ? playerData->Inventory : nullptr;
  if (!inventory || !inventory->ShouldShowSlotToBuy() || !inventory->CanBuySlot()) {
    if (auto* rect = buyBtn ? dynamic_cast<engine::RectTransform*>(buyBtn->transform()) : nullptr) {
      buyBtnFailedTween =
          engine::Tweens::ShakeAnchorPos(rect, 1.0f, {100.0f, 0.0f}, 10, 0.0f, false, false);
      buyBtnFailedTween.SetUnscaled();
    }
    return;
  }
  DisableCarousel();
  ConfirmationPanel* panel = OpenConfirmation();
  if (!panel) {
    EnableCarousel();
    return;
  }
  // The pedestal may be gone by the time the player answers; the callback then skips the purchase.
  engine::Ref<CarPedestal> target(pedestal);
  panel->Confirm(
      kBuyQuestion,
      [this, target] {
        CloseConfirmation();
        if (target) BuyConfirmed(target.get());
        EnableCarousel();
      },
      [this] {
        CloseConfirmation();
        EnableCarousel();
      });
}

// BuySlot can still refuse, and then nothing on the screen changes. After a purchase the buy
// button stays until the price tag has shrunk, and the make button follows; without a price tag
// the switch is immediate.
void GarageScreenController::BuyConfirmed(CarPedestal* pedestal) {
  Inventory* inventory = playerData ? playerData->Inventory : nullptr;
  if (!inventory || !inventory->BuySlot()) return;
  pedestal->Buy();
  buyBtnTween.Kill();
  if (pricetag) {
    pricetagTween.Kill();
    engine::Ref<engine::GameObject> buy(buyBtn ? buyBtn->gameObject() : nullptr);
    pricetagTween = engine::Tweens::Scale(pricetag, 0.0f, kButtonSeconds);
    pricetagTween.SetUnscaled().OnComplete([this, buy] {
      if (buy) buy->SetActive(false);
      ShowMakeButton();
    });
  } else {
    if (buyBtn) buyBtn->gameObject()->SetActive(false);
    ShowMakeButton();
  }
  AddLockedPedestalIfForSale();
  // Coins were spent: written at once so a closed app cannot lose the purchase.
  SaveProgress();
}

// Reads the inventory afresh, so it belongs after BuySlot. If 4 of 5 slots are now usable, entry 4
// becomes the next locked pedestal; with 4 of 4 there is none left to offer.
void GarageScreenController::AddLockedPedestalIfForSale() {
  Inventory* inventory = playerData ? playerData->Inventory : nullptr;
  const int usable = UsableSlots();
  if (!inventory || !inventory->ShouldShowSlotToBuy() ||
      usable >= static_cast<int>(playerData->vehicleData.size()))
    return;
  CarPedestal* locked = MakePedestal();
  if (!locked) return;
  locked->SetupLocked(this, playerData->vehicleData[static_cast<std::size_t>(usable)],
                      inventory->GetNextSlotCost());
  carCarousel->Add(locked->gameObject());
  // Lays the new pedestal out beside the others; the current one stays.
  carCarousel->SetIndex(carCarousel->CurrentIndex(), true);
}

}  // namespace zk
