#include "engine/physics2d/BoxCollider2D.h"

#include <algorithm>

#include "engine/physics2d/PhysicsWorld2D.h"
#include "engine/physics2d/PolygonGeometry.h"
#include "engine/serial/FieldVisitor.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(BoxCollider2D);

void BoxCollider2D::Visit(FieldVisitor& v) {
  Collider2D::Visit(v);
  Field(v, "size", size_);
  if (v.IsReading()) MarkShapeDirty();
}

void BoxCollider2D::SetSize(const glm::vec2& value) {
  size_ = value;
  MarkShapeDirty();
}

void BoxCollider2D::CreateShapes(const Affine2D& toBody) {
  const glm::vec2 h = size_ * 0.5f;
  const glm::vec2 o = offset();
  // Boxes that move with a scaling object are rebuilt every step: the lists keep their room.
  thread_local std::vector<glm::vec2> corners, hull;
  corners.assign({toBody(o + glm::vec2(-h.x, -h.y)), toBody(o + glm::vec2(h.x, -h.y)),
                  toBody(o + glm::vec2(h.x, h.y)), toBody(o + glm::vec2(-h.x, h.y))});
  const float weld = MinPointDistance();
  PolygonGeometry::ConvexHull(corners, weld, weld * weld, hull);
  if (hull.empty()) return;  // a box of no size collides with nothing
  b2PolygonShape shape;
  b2Vec2 pts[b2_maxPolygonVertices];
  const int n = static_cast<int>(std::min<std::size_t>(hull.size(), b2_maxPolygonVertices));
  for (int i = 0; i < n; ++i)
    pts[i].Set(hull[static_cast<std::size_t>(i)].x, hull[static_cast<std::size_t>(i)].y);
  shape.Set(pts, static_cast<int32>(n));
  AddShape(shape);
}

}  // namespace engine
