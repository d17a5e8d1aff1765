/*
 * Shared behaviour of the workshop stations: filling the carousel, running a purchase and delaying
 * work. PurchaseItem stores the item and opens a panel that gets this station as its IConfirmable;
 * OnSuccess or OnFail then closes the panel, forgets the item and unlocks scrolling. After a
 * successful buy, the virtual RefreshCarouselItems lets the derived station rebuild its row. The
 * carousel hooks only reset the idle timer.
 */
#include "game/workshop/Station.h"

#include <functional>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/serial/FieldVisitor.h"
#include "engine/serial/SceneFile.h"
#include "engine/serial/Template.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "game/audio/SoundManager.h"
#include "game/catalogue/BuyableItem.h"
#include "game/catalogue/Inventory.h"
#include "game/catalogue/MakeData.h"
#include "game/core/PlayerData.h"
#include "game/ui/Carousel.h"
#include "game/ui/ConfirmationPanel.h"
#include "game/ui/IdleTimer.h"
#include "game/workshop/MakeSceneController.h"
#include "game/workshop/MakeSceneSoundNames.h"

namespace zk {

void Station::Visit(engine::FieldVisitor& v) {
  engine::Field(v, "makeSceneController", makeSceneController);
  engine::Field(v, "makeData", makeData);
  engine::Field(v, "partCarousel", partCarousel);
  engine::Field(v, "playerData", playerData);
  engine::Field(v, "canProgress", canProgress);
  engine::Field(v, "uiHolder", uiHolder);
  engine::Field(v, "confirmationTemplate", confirmationTemplate);
}

void Station::Activate(bool /*isForward*/) {
  IdleTimer::Reset();
}
void Station::Deactivate(bool /*isForward*/) {}
void Station::Finalise() {}
void Station::RefreshCarouselItems() {}
void Station::OnMoveStart(int, int) {
  IdleTimer::Reset();
}
void Station::OnMoveEnd(int) {
  IdleTimer::Reset();
}
void Station::OnCarouselIndexChange(int, engine::GameObject*) {
  IdleTimer::Reset();
}

// Without player data or an inventory nothing counts as owned, and in Affords nothing counts as
// affordable.
bool Station::Owns(const BuyableItem* item) const {
  return item != nullptr && playerData != nullptr && playerData->Inventory != nullptr &&
         playerData->Inventory->CheckForItem(item);
}

bool Station::Affords(const BuyableItem* item) const {
  return item != nullptr && playerData != nullptr && playerData->Inventory != nullptr &&
         playerData->Inventory->CanAfford(item);
}

void Station::FillCarousel(
    const std::vector<BuyableItem*>& list, engine::Template* itemTemplate,
    const std::function<void(engine::GameObject*, BuyableItem*, bool, bool)>& setup, int index) {
  if (!partCarousel || itemTemplate == nullptr) return;
  // The old row goes first: its buttons are unbound and its items cleared before new ones are
  // created under the same transform.
  partCarousel->UnbindButtons();
  partCarousel->Clear();
  std::vector<engine::GameObject*> items;
  for (BuyableItem* item : list) {
    if (item == nullptr || item->IsDisabled()) continue;
    const bool owned = Owns(item);
    if (!owned && !item->ShouldShowBeforePurchase()) continue;
    engine::GameObject* go = engine::Instantiate(itemTemplate, partCarousel->transform());
    if (go == nullptr) continue;
    setup(go, item, owned, Affords(item));
    items.push_back(go);
  }
  partCarousel->SetController(this);
  partCarousel->Setup(items, false, true);
  // The default -1 and an index past the end both leave the position as Setup made it; with 4
  // items only 0 to 3 are accepted.
  if (index >= 0 && index < partCarousel->Count()) partCarousel->SetIndex(index, true);
}

void Station::PurchaseItem(BuyableItem* item, engine::Sprite* sprite) {
  Inventory* inventory = playerData != nullptr ? playerData->Inventory : nullptr;
  // A live confirmObject blocks a second request, so buyableItem can't be replaced here while a
  // question is open.
  if (item == nullptr || inventory == nullptr || confirmObject) return;
  if (!inventory->CanBuyItem(item) || confirmationTemplate == nullptr || uiHolder == nullptr)
    return;
  auto* panel = ConfirmationPanel::Open(confirmationTemplate, uiHolder->transform());
  if (panel == nullptr) return;
  buyableItem = item;
  confirmObject = panel;
  if (partCarousel) partCarousel->allowScroll = false;
  panel->Confirm(kBuyTextKey, static_cast<IConfirmable*>(this), sprite);
}

void Station::OnSuccess() {
  CloseDialog();
  // The member is emptied before buying, so no pending item is left behind whether or not BuyItem
  // succeeds.
  BuyableItem* item = buyableItem;
  buyableItem = nullptr;
  Inventory* inventory = playerData != nullptr ? playerData->Inventory : nullptr;
  if (item != nullptr && inventory != nullptr && inventory->BuyItem(item)) {
    if (partCarousel) partCarousel->allowScroll = true;
    RefreshCarouselItems();
    SoundManager::PlaySound(MakeSceneSoundNames::till);
  }
  if (partCarousel) partCarousel->allowScroll = true;
}

void Station::OnFail() {
  CloseDialog();
  buyableItem = nullptr;
  if (partCarousel) partCarousel->allowScroll = true;
}

void Station::CloseDialog() {
  if (confirmObject) engine::Destroy(confirmObject->gameObject());
  // Clearing the reference lets PurchaseItem open the next panel.
  confirmObject.reset();
}

void Station::ScaleCarouselButtons(float to) {
  if (!partCarousel) return;
  for (auto* b : {partCarousel->previousButton.get(), partCarousel->nextButton.get()})
    if (b != nullptr) engine::Tweens::Scale(b->transform(), to, 0.1f).SetUnscaled();
}

engine::Tween Station::After(float seconds, std::function<void()> fn) {
  engine::Ref<Station> self(this);
  return engine::Tweens::DelayedCall(
      seconds,
      [self, fn = std::move(fn)] {
        // The Ref is tested when the delay runs out, so fn is skipped once the station is gone and
        // callbacks can use the station without a check of their own.
        if (self) fn();
      },
      true, gameObject());
}

void Station::OnDestroy() {
  // A question still open could otherwise outlive the station it reports to.
  CloseDialog();
}

}  // namespace zk
