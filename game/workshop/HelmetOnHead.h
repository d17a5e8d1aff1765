#pragma once

#include <string>

#include <glm/vec2.hpp>

#include "engine/core/Component.h"
#include "engine/serial/TypeRegistry.h"

namespace engine {
class SkeletonGraphic;
}

namespace zk {

// Keeps this picture on a character's head as the character bobs and poses: every frame it is
// placed at the head part of `character`, `offset` above it (UI units, before the character's
// own scale).
class HelmetOnHead : public engine::Component {
 public:
  ENGINE_TYPE_NAME(HelmetOnHead)
  void Visit(engine::FieldVisitor& v) override;

  engine::SkeletonGraphic* character = nullptr;
  std::string part = "head";
  glm::vec2 offset{0.0f, 40.0f};

  // Where the picture belongs now, in the character's parent's space; nothing without a posed
  // character.
  bool Follow();

 protected:
  void LateUpdate() override;
};

}  // namespace zk
