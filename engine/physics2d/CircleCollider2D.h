#pragma once

#include "engine/physics2d/Collider2D.h"
#include "engine/serial/TypeRegistry.h"

namespace engine {

// A circle; under non-uniform scale it takes the larger axis.
class CircleCollider2D : public Collider2D {
 public:
  ENGINE_TYPE_NAME(CircleCollider2D)
  void Visit(FieldVisitor& v) override;
  float radius() const { return radius_; }
  void SetRadius(float value);

 protected:
  void CreateShapes(const Affine2D& toBody) override;

 private:
  float radius_ = 0.5f;
};

}  // namespace engine
