/*
 * Visits the item's fields; the private `startTime` and `endTime` are left out, so a newly loaded
 * item takes its window from the timestamps until SetStart or SetEnd is called.
 */
#include "game/catalogue/SeasonalEventItem.h"

#include "engine/serial/FieldVisitor.h"
#include "game/catalogue/BuyableItem.h"

namespace zk {

void SeasonalEventItem::Visit(engine::FieldVisitor& v) {
  engine::Field(v, "id", id);
  engine::Field(v, "item", item);
  engine::Field(v, "startTimeRemoteKey", startTimeRemoteKey);
  engine::Field(v, "endTimeRemoteKey", endTimeRemoteKey);
  engine::Field(v, "startTimestamp", startTimestamp);
  engine::Field(v, "endTimestamp", endTimestamp);
}

ENGINE_REGISTER_ASSET(SeasonalEventItem);

}  // namespace zk
