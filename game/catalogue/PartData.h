#pragma once

#include <string>

#include "engine/serial/TypeRegistry.h"
#include "game/catalogue/BuyableItem.h"

namespace engine {
class Sprite;
}

namespace zk {

// A part for one of a body's part slots: its template (by name), picture and whether the fitted
// part may be turned.
class PartData : public BuyableItem {
 public:
  ENGINE_TYPE_NAME(PartData)
  void Visit(engine::FieldVisitor& v) override;

  std::string analyticsName;
  std::string partTemplate;
  engine::Sprite* selectionImage = nullptr;
  bool allowedToRotate = false;

  // analyticsName, or the Id when that is blank.
  const std::string& AnalyticsName() const;
  const std::string& PartTemplate() const { return partTemplate; }
  engine::Sprite* SelectionImage() const { return selectionImage; }
  bool AllowedToRotate() const { return allowedToRotate; }
};

}  // namespace zk
