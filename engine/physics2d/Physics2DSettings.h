#pragma once

#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/serial/FieldVisitor.h"

namespace engine {

// The "physics2d" section of the project settings.
struct Physics2DSettings {
  glm::vec2 gravity{0.0f, -9.81f};
  int velocityIterations = 8;
  int positionIterations = 3;
  // Each fixed step is cut into substeps no longer than this, and into more when a body moves
  // or turns fast enough to come near the solver's per-step travel and rotation caps.
  float maxSubstep = 0.02f;
  int maxSubsteps = 16;
  bool queriesHitTriggers = true;
  // Pairs of layer names whose colliders pass through each other.
  std::vector<std::vector<std::string>> ignoredLayerPairs;

  void Visit(FieldVisitor& v) {
    Field(v, "gravity", gravity);
    Field(v, "velocityIterations", velocityIterations);
    Field(v, "positionIterations", positionIterations);
    Field(v, "maxSubstep", maxSubstep);
    Field(v, "maxSubsteps", maxSubsteps);
    Field(v, "queriesHitTriggers", queriesHitTriggers);
    Field(v, "ignoredLayerPairs", ignoredLayerPairs);
  }
};

}  // namespace engine
