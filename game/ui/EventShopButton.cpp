/*
 * Keeps the garage's shop button in step with the running event. Refresh runs in Awake and at
 * manager data changes, and picks Show or Hide from the event and the player's vehicle. The
 * showing flag makes a repeated call do nothing, and the button moves between height 200 and 0.
 * The red dot follows a separate path: it is checked on Refresh and whenever an item is viewed.
 */
#include "game/ui/EventShopButton.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/serial/AssetDatabase.h"
#include "engine/serial/FieldVisitor.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "game/catalogue/SeasonalEventManager.h"
#include "game/core/PlayerData.h"
#include "game/services/AnalyticsManager.h"
#include "game/ui/UIEvents.h"

namespace zk {

ENGINE_REGISTER_COMPONENT(EventShopButton);

void EventShopButton::Visit(engine::FieldVisitor& v) {
  engine::Field(v, "playerData", playerData);
  engine::Field(v, "events", events);
  engine::Field(v, "shopBtn", shopBtn);
  engine::Field(v, "redDot", redDot);
}

void EventShopButton::Awake() {
  showing = false;
  SetHeight(kHiddenHeight);
  if (shopBtn) shopBtn->gameObject()->SetActive(false);
  if (SeasonalEventManager* m = SeasonalEventManager::Instance()) {
    m->OnDataChanged.Remove(this, &EventShopButton::Refresh);
    m->OnDataChanged.Add(this, &EventShopButton::Refresh);
  }
  if (events) {
    events->OnEventShopItemViewed.Remove(this, &EventShopButton::HandleItemViewed);
    events->OnEventShopItemViewed.Add(this, &EventShopButton::HandleItemViewed);
  }
  if (shopBtn) shopBtn->onClick.Add(this, &EventShopButton::Press);
  // An event may be running already, before any data change is raised.
  Refresh();
}

void EventShopButton::OnDestroy() {
  // The slides act on this transform and must not go on after it is gone.
  engine::Tweens::Kill(transform());
  if (SeasonalEventManager::exists())
    if (SeasonalEventManager* m = SeasonalEventManager::Instance())
      m->OnDataChanged.Remove(this, &EventShopButton::Refresh);
  if (events) events->OnEventShopItemViewed.Remove(this, &EventShopButton::HandleItemViewed);
  if (shopBtn) shopBtn->onClick.Remove(this, &EventShopButton::Press);
}

void EventShopButton::HandleItemViewed(SeasonalEventItem* /*item*/) {
  UpdateMarker();
}

void EventShopButton::UpdateMarker() {
  SeasonalEventManager* m =
      SeasonalEventManager::exists() ? SeasonalEventManager::Instance() : nullptr;
  // Once gone, the dot stays gone for this visit.
  if (redDot && m && m->HasUserViewedAllEventItems()) redDot->SetActive(false);
}

void EventShopButton::Refresh() {
  UpdateMarker();
  SeasonalEventManager* m =
      SeasonalEventManager::exists() ? SeasonalEventManager::Instance() : nullptr;
  const bool running = m && m->ActiveEvent();
  // Without playerData the button stays hidden. A change that ends the event hides it at once,
  // with no slide.
  if (running && playerData && playerData->HasMadeVehicleDNA())
    Show();
  else
    Hide(true);
}

void EventShopButton::SetHeight(float y) {
  glm::vec3 p = transform()->localPosition();
  p.y = y;
  transform()->SetLocalPosition(p);
}

void EventShopButton::Show() {
  // Data changes can call this repeatedly; without the return each would restart the drop.
  if (showing) return;
  showing = true;
  if (shopBtn) shopBtn->gameObject()->SetActive(true);
  engine::Tweens::Kill(transform());
  // A killed slide may have left the button part way, so the drop starts from 200 again.
  SetHeight(kHiddenHeight);
  engine::Tweens::LocalMoveY(transform(), 0.0f, 0.75f, true)
      .SetEase(engine::Ease::OutBounce)
      .SetUnscaled();
}

void EventShopButton::Hide(bool instant) {
  if (!showing) return;
  showing = false;
  engine::Tweens::Kill(transform());
  if (instant) {
    SetHeight(kHiddenHeight);
    if (shopBtn) shopBtn->gameObject()->SetActive(false);
    return;
  }
  // The button object stays active until the slide ends, so it can be seen leaving; the reference
  // covers this component being destroyed before then.
  engine::Ref<EventShopButton> self(this);
  engine::Tweens::LocalMoveY(transform(), kHiddenHeight, 0.25f).SetUnscaled().OnComplete([self] {
    if (self && self->shopBtn) self->shopBtn->gameObject()->SetActive(false);
  });
}

void EventShopButton::Press() {
  // Opens the announcement rather than the shop; the announcement's Show does not ask whether it
  // was viewed, so it can be seen again.
  if (events) events->ShowEventShopAnnouncement();
  if (AnalyticsManager* a = AnalyticsManager::Instance())
    a->TrackInteraction("garage shop button click");
}

}  // namespace zk
