#pragma once

#include "engine/core/Component.h"
#include "engine/serial/TypeRegistry.h"

namespace engine {

class DemoCar;

// Builds the physics demo on start: a hilly spline track drawn with its fill and edge meshes,
// a car dropped onto it, and a virtual camera following the car through the camera brain of
// the main camera (when the scene has one).
class PhysicsDemo : public Component {
 public:
  ENGINE_TYPE_NAME(PhysicsDemo)
  void Visit(FieldVisitor& v) override;
  void Start() override;

  int trackPoints = 60;
  float spacing = 12.0f;
  int seed = 7;
  float cameraSize = 12.0f;

 private:
  DemoCar* car_ = nullptr;
};

}  // namespace engine
