#pragma once

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/serial/TypeRegistry.h"

namespace zk {

// The race's flip display: shows each flip as it is counted in the air. The drawing comes with
// the pickups; what the driving model needs is the call and the last flip shown.
class FlipCounter : public engine::Component {
 public:
  ENGINE_TYPE_NAME(FlipCounter)

  virtual void DisplayFlip(glm::vec3 worldPosition, int flipNumber);

  int LastFlipNumber() const { return lastFlipNumber; }
  glm::vec3 LastPosition() const { return lastPosition; }

 private:
  int lastFlipNumber = 0;
  glm::vec3 lastPosition{0.0f};
};

}  // namespace zk
