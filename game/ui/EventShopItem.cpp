/*
 * Shows one event item with its price and carries it through the purchase. Refresh recomputes
 * status, which then decides the tag, the picture's opacity and what Tap does. A tap on an
 * available, affordable item hides the shop and opens a dialog, whose answer comes back through
 * Confirmed or Declined; both destroy the dialog and show the shop again. A tap on an unowned item
 * that cannot be bought shakes it instead.
 */
#include "game/ui/EventShopItem.h"

#include "engine/audio/AudioClip.h"
#include "engine/core/GameObject.h"
#include "engine/render/Sprite.h"
#include "engine/serial/AssetDatabase.h"
#include "engine/serial/FieldVisitor.h"
#include "engine/serial/SceneFile.h"
#include "engine/serial/Template.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/audio/SoundManager.h"
#include "game/catalogue/BuyableItem.h"
#include "game/catalogue/Inventory.h"
#include "game/catalogue/SeasonalEventItem.h"
#include "game/catalogue/SeasonalEventManager.h"
#include "game/core/PlayerData.h"
#include "game/services/AnalyticsManager.h"
#include "game/ui/ConfirmationPanel.h"
#include "game/ui/UIEvents.h"

namespace zk {

ENGINE_REGISTER_COMPONENT(EventShopItem);

void EventShopItem::Visit(engine::FieldVisitor& v) {
  engine::Field(v, "playerData", playerData);
  engine::Field(v, "events", events);
  engine::Field(v, "confirmationTemplate", confirmationTemplate);
  engine::Field(v, "itemImage", itemImage);
  engine::Field(v, "priceTagImage", priceTagImage);
  engine::Field(v, "priceTagAfford", priceTagAfford);
  engine::Field(v, "priceTagUnaffordable", priceTagUnaffordable);
  engine::Field(v, "priceTag", priceTag);
  engine::Field(v, "priceTagRoot", priceTagRoot);
  engine::Field(v, "onFailureToBuy", onFailureToBuy);
  engine::Field(v, "button", button);
}

void EventShopItem::Awake() {
  if (!playerData) {
    // With no player data set, the first asset of that type found is used.
    const auto all = engine::AssetDatabase::GetAll<PlayerData>();
    if (!all.empty()) playerData = all.front();
  }
  if (!button) button = gameObject()->GetComponent<engine::Button>();
  if (button) button->onClick.Add(this, &EventShopItem::Tap);
}

void EventShopItem::OnDestroy() {
  engine::Tweens::Kill(transform());
  if (button) button->onClick.Remove(this, &EventShopItem::Tap);
  // The dialog is parented to the canvas, not to this item, so it would otherwise outlive it.
  CloseDialog();
}

void EventShopItem::Initialise(SeasonalEventItem* item, engine::Sprite* picture, int price) {
  eventItem = item;
  if (itemImage) itemImage->SetSprite(picture);
  if (priceTag) priceTag->SetText(std::to_string(price));
  Refresh();
}

void EventShopItem::Refresh() {
  if (!eventItem) return;
  Inventory* inventory = playerData ? playerData->Inventory : nullptr;
  // Without player data the item is judged with no inventory and 0 coins.
  status = EventShopItemStatusAt(*eventItem, inventory, playerData ? playerData->NumCoins() : 0,
                                 SeasonalEventManager::Now());
  if (priceTagImage)
    priceTagImage->SetSprite(status.affordable ? priceTagAfford : priceTagUnaffordable);
  if (priceTagRoot) priceTagRoot->SetActive(!status.owned && status.available);
  if (itemImage) {
    // An owned item gets 1.0 even when it is no longer available. One that is available but not
    // affordable gets 0.01 while its price tag stays, since the tag asks only for available and
    // not owned.
    const bool opaque = status.owned || (status.available && status.affordable);
    itemImage->color = itemImage->color.WithAlpha(opaque ? 1.0f : 0.01f);
  }
}

void EventShopItem::Tap() {
  // Coins and time may have moved since the last refresh, so the choice below uses a new status.
  Refresh();
  // An open dialog blocks a second one for the same item.
  if (status.owned || dialog) return;
  if (status.available && status.affordable) {
    if (events) events->HideEventShop();
    engine::Transform* canvas = nullptr;
    if (auto* c = gameObject()->GetComponentInParent<engine::Canvas>()) canvas = c->transform();
    dialog = confirmationTemplate ? engine::Instantiate(confirmationTemplate, canvas) : nullptr;
    auto* panel = dialog ? dialog->GetComponent<ConfirmationPanel>() : nullptr;
    // The shop was hidden above, so a template without a usable panel must bring it back, or the
    // player is left with neither.
    if (!panel) {
      CloseDialog();
      if (events) events->ShowEventShop();
      return;
    }
    // The panel keeps these actions, and the item may be destroyed before an answer.
    engine::Ref<EventShopItem> self(this);
    panel->Confirm(
        "buyThisItem",
        [self] {
          if (self) self->Confirmed();
        },
        [self] {
          if (self) self->Declined();
        },
        itemImage ? itemImage->sprite() : nullptr);
    if (AnalyticsManager* a = AnalyticsManager::Instance())
      a->TrackContentInteraction("shop purchase selection click", "shopselectionclick",
                                 eventItem->item);
    return;
  }
  if (onFailureToBuy) SoundManager::PlaySound(onFailureToBuy);
  // Stops a shake still running, so quick taps do not add up.
  engine::Tweens::Kill(transform());
  if (auto* rt = dynamic_cast<engine::RectTransform*>(transform()))
    engine::Tweens::ShakeAnchorPos(rt, 1.0f, {50.0f, 0.0f}, 10, 0.0f).SetUnscaled();
}

void EventShopItem::Confirmed() {
  CloseDialog();
  if (eventItem && eventItem->item && playerData && playerData->Inventory) {
    playerData->Inventory->BuyItem(eventItem->item);
    if (AnalyticsManager* a = AnalyticsManager::Instance())
      a->TrackContentInteraction("shop purchase complete", "shoppurchase", eventItem->item);
  }
  if (priceTagRoot) {
    engine::Ref<EventShopItem> self(this);
    // Once shrunk, the tag goes back to scale 1 so that it has its full size if Refresh shows it.
    engine::Tweens::Scale(priceTagRoot->transform(), 0.0f, 0.1f).SetUnscaled().OnComplete([self] {
      if (!self) return;
      if (self->priceTagRoot) self->priceTagRoot->transform()->SetLocalScale(glm::vec3(1.0f));
      self->Refresh();
    });
  }
  Refresh();
  if (events) events->ShowEventShop();
}

void EventShopItem::Declined() {
  CloseDialog();
  if (events) events->ShowEventShop();
}

void EventShopItem::CloseDialog() {
  if (dialog) engine::Destroy(dialog);
  // Clearing the pointer lets Tap open a dialog again.
  dialog = nullptr;
}

}  // namespace zk
