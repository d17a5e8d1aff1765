/*
 * Measures the ground under a vehicle and turns its physics body to suit it. ReadGround joins two
 * downward probes into a height and a slope direction, the form in which AlignToGround takes them
 * to choose its torques and impulses. No state is kept here: the righting flag, the throttle and
 * the remaining turn belong to the caller and are updated through references. TurnCar works apart
 * from these forces and sets positions and rotations directly.
 */
#include "game/race/DrivingModel.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Mathf.h"
#include "engine/core/Transform.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "game/vehicle/Wheel.h"

namespace zk::driving {

float MoveToward(float from, float to, float fraction) {
  return from + (to - from) * std::clamp(fraction, 0.0f, 1.0f);
}

// A negative angle first gets one full turn added. From 350 to 10, ccw is wrap(-340) = 20 and cw
// is 340, so the result is 20; from 10 to 350 it is -20. An exact half turn gives +180.
float ShortestRotation(float from, float to) {
  if (from < 0) from += 360.0f;
  if (to < 0) to += 360.0f;
  if (from == to || (from == 0 && to == 360.0f) || (from == 360.0f && to == 0)) return 0;
  auto wrap = [](float a) {
    a = std::fmod(a, 360.0f);
    return a < 0 ? a + 360.0f : a;
  };
  const float ccw = wrap(to - from);
  const float cw = wrap(from - to);
  return ccw <= cw ? ccw : -cw;
}

GroundProbe ProbeGround(glm::vec2 point) {
  std::uint32_t ground = 0;
  // A negative layer is left out of the mask, since shifting by it would be undefined.
  for (const char* name : {"Ground", "Platform"})
    if (const int layer = engine::Layers::NameToLayer(name); layer >= 0) ground |= 1u << layer;
  // The nearest ground among everything below, measured exactly as a full cast measures it (the
  // race's results depend on every bit), but only the ground hit is looked for in the end.
  const engine::RaycastHit2D hit = engine::Physics2D::RaycastAllFirst(
      point, kDown, engine::Mathf::Infinity, engine::Physics2D::DefaultRaycastLayers, ground);
  if (hit) return {hit.point, hit.distance};
  // Nothing below counts as ground, so a vehicle over a hole never takes the air forces.
  return {};
}

GroundReading ReadGround(glm::vec2 bodyPosition) {
  GroundReading g;
  g.rear = ProbeGround(bodyPosition + kLeft);
  g.front = ProbeGround(bodyPosition + kRight);
  // A probe that hits nothing reports distance 0, so a single miss makes the distance 0 and keeps
  // inAir false.
  g.distance = std::min(g.rear.distance, g.front.distance);
  const glm::vec2 v = g.front.point - g.rear.point;
  const float length = glm::length(v);
  g.direction = length > 1e-5f ? v / length : glm::vec2(0);
  g.inAir = g.rear.distance > kAirborneHeight && g.front.distance > kAirborneHeight;
  return g;
}

float TorqueScale(const engine::Rigidbody2D& rb) {
  const glm::vec3 s = rb.transform()->lossyScale();
  const float size = std::max(std::abs(s.x), std::abs(s.y));
  // A half-size car gets 0.5 * 0.5 = 0.25 of the torque.
  return size > 0.0f ? size * size : 1.0f;
}

void AlignToGround(engine::Rigidbody2D& rb, const engine::Transform& holder, glm::vec2 groundDir,
                   bool isGrounded, bool isFlipping, float distFromGround,
                   float& shortestRotationToGround, bool& correctingSelf,
                   float& throttleMultiplier) {
  const glm::vec3 fwd = holder.forward();
  glm::vec2 fwd2{fwd.x, fwd.y};
  fwd2 = glm::length(fwd2) <= 1e-5f ? glm::vec2(0) : glm::normalize(fwd2);
  const glm::vec2 g = groundDir - fwd2;
  const float groundAngle = glm::degrees(std::atan2(g.y, g.x));
  // fmod keeps the sign, so the body's angle lies between -360 and 360, where the one turn added
  // by ShortestRotation is enough.
  shortestRotationToGround = ShortestRotation(std::fmod(rb.rotation(), 360.0f), groundAngle);
  const float turn = TorqueScale(rb);
  if (!correctingSelf) {
    // With 10 degrees left at half size the torque is 10 * 300 * 0.25 = 750. A flip held on the
    // ground or too low gets no torque at all.
    if (!isFlipping)
      rb.AddTorque(shortestRotationToGround * 300.0f * turn);
    else if (!isGrounded && distFromGround > kFlipSpinHeight)
      rb.AddTorque(20000.0f * turn);
  } else if (isGrounded) {
    rb.AddForce(kUp * 500.0f, engine::ForceMode2D::Impulse);
  } else {
    rb.AddTorque(shortestRotationToGround * 10.0f * turn, engine::ForceMode2D::Impulse);
    if (std::abs(shortestRotationToGround) < 40.0f)
      rb.AddForce(kDown * 2000.0f, engine::ForceMode2D::Impulse);
    // Until the turn left drops below 30 degrees, correctingSelf stays set and each later step
    // carries on righting.
    if (std::abs(shortestRotationToGround) < 30.0f) {
      throttleMultiplier = 0;
      correctingSelf = false;
      rb.SetVelocity(glm::vec2(0));
    }
  }
}

void TurnCar(engine::Rigidbody2D& body, const std::vector<zk::Wheel*>& wheels, float degrees) {
  const glm::vec2 pivot = body.position();
  const float r = glm::radians(degrees);
  const float c = std::cos(r), s = std::sin(r);
  body.SetRotation(body.rotation() + degrees);
  for (zk::Wheel* w : wheels) {
    if (w == nullptr || w->isFakeWheel || w->rb == nullptr) continue;
    // Each wheel's offset from the pivot is rotated: at 90 degrees an offset of (1, 0) becomes (0,
    // 1).
    const glm::vec2 d = w->rb->position() - pivot;
    w->rb->SetPosition(pivot + glm::vec2(c * d.x - s * d.y, s * d.x + c * d.y));
    w->rb->SetRotation(w->rb->rotation() + degrees);
    w->rb->SetVelocity(body.velocity());
  }
}

// A body without a Wheel on its own object counts as real.
bool IsFakeWheel(const engine::Rigidbody2D* rb) {
  const Wheel* w = rb->gameObject()->GetComponent<Wheel>();
  return w != nullptr && w->isFakeWheel;
}

}  // namespace zk::driving
