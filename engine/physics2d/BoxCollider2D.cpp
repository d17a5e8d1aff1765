#include "engine/physics2d/BoxCollider2D.h"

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
  std::vector<glm::vec2> corners{toBody(o + glm::vec2(-h.x, -h.y)),
                                 toBody(o + glm::vec2(h.x, -h.y)), toBody(o + glm::vec2(h.x, h.y)),
                                 toBody(o + glm::vec2(-h.x, h.y))};
  const float weld = MinPointDistance();
  auto hull = PolygonGeometry::ConvexHull(corners, weld, weld * weld);
  if (hull.empty()) return;  // a box of no size collides with nothing
  b2PolygonShape shape;
  std::vector<b2Vec2> pts;
  for (auto& p : hull) pts.emplace_back(p.x, p.y);
  shape.Set(pts.data(), static_cast<int32>(pts.size()));
  AddShape(shape);
}

}  // namespace engine
