#pragma once

#include <string>

#include "engine/serial/TypeRegistry.h"
#include "game/catalogue/BuyableItem.h"

namespace engine {
class Sprite;
}

namespace zk {

// A wheel: the template of one wheel (by name) and its picture in carousels and prompts.
class WheelData : public BuyableItem {
 public:
  ENGINE_TYPE_NAME(WheelData)
  void Visit(engine::FieldVisitor& v) override;

  std::string analyticsName;
  std::string wheelAsset;
  engine::Sprite* selectionImage = nullptr;

  // analyticsName, or the Id when that is blank.
  const std::string& AnalyticsName() const;
  const std::string& WheelAsset() const { return wheelAsset; }
  engine::Sprite* SelectionImage() const { return selectionImage; }
};

}  // namespace zk
