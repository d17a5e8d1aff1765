#pragma once

#include <cstdint>

#include <glm/vec2.hpp>

#include "engine/core/Component.h"
#include "engine/physics2d/ForceMode2D.h"
#include "engine/physics2d/RigidbodyType2D.h"
#include "engine/serial/TypeRegistry.h"

class b2Body;

namespace engine {

class PhysicsWorld2D;

// A simulated body. Colliders on its object and on children without a body of their own
// belong to it. Positions are world units, angles degrees counter-clockwise; `rotation()`
// is not wrapped, so it keeps counting past 360 while the body spins.
class Rigidbody2D : public Component {
 public:
  ENGINE_TYPE_NAME(Rigidbody2D)
  Rigidbody2D() = default;
  ~Rigidbody2D() override;
  void Visit(FieldVisitor& v) override;
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  RigidbodyType2D bodyType() const { return bodyType_; }
  void SetBodyType(RigidbodyType2D type);
  bool isKinematic() const { return bodyType_ == RigidbodyType2D::Kinematic; }
  void SetIsKinematic(bool value);
  // Off: the body leaves the simulation (no contacts, no motion) and keeps its state.
  bool simulated() const { return simulated_; }
  void SetSimulated(bool value);

  float mass() const;
  void SetMass(float value);
  // Inertia about the centre of mass, and the centre in the body's frame / in the world.
  float inertia() const;
  glm::vec2 centerOfMass() const;
  glm::vec2 worldCenterOfMass() const;
  float gravityScale() const { return gravityScale_; }
  void SetGravityScale(float value);
  float drag() const { return drag_; }
  void SetDrag(float value);
  float angularDrag() const { return angularDrag_; }
  void SetAngularDrag(float value);
  bool freezeRotation() const { return freezeRotation_; }
  void SetFreezeRotation(bool value);

  glm::vec2 velocity() const;
  void SetVelocity(const glm::vec2& v);
  float angularVelocity() const;  // degrees per second
  void SetAngularVelocity(float degreesPerSecond);
  glm::vec2 position() const;
  void SetPosition(const glm::vec2& p);  // moves the object too
  float rotation() const;                // degrees, unbounded
  void SetRotation(float degrees);       // turns the object too
  glm::vec2 GetPointVelocity(const glm::vec2& worldPoint) const;

  // Force: spread over the next physics step (forces add up until the step runs).
  // Impulse: changes the momentum at once.
  void AddForce(const glm::vec2& force, ForceMode2D mode = ForceMode2D::Force);
  void AddForceAtPosition(const glm::vec2& force, const glm::vec2& worldPoint,
                          ForceMode2D mode = ForceMode2D::Force);
  void AddRelativeForce(const glm::vec2& localForce, ForceMode2D mode = ForceMode2D::Force);
  void AddTorque(float torque, ForceMode2D mode = ForceMode2D::Force);

  bool IsAwake() const;
  void WakeUp();
  void Sleep();

  // Engine side.
  b2Body* EnsureBody();
  b2Body* body() const { return body_; }
  void RefreshMass();
  void ApplySettingsToBody();
  std::uint64_t syncedStamp = 0;  // transform stamp the body was last matched to

 private:
  friend class PhysicsWorld2D;
  void ForgetWorld();
  void UpdateEnabled();

  RigidbodyType2D bodyType_ = RigidbodyType2D::Dynamic;
  float mass_ = 1.0f;
  bool useAutoMass_ = false;
  float gravityScale_ = 1.0f;
  float drag_ = 0.0f;
  float angularDrag_ = 0.05f;
  bool freezeRotation_ = false;
  bool simulated_ = true;
  bool continuousCollision_ = false;
  bool allowSleep_ = true;
  bool live_ = false;  // between OnEnable and OnDisable
  b2Body* body_ = nullptr;
  // The pose before the last step, for drawing between steps.
  float previousX_ = 0.0f, previousY_ = 0.0f;
  float previousAngle_ = 0.0f;
  PhysicsWorld2D* world_ = nullptr;
};

}  // namespace engine
