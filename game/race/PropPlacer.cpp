/*
 * Scatters props along a ground spline. PerformPlacement walks the spline in small progress steps,
 * uses SplineEx::GetPoint to find each point, and drops a random template whenever it has moved a
 * random distance from the last chosen spot. With normals on, it also works out the ground's tilt
 * there, skips angles outside the limits and turns the prop to match. Placed props are remembered
 * in PlacedSprites, which ClearSprites uses to remove them.
 */
#include "game/race/PropPlacer.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/trigonometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/serial/FieldVisitor.h"
#include "engine/serial/SceneFile.h"
#include "engine/serial/Template.h"
#include "engine/spline/Spline.h"
#include "engine/spline/SplineShape.h"

namespace zk {

ENGINE_REGISTER_COMPONENT(PropPlacer);

namespace {

// The angle in degrees that turns `from` onto `to`, positive counterclockwise: (1, 0) to (0, 1)
// gives 90. The vectors need not be unit length, since atan2 uses only the ratio of its arguments.
float SignedAngle(glm::vec2 from, glm::vec2 to) {
  return glm::degrees(std::atan2(from.x * to.y - from.y * to.x, glm::dot(from, to)));
}

}  // namespace

glm::vec3 SplineEx::GetPoint(const engine::Spline& spline, float progress) {
  const int n = spline.GetPointCount();
  if (n == 0) return glm::vec3(0.0f);
  if (n == 1) return spline.GetPosition(0);
  // Segment by segment from the first point to the last; a progress past the ends stays on the
  // end segments' curves (the placer's last step may pass 1).
  const float a = static_cast<float>(n - 1) * progress;
  // Each segment takes an equal share of progress, whatever its length. With four points, 0.5
  // gives a = 1.5: segment 1, t = 0.5. At 1.0, a = 3 is held to segment 2 with t = 1, which is
  // exactly the last point.
  const int previous = std::clamp(static_cast<int>(std::floor(a)), 0, n - 2);
  const int index = previous + 1;
  const float t = a - static_cast<float>(previous);
  const glm::vec3 p0 = spline.GetPosition(previous);
  // The tangents are offsets from their points, so adding them gives the two inner control points
  // of a cubic Bezier curve.
  const glm::vec3 p1 = p0 + spline.GetRightTangent(previous);
  const glm::vec3 p3 = spline.GetPosition(index);
  const glm::vec3 p2 = p3 + spline.GetLeftTangent(index);
  const float u = 1.0f - t;
  return u * u * u * p0 + 3.0f * u * u * t * p1 + 3.0f * u * t * t * p2 + t * t * t * p3;
}

void PropPlacer::Visit(engine::FieldVisitor& v) {
  engine::Field(v, "Templates", Templates);
  engine::Field(v, "GroundShape", GroundShape);
  engine::Field(v, "m_UseNormals", m_UseNormals);
  engine::Field(v, "PlaceDistMin", PlaceDistMin);
  engine::Field(v, "PlaceDistMax", PlaceDistMax);
  engine::Field(v, "SplineDistFactor", SplineDistFactor);
  engine::Field(v, "LimitBasedOnNormals", LimitBasedOnNormals);
  engine::Field(v, "MinNormal", MinNormal);
  engine::Field(v, "MaxNormal", MaxNormal);
}

void PropPlacer::PerformPlacement() {
  // A step that is zero, negative or not a number would keep the loop below from ever ending,
  // hence the negated test.
  if (GroundShape == nullptr || Templates.empty() || !(SplineDistFactor > 0.0f)) return;
  const engine::Spline& spline = GroundShape->spline();
  if (spline.GetPointCount() < 2) return;
  engine::Transform* ground = GroundShape->transform();
  auto world = [&](float progress) {
    return ground->TransformPoint(SplineEx::GetPoint(spline, progress));
  };
  glm::vec3 last = world(0.0f);
  float spacing = engine::Random::Range(PlaceDistMin, PlaceDistMax);
  for (float progress = 0.0f; progress <= 1.0f;) {
    progress += SplineDistFactor;
    const glm::vec3 point = world(progress);
    // The distance is a straight line from the last chosen spot. As the walk moves in steps, the
    // real gap is the spacing or somewhat more.
    if (glm::distance(point, last) < spacing) continue;
    spacing = engine::Random::Range(PlaceDistMin, PlaceDistMax);
    // Set before the checks below, so a spot that is then rejected still uses up its spacing and
    // the next try comes a full gap later.
    last = point;
    float angle = 0.0f;
    if (m_UseNormals) {
      const glm::vec3 b = world(progress - 0.01f) - point;
      const glm::vec3 f = world(progress + 0.01f) - point;
      // Normalizing a zero vector would give NaN; coinciding points fall back to level ground
      // running left to right.
      const glm::vec2 back =
          glm::length(glm::vec2(b)) > 0 ? glm::normalize(glm::vec2(b)) : glm::vec2(-1, 0);
      const glm::vec2 fwd =
          glm::length(glm::vec2(f)) > 0 ? glm::normalize(glm::vec2(f)) : glm::vec2(1, 0);
      // Half the bend added to the angle of `back` gives the line midway between the two
      // directions. In a corner with back (-1, 0) and fwd (0, 1), bend is -90 and the angle is 90
      // - 45 = 45, so the prop leans evenly out of the corner.
      const float bend = SignedAngle(back, fwd);
      angle = SignedAngle({0.0f, 1.0f}, back) + bend / 2.0f;
      if (bend > 0) angle += 180.0f;
      if (angle < MinNormal || angle > MaxNormal) continue;
    }
    engine::Template* tpl = Templates[static_cast<std::size_t>(
        engine::Random::Range(0, static_cast<int>(Templates.size())))];
    if (tpl == nullptr) continue;
    engine::GameObject* prop = engine::Instantiate(tpl, transform());
    if (prop == nullptr) continue;
    prop->transform()->SetPosition(point);
    if (m_UseNormals)
      prop->transform()->SetRotation(glm::angleAxis(glm::radians(angle), glm::vec3(0, 0, 1)));
    PlacedSprites.emplace_back(prop);
  }
}

// PerformPlacement adds to what is already there, so call this first to replace an earlier
// scatter. Props already gone are skipped.
void PropPlacer::ClearSprites() {
  for (auto& p : PlacedSprites)
    if (p.get() != nullptr) engine::DestroyImmediate(p.get());
  PlacedSprites.clear();
}

}  // namespace zk
