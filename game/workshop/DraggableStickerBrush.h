#pragma once

#include "engine/serial/TypeRegistry.h"
#include "game/workshop/DraggableBuyable.h"

namespace zk {

class BrushData;
class Painter;

// A sticker's picture in the sticker carousel: dropped on the painted body, the painter sticks
// it there; dropped anywhere else it glides back.
class DraggableStickerBrush : public DraggableBuyable {
 public:
  ENGINE_TYPE_NAME(DraggableStickerBrush)

  Painter* painter = nullptr;
  BrushData* brushData = nullptr;

  void OnBeginDrag(engine::PointerEventData& e) override;
  void OnEndDrag(engine::PointerEventData& e) override;
};

}  // namespace zk
