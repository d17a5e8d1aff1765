/*
 * Declares a buyable carousel card for a wheel: the draggable is a serialized link, while
 * wheelData is not serialized and gets its value from SetWheelData.
 */
#pragma once

#include "engine/serial/TypeRegistry.h"
#include "game/workshop/BuyableCarouselItem.h"

namespace zk {

class Carousel;
class DraggableWheel;
class WheelData;

// One wheel in the wheel station's carousel.
class WheelCarouselItem : public BuyableCarouselItem {
 public:
  ENGINE_TYPE_NAME(WheelCarouselItem)
  void Visit(engine::FieldVisitor& v) override;

  DraggableWheel* draggableWheel = nullptr;
  WheelData* wheelData = nullptr;

  void SetWheelData(WheelData* wheel, bool owned, bool affordable, Carousel* carousel);
};

}  // namespace zk
