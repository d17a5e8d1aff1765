/*
 * Visits the fields common to the catalogue's items, falling back to Helmet when a type read is
 * out of range.
 */
#include "game/catalogue/ItemBase.h"

namespace zk {

void ItemBase::Visit(engine::FieldVisitor& v) {
  engine::Field(v, "type", type);
  // The check relies on Helmet being the lowest enumerator and VehicleBody the highest; a kind
  // added outside them would be rejected.
  if (v.IsReading() && (static_cast<int>(type) < static_cast<int>(ItemType::Helmet) ||
                        static_cast<int>(type) > static_cast<int>(ItemType::VehicleBody))) {
    v.Fail("type", "not an item type");
    type = ItemType::Helmet;
  }
  engine::Field(v, "isDisabled", isDisabled);
  engine::Field(v, "shouldShowBeforePurchase", shouldShowBeforePurchase);
}

}  // namespace zk
