/*
 * A rectangle collider whose size is measured in local units, before the transform's scale;
 * setting it marks the shape for rebuilding.
 */
#pragma once

#include "engine/physics2d/Collider2D.h"
#include "engine/serial/TypeRegistry.h"

namespace engine {

class BoxCollider2D : public Collider2D {
 public:
  ENGINE_TYPE_NAME(BoxCollider2D)
  void Visit(FieldVisitor& v) override;
  glm::vec2 size() const { return size_; }
  void SetSize(const glm::vec2& value);

 protected:
  void CreateShapes(const Affine2D& toBody) override;

 private:
  glm::vec2 size_{1.0f, 1.0f};
};

}  // namespace engine
