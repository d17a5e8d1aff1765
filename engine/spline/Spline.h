#pragma once

#include <vector>

#include <glm/vec3.hpp>

#include "engine/spline/SplineControlPoint.h"

namespace engine {

// A chain of cubic Bézier segments: between point i and i + 1 the controls are
// position(i) + rightTangent(i) and position(i + 1) + leftTangent(i + 1). A closed spline
// (`isOpenEnded` false) has a last segment back to the first point.
class Spline {
 public:
  int GetPointCount() const { return static_cast<int>(points.size()); }
  glm::vec3 GetPosition(int index) const;
  void SetPosition(int index, const glm::vec3& p);
  glm::vec3 GetLeftTangent(int index) const;
  void SetLeftTangent(int index, const glm::vec3& t);
  glm::vec3 GetRightTangent(int index) const;
  void SetRightTangent(int index, const glm::vec3& t);
  void InsertPointAt(int index, const glm::vec3& p);
  void RemovePointAt(int index);
  void Clear() { points.clear(); }
  int SegmentCount() const;

  // The point at `t` in [0, 1] along segment `segment`.
  glm::vec3 EvaluateSegment(int segment, float t) const;
  // The point at `progress` in [0, 1] over the whole spline (each segment an equal share).
  glm::vec3 Evaluate(float progress) const;
  // The curve as a polyline with `samplesPerSegment` pieces per segment (ends included; a
  // closed spline does not repeat its first point).
  std::vector<glm::vec3> Sample(int samplesPerSegment) const;

  void Visit(FieldVisitor& v) {
    Field(v, "points", points);
    Field(v, "isOpenEnded", isOpenEnded);
  }

  std::vector<SplineControlPoint> points;
  bool isOpenEnded = true;
};

}  // namespace engine
