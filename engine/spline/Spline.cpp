/*
 * Edits and evaluates a chain of cubic curves stored as control points. Whole-spline progress is
 * turned into a segment and a local t, and both that path and sampling end in EvaluateSegment. Bad
 * indices are tolerated: getters return zero, setters and removal do nothing, and insertion
 * clamps.
 */
#include "engine/spline/Spline.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
bool Valid(const std::vector<SplineControlPoint>& p, int i) {
  return i >= 0 && i < static_cast<int>(p.size());
}
}  // namespace

glm::vec3 Spline::GetPosition(int i) const {
  return Valid(points, i) ? points[i].position : glm::vec3(0);
}
void Spline::SetPosition(int i, const glm::vec3& p) {
  if (Valid(points, i)) points[i].position = p;
}
glm::vec3 Spline::GetLeftTangent(int i) const {
  return Valid(points, i) ? points[i].leftTangent : glm::vec3(0);
}
void Spline::SetLeftTangent(int i, const glm::vec3& t) {
  if (Valid(points, i)) points[i].leftTangent = t;
}
glm::vec3 Spline::GetRightTangent(int i) const {
  return Valid(points, i) ? points[i].rightTangent : glm::vec3(0);
}
void Spline::SetRightTangent(int i, const glm::vec3& t) {
  if (Valid(points, i)) points[i].rightTangent = t;
}

void Spline::InsertPointAt(int index, const glm::vec3& p) {
  // An index equal to the count appends.
  index = std::clamp(index, 0, GetPointCount());
  points.insert(points.begin() + index, SplineControlPoint{p, {}, {}});
}

void Spline::RemovePointAt(int index) {
  if (Valid(points, index)) points.erase(points.begin() + index);
}

int Spline::SegmentCount() const {
  const int n = GetPointCount();
  if (n < 2) return 0;
  // Four points give three segments when open, four when closed.
  return isOpenEnded ? n - 1 : n;
}

glm::vec3 Spline::EvaluateSegment(int segment, float t) const {
  const int n = GetPointCount();
  if (n == 0) return glm::vec3(0);
  // Returning here also keeps the clamp below from getting an upper bound of -1.
  if (n == 1) return points[0].position;
  segment = std::clamp(segment, 0, SegmentCount() - 1);
  const SplineControlPoint& a = points[segment];
  // The modulo joins a closed spline's last segment to point 0.
  const SplineControlPoint& b = points[(segment + 1) % n];
  const glm::vec3 p0 = a.position, p1 = a.position + a.rightTangent;
  const glm::vec3 p2 = b.position + b.leftTangent, p3 = b.position;
  t = std::clamp(t, 0.0f, 1.0f);
  const float u = 1.0f - t;
  return u * u * u * p0 + 3.0f * u * u * t * p1 + 3.0f * u * t * t * p2 + t * t * t * p3;
}

glm::vec3 Spline::Evaluate(float progress) const {
  const int segments = SegmentCount();
  if (segments == 0) return GetPosition(0);
  // NaN would survive the clamp and make the int cast undefined; infinities also go to the start.
  if (!std::isfinite(progress)) progress = 0.0f;
  const float a = std::clamp(progress, 0.0f, 1.0f) * static_cast<float>(segments);
  // With 4 segments, progress 0.625 gives a = 2.5, so segment 2 at t = 0.5. Progress 1 gives a =
  // 4, which the min turns into segment 3 at t = 1.
  const int s = std::min(static_cast<int>(a), segments - 1);
  return EvaluateSegment(s, a - static_cast<float>(s));
}

std::vector<glm::vec3> Spline::Sample(int samplesPerSegment) const {
  std::vector<glm::vec3> out;
  const int segments = SegmentCount();
  if (segments == 0) {
    if (GetPointCount() == 1) out.push_back(points[0].position);
    return out;
  }
  samplesPerSegment = std::clamp(samplesPerSegment, 1, 1024);
  out.reserve(static_cast<std::size_t>(segments * samplesPerSegment + 1));
  // Each segment leaves out its end, which is the next one's k = 0. Three open points at 4 samples
  // give 2 * 4 + 1 = 9 positions; closed, 3 * 4 = 12.
  for (int s = 0; s < segments; ++s)
    for (int k = 0; k < samplesPerSegment; ++k)
      out.push_back(
          EvaluateSegment(s, static_cast<float>(k) / static_cast<float>(samplesPerSegment)));
  if (isOpenEnded) out.push_back(points.back().position);
  return out;
}

}  // namespace engine
