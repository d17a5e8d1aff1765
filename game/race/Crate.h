#pragma once

#include "engine/core/Component.h"
#include "engine/serial/TypeRegistry.h"

namespace engine {
class BoxCollider2D;
class SkeletonAnimation;
}  // namespace engine

namespace zk {

class RaceInfoData;

// A crate on the track: the player's vehicle breaks it open and holds one banana skin.
class Crate : public engine::Component {
 public:
  ENGINE_TYPE_NAME(Crate)
  void Visit(engine::FieldVisitor& v) override;

  engine::SkeletonAnimation* anim = nullptr;
  engine::BoxCollider2D* debrisCollider = nullptr;
  RaceInfoData* raceInfoData = nullptr;

  bool WasHit() const { return wasHit; }

  void Awake() override;
  void OnTriggerEnter2D(engine::Collider2D* other) override;

 private:
  bool wasHit = false;
};

}  // namespace zk
