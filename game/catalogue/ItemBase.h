#pragma once

#include <string>

#include "engine/serial/DataAsset.h"
#include "game/catalogue/ItemType.h"

namespace zk {

// Everything the player can own and fit to a vehicle. Read-only after loading; identified by its
// asset name, which is what the save file stores.
class ItemBase : public engine::DataAsset {
 public:
  void Visit(engine::FieldVisitor& v) override;

  ItemType type = ItemType::Helmet;
  bool isDisabled = false;                // never listed
  bool shouldShowBeforePurchase = false;  // listed while not owned

  const std::string& Id() const { return name(); }
  ItemType Type() const { return type; }
  bool IsDisabled() const { return isDisabled; }
  bool ShouldShowBeforePurchase() const { return shouldShowBeforePurchase; }
};

}  // namespace zk
