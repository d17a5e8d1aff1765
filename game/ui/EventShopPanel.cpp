/*
 * Runs the event shop: a carousel of items with a title, countdown and type icon for the selected
 * one. The first Show calls Build, which fills the carousel and makes this panel its controller;
 * later ones keep the items and only refresh. The carousel's callbacks set selection and then call
 * UpdateState, which reads the item's status and writes the texts. Update ticks the countdown
 * about once a second while the timer box is active, and turns to UpdateState when the time runs
 * out.
 */
#include "game/ui/EventShopPanel.h"

#include <cstdio>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/serial/AssetDatabase.h"
#include "engine/serial/FieldVisitor.h"
#include "engine/serial/SceneFile.h"
#include "engine/serial/Template.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/catalogue/BrushData.h"
#include "game/catalogue/HelmetData.h"
#include "game/catalogue/PartData.h"
#include "game/catalogue/SeasonalEvent.h"
#include "game/catalogue/SeasonalEventItem.h"
#include "game/catalogue/SeasonalEventManager.h"
#include "game/catalogue/WheelData.h"
#include "game/core/GameConfigData.h"
#include "game/localisation/TextElementLocaliser.h"
#include "game/ui/Carousel.h"
#include "game/ui/EventShopItem.h"
#include "game/ui/UIEvents.h"

namespace zk {

ENGINE_REGISTER_COMPONENT(EventShopPanel);

namespace {

SeasonalEventManager* Events() {
  return SeasonalEventManager::exists() ? SeasonalEventManager::Instance() : nullptr;
}

// The picture the shop shows for an item; nothing for kinds it does not sell (bodies).
engine::Sprite* PictureOf(BuyableItem* item) {
  if (auto* h = dynamic_cast<HelmetData*>(item)) return h->selectionImage;
  if (auto* w = dynamic_cast<WheelData*>(item)) return w->selectionImage;
  if (auto* b = dynamic_cast<BrushData*>(item)) return b->brush;
  if (auto* p = dynamic_cast<PartData*>(item)) return p->selectionImage;
  return nullptr;
}

// Asked apart from PictureOf, since a sellable item may have no picture set. A kind added to one
// list belongs in the other as well.
bool Sold(BuyableItem* item) {
  return dynamic_cast<HelmetData*>(item) || dynamic_cast<WheelData*>(item) ||
         dynamic_cast<BrushData*>(item) || dynamic_cast<PartData*>(item);
}

std::string TwoDigits(long long n) {
  // Pads to two digits and never cuts: 7 gives 07 and 123 gives 123. The longest 64-bit value
  // takes 20 characters and the terminator, which fits in 24.
  char buffer[24];
  std::snprintf(buffer, sizeof buffer, "%02lld", n);
  return buffer;
}

}  // namespace

void EventShopPanel::Visit(engine::FieldVisitor& v) {
  engine::Field(v, "events", events);
  engine::Field(v, "gameConfigData", gameConfigData);
  engine::Field(v, "cover", cover);
  engine::Field(v, "panel", panel);
  engine::Field(v, "timerBox", timerBox);
  engine::Field(v, "timerBoxAlt", timerBoxAlt);
  engine::Field(v, "itemCarousel", itemCarousel);
  engine::Field(v, "itemTypeImage", itemTypeImage);
  engine::Field(v, "carouselItemTemplate", carouselItemTemplate);
  engine::Field(v, "panelTitle", panelTitle);
  engine::Field(v, "purchasedTitle", purchasedTitle);
  engine::Field(v, "availableTitle", availableTitle);
  engine::Field(v, "soonTitle", soonTitle);
  engine::Field(v, "endedTitle", endedTitle);
  engine::Field(v, "daysText", daysText);
  engine::Field(v, "hoursText", hoursText);
  engine::Field(v, "minutesText", minutesText);
  engine::Field(v, "secondsText", secondsText);
  engine::Field(v, "timerSoonText", timerSoonText);
  engine::Field(v, "timerEndedText", timerEndedText);
  engine::Field(v, "timerPurchasedText", timerPurchasedText);
  engine::Field(v, "timerAltText", timerAltText);
  engine::Field(v, "closeBtn", closeBtn);
}

void EventShopPanel::Awake() {
  if (cover) cover->SetActive(false);
  if (events) {
    events->OnShowEventShop.Remove(this, &EventShopPanel::Show);
    events->OnShowEventShop.Add(this, &EventShopPanel::Show);
    events->OnHideEventShop.Remove(this, &EventShopPanel::Hide);
    events->OnHideEventShop.Add(this, &EventShopPanel::Hide);
  }
}

void EventShopPanel::OnDestroy() {
  if (events) {
    events->OnShowEventShop.Remove(this, &EventShopPanel::Show);
    events->OnHideEventShop.Remove(this, &EventShopPanel::Hide);
  }
  if (closeBtn) closeBtn->onClick.Remove(this, &EventShopPanel::Hide);
}

void EventShopPanel::Show() {
  SeasonalEventManager* m = Events();
  // The shown test keeps a repeated request from switching touch off twice or restarting the
  // growth.
  if (!m || !m->ActiveEvent() || shown) return;
  shown = true;
  if (closeBtn) {
    closeBtn->onClick.Remove(this, &EventShopPanel::Hide);
    closeBtn->onClick.Add(this, &EventShopPanel::Hide);
  }
  if (events) events->DisableTouchControl();
  if (cover) cover->SetActive(true);
  if (panel) {
    engine::Tweens::Kill(panel);
    panel->SetLocalScale(glm::vec3(0.8f));
    engine::Tweens::Scale(panel, 1.0f, 1.2f).SetEase(engine::Ease::OutElastic).SetUnscaled();
  }
  // Build does not write the texts itself; that follows when the carousel reports the end of a
  // move.
  if (!built) {
    Build();
  } else if (selection) {
    UpdateState();
  }
}

void EventShopPanel::Build() {
  // Set ahead of the checks, so Build is tried once per panel.
  built = true;
  SeasonalEventManager* m = Events();
  if (!m || !m->ActiveEvent() || !itemCarousel || !carouselItemTemplate) return;
  std::vector<engine::GameObject*> items;
  for (SeasonalEventItem* entry : m->ActiveEvent()->seasonalEventItems) {
    // Empty entries and kinds that Sold refuses get no place in the carousel.
    if (!entry || !entry->item || !Sold(entry->item)) continue;
    engine::GameObject* go =
        engine::Instantiate(carouselItemTemplate, itemCarousel->gameObject()->transform());
    auto* shopItem = go ? go->GetComponent<EventShopItem>() : nullptr;
    if (!shopItem) {
      // The object is already parented under the carousel, so it must be destroyed rather than
      // just left off the list.
      if (go) engine::Destroy(go);
      continue;
    }
    if (!shopItem->events) shopItem->events = events;
    shopItem->Initialise(entry, PictureOf(entry->item), entry->item->cost);
    items.push_back(go);
  }
  // The controller is set first, so callbacks raised by Setup or SetIndex reach this panel.
  itemCarousel->SetController(this);
  itemCarousel->Setup(items);
  itemCarousel->SetIndex(0, true);
}

// Nothing is written here: the texts wait for the end of the move, when the selection is settled.
void EventShopPanel::OnMoveStart(int /*targetIndex*/, int /*currentIndex*/) {}

void EventShopPanel::OnCarouselIndexChange(int /*index*/, engine::GameObject* item) {
  // A null item keeps the former selection; an object without the component clears it.
  if (item) selection = item->GetComponent<EventShopItem>();
}

void EventShopPanel::OnMoveEnd(int /*currentIndex*/) {
  UpdateState();
}

void EventShopPanel::Update() {
  if (!shown || !selection || !timerBox || !timerBox->activeInHierarchy()) return;
  secondTimer += engine::Time::deltaTime();
  if (secondTimer < 1.0f) return;
  // Subtracting keeps the overshoot: reaching 1.02 carries 0.02 into the next second. The figures
  // come from the item's status, so uneven ticks do not make them drift.
  secondTimer -= 1.0f;
  selection->Refresh();
  WriteCountdown();
  // At zero the item may have changed state, so the title and boxes are chosen again, not just the
  // digits.
  if (selection->Status().remainingSeconds <= 0) UpdateState();
}

void EventShopPanel::WriteCountdown() {
  if (!selection) return;
  const long long left = selection->Status().remainingSeconds;
  // For 93784 seconds: 93784 / 86400 = 1 day; 93784 / 3600 = 26, and 26 % 24 = 2 hours; 93784 / 60
  // = 1563, and 1563 % 60 = 3 minutes; 93784 % 60 = 4 seconds. Days have no upper limit.
  if (daysText) daysText->SetText(TwoDigits(left / 86400));
  if (hoursText) hoursText->SetText(TwoDigits(left / 3600 % 24));
  if (minutesText) minutesText->SetText(TwoDigits(left / 60 % 60));
  if (secondsText) secondsText->SetText(TwoDigits(left % 60));
}

void EventShopPanel::UpdateState() {
  if (!selection) return;
  // Comes first because the countdown and the state below both read the status it recomputes.
  selection->Refresh();
  WriteCountdown();
  if (itemTypeImage && gameConfigData && selection->Item() && selection->Item()->item) {
    switch (selection->Item()->item->type) {
      case ItemType::Wheel:
        itemTypeImage->SetSprite(gameConfigData->itemTypeWheelIcon);
        break;
      case ItemType::Sticker:
        itemTypeImage->SetSprite(gameConfigData->itemTypeStickerIcon);
        break;
      case ItemType::Part:
        itemTypeImage->SetSprite(gameConfigData->itemTypePartIcon);
        break;
      default:
        break;
    }
  }
  const EventShopItemState state = selection->State();
  const bool onSale = state == EventShopItemState::IsPurchasable ||
                      state == EventShopItemState::IsPurchasableButUnaffordable;
  if (timerBox) timerBox->SetActive(onSale);
  if (timerBoxAlt) timerBoxAlt->SetActive(!onSale);
  std::string title = availableTitle;
  // Stays empty for items on sale, and the alternative text is then left as it was.
  std::string note;
  switch (state) {
    case EventShopItemState::AvailableLater:
      title = soonTitle;
      note = timerSoonText;
      break;
    case EventShopItemState::Unavailable:
      title = endedTitle;
      note = timerEndedText;
      break;
    case EventShopItemState::Purchased:
      title = purchasedTitle;
      note = timerPurchasedText;
      break;
    default:
      break;
  }
  if (panelTitle) panelTitle->SetNewCopyId(title);
  if (timerAltText && !note.empty()) timerAltText->SetNewCopyId(note);
  // The manager records the view before listeners hear of it, since the shop button then asks
  // whether all items have been viewed.
  if (SeasonalEventManager* m = Events()) m->UserViewedEventItem(selection->Item());
  if (events) events->EventShopItemViewed(selection->Item());
}

void EventShopPanel::Hide() {
  if (!shown) return;
  // Items and selection stay, so the next Show needs no rebuild; clearing this flag also stops the
  // countdown in Update.
  shown = false;
  if (closeBtn) closeBtn->onClick.Remove(this, &EventShopPanel::Hide);
  if (events) events->EnableTouchControls();
  if (cover) cover->SetActive(false);
}

}  // namespace zk
