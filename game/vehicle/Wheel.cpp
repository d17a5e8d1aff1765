#include "game/vehicle/Wheel.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/Transform.h"
#include "engine/physics2d/CircleCollider2D.h"
#include "engine/physics2d/PolygonCollider2D.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "engine/physics2d/WheelJoint2D.h"
#include "engine/serial/FieldVisitor.h"

namespace zk {

ENGINE_REGISTER_COMPONENT(Wheel);

void Wheel::Visit(engine::FieldVisitor& v) {
  engine::Field(v, "positionOffset", positionOffset);
  engine::Field(v, "wheelAnim", wheelAnim);
  engine::Field(v, "circleCollider", circleCollider);
  engine::Field(v, "polygonCollider", polygonCollider);
  engine::Field(v, "rb", rb);
  engine::Field(v, "wheelJoint", wheelJoint);
  engine::Field(v, "suspensionTravel", suspensionTravel);
}

void Wheel::Awake() {
  // Templates may leave the wiring to the wheel's own object.
  if (rb == nullptr) rb = GetComponent<engine::Rigidbody2D>();
  if (wheelJoint == nullptr) wheelJoint = GetComponent<engine::WheelJoint2D>();
  if (circleCollider == nullptr) circleCollider = GetComponent<engine::CircleCollider2D>();
  if (polygonCollider == nullptr) polygonCollider = GetComponent<engine::PolygonCollider2D>();
  if (wheelAnim == nullptr) wheelAnim = GetComponentInChildren<engine::SkeletonAnimation>(true);
  ApplyPhysics(false);
}

void Wheel::Setup(bool isFake) {
  isFakeWheel = isFake;
  engine::Transform* t = transform();
  t->SetLocalPosition(t->localPosition() + positionOffset);
  restLocalPosition_ = t->localPosition();
  initialPos = t->position();
}

void Wheel::SetupPhysics(engine::Rigidbody2D* vehicleBody) {
  if (isFakeWheel || wheelJoint == nullptr || vehicleBody == nullptr) return;
  vehicleRB = vehicleBody;
  // The resting place in the body's frame (position and rotation, no scale), taken now rather
  // than from where the wheel stood when fitted: the vehicle is usually moved to its start
  // between the two.
  engine::Transform* parent = transform()->parent();
  const glm::vec3 rest = parent ? parent->TransformPoint(restLocalPosition_) : restLocalPosition_;
  engine::Transform* body = vehicleBody->transform();
  const glm::vec3 local = glm::inverse(body->rotation()) * (rest - body->position());
  wheelJoint->SetAutoConfigureConnectedAnchor(false);
  wheelJoint->SetConnectedBody(vehicleBody);
  wheelJoint->SetConnectedAnchor({local.x, local.y});
  // The car's mass stays whatever its size, so a spring tuned at full size sags and swings as
  // far in world units on a half-size car, twice as far relative to it, and the wheels read as
  // loose. A smaller car gets a stiffer spring (frequency over size) and a travel limit scaled
  // with it, so its wheels stay on their axles through flips, landings and crashes.
  const glm::vec3 s = body->lossyScale();
  const float size = std::max(std::abs(s.x), std::abs(s.y));
  engine::JointSuspension2D spring = wheelJoint->suspension();
  if (templateFrequency_ < 0.0f) templateFrequency_ = spring.frequency;
  if (size > 0.0f && templateFrequency_ > 0.0f) {
    spring.frequency = templateFrequency_ / size;
    wheelJoint->SetSuspension(spring);
    wheelJoint->SetTravelLimit(suspensionTravel * size);
  }
}

void Wheel::SetPhysics(bool isEnabled) {
  if (isFakeWheel) return;
  ApplyPhysics(isEnabled);
}

void Wheel::ApplyPhysics(bool isEnabled) {
  physicsEnabled_ = isEnabled;
  if (circleCollider != nullptr) circleCollider->SetEnabled(isEnabled);
  if (polygonCollider != nullptr) polygonCollider->SetEnabled(isEnabled);
  if (rb != nullptr) rb->SetSimulated(isEnabled);
  if (wheelJoint != nullptr) wheelJoint->SetEnabled(isEnabled);
}

void Wheel::UpdateTurnSpeed(float speed) {
  if (wheelAnim != nullptr) wheelAnim->SetTimeScale(speed);
}

void Wheel::PlayAnim(std::string_view animationName) {
  if (wheelAnim == nullptr || !wheelAnim->valid()) return;
  if (engine::AnimationState* state = wheelAnim->animationState())
    state->SetAnimation(0, animationName, true);
}

}  // namespace zk
