/*
 * Registers the helmet asset type and visits its picture after the fields it shares with other
 * buyable items.
 */
#include "game/catalogue/HelmetData.h"

#include "engine/render/Sprite.h"

namespace zk {

ENGINE_REGISTER_ASSET(HelmetData);

void HelmetData::Visit(engine::FieldVisitor& v) {
  BuyableItem::Visit(v);
  engine::Field(v, "selectionImage", selectionImage);
}

}  // namespace zk
