#pragma once

#include "engine/serial/FieldVisitor.h"

namespace engine {

// The spring of a wheel joint along its axis. A frequency of 0 or less makes the axle rigid.
struct JointSuspension2D {
  float dampingRatio = 0.7f;
  float frequency = 2.0f;  // Hz
  float angle = 90.0f;     // degrees, the axis in the connected body's frame (90 = its up)

  void Visit(FieldVisitor& v) {
    Field(v, "dampingRatio", dampingRatio);
    Field(v, "frequency", frequency);
    Field(v, "angle", angle);
  }
};

}  // namespace engine
