/*
 * Turns a local radius and offset into one Box2D circle in the body's frame; changing the radius
 * marks the shape dirty.
 */
#include "engine/physics2d/CircleCollider2D.h"

#include <cmath>

#include "engine/physics2d/PhysicsWorld2D.h"
#include "engine/serial/FieldVisitor.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(CircleCollider2D);

void CircleCollider2D::Visit(FieldVisitor& v) {
  Collider2D::Visit(v);
  Field(v, "radius", radius_);
  if (v.IsReading()) MarkShapeDirty();
}

void CircleCollider2D::SetRadius(float value) {
  radius_ = value;
  MarkShapeDirty();
}

void CircleCollider2D::CreateShapes(const Affine2D& toBody) {
  const float r = radius_ * toBody.MaxScale();
  // The negated comparison also rejects NaN, and such a circle gets no fixture.
  if (!(r > MinPointDistance()) || !std::isfinite(r)) return;
  const glm::vec2 c = toBody(offset());
  b2CircleShape shape;
  shape.m_p.Set(c.x, c.y);
  shape.m_radius = r;
  AddShape(shape);
}

}  // namespace engine
