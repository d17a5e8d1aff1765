#pragma once

#include <cstdint>

#include <glm/vec2.hpp>

#include "engine/core/Component.h"
#include "engine/serial/TypeRegistry.h"

namespace engine {

class Rigidbody2D;
class SplineShape;

// A small wheel-jointed car and a hilly spline track, shared by the physics demo, its tests and
// the benchmark. The driver pushes the body along the ground while on it and turns it toward
// the slope under it, a small version of the game's arcade model.
class DemoCar : public Component {
 public:
  ENGINE_TYPE_NAME(DemoCar)
  void Visit(FieldVisitor& v) override;
  void FixedUpdate() override;

  // Body with two wheels under `parent`, wheel bottoms at `position`.
  static DemoCar* Build(const glm::vec2& position, Transform* parent = nullptr);
  // A hilly open track of `points` control points `spacing` apart, starting at x = 0.
  static SplineShape* BuildTrack(int points, float spacing, unsigned seed, int samplesPerSegment,
                                 Transform* parent = nullptr);

  float driveForce = 400.0f;
  float maxSpeed = 25.0f;
  float uprightStiffness = 20.0f;  // torque per degree off the slope
  float uprightDamping = 2.0f;     // torque per degree per second of spin
  Rigidbody2D* body = nullptr;
  Rigidbody2D* frontWheel = nullptr;
  Rigidbody2D* rearWheel = nullptr;

 private:
  std::uint32_t groundMask_ = 0;
};

}  // namespace engine
