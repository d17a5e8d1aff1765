#pragma once

#include <glm/vec2.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/physics2d/JointMotor2D.h"
#include "engine/physics2d/JointSuspension2D.h"
#include "engine/serial/TypeRegistry.h"

class b2WheelJoint;

namespace engine {

class PhysicsWorld2D;
class Rigidbody2D;

// Holds the Rigidbody2D of its object (the wheel) on `connectedBody` (the vehicle) with a
// sprung axle along the suspension angle, and can drive the wheel with a motor. `anchor` is in
// the wheel body's frame, `connectedAnchor` in the connected body's frame (position and
// rotation, no scale). Without a connected body the wheel hangs on the world.
class WheelJoint2D : public Component {
 public:
  ENGINE_TYPE_NAME(WheelJoint2D)
  ~WheelJoint2D() override;
  void Visit(FieldVisitor& v) override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  Rigidbody2D* connectedBody() const { return connectedBody_.get(); }
  void SetConnectedBody(Rigidbody2D* body);
  glm::vec2 anchor() const { return anchor_; }
  void SetAnchor(const glm::vec2& value);
  glm::vec2 connectedAnchor() const { return connectedAnchor_; }
  void SetConnectedAnchor(const glm::vec2& value);
  // On: the connected anchor is taken from where the anchor is when the joint is made.
  bool autoConfigureConnectedAnchor() const { return autoConfigure_; }
  void SetAutoConfigureConnectedAnchor(bool value);
  bool enableCollision() const { return enableCollision_; }
  void SetEnableCollision(bool value);
  JointSuspension2D suspension() const { return suspension_; }
  void SetSuspension(const JointSuspension2D& value);
  bool useMotor() const { return useMotor_; }
  void SetUseMotor(bool value);
  JointMotor2D motor() const { return motor_; }
  void SetMotor(const JointMotor2D& value);
  // How far the sprung axle may move either way along its axis, world units; 0: no limit.
  float travelLimit() const { return travelLimit_; }
  void SetTravelLimit(float value);

  Rigidbody2D* attachedRigidbody() const;
  bool isConnected() const { return joint_ != nullptr; }
  float jointTranslation() const;  // along the axis, world units
  float jointSpeed() const;        // the wheel's spin relative to the body, degrees per second

  // Engine side.
  void Rebuild();
  void Release();
  bool dirtyQueued = false;

 private:
  friend class PhysicsWorld2D;
  void MarkDirty();

  Ref<Rigidbody2D> connectedBody_;
  glm::vec2 anchor_{0.0f};
  glm::vec2 connectedAnchor_{0.0f};
  bool autoConfigure_ = true;
  bool enableCollision_ = false;
  JointSuspension2D suspension_;
  bool useMotor_ = false;
  JointMotor2D motor_;
  float travelLimit_ = 0.0f;
  bool live_ = false;
  b2WheelJoint* joint_ = nullptr;
  PhysicsWorld2D* world_ = nullptr;
};

}  // namespace engine
