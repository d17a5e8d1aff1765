/*
 * Runs one computer-driven racer by pushing its rigid body with forces in the fixed step and
 * keeping visuals and timers in the frame step. Initialise binds the vehicle, ActivatePhysics
 * draws the top speed and listens for the race start, and StartCar then lets FixedUpdate act.
 * Triggers and flips don't move the body into a jump themselves: they leave flags such as
 * shouldJump and IsFlipping, which the next fixed step reads. Ground contact is sampled there too,
 * and the change from air to ground leads to Land.
 */
#include "game/race/OpponentsController.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <glm/geometric.hpp>

#include "engine/anim/AnimationState.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/anim/TrackEntry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "engine/serial/FieldVisitor.h"
#include "game/race/DrivingModel.h"
#include "game/race/TeamAnimation.h"
#include "game/results/RaceInfoData.h"
#include "game/vehicle/Vehicle.h"

namespace zk {

ENGINE_REGISTER_COMPONENT(OpponentsController);

using namespace driving;

void OpponentsController::Visit(engine::FieldVisitor& v) {
  BaseVehicleController::Visit(v);
  engine::Field(v, "raceInfo", raceInfo);
  engine::Field(v, "maxSpeed", maxSpeed);
  engine::Field(v, "boostDuration", boostDuration);
  engine::Field(v, "jumpPower", jumpPower);
}

void OpponentsController::Initialise(zk::Team* team, Vehicle* v, zk::Difficulty diff) {
  Team = team;
  vehicle = v;
  if (vehicle != nullptr) {
    physicsVehicle = vehicle->gameObject();
    vehicleRB = vehicle->rb;
    physicsVehicle->SetTag("Opponent");
    vehicle->SetController(this);
    teamAnimation = vehicle->teamAnim;
  }
  if (engine::Transform* fx = transform()->Find("BoostVFX")) {
    boostVFX = fx->gameObject()->GetComponent<engine::ParticleSystem>();
    if (boostVFX != nullptr) boostVFX->Stop();
  }
  difficulty = diff;
  bananaSkins.clear();
  initialised = true;
}

OpponentsController::SpeedRange OpponentsController::MaxSpeedRange(zk::Difficulty d) {
  switch (d) {
    case zk::Difficulty::Easy:
      return {60, 100};
    case zk::Difficulty::Hard:
      return {80, 100};
    default:
      return {80, 130};
  }
}

void OpponentsController::ActivatePhysics() {
  if (vehicle != nullptr) vehicle->SetPhysics(true);
  Subscribe(true);
  // Debris met before this activation may slow the car again.
  collisionIds.clear();
  isGrounded = false;
  isBoosting = false;
  shouldJump = false;
  const SpeedRange r = MaxSpeedRange(difficulty);
  maxSpeed = static_cast<float>(engine::Random::Range(r.min, r.max));
}

void OpponentsController::Subscribe(bool on) {
  // The flag makes repeated calls harmless, so activating twice still registers StartCar once.
  if (raceInfo == nullptr || subscribed == on) return;
  subscribed = on;
  if (on)
    raceInfo->OnRaceStart.Add(this, &OpponentsController::StartCar);
  else
    raceInfo->OnRaceStart.Remove(this, &OpponentsController::StartCar);
}

void OpponentsController::OnDestroy() {
  Subscribe(false);
}

void OpponentsController::FreezeCar() {
  if (vehicle == nullptr || engine::IsGone(vehicle)) return;
  vehicle->ToggleWheelAnim(false);
  if (vehicleRB != nullptr) vehicleRB->SetSimulated(false);
  for (engine::Rigidbody2D* rb : vehicle->GetComponentsInChildren<engine::Rigidbody2D>(true))
    rb->SetSimulated(false);
}

// Undoes FreezeCar, except that fake wheels stay out of the simulation. The main body is switched
// on by itself, after the child bodies.
void OpponentsController::UnfreezeCar() {
  if (vehicleRB == nullptr || vehicle == nullptr || engine::IsGone(vehicle)) return;
  for (engine::Rigidbody2D* rb : vehicle->GetComponentsInChildren<engine::Rigidbody2D>(true))
    if (!IsFakeWheel(rb)) rb->SetSimulated(true);
  vehicle->ToggleWheelAnim(true);
  vehicleRB->SetSimulated(true);
}

void OpponentsController::StartCar() {
  isEngineOn = true;
  UnfreezeCar();
}

void OpponentsController::StopCar() {
  isEngineOn = false;
  FreezeCar();
}

// A call during a flip changes nothing. The jump is only requested here, and only from the ground;
// FixedUpdate gives the impulse on a grounded step when the car isn't righting itself.
void OpponentsController::StartFlipping() {
  if (IsFlipping) return;
  if (isGrounded) shouldJump = true;
  flipProgress = 0;
  IsFlipping = true;
}

void OpponentsController::StopFlipping() {
  // Drops whole turns gathered while flipping but keeps the facing and sign: 725 becomes 5, and
  // -370 becomes -10.
  if (vehicleRB != nullptr) vehicleRB->SetRotation(std::fmod(vehicleRB->rotation(), 360.0f));
  IsFlipping = false;
}

void OpponentsController::SetCurrentPosition(int position, int total, int playerPos) {
  CurrRacePostition = position;
  totalRacers = total;
  playerPosition = playerPos;
}

void OpponentsController::AddToBananaPool(engine::GameObject* banana) {
  if (banana != nullptr) bananaSkins.emplace_back(banana);
}

void OpponentsController::crash() {
  isGrounded = false;
  if (vehicleRB != nullptr) {
    // Forward motion is lost, while the vertical part stays so a car hit in mid-air keeps rising
    // or falling.
    vehicleRB->SetVelocity({0.0f, vehicleRB->velocity().y});
    if (vehicle != nullptr)
      driving::TurnCar(*vehicleRB, vehicle->wheels, 180.0f);
    else
      vehicleRB->SetRotation(vehicleRB->rotation() + 180.0f);
  }
  for (auto& b : bananaSkins)
    if (b) engine::Destroy(b.get());
  bananaSkins.clear();
}

float OpponentsController::CatchUpFactor() const {
  // A smaller position is further ahead: second place with the player fourth gets extra drag. The
  // factor is drawn anew on each fixed step, so it varies between steps.
  if (CurrRacePostition < playerPosition) return engine::Random::Range(1.3f, 1.6f);
  return 1.0f;
}

void OpponentsController::FixedUpdate() {
  if (!initialised || !isEngineOn || vehicleRB == nullptr || engine::IsGone(vehicleRB)) return;
  engine::Rigidbody2D& rb = *vehicleRB;
  const float step = engine::Time::fixedDeltaTime();

  lastCatchUpFactor = CatchUpFactor();
  // Saved before the ground reading overwrites isGrounded; the landing test at the end needs both
  // values.
  const bool wasGrounded = isGrounded;
  const glm::vec2 pos = rb.position();
  const GroundReading ground = ReadGround(pos);
  trackingPos1 = ground.rear.point;
  trackingPos2 = ground.front.point;
  distFromGround = ground.distance;
  const glm::vec2 groundDir = ground.direction;

  const glm::vec2 velocity = rb.velocity();
  const float speed = glm::length(velocity);
  if (ground.inAir) {
    isGrounded = false;
    throttleMultiplier = MoveToward(throttleMultiplier, 0.0f, step * 30.0f);
    // The pulls add up: falling without a flip gives 6000 + 4000 + 6000 = 16000 down and 2000
    // right, while rising in a flip gives only 4000 down, so flips hang longer.
    if (velocity.y < 0) {
      rb.AddForce(kDown * 6000.0f);
      rb.AddForce(kRight * 2000.0f);
    }
    rb.AddForce(kDown * 4000.0f);
    if (!IsFlipping) rb.AddForce(kDown * 6000.0f);
    jumpVelocity = std::max(jumpVelocity, speed);
  } else {
    isGrounded = true;
    // While the car rights itself it gets no thrust or drag, and a requested jump stays pending.
    if (!correctingSelf) {
      if (throttleMultiplier < 1) throttleMultiplier = MoveToward(throttleMultiplier, 1, step * 80);
      // Neither thrust nor drag acts at or above maxSpeed, so a slope can still carry the car past
      // it.
      if (speed < maxSpeed) {
        const glm::vec2 at = trackingPos1 + kUp * 1.5f;
        if (isBoosting) {
          rb.AddForce(groundDir * maxSpeed * 400.0f * boostPower);
          throttleMultiplier = 1;
        } else {
          // Drag grows with the cube of speed, because velocity is multiplied by speed squared. At
          // speed 50 it is 50 * 2500 * 0.01 = 1250 against the motion, or 1875 with a factor of
          // 1.5.
          rb.AddForceAtPosition((kDown - velocity) * speed * speed * 0.01f * lastCatchUpFactor, at);
        }
        rb.AddForceAtPosition(groundDir * maxSpeed * 100.0f * throttleMultiplier, at);
      }
      if (shouldJump) {
        jumpStartRotation = rb.rotation();
        rb.AddForce(jumpPower * 3.0f, engine::ForceMode2D::Impulse);
        shouldJump = false;
      }
    }
  }

  // Must come before Land, which judges the touchdown by shortestRotationToGround.
  AlignToGround(rb, *transform(), groundDir, isGrounded, IsFlipping, distFromGround,
                shortestRotationToGround, correctingSelf, throttleMultiplier);

  if (!wasGrounded && isGrounded) Land();
}

void OpponentsController::Land() {
  engine::Rigidbody2D& rb = *vehicleRB;
  // Too steep an angle in either direction counts as a bad landing: the car is halted and
  // correctingSelf holds back its drive.
  if (std::abs(shortestRotationToGround) >= kGoodLanding) {
    rb.AddForce(kUp * 50.0f, engine::ForceMode2D::Impulse);
    correctingSelf = true;
    rb.SetVelocity(glm::vec2(0));
  }
  jumpStartRotation = rb.rotation();
  FlipCount = 0;
  jumpVelocity = 0;
}

void OpponentsController::Update() {
  if (!initialised) return;
  const float dt = engine::Time::deltaTime();
  const bool hasBody = vehicleRB != nullptr && !engine::IsGone(vehicleRB);
  const glm::vec2 velocity = hasBody ? vehicleRB->velocity() : glm::vec2(0.0f);
  UpdateTeamAnimation(velocity);
  // Stored only after the animation update, which subtracts the old value; stored earlier, the
  // acceleration would always be zero. That acceleration is a change per frame, not divided by dt.
  previousVelocity = velocity;
  if (vehicle != nullptr && !engine::IsGone(vehicle)) vehicle->SetWheelSpeed(velocity.x / 10.0f);

  totalBoostTime -= dt;
  if (totalBoostTime > 0) {
    isBoosting = true;
    if (boostVFX != nullptr && !boostVFX->isPlaying()) boostVFX->Play();
    return;
  }
  isBoosting = false;
  if (boostVFX != nullptr && boostVFX->isPlaying()) boostVFX->Stop();
  // Without this reset the timer would sink further below zero on each frame without boost.
  totalBoostTime = 0;
}

void OpponentsController::UpdateTeamAnimation(glm::vec2 velocity) {
  acceleration = velocity - previousVelocity;
  // Fetched again while null, in case the vehicle had no team animation yet at Initialise.
  if (teamAnimation == nullptr && vehicle != nullptr) teamAnimation = vehicle->teamAnim;
  PlayTeamAnimation(teamAnimation, velocity, acceleration, isBoosting);
}

engine::Routine OpponentsController::FlipAfter(float delay) {
  co_await engine::Seconds{delay};
  StartFlipping();
}

engine::Routine OpponentsController::StopFlipAfter(float delay) {
  co_await engine::Seconds{delay};
  StopFlipping();
}

void OpponentsController::OnVehicleTrigger(engine::Collider2D* other) {
  if (other == nullptr || engine::IsGone(other)) return;
  engine::GameObject* go = other->gameObject();
  const int debris = engine::Layers::NameToLayer("Debris");
  // A negative index means there is no such layer. The insert succeeds only for an id not seen
  // since activation, so one piece of debris brakes the car once, however often it is touched.
  if (debris >= 0 && go->layer() == debris && vehicleRB != nullptr &&
      collisionIds.insert(go->GetInstanceID()).second) {
    vehicleRB->AddForceAtPosition(-50.0f * vehicleRB->velocity(),
                                  vehicleRB->position() + kRight * 2.0f,
                                  engine::ForceMode2D::Impulse);
  }
  // The integer range excludes its upper end, giving 0 or 1, so about half the ramps cause a flip.
  // Both waits start now: a flip begun after 0.2 s and stopped at 1 s lasts about 0.8 s.
  if (go->CompareTag("JumpTrigger") && engine::Random::Range(0, 2) == 0) {
    StartCoroutine(FlipAfter(engine::Random::Range(0.0f, 0.2f)));
    StartCoroutine(StopFlipAfter(1.0f));
  }
}

}  // namespace zk
