/*
 * Declares a carousel card that links a catalogue part to its draggable: the draggable is a
 * serialized field, while the part arrives through SetPartData.
 */
#pragma once

#include "engine/serial/TypeRegistry.h"
#include "game/workshop/BuyableCarouselItem.h"

namespace zk {

class Carousel;
class DraggablePart;
class PartData;

// One part in the part station's carousel.
class PartCarouselItem : public BuyableCarouselItem {
 public:
  ENGINE_TYPE_NAME(PartCarouselItem)
  void Visit(engine::FieldVisitor& v) override;

  DraggablePart* draggablePart = nullptr;
  PartData* partData = nullptr;

  void SetPartData(PartData* part, bool owned, bool affordable, Carousel* carousel);
};

}  // namespace zk
