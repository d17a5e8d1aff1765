/*
 * Pops up the active event's splash picture and leads on to the shop. Show can be reached from the
 * UI event, or from ShowIfNew, which runs in Awake and at manager data changes and adds the
 * conditions on the player. The shown flag ties Show and Hide together: the button handlers and
 * the touch lock are put in place by one and taken away by the other.
 */
#include "game/ui/EventShopAnnouncementPanel.h"

#include "engine/core/GameObject.h"
#include "engine/serial/FieldVisitor.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/catalogue/SeasonalEvent.h"
#include "game/catalogue/SeasonalEventManager.h"
#include "game/core/PlayerData.h"
#include "game/services/AnalyticsManager.h"
#include "game/ui/UIEvents.h"

namespace zk {

ENGINE_REGISTER_COMPONENT(EventShopAnnouncementPanel);

namespace {
SeasonalEventManager* Events() {
  return SeasonalEventManager::exists() ? SeasonalEventManager::Instance() : nullptr;
}
}  // namespace

void EventShopAnnouncementPanel::Visit(engine::FieldVisitor& v) {
  engine::Field(v, "playerData", playerData);
  engine::Field(v, "events", events);
  engine::Field(v, "cover", cover);
  engine::Field(v, "panel", panel);
  engine::Field(v, "splashImage", splashImage);
  engine::Field(v, "shopBtn", shopBtn);
  engine::Field(v, "closeBtn", closeBtn);
}

void EventShopAnnouncementPanel::Awake() {
  if (cover) cover->SetActive(false);
  if (events) {
    // Removing before adding keeps one subscription per handler even if Awake runs again.
    events->OnShowEventShopAnnouncement.Remove(this, &EventShopAnnouncementPanel::Show);
    events->OnShowEventShopAnnouncement.Add(this, &EventShopAnnouncementPanel::Show);
    events->OnHideEventShopAnnouncement.Remove(this, &EventShopAnnouncementPanel::Hide);
    events->OnHideEventShopAnnouncement.Add(this, &EventShopAnnouncementPanel::Hide);
  }
  if (SeasonalEventManager* m = SeasonalEventManager::Instance()) {
    m->OnDataChanged.Remove(this, &EventShopAnnouncementPanel::ShowIfNew);
    m->OnDataChanged.Add(this, &EventShopAnnouncementPanel::ShowIfNew);
  }
  // Data that arrived before the subscription would go unnoticed, so it is checked once here.
  ShowIfNew();
}

void EventShopAnnouncementPanel::OnDestroy() {
  Bind(false);
  if (events) {
    events->OnShowEventShopAnnouncement.Remove(this, &EventShopAnnouncementPanel::Show);
    events->OnHideEventShopAnnouncement.Remove(this, &EventShopAnnouncementPanel::Hide);
  }
  if (SeasonalEventManager* m = Events())
    m->OnDataChanged.Remove(this, &EventShopAnnouncementPanel::ShowIfNew);
}

bool EventShopAnnouncementPanel::IsShown() const {
  return shown;
}

void EventShopAnnouncementPanel::ShowIfNew() {
  SeasonalEventManager* m = Events();
  if (!m || !m->ActiveEvent() || shown) return;
  // Without playerData the panel never shows by itself; the UI event can still open it, also for a
  // player who has seen it.
  if (playerData && playerData->HasMadeVehicleDNA() && !m->HasUserViewedAnnouncement()) Show();
}

void EventShopAnnouncementPanel::Bind(bool on) {
  // Both handlers are removed first in either case, so Bind(true) twice still leaves one of each.
  if (shopBtn) shopBtn->onClick.Remove(this, &EventShopAnnouncementPanel::OpenShop);
  if (closeBtn) closeBtn->onClick.Remove(this, &EventShopAnnouncementPanel::Hide);
  if (!on) return;
  if (shopBtn) shopBtn->onClick.Add(this, &EventShopAnnouncementPanel::OpenShop);
  if (closeBtn) closeBtn->onClick.Add(this, &EventShopAnnouncementPanel::Hide);
}

void EventShopAnnouncementPanel::Show() {
  SeasonalEventManager* m = Events();
  SeasonalEvent* active = m ? m->ActiveEvent() : nullptr;
  if (!active || shown) return;
  shown = true;
  if (splashImage) splashImage->SetSprite(active->SplashSprite());
  Bind(true);
  if (events) events->DisableTouchControl();
  if (cover) cover->SetActive(true);
  if (panel) {
    // A growth left from an earlier showing would fight the reset to 0.8.
    engine::Tweens::Kill(panel);
    panel->SetLocalScale(glm::vec3(0.8f));
    engine::Tweens::Scale(panel, 1.0f, 1.2f).SetEase(engine::Ease::OutElastic).SetUnscaled();
  }
  // m is not null here, since active came from it.
  m->UserViewedEventAnnouncement();
}

void EventShopAnnouncementPanel::Hide() {
  // Hiding what is not shown must not switch touch on while another panel holds it off.
  if (!shown) return;
  shown = false;
  Bind(false);
  if (events) events->EnableTouchControls();
  if (cover) cover->SetActive(false);
}

void EventShopAnnouncementPanel::OpenShop() {
  // Hide comes first because it switches touch on and the shop panel switches it off as it shows;
  // the other order would leave touch on under the open shop.
  Hide();
  if (events) events->ShowEventShop();
  if (AnalyticsManager* a = AnalyticsManager::Instance())
    a->TrackInteraction("popup shop button click");
}

}  // namespace zk
