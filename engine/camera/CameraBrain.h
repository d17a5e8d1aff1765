#pragma once

#include "engine/camera/CameraState.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/serial/TypeRegistry.h"

namespace engine {

class VirtualCamera;

// On the camera that draws: every LateUpdate it updates the virtual cameras, makes the best
// one live (highest priority, ties to the most recently enabled), blends from the previous
// view over `defaultBlendTime` seconds with an ease in and out, and moves its object and sets
// the Camera's orthographic size. The first live camera is cut to; later changes raise
// OnCameraActivated(incoming, outgoing) when they happen.
class CameraBrain : public Component {
 public:
  ENGINE_TYPE_NAME(CameraBrain)
  void Visit(FieldVisitor& v) override;
  void LateUpdate() override;

  // Runs one update with an explicit time step (tests, tools).
  void ManualUpdate(float dt);
  VirtualCamera* ActiveVirtualCamera() const { return live_.get(); }
  bool IsBlending() const { return blending_; }
  const CameraState& CurrentCameraState() const { return output_; }

  Event<VirtualCamera*, VirtualCamera*> OnCameraActivated;

  float defaultBlendTime = 2.0f;
  bool ignoreTimeScale = false;

 private:
  void Apply();

  Ref<VirtualCamera> live_;
  CameraState output_;
  CameraState blendFrom_;
  float blendTime_ = 0.0f;
  float blendElapsed_ = 0.0f;
  bool blending_ = false;
  bool hasOutput_ = false;
};

}  // namespace engine
