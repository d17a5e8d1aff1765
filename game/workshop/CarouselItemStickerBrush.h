/*
 * Declares the carousel entry that adds a sticker's brush and draggable picture to the shared
 * bubble and price tag.
 */
#pragma once

#include "engine/serial/TypeRegistry.h"
#include "game/workshop/BuyableCarouselItem.h"

namespace zk {

class BrushData;
class Carousel;
class DraggableStickerBrush;
class Painter;

// One sticker in the sticker station's row.
class CarouselItemStickerBrush : public BuyableCarouselItem {
 public:
  ENGINE_TYPE_NAME(CarouselItemStickerBrush)
  void Visit(engine::FieldVisitor& v) override;

  // Optional: without it the bubble and price are still set.
  DraggableStickerBrush* draggableBrush = nullptr;
  BrushData* brushData = nullptr;

  void SetBrushData(Painter* painter, BrushData* brush, bool owned, bool affordable,
                    Carousel* carousel);
};

}  // namespace zk
