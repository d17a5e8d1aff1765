/*
 * Registers the body asset and reads its template name after the BuyableItem fields.
 */
#include "game/catalogue/VehicleBodyData.h"

namespace zk {

ENGINE_REGISTER_ASSET(VehicleBodyData);

void VehicleBodyData::Visit(engine::FieldVisitor& v) {
  BuyableItem::Visit(v);
  engine::Field(v, "bodyTemplate", bodyTemplate);
}

}  // namespace zk
