#pragma once

#include <string_view>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/serial/TypeRegistry.h"

namespace engine {
class CircleCollider2D;
class PolygonCollider2D;
class Rigidbody2D;
class SkeletonAnimation;
class WheelJoint2D;
}  // namespace engine

namespace zk {

// One wheel of a vehicle, on the root of each wheel template: its graphic's "turn"/"static"
// animation and, unless it is the far-side copy, its body and the sprung axle to the vehicle.
// A new wheel has no physics until the vehicle switches it on.
class Wheel : public engine::Component {
 public:
  ENGINE_TYPE_NAME(Wheel)
  void Visit(engine::FieldVisitor& v) override;
  void Awake() override;

  glm::vec3 positionOffset{0.0f};
  engine::SkeletonAnimation* wheelAnim = nullptr;
  engine::CircleCollider2D* circleCollider = nullptr;
  engine::PolygonCollider2D* polygonCollider = nullptr;
  engine::Rigidbody2D* rb = nullptr;
  engine::WheelJoint2D* wheelJoint = nullptr;
  bool isFakeWheel = false;
  // Full-size units: how far the wheel may travel along its spring either way.
  float suspensionTravel = 0.3f;
  glm::vec3 initialPos{0.0f};
  engine::Rigidbody2D* vehicleRB = nullptr;

  // Marks a far-side copy, moves by positionOffset and remembers where the wheel rests.
  void Setup(bool isFakeWheel);
  // Hangs the axle on the vehicle's body at the wheel's resting place (not for a copy).
  void SetupPhysics(engine::Rigidbody2D* vehicleRB);
  void SetPhysics(bool isEnabled);
  void PlayTurnAnim() { PlayAnim("turn"); }
  void PlayStaticAnim() { PlayAnim("static"); }
  void UpdateTurnSpeed(float speed);
  void PlayAnim(std::string_view animationName);

  bool PhysicsEnabled() const { return physicsEnabled_; }

 private:
  void ApplyPhysics(bool isEnabled);

  glm::vec3 restLocalPosition_{0.0f};
  float templateFrequency_ = -1.0f;  // the spring as tuned for a full-size car
  bool physicsEnabled_ = false;
};

}  // namespace zk
