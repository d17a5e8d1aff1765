/*
 * Evaluates a curve through waypoints and converts positions between three units. Path units are
 * the common form: the whole part picks a segment and the fraction a place in it. Distances go
 * through a table of summed lengths, which const methods build when first needed, so whatever
 * replaces the waypoints must mark it invalid.
 */
#include "engine/camera/DollyPath.h"

#include <algorithm>
#include <cmath>

#include "engine/serial/FieldVisitor.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(DollyPath);

void DollyPath::Visit(FieldVisitor& v) {
  Field(v, "waypoints", waypoints_);
  Field(v, "looped", looped_);
  Field(v, "resolution", resolution);
  if (v.IsReading()) tableValid_ = false;
}

void DollyPath::SetWaypoints(std::vector<glm::vec3> points, bool loop) {
  waypoints_ = std::move(points);
  looped_ = loop;
  tableValid_ = false;
}

int DollyPath::SegmentCount() const {
  const int n = static_cast<int>(waypoints_.size());
  if (n < 2) return 0;
  // A loop has one more segment, from the last waypoint to the first: four points give four
  // segments, or three when open.
  return looped_ ? n : n - 1;
}

float DollyPath::MaxUnit(PositionUnits units) const {
  switch (units) {
    case PositionUnits::Distance:
      return PathLength();
    case PositionUnits::Normalized:
      return 1.0f;
    default:
      return static_cast<float>(SegmentCount());
  }
}

glm::vec3 DollyPath::EvaluateLocalPosition(float u) const {
  const int n = static_cast<int>(waypoints_.size());
  if (n == 0) return glm::vec3(0);
  const int segs = SegmentCount();
  if (segs == 0) return waypoints_[0];
  // Clamp lets a NaN through, and it has no valid conversion to int below; infinities go to the
  // start too.
  if (!std::isfinite(u)) u = 0.0f;
  u = std::clamp(u, 0.0f, static_cast<float>(segs));
  // At the very end this stays in the last segment with t = 1: three segments and u = 3 give s =
  // 2.
  const int s = std::min(static_cast<int>(u), segs - 1);
  const float t = u - static_cast<float>(s);
  auto at = [&](int i) {
    // The remainder of a negative index is negative in C++, hence the second step: with four
    // points, -1 becomes 3.
    if (looped_) return waypoints_[((i % n) + n) % n];
    // Open ends mirror their neighbour so the curve leaves the end straight.
    if (i < 0) return 2.0f * waypoints_[0] - waypoints_[1];
    if (i >= n) return 2.0f * waypoints_[n - 1] - waypoints_[n - 2];
    return waypoints_[i];
  };
  // The curve runs from p1 at t = 0 to p2 at t = 1; p0 and p3 only shape its bend.
  const glm::vec3 p0 = at(s - 1), p1 = at(s), p2 = at(s + 1), p3 = at(s + 2);
  // Catmull-Rom through the waypoints.
  const float t2 = t * t, t3 = t2 * t;
  return 0.5f * ((2.0f * p1) + (-p0 + p2) * t + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * t2 +
                 (-p0 + 3.0f * p1 - 3.0f * p2 + p3) * t3);
}

// Entry i is the summed straight-line length from the start to path unit i / res. Three segments
// at resolution 20 give 61 entries, and entry 30 is unit 1.5. The leading zero is stored even
// without segments, so the table is never empty once built.
void DollyPath::BuildTable() const {
  table_.clear();
  const int segs = SegmentCount();
  const int res = std::clamp(resolution, 1, 1000);
  table_.push_back(0.0f);
  glm::vec3 prev = EvaluateLocalPosition(0.0f);
  for (int i = 1; i <= segs * res; ++i) {
    const glm::vec3 p = EvaluateLocalPosition(static_cast<float>(i) / static_cast<float>(res));
    table_.push_back(table_.back() + glm::length(p - prev));
    prev = p;
  }
  tableValid_ = true;
}

float DollyPath::PathLength() const {
  if (!tableValid_) BuildTable();
  return table_.back();
}

float DollyPath::StandardizeUnit(float pos, PositionUnits units) const {
  const float max = MaxUnit(units);
  if (!std::isfinite(pos)) return 0.0f;
  // A path without length has no range to wrap in, and fmod by zero would give NaN.
  if (!(max > 0.0f)) return 0.0f;
  if (looped_) {
    // fmod keeps the sign, so with a range of 4, -1 becomes 3; exactly 4 wraps to 0.
    pos = std::fmod(pos, max);
    if (pos < 0.0f) pos += max;
    return pos;
  }
  return std::clamp(pos, 0.0f, max);
}

float DollyPath::ToNativePathUnits(float pos, PositionUnits units) const {
  const float segs = static_cast<float>(SegmentCount());
  switch (units) {
    case PositionUnits::Normalized:
      // Normalized divides the path by segments, not by distance: 0.5 of three segments is unit
      // 1.5 however long each is.
      return pos * segs;
    case PositionUnits::Distance: {
      if (!tableValid_) BuildTable();
      const float len = table_.back();
      if (!(len > 0.0f)) return 0.0f;
      // Finds the first entry not below pos, then interpolates from the one before. With entries
      // 30 and 31 at 6.0 and 6.4 and 20 samples per segment, 6.1 gives (30 + 0.25) / 20 = 1.5125.
      const auto it = std::lower_bound(table_.begin(), table_.end(), pos);
      if (it == table_.begin()) return 0.0f;
      if (it == table_.end()) return segs;
      const std::size_t i = static_cast<std::size_t>(it - table_.begin());
      const float d0 = table_[i - 1], d1 = table_[i];
      const float f = d1 > d0 ? (pos - d0) / (d1 - d0) : 0.0f;
      const float res = static_cast<float>(std::clamp(resolution, 1, 1000));
      return (static_cast<float>(i - 1) + f) / res;
    }
    default:
      return pos;
  }
}

float DollyPath::FromPathNativeUnits(float u, PositionUnits units) const {
  const float segs = static_cast<float>(SegmentCount());
  switch (units) {
    case PositionUnits::Normalized:
      return segs > 0 ? u / segs : 0.0f;
    case PositionUnits::Distance: {
      if (!tableValid_) BuildTable();
      const float res = static_cast<float>(std::clamp(resolution, 1, 1000));
      // The reverse lookup: unit 1.5125 becomes sample 30.25, and so distance 6.1 in the same
      // table.
      const float x = std::clamp(u, 0.0f, segs) * res;
      const std::size_t i = std::min(static_cast<std::size_t>(x), table_.size() - 1);
      // The end of the path has no following entry to interpolate toward.
      if (i + 1 >= table_.size()) return table_.back();
      return table_[i] + (table_[i + 1] - table_[i]) * (x - static_cast<float>(i));
    }
    default:
      return u;
  }
}

glm::vec3 DollyPath::EvaluatePositionAtUnit(float pos, PositionUnits units) const {
  // Clamping or wrapping comes first, in the caller's units, because the conversion does not wrap.
  const float u = ToNativePathUnits(StandardizeUnit(pos, units), units);
  return transform()->TransformPoint(EvaluateLocalPosition(u));
}

}  // namespace engine
