#pragma once

#include "engine/serial/FieldVisitor.h"

namespace engine {

struct JointMotor2D {
  float motorSpeed = 0.0f;  // degrees per second, counter-clockwise positive
  float maxMotorTorque = 10000.0f;

  void Visit(FieldVisitor& v) {
    Field(v, "motorSpeed", motorSpeed);
    Field(v, "maxMotorTorque", maxMotorTorque);
  }
};

}  // namespace engine
