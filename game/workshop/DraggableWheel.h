#pragma once

#include <glm/vec3.hpp>

#include "engine/serial/TypeRegistry.h"
#include "game/workshop/DraggableBuyable.h"

namespace zk {

class WheelData;

// A wheel's picture in the wheel carousel: dropped on an axle of the vehicle, it is fitted there.
class DraggableWheel : public DraggableBuyable {
 public:
  ENGINE_TYPE_NAME(DraggableWheel)

  WheelData* wheelData = nullptr;
  glm::vec3 wheelScale{1.0f};

  void OnPointerDown(engine::PointerEventData& e) override;
  void OnBeginDrag(engine::PointerEventData& e) override;
  void OnEndDrag(engine::PointerEventData& e) override;

 protected:
  void Init() override;
};

}  // namespace zk
