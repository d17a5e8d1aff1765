/*
 * Works out the single state the shop shows for an event item from its sale window, its price, the
 * coins and the inventory, keeping nothing between calls.
 */
#include "game/catalogue/EventShopItemState.h"

#include <algorithm>

#include "game/catalogue/BuyableItem.h"
#include "game/catalogue/Inventory.h"
#include "game/catalogue/SeasonalEventItem.h"

namespace zk {

EventShopItemStatus EventShopItemStatusAt(const SeasonalEventItem& item, Inventory* inventory,
                                          int coins, std::int64_t now) {
  EventShopItemStatus s;
  s.owned = item.item && inventory && inventory->CheckForItem(item.item);
  s.affordable = item.item && coins >= item.item->cost;
  const std::int64_t start = item.StartTime().time_since_epoch().count();
  const std::int64_t end = item.EndTime().time_since_epoch().count();
  s.beforeStart = now < start;
  s.remainingSeconds = std::max<std::int64_t>(0, end - now);
  // With start 100 and end 200, `now` 100 is available with 100 seconds left; `now` 200 is not,
  // with 0 left.
  s.available = !s.beforeStart && end - now > 0;
  // The order decides: ownership outranks the window, so an owned item reads as Purchased even
  // before the start or after the end.
  if (s.owned)
    s.state = EventShopItemState::Purchased;
  else if (s.available && s.affordable)
    s.state = EventShopItemState::IsPurchasable;
  else if (s.available)
    s.state = EventShopItemState::IsPurchasableButUnaffordable;
  else if (s.beforeStart)
    s.state = EventShopItemState::AvailableLater;
  else
    s.state = EventShopItemState::Unavailable;
  return s;
}

}  // namespace zk
