/*
 * Registers the wheel asset, reads its fields after those of BuyableItem, and picks its analytics
 * name.
 */
#include "game/catalogue/WheelData.h"

#include "engine/render/Sprite.h"
#include "game/core/VehicleDNA.h"

namespace zk {

ENGINE_REGISTER_ASSET(WheelData);

void WheelData::Visit(engine::FieldVisitor& v) {
  BuyableItem::Visit(v);
  engine::Field(v, "analyticsName", analyticsName);
  engine::Field(v, "wheelAsset", wheelAsset);
  engine::Field(v, "selectionImage", selectionImage);
}

// A name made only of spaces counts as blank too.
const std::string& WheelData::AnalyticsName() const {
  return IsNullOrWhiteSpace(std::string_view(analyticsName)) ? Id() : analyticsName;
}

}  // namespace zk
