/*
 * Builds a two-wheeled car and a repeatable hilly track, and drives the car. Each physics step
 * casts two rays down to find the ground's slope, applies a damped torque toward it, and pushes
 * the body along the slope when it is near the ground and below maxSpeed. The push acts on the
 * body, not through the wheel motors. Build wires up the body and wheel pointers that the driver
 * and the demo rely on.
 */
#include "engine/physics2d/demo/DemoCar.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/physics2d/CircleCollider2D.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "engine/physics2d/WheelJoint2D.h"
#include "engine/serial/FieldVisitor.h"
#include "engine/spline/SplineShape.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(DemoCar);

namespace {
// The project's layer numbers, also when no project settings are loaded (tests, benchmark).
int LayerOr(const char* name, int fallback) {
  const int l = Layers::NameToLayer(name);
  return l >= 0 ? l : fallback;
}
}  // namespace

// The body and wheel pointers are not serialized; Build assigns them, and FixedUpdate does nothing
// without a body.
void DemoCar::Visit(FieldVisitor& v) {
  Field(v, "driveForce", driveForce);
  Field(v, "maxSpeed", maxSpeed);
  Field(v, "uprightStiffness", uprightStiffness);
  Field(v, "uprightDamping", uprightDamping);
}

void DemoCar::FixedUpdate() {
  if (body == nullptr) return;
  // Looked up on first use and then kept; layer 8 gives the mask 256. The mask keeps the rays off
  // the car's own colliders, which are on the vehicle layer.
  if (groundMask_ == 0) groundMask_ = 1u << LayerOr("Ground", 8);
  const glm::vec2 p = body->position();
  const RaycastHit2D rear =
      Physics2D::Raycast(p + glm::vec2(-1, 0), {0, -1}, Mathf::Infinity, groundMask_);
  const RaycastHit2D front =
      Physics2D::Raycast(p + glm::vec2(1, 0), {0, -1}, Mathf::Infinity, groundMask_);
  float slope = 0.0f;  // level out in the air
  // Both rays must hit, but only the nearer hit has to be within 2.5 units: distances 2 and 4
  // count as grounded.
  const bool grounded = rear && front && std::fmin(rear.distance, front.distance) <= 2.5f;
  glm::vec2 dir(1, 0);
  if (rear && front) {
    dir = front.point - rear.point;
    const float len = std::hypot(dir.x, dir.y);
    // Hits at (0, 0) and (2, 2) give a direction of about (0.71, 0.71) and a slope of 45 degrees;
    // the fallback avoids dividing by a zero length.
    dir = len > 1e-5f ? dir / len : glm::vec2(1, 0);
    slope = std::atan2(dir.y, dir.x) * Mathf::Rad2Deg;
  }
  // Keep the wheels down: a sprung turn toward the ground's slope.
  const float error = Mathf::DeltaAngle(body->rotation(), slope);
  // rotation() is unbounded, so the error is the shortest turn: 370 degrees over level ground is
  // -10, which with the default stiffness and no spin gives a torque of -200.
  body->AddTorque(uprightStiffness * error - uprightDamping * body->angularVelocity());
  if (!grounded) return;
  const glm::vec2 v = body->velocity();
  // The limit only stops the push and does not brake, so a car rolling downhill can go faster than
  // maxSpeed.
  if (std::hypot(v.x, v.y) < maxSpeed) body->AddForce(dir * driveForce);
}

DemoCar* DemoCar::Build(const glm::vec2& position, Transform* parent) {
  const int vehicleLayer = LayerOr("Vehicle", 10);
  GameObject* car = GameObject::Create("DemoCar", parent);
  car->SetLayer(vehicleLayer);
  // The wheel centres sit 0.8 below the body and their radius is 0.6, so lifting the body by 1.4
  // puts the wheel bottoms at position.
  car->transform()->SetPosition({position.x, position.y + 1.4f, 0});
  auto* rb = car->AddComponent<Rigidbody2D>();
  rb->SetMass(10.0f);
  car->AddComponent<BoxCollider2D>()->SetSize({4.0f, 1.0f});
  auto* driver = car->AddComponent<DemoCar>();
  driver->body = rb;
  const float wheelX[2] = {1.4f, -1.4f};
  for (int i = 0; i < 2; ++i) {
    GameObject* w = GameObject::Create(i == 0 ? "FrontWheel" : "RearWheel", car->transform());
    w->SetLayer(vehicleLayer);
    // Placed before the joint is added, since the joint takes its connected anchor from the
    // wheel's pose.
    w->transform()->SetLocalPosition({wheelX[i], -0.8f, 0});
    auto* wrb = w->AddComponent<Rigidbody2D>();
    wrb->SetMass(1.0f);
    w->AddComponent<CircleCollider2D>()->SetRadius(0.6f);
    auto* joint = w->AddComponent<WheelJoint2D>();
    joint->SetConnectedBody(rb);
    JointSuspension2D s;
    s.frequency = 4.0f;
    s.dampingRatio = 0.7f;
    joint->SetSuspension(s);
    (i == 0 ? driver->frontWheel : driver->rearWheel) = wrb;
  }
  return driver;
}

SplineShape* DemoCar::BuildTrack(int points, float spacing, unsigned seed, int samplesPerSegment,
                                 Transform* parent) {
  GameObject* go = GameObject::Create("Track", parent);
  go->SetLayer(LayerOr("Ground", 8));
  auto* shape = go->AddComponent<SplineShape>();
  shape->samplesPerSegment = samplesPerSegment;
  Spline& s = shape->spline();
  s.Clear();
  unsigned state = seed * 2654435761u + 1u;
  auto next = [&state] {
    // Unsigned overflow wraps by definition, so the same seed repeats the same track. The top 24
    // bits divided by 2^24 give a value from 0 up to but not including 1.
    state = state * 1664525u + 1013904223u;
    return static_cast<float>(state >> 8) / static_cast<float>(1u << 24);
  };
  float y = 0.0f;
  for (int i = 0; i < points; ++i) {
    // Flat run-up, then hills that grow a little.
    if (i > 2) y = std::sin(static_cast<float>(i) * 0.9f) * (2.0f + 2.0f * next());
    // Points 0 to 2 lie at height 0; after that the sine is scaled by 2 to 4, so heights stay
    // within 4 units of zero.
    const glm::vec3 p(static_cast<float>(i) * spacing, y, 0.0f);
    s.InsertPointAt(s.GetPointCount(), p);
    // With a spacing of 12 the tangents are -4 and 4 along x; being level and opposite, they let
    // neighbouring segments meet without a corner.
    s.SetLeftTangent(i, {-spacing / 3.0f, 0, 0});
    s.SetRightTangent(i, {spacing / 3.0f, 0, 0});
  }
  shape->RefreshShape();
  return shape;
}

}  // namespace engine
