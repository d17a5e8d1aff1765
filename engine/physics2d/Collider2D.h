#pragma once

#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/Component.h"
#include "engine/physics2d/Affine2D.h"

class b2Body;
class b2Fixture;
class b2Shape;

namespace engine {

class PhysicsMaterial2D;
class PhysicsWorld2D;
class Rigidbody2D;

// Base of the 2D colliders. A collider belongs to the nearest Rigidbody2D on its object or
// its parents; without one it is static where its object stands. It follows its object's layer
// (the collision matrix) and scale. Disabling it ends its contacts.
class Collider2D : public Component {
 public:
  ~Collider2D() override;
  void Visit(FieldVisitor& v) override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  bool isTrigger() const { return isTrigger_; }
  void SetIsTrigger(bool value);
  glm::vec2 offset() const { return offset_; }
  void SetOffset(const glm::vec2& value);
  float density() const { return density_; }
  void SetDensity(float value);
  PhysicsMaterial2D* sharedMaterial() const { return sharedMaterial_; }
  void SetSharedMaterial(PhysicsMaterial2D* material);
  float friction() const;
  float bounciness() const;

  // The body this collider moves with (nullptr when it is static on its own).
  Rigidbody2D* attachedRigidbody() const { return attached_; }
  bool OverlapPoint(const glm::vec2& worldPoint) const;
  // World-space bounds of the built shapes (both corners zero when nothing is built).
  glm::vec2 boundsMin() const;
  glm::vec2 boundsMax() const;
  int shapeCount() const { return static_cast<int>(fixtures_.size()); }

  // Engine side.
  void Rebuild();
  void Release();
  void SyncWithTransform();
  void MarkSynced();
  int cachedLayer() const { return layer_; }
  bool dirtyQueued = false;

 protected:
  // Shapes in the body's frame: `toBody` maps this object's local points there.
  virtual void CreateShapes(const Affine2D& toBody) = 0;
  // Hands one shape to the solver with this collider's surface settings.
  void AddShape(const b2Shape& shape);
  // Shape settings changed: rebuilt before the next step or query.
  void MarkShapeDirty();
  // Minimum distance between points the solver accepts, in world units.
  static float MinPointDistance();

 private:
  friend class PhysicsWorld2D;
  void ForgetWorld();
  Affine2D ComputeToBody(Rigidbody2D* rb, b2Body* body) const;

  bool isTrigger_ = false;
  glm::vec2 offset_{0.0f};
  float density_ = 1.0f;
  PhysicsMaterial2D* sharedMaterial_ = nullptr;

  bool live_ = false;
  Rigidbody2D* attached_ = nullptr;
  b2Body* ownBody_ = nullptr;  // static body of a collider without a Rigidbody2D
  b2Body* building_ = nullptr;
  std::vector<b2Fixture*> fixtures_;
  Affine2D builtToBody_;
  std::uint64_t relStamp_ = 0;
  int layer_ = 0;
  PhysicsWorld2D* world_ = nullptr;
};

}  // namespace engine
