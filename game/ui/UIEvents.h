#pragma once

#include "engine/core/Event.h"
#include "engine/serial/DataAsset.h"
#include "engine/serial/TypeRegistry.h"

namespace zk {

class SeasonalEventItem;

// The shared asset through which a menu scene's overlay panels ask its controls to stop or resume
// reacting to touches, and ask each other to show or hide, without knowing each other.
class UIEvents : public engine::DataAsset {
 public:
  ENGINE_TYPE_NAME(UIEvents)

  engine::Event<> OnEnableTouchControls;
  engine::Event<> OnDisableTouchControls;
  engine::Event<> OnShowEventShopAnnouncement;
  engine::Event<> OnHideEventShopAnnouncement;
  engine::Event<> OnShowEventShop;
  engine::Event<> OnHideEventShop;
  engine::Event<SeasonalEventItem*> OnEventShopItemViewed;

  void DisableTouchControl() { OnDisableTouchControls.Invoke(); }
  void EnableTouchControls() { OnEnableTouchControls.Invoke(); }
  void ShowEventShopAnnouncement() { OnShowEventShopAnnouncement.Invoke(); }
  void HideEventShopAnnouncement() { OnHideEventShopAnnouncement.Invoke(); }
  void ShowEventShop() { OnShowEventShop.Invoke(); }
  void HideEventShop() { OnHideEventShop.Invoke(); }
  void EventShopItemViewed(SeasonalEventItem* item) { OnEventShopItemViewed.Invoke(item); }
};

}  // namespace zk
