#pragma once

#include "engine/core/Component.h"
#include "engine/serial/TypeRegistry.h"

namespace engine {
class BoxCollider2D;
class SkeletonAnimation;
}  // namespace engine

namespace zk {

// An obstacle on the track (a log or similar) that plays its hit animation when driven into.
// The slowing impulse is the vehicle controllers' business: they see the "Debris" layer.
class Debris : public engine::Component {
 public:
  ENGINE_TYPE_NAME(Debris)
  void Visit(engine::FieldVisitor& v) override;

  engine::SkeletonAnimation* anim = nullptr;
  engine::BoxCollider2D* debrisCollider = nullptr;

  bool WasHit() const { return wasHit; }

  void Awake() override;
  void OnTriggerEnter2D(engine::Collider2D* other) override;

 private:
  bool wasHit = false;
};

}  // namespace zk
