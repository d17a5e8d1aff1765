#pragma once

#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/serial/TypeRegistry.h"

namespace engine {
class GameObject;
class Spline;
class SplineShape;
class Template;
}  // namespace engine

namespace zk {

// Points of a ground spline by progress, as the prop placer walks it.
struct SplineEx {
  // The point at `progress` (0 ... 1) of the spline, in the spline's own space.
  static glm::vec3 GetPoint(const engine::Spline& spline, float progress);
};

// A level-authoring tool: scatters props from its templates along the ground spline, spaced at
// random and, with normals, standing on the slope and kept off slopes outside the limits. The
// game never calls it; the props it places are saved with the level.
class PropPlacer : public engine::Component {
 public:
  ENGINE_TYPE_NAME(PropPlacer)
  void Visit(engine::FieldVisitor& v) override;

  std::vector<engine::Template*> Templates;
  std::vector<engine::Ref<engine::GameObject>> PlacedSprites;
  engine::SplineShape* GroundShape = nullptr;
  bool m_UseNormals = true;
  float PlaceDistMin = 0.01f;
  float PlaceDistMax = 0.1f;
  float SplineDistFactor = 0.01f;
  bool LimitBasedOnNormals = false;
  float MinNormal = -180;
  float MaxNormal = 180;

  void PerformPlacement();
  void ClearSprites();
};

}  // namespace zk
