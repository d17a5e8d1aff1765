/*
 * Turns a point list into solver shapes: the points are moved into body space, cleaned, cut into
 * convex pieces, hulled and added one by one. Reading or replacing points just marks the shape
 * dirty; the shapes themselves are made in CreateShapes.
 */
#include "engine/physics2d/PolygonCollider2D.h"

#include <cmath>

#include "engine/physics2d/PhysicsWorld2D.h"
#include "engine/physics2d/PolygonGeometry.h"
#include "engine/serial/FieldVisitor.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(PolygonCollider2D);

void PolygonCollider2D::Visit(FieldVisitor& v) {
  Collider2D::Visit(v);
  Field(v, "points", points_);
  if (v.IsReading()) MarkShapeDirty();
}

void PolygonCollider2D::SetPoints(std::vector<glm::vec2> points) {
  points_ = std::move(points);
  MarkShapeDirty();
}

void PolygonCollider2D::CreateShapes(const Affine2D& toBody) {
  std::vector<glm::vec2> pts;
  pts.reserve(points_.size());
  for (const glm::vec2& p : points_) pts.push_back(toBody(p + offset()));
  const float weld = MinPointDistance();
  pts = PolygonGeometry::CleanPath(pts, weld, true);
  if (pts.size() < 3) return;
  for (const auto& piece : PolygonGeometry::ConvexPieces(pts, b2_maxPolygonVertices)) {
    // Cutting can leave slivers; a piece with less area than weld squared comes back empty and is
    // skipped, as Set needs a sound polygon.
    auto hull = PolygonGeometry::ConvexHull(piece, weld, weld * weld);
    if (hull.empty() || hull.size() > static_cast<std::size_t>(b2_maxPolygonVertices)) continue;
    std::vector<b2Vec2> v;
    for (auto& p : hull) v.emplace_back(p.x, p.y);
    b2PolygonShape shape;
    shape.Set(v.data(), static_cast<int32>(v.size()));
    AddShape(shape);
  }
}

}  // namespace engine
