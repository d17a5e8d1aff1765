#pragma once

#include "game/catalogue/ItemBase.h"

namespace zk {

// An item with a price in coins (0: never sold, only given).
class BuyableItem : public ItemBase {
 public:
  void Visit(engine::FieldVisitor& v) override;

  int cost = 0;

  int Cost() const { return cost; }
};

}  // namespace zk
