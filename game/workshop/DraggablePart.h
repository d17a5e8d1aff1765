#pragma once

#include "engine/serial/TypeRegistry.h"
#include "game/workshop/DraggableBuyable.h"

namespace zk {

class PartData;

// A part's picture in the part carousel: dropped on a part slot of the body, it is fitted there.
class DraggablePart : public DraggableBuyable {
 public:
  ENGINE_TYPE_NAME(DraggablePart)
  DraggablePart() { ignoreTapAfterScroll = false; }

  PartData* partData = nullptr;

  void OnBeginDrag(engine::PointerEventData& e) override;
  void OnEndDrag(engine::PointerEventData& e) override;
};

}  // namespace zk
