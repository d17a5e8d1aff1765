/*
 * Visits an event's fields, and resets the event together with its items.
 */
#include "game/catalogue/SeasonalEvent.h"

#include "engine/render/Sprite.h"
#include "engine/serial/FieldVisitor.h"
#include "game/catalogue/SeasonalEventItem.h"

namespace zk {

void SeasonalEvent::Visit(engine::FieldVisitor& v) {
  engine::Field(v, "isEnabledRemoteKey", isEnabledRemoteKey);
  engine::Field(v, "isEnabled", isEnabled);
  engine::Field(v, "thumbnailSprite", thumbnailSprite);
  engine::Field(v, "seasonalEventItems", seasonalEventItems);
}

void SeasonalEvent::ClearAll() {
  isEnabled = false;
  for (SeasonalEventItem* item : seasonalEventItems) {
    if (item == nullptr) continue;
    // The fields are written directly, not through SetStart and SetEnd, so StartTime and EndTime
    // go on giving any times set earlier by those.
    item->startTimestamp = 0;
    item->endTimestamp = 0;
  }
}

ENGINE_REGISTER_ASSET(SeasonalEvent);

}  // namespace zk
