#pragma once

#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/camera/CameraState.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/serial/TypeRegistry.h"

namespace engine {

// A camera placement the camera brain can make live: it follows a target (or, without one,
// centres on its look-at target) at `followOffset`, easing toward it with `damping` seconds
// per axis, and asks for an orthographic size. Among the enabled virtual cameras the brain
// shows the one with the highest priority; ties go to the most recently enabled.
class VirtualCamera : public Component {
 public:
  ENGINE_TYPE_NAME(VirtualCamera)
  void Visit(FieldVisitor& v) override;
  void OnEnable() override;
  void OnDisable() override;

  Transform* Follow() const { return follow_.get(); }
  void SetFollow(Transform* t);
  Transform* LookAt() const { return lookAt_.get(); }
  void SetLookAt(Transform* t);
  int Priority() const { return priority; }
  void SetPriority(int value) { priority = value; }

  // Where the camera would be now; updated by the brain every frame.
  const CameraState& State() const { return state_; }
  void UpdateState(float dt);
  // Jumps to the target without damping on the next update.
  void OnTargetObjectWarped() { warp_ = true; }
  std::uint64_t activationOrder() const { return activation_; }

  static const std::vector<VirtualCamera*>& All();

  int priority = 10;
  float orthographicSize = 10.0f;
  glm::vec3 followOffset{0.0f, 0.0f, -10.0f};
  glm::vec2 damping{0.0f, 0.0f};

 private:
  Ref<Transform> follow_;
  Ref<Transform> lookAt_;
  CameraState state_;
  bool warp_ = true;
  std::uint64_t activation_ = 0;
};

}  // namespace engine
