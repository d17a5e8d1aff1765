#pragma once

#include <string>

#include "engine/serial/TypeRegistry.h"
#include "game/catalogue/BuyableItem.h"

namespace zk {

// A vehicle body: the template of the assembled vehicle, by template name.
class VehicleBodyData : public BuyableItem {
 public:
  ENGINE_TYPE_NAME(VehicleBodyData)
  void Visit(engine::FieldVisitor& v) override;

  std::string bodyTemplate;

  const std::string& BodyTemplate() const { return bodyTemplate; }
};

}  // namespace zk
