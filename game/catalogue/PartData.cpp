/*
 * Registers the part asset type, visits its fields after the shared ones and picks its analytics
 * label.
 */
#include "game/catalogue/PartData.h"

#include "engine/render/Sprite.h"
#include "game/core/VehicleDNA.h"

namespace zk {

ENGINE_REGISTER_ASSET(PartData);

void PartData::Visit(engine::FieldVisitor& v) {
  BuyableItem::Visit(v);
  engine::Field(v, "analyticsName", analyticsName);
  engine::Field(v, "partTemplate", partTemplate);
  engine::Field(v, "selectionImage", selectionImage);
  engine::Field(v, "allowedToRotate", allowedToRotate);
}

// A name made only of whitespace counts as blank. Both branches are const strings held elsewhere,
// so the returned reference is not to a temporary.
const std::string& PartData::AnalyticsName() const {
  return IsNullOrWhiteSpace(std::string_view(analyticsName)) ? Id() : analyticsName;
}

}  // namespace zk
