#pragma once

#include <vector>

#include <glm/vec2.hpp>

namespace engine {
class Rigidbody2D;
class Transform;
}  // namespace engine

// The arcade driving model that the player's car and the opponents share: ground probes, the
// slope alignment with the held spin, and the self-righting after a bad landing.
namespace zk {
class Wheel;
}

namespace zk::driving {

inline constexpr glm::vec2 kUp{0.0f, 1.0f};
inline constexpr glm::vec2 kDown{0.0f, -1.0f};
inline constexpr glm::vec2 kLeft{-1.0f, 0.0f};
inline constexpr glm::vec2 kRight{1.0f, 0.0f};
inline constexpr float kAirborneHeight = 4.0f;   // both probes above this: in the air
inline constexpr float kFlipSpinHeight = 20.0f;  // a held flip spins only above this
inline constexpr float kGoodLanding = 45.0f;     // degrees off the slope a landing may be

// `from` moved the clamped `fraction` of the way to `to`.
float MoveToward(float from, float to, float fraction);

// The signed shortest turn from one angle to another in degrees: counter-clockwise when not
// longer than clockwise; 0 and 360 count as equal.
float ShortestRotation(float from, float to);

// The first "Ground" or "Platform" hit straight below `point`, or an empty hit.
struct GroundProbe {
  glm::vec2 point{0.0f};
  float distance = 0;
};
GroundProbe ProbeGround(glm::vec2 point);

// The ground under a body: probed one unit behind and one ahead of its position.
struct GroundReading {
  GroundProbe rear, front;
  float distance = 0;         // the nearer of the two
  glm::vec2 direction{0.0f};  // rear to front, unit length (zero when they coincide)
  bool inAir = false;         // both probes above kAirborneHeight
};
GroundReading ReadGround(glm::vec2 bodyPosition);

// The torques are tuned for a car at full size. Its mass stays whatever its size, but its
// inertia goes with the square of the size, so a smaller car (the race builds them at half size)
// gets its torques scaled the same way and turns as tuned.
float TorqueScale(const engine::Rigidbody2D& rb);

// The rotation part of a driving step: on the ground or in the air the body turns toward the
// slope, unless a flip is held (then it spins when high enough); while righting itself it is
// lifted off the ground and turned back until within 30 degrees of the slope. `holder` is the
// controller's object, never turned about x or y, so the ground's own slope remains. Writes the
// turn still needed, and ends the righting (throttle to 0) once it is done.
void AlignToGround(engine::Rigidbody2D& rb, const engine::Transform& holder, glm::vec2 groundDir,
                   bool isGrounded, bool isFlipping, float distFromGround,
                   float& shortestRotationToGround, bool& correctingSelf,
                   float& throttleMultiplier);

// Turns the car's body by `degrees` about its position and carries its wheels round with it,
// so that a sudden turn (a banana crash) leaves them on their axles.
void TurnCar(engine::Rigidbody2D& body, const std::vector<zk::Wheel*>& wheels, float degrees);

// The far-side wheel copies only follow their wheels; they never join the simulation.
bool IsFakeWheel(const engine::Rigidbody2D* rb);

}  // namespace zk::driving
