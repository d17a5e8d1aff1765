#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/serial/TypeRegistry.h"

namespace zk {

// Keeps its object (a shadow or marker) on the ground under its parent, easing toward it.
class FindGround : public engine::Component {
 public:
  ENGINE_TYPE_NAME(FindGround)
  void Visit(engine::FieldVisitor& v) override;
  void Update() override;

  float maxDistance = 75;
  float lerpRate = 2;
  std::uint32_t groundMask = 0;  // layers the marker stands on
};

}  // namespace zk
