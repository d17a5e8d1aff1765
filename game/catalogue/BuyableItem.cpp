/*
 * Reads or writes the price after the base fields, replacing a negative one with 0 on reading.
 */
#include "game/catalogue/BuyableItem.h"

namespace zk {

void BuyableItem::Visit(engine::FieldVisitor& v) {
  ItemBase::Visit(v);
  engine::Field(v, "cost", cost);
  if (v.IsReading() && cost < 0) {
    v.Fail("cost", "a price can't be negative");
    cost = 0;
  }
}

}  // namespace zk
