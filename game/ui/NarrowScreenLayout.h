#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/serial/TypeRegistry.h"

namespace zk {

// Puts a panel in another place, at another scale, on screens narrower than `maxAspect` (width
// over height), where the wide layout would push it over its neighbours; the authored place
// comes back when the screen widens again. Scene fields: "maxAspect", "narrowPosition",
// "narrowScale".
class NarrowScreenLayout : public engine::Component {
 public:
  ENGINE_TYPE_NAME(NarrowScreenLayout)
  void Visit(engine::FieldVisitor& v) override;

  float maxAspect = 1.7f;
  glm::vec2 narrowPosition{0.0f};
  float narrowScale = 1.0f;

  bool IsNarrow() const { return narrow; }

 protected:
  void Awake() override;
  void OnEnable() override;
  void LateUpdate() override;

 private:
  void Apply();

  glm::vec2 widePosition{0.0f};
  glm::vec3 wideScale{1.0f};
  int seenWidth = -1;
  int seenHeight = -1;
  bool narrow = false;
};

}  // namespace zk
