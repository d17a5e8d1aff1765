#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/serial/FieldVisitor.h"
#include "engine/serial/TypeRegistry.h"

namespace engine {

// Units of a position along a dolly path: waypoint index (1.5 = half-way from waypoint 1
// to 2), distance along the path in world units, or 0 … 1 over the whole path.
enum class PositionUnits { PathUnits = 0, Distance = 1, Normalized = 2 };

template <>
struct EnumNames<PositionUnits> {
  static constexpr bool defined = true;
  static std::optional<PositionUnits> Parse(std::string_view s) {
    if (s == "PathUnits") return PositionUnits::PathUnits;
    if (s == "Distance") return PositionUnits::Distance;
    if (s == "Normalized") return PositionUnits::Normalized;
    return std::nullopt;
  }
};

// A smooth path through waypoints (local to its object) for a camera or its target to travel
// along. An open path clamps positions to its ends; a looped one wraps them.
class DollyPath : public Component {
 public:
  ENGINE_TYPE_NAME(DollyPath)
  void Visit(FieldVisitor& v) override;

  void SetWaypoints(std::vector<glm::vec3> points, bool loop);
  const std::vector<glm::vec3>& waypoints() const { return waypoints_; }
  bool looped() const { return looped_; }

  float MinUnit(PositionUnits) const { return 0.0f; }
  float MaxUnit(PositionUnits units) const;
  float PathLength() const;
  // Clamps (open) or wraps (looped) a position into the path's range.
  float StandardizeUnit(float pos, PositionUnits units) const;
  float ToNativePathUnits(float pos, PositionUnits units) const;
  float FromPathNativeUnits(float pathUnits, PositionUnits units) const;
  glm::vec3 EvaluatePositionAtUnit(float pos, PositionUnits units) const;  // world space
  glm::vec3 EvaluateLocalPosition(float pathUnits) const;

  int resolution = 20;  // distance-table samples per segment

 private:
  void BuildTable() const;
  int SegmentCount() const;

  std::vector<glm::vec3> waypoints_;
  bool looped_ = false;
  mutable std::vector<float> table_;  // distance at each sample, resolution per segment
  mutable bool tableValid_ = false;
};

}  // namespace engine
