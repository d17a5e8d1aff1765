#include "engine/physics2d/ChainCollider2D.h"

#include <algorithm>

#include "engine/physics2d/PhysicsWorld2D.h"
#include "engine/physics2d/PolygonGeometry.h"
#include "engine/serial/FieldVisitor.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(ChainCollider2D);

void ChainCollider2D::Visit(FieldVisitor& v) {
  Collider2D::Visit(v);
  Field(v, "points", points_);
  Field(v, "loop", loop_);
  if (v.IsReading()) MarkShapeDirty();
}

void ChainCollider2D::SetPoints(std::vector<glm::vec2> points, bool loop) {
  points_ = std::move(points);
  loop_ = loop;
  MarkShapeDirty();
}

void ChainCollider2D::CreateShapes(const Affine2D& toBody) {
  std::vector<glm::vec2> pts;
  pts.reserve(points_.size());
  for (const glm::vec2& p : points_) pts.push_back(toBody(p + offset()));
  // Cleaning happens in the body's frame, where the solver's tolerance applies.
  pts = PolygonGeometry::CleanPath(pts, MinPointDistance(), loop_);
  // The solver collides on the right-hand side of each segment only: a loop must run
  // clockwise to be solid inside, an open chain right to left to be solid below.
  if (loop_) {
    if (pts.size() < 3) pts.clear();
    if (!pts.empty() && PolygonGeometry::SignedArea(pts) > 0) std::reverse(pts.begin(), pts.end());
  } else if (pts.size() >= 2 && pts.back().x > pts.front().x) {
    std::reverse(pts.begin(), pts.end());
  }
  cleaned_ = pts;
  if (pts.size() < 2) return;
  std::vector<b2Vec2> v;
  v.reserve(pts.size());
  for (auto& p : pts) v.emplace_back(p.x, p.y);
  b2ChainShape shape;
  if (loop_) {
    shape.CreateLoop(v.data(), static_cast<int32>(v.size()));
  } else {
    // Ghost vertices continue the end segments, so the ends stay smooth.
    const b2Vec2 prev = v[0] + (v[0] - v[1]);
    const std::size_t n = v.size();
    const b2Vec2 next = v[n - 1] + (v[n - 1] - v[n - 2]);
    shape.CreateChain(v.data(), static_cast<int32>(n), prev, next);
  }
  AddShape(shape);
}

}  // namespace engine
