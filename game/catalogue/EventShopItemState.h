#pragma once

#include <cstdint>

namespace zk {

class Inventory;
class SeasonalEventItem;

enum class EventShopItemState {
  Purchased = 0,
  IsPurchasable = 1,
  IsPurchasableButUnaffordable = 2,
  AvailableLater = 3,
  Unavailable = 4,
};

// What the shop makes of one event item at `now` (Unix seconds, UTC).
struct EventShopItemStatus {
  bool owned = false;
  bool affordable = false;
  bool available = false;  // on sale from its start (inclusive) until its end (exclusive)
  bool beforeStart = false;
  std::int64_t remainingSeconds = 0;  // until the end; 0 once it has passed
  EventShopItemState state = EventShopItemState::Unavailable;
};

EventShopItemStatus EventShopItemStatusAt(const SeasonalEventItem& item, Inventory* inventory,
                                          int coins, std::int64_t now);

}  // namespace zk
