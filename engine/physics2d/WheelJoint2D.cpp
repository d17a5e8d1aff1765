/*
 * Keeps a Box2D wheel joint in step with the component's settings. Most setters store a value and
 * queue the joint with the physics world through MarkDirty; Rebuild drops the old joint and makes
 * a new one from the stored fields. Motor changes skip the queue and go straight to an existing
 * joint. OnEnable registers with the world and queues a build, OnDisable releases the joint but
 * stays registered, and OnDestroy unregisters.
 */
#include "engine/physics2d/WheelJoint2D.h"

#include <cmath>

#include "engine/core/Mathf.h"
#include "engine/physics2d/PhysicsWorld2D.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "engine/serial/FieldVisitor.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(WheelJoint2D);

WheelJoint2D::~WheelJoint2D() {
  if (world_) world_->Remove(this);
}

void WheelJoint2D::Visit(FieldVisitor& v) {
  Field(v, "connectedBody", connectedBody_);
  Field(v, "anchor", anchor_);
  Field(v, "connectedAnchor", connectedAnchor_);
  Field(v, "autoConfigureConnectedAnchor", autoConfigure_);
  Field(v, "enableCollision", enableCollision_);
  Field(v, "suspension", suspension_);
  Field(v, "useMotor", useMotor_);
  Field(v, "motor", motor_);
  Field(v, "travelLimit", travelLimit_);
  // Reading writes the fields without going through the setters, so an enabled joint has to be
  // queued here.
  if (v.IsReading()) MarkDirty();
}

void WheelJoint2D::OnEnable() {
  live_ = true;
  if (world_ == nullptr) {
    PhysicsWorld2D* w = PhysicsWorld2D::Instance();
    if (w == nullptr) return;
    w->Add(this);
  }
  world_->MarkDirty(this);
}

void WheelJoint2D::OnDisable() {
  live_ = false;
  Release();
}

void WheelJoint2D::OnDestroy() {
  live_ = false;
  if (world_) world_->Remove(this);
  world_ = nullptr;
}

void WheelJoint2D::MarkDirty() {
  // While disabled or unregistered nothing is queued; OnEnable queues the joint itself, so values
  // set in the meantime still take effect.
  if (world_ && live_) world_->MarkDirty(this);
}

void WheelJoint2D::SetConnectedBody(Rigidbody2D* body) {
  connectedBody_ = body;
  MarkDirty();
}
void WheelJoint2D::SetTravelLimit(float value) {
  travelLimit_ = std::fmax(0.0f, value);
  MarkDirty();
}
void WheelJoint2D::SetAnchor(const glm::vec2& value) {
  anchor_ = value;
  MarkDirty();
}
void WheelJoint2D::SetConnectedAnchor(const glm::vec2& value) {
  connectedAnchor_ = value;
  MarkDirty();
}
void WheelJoint2D::SetAutoConfigureConnectedAnchor(bool value) {
  autoConfigure_ = value;
  MarkDirty();
}
void WheelJoint2D::SetEnableCollision(bool value) {
  enableCollision_ = value;
  MarkDirty();
}
void WheelJoint2D::SetSuspension(const JointSuspension2D& value) {
  suspension_ = value;
  MarkDirty();
}

// Applied in place, because a rebuild would recreate the joint and, with autoConfigure_ on, retake
// the connected anchor from the current pose.
void WheelJoint2D::SetUseMotor(bool value) {
  useMotor_ = value;
  if (joint_) joint_->EnableMotor(value);
}

void WheelJoint2D::SetMotor(const JointMotor2D& value) {
  motor_ = value;
  if (joint_) {
    // Box2D takes radians per second: a motorSpeed of 180 becomes about 3.14.
    joint_->SetMotorSpeed(motor_.motorSpeed * Mathf::Deg2Rad);
    joint_->SetMaxMotorTorque(std::fmax(0.0f, motor_.maxMotorTorque));
  }
}

Rigidbody2D* WheelJoint2D::attachedRigidbody() const {
  return GetComponent<Rigidbody2D>();
}

float WheelJoint2D::jointTranslation() const {
  return joint_ ? joint_->GetJointTranslation() : 0.0f;
}
float WheelJoint2D::jointSpeed() const {
  return joint_ ? joint_->GetJointAngularSpeed() * Mathf::Rad2Deg : 0.0f;
}

void WheelJoint2D::Release() {
  if (joint_ && world_) world_->world().DestroyJoint(joint_);
  joint_ = nullptr;
}

// The old joint goes first, so every early return leaves the component unconnected until a later
// rebuild succeeds.
void WheelJoint2D::Rebuild() {
  Release();
  if (!live_ || world_ == nullptr) return;
  Rigidbody2D* own = attachedRigidbody();
  if (own == nullptr || own->IsDestroyPending()) return;
  b2Body* wheel = own->EnsureBody();
  Rigidbody2D* other = connectedBody_.get();
  // Box2D joints need two different bodies.
  if (other == own) return;
  b2Body* chassis = other ? other->EnsureBody() : world_->groundBody();
  if (wheel == nullptr || chassis == nullptr) return;

  const b2Vec2 anchorWorld = wheel->GetWorldPoint(b2Vec2(anchor_.x, anchor_.y));
  if (autoConfigure_) {
    // A wheel with a zero anchor sitting 1.4 right of and 0.8 below the chassis origin, in the
    // chassis frame, stores (1.4, -0.8) here.
    const b2Vec2 local = chassis->GetLocalPoint(anchorWorld);
    connectedAnchor_ = {local.x, local.y};
  }
  b2WheelJointDef def;
  def.bodyA = chassis;
  def.bodyB = wheel;
  def.localAnchorA.Set(connectedAnchor_.x, connectedAnchor_.y);
  def.localAnchorB.Set(anchor_.x, anchor_.y);
  const float a = suspension_.angle * Mathf::Deg2Rad;
  // The axis is in the connected body's frame, so it turns with the vehicle; an angle of 90 gives
  // (0, 1).
  def.localAxisA.Set(std::cos(a), std::sin(a));
  def.collideConnected = enableCollision_;
  def.enableMotor = useMotor_;
  def.motorSpeed = motor_.motorSpeed * Mathf::Deg2Rad;
  def.maxMotorTorque = std::fmax(0.0f, motor_.maxMotorTorque);
  if (suspension_.frequency > 0.0f) {
    // The stiffness is worked out from the masses both bodies have at this moment, so EnsureBody
    // must come first.
    b2LinearStiffness(def.stiffness, def.damping, suspension_.frequency,
                      std::fmax(0.0f, suspension_.dampingRatio), chassis, wheel);
    if (travelLimit_ > 0.0f) {
      def.enableLimit = true;
      def.lowerTranslation = -travelLimit_;
      def.upperTranslation = travelLimit_;
    }
  } else {
    // No spring: a rigid axle.
    def.enableLimit = true;
    // Equal limits pin the translation along the axis, while the wheel can still spin.
    def.lowerTranslation = 0.0f;
    def.upperTranslation = 0.0f;
  }
  joint_ = static_cast<b2WheelJoint*>(world_->world().CreateJoint(&def));
}

}  // namespace engine
