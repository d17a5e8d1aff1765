/*
 * Turns a list of points into one two-sided edge shape per neighbouring pair. Loading or replacing
 * the points only queues a rebuild, which later calls CreateShapes.
 */
#include "engine/physics2d/EdgeCollider2D.h"

#include "engine/physics2d/PhysicsWorld2D.h"
#include "engine/physics2d/PolygonGeometry.h"
#include "engine/serial/FieldVisitor.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(EdgeCollider2D);

void EdgeCollider2D::Visit(FieldVisitor& v) {
  Collider2D::Visit(v);
  Field(v, "points", points_);
  if (v.IsReading()) MarkShapeDirty();
}

void EdgeCollider2D::SetPoints(std::vector<glm::vec2> points) {
  points_ = std::move(points);
  MarkShapeDirty();
}

void EdgeCollider2D::CreateShapes(const Affine2D& toBody) {
  std::vector<glm::vec2> pts;
  for (const glm::vec2& p : points_) pts.push_back(toBody(p + offset()));
  pts = PolygonGeometry::CleanPath(pts, MinPointDistance(), false);
  // Four cleaned points give three edges, fewer than two give none; comparing i + 1 avoids the
  // unsigned wrap of size() - 1.
  for (std::size_t i = 0; i + 1 < pts.size(); ++i) {
    b2EdgeShape shape;
    shape.SetTwoSided(b2Vec2(pts[i].x, pts[i].y), b2Vec2(pts[i + 1].x, pts[i + 1].y));
    AddShape(shape);
  }
}

}  // namespace engine
