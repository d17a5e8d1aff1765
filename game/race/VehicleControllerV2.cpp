/*
 * Drives the player's car by turning jump, flip and boost requests into forces, sounds and camera
 * animator flags. Initialise has to run first, as it binds the body and records the normal physics
 * step. FixedUpdate then reads the ground, applies forces, counts flips and detects the landing.
 * Land turns the flips into boost time through BoostRoutine; Update spends that time and sets
 * isBoosting, which the next physics step reads. Race events switch the engine on and off.
 */
#include "game/race/VehicleControllerV2.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include "engine/anim/AnimationState.h"
#include "engine/anim/Animator.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/anim/TrackEntry.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/camera/CameraTargetGroup.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "engine/serial/FieldVisitor.h"
#include "engine/tween/Tweens.h"
#include "game/audio/SoundManager.h"
#include "game/race/DrivingModel.h"
#include "game/race/FlipCoinCollect.h"
#include "game/race/FlipCounter.h"
#include "game/race/TeamAnimation.h"
#include "game/results/RaceInfoData.h"
#include "game/vehicle/Vehicle.h"

namespace zk {

ENGINE_REGISTER_COMPONENT(VehicleControllerV2);

using namespace driving;

namespace {

// An unassigned clip is skipped, so each sound effect is optional.
void Play(const engine::AudioClip* clip, float volume) {
  if (clip != nullptr) SoundManager::PlaySound(clip->name(), false, volume);
}

}  // namespace

void VehicleControllerV2::Visit(engine::FieldVisitor& v) {
  BaseVehicleController::Visit(v);
  engine::Field(v, "raceInfo", raceInfo);
  engine::Field(v, "targetGroup", targetGroup);
  engine::Field(v, "maxSpeed", maxSpeed);
  engine::Field(v, "boostDuration", boostDuration);
  engine::Field(v, "jumpPower", jumpPower);
  engine::Field(v, "boostSfx", boostSfx);
  engine::Field(v, "coinSfx", coinSfx);
  engine::Field(v, "jumpSfx", jumpSfx);
  engine::Field(v, "landSfx", landSfx);
  engine::Field(v, "engineSfx", engineSfx);
  engine::Field(v, "logCrashSfx", logCrashSfx);
  engine::Field(v, "metalCrashSfx", metalCrashSfx);
}

// raceInfo has to be set before this call, or Subscribe returns without connecting the race
// events.
void VehicleControllerV2::Initialise(zk::Team* team, Vehicle* v, engine::Animator* animator) {
  Team = team;
  vehicle = v;
  cameraStateAnimator = animator;
  SetAnim("intro", true);
  if (engine::GameObject* fc = engine::GameObject::Find("FlipCounter"))
    flipCounter = fc->GetComponent<FlipCounter>();
  flipCoinCollect = gameObject()->GetComponent<FlipCoinCollect>();
  if (vehicle != nullptr) {
    physicsVehicle = vehicle->gameObject();
    physicsVehicle->SetTag("Player");
    vehicle->SetController(this);
    vehicle->SetPhysics(true);
    vehicleRB = vehicle->rb;
    teamAnimation = vehicle->teamAnim;
  }
  engine::CameraTargetGroup* group = nullptr;
  if (targetGroup != nullptr) group = targetGroup->GetComponent<engine::CameraTargetGroup>();
  // The assigned group is preferred; otherwise the car's own children are searched.
  if (group == nullptr) group = GetComponentInChildren<engine::CameraTargetGroup>(true);
  if (group != nullptr && physicsVehicle != nullptr)
    group->AddMember(physicsVehicle->transform(), 1.0f, 0.0f);
  if (engine::Transform* fx = transform()->Find("BoostVFX")) {
    boostVFX = fx->gameObject()->GetComponent<engine::ParticleSystem>();
    if (boostVFX != nullptr) boostVFX->Stop();
  }
  Subscribe(true);
  collisionIds.clear();
  isGrounded = false;
  isBoosting = false;
  shouldJump = false;
  IsInputAllowed = true;
  // FixedUpdate scales this base length for slow motion, so it has to be taken while the physics
  // step has its normal length. A value taken at half speed would halve the step for the whole
  // race.
  fixedDeltaTime = engine::Time::fixedDeltaTime();
}

// The subscribed flag makes repeated calls harmless: a second Initialise does not add the handlers
// twice, and OnDestroy removes only what was added.
void VehicleControllerV2::Subscribe(bool on) {
  if (raceInfo == nullptr || subscribed == on) return;
  subscribed = on;
  if (on) {
    raceInfo->OnRaceStart.Add(this, &VehicleControllerV2::StartCar);
    raceInfo->OnRaceEnd.Add(this, &VehicleControllerV2::StopCar);
    raceInfo->OnPaused.Add(this, &VehicleControllerV2::MuteEngine);
    raceInfo->OnResumed.Add(this, &VehicleControllerV2::UnMuteEngine);
  } else {
    raceInfo->OnRaceStart.Remove(this, &VehicleControllerV2::StartCar);
    raceInfo->OnRaceEnd.Remove(this, &VehicleControllerV2::StopCar);
    raceInfo->OnPaused.Remove(this, &VehicleControllerV2::MuteEngine);
    raceInfo->OnResumed.Remove(this, &VehicleControllerV2::UnMuteEngine);
  }
}

void VehicleControllerV2::OnDestroy() {
  Subscribe(false);
}

void VehicleControllerV2::StartCar() {
  SetAnim("intro", false);
  SetAnim("ending", false);
  isEngineOn = true;
  UnfreezeCar();
  if (engineSfx != nullptr) engineSound = SoundManager::PlaySound(engineSfx->name(), true, 2.0f);
}

void VehicleControllerV2::StopCar() {
  SetAnim("ending", true);
  isEngineOn = false;
  FadeEngine(0.0f, 2.0f, false);
}

// The source is copied to a local so that the lambdas hold the sound itself and not this
// controller. With unscaled set, the fade runs on even when the time scale is 0, which the pause
// handlers rely on.
void VehicleControllerV2::FadeEngine(float to, float seconds, bool unscaled) {
  if (engineSound == nullptr) return;
  engine::AudioSource* s = engineSound;
  engine::Tweens::To<float>([s] { return s->volume(); }, [s](float x) { s->SetVolume(x); }, to,
                            seconds, s)
      .SetUnscaled(unscaled);
}

void VehicleControllerV2::MuteEngine() {
  FadeEngine(0.0f, 1.0f, true);
}

void VehicleControllerV2::UnMuteEngine() {
  // With sound effects muted, resuming must not bring the engine back up.
  if (SoundManager::GetSFXMute()) return;
  FadeEngine(1.0f, 1.0f, true);
}

void VehicleControllerV2::FreezeCar() {
  if (vehicleRB == nullptr || vehicle == nullptr) return;
  vehicle->ToggleWheelAnim(false);
  vehicleRB->SetSimulated(false);
  for (engine::Rigidbody2D* rb : vehicle->GetComponentsInChildren<engine::Rigidbody2D>(true))
    rb->SetSimulated(false);
}

// FreezeCar switches off every body of the vehicle, but the fake wheels are left out here and stay
// unsimulated.
void VehicleControllerV2::UnfreezeCar() {
  if (vehicleRB == nullptr || vehicle == nullptr) return;
  vehicleRB->SetSimulated(true);
  for (engine::Rigidbody2D* rb : vehicle->GetComponentsInChildren<engine::Rigidbody2D>(true))
    if (!IsFakeWheel(rb)) rb->SetSimulated(true);
  vehicle->ToggleWheelAnim(true);
  vehicle->SetWheelSpeed(1.0f);
}

// The starting angle is the nearest whole turn, so a tilted take-off does not shift the flip
// count: 350 degrees gives 360 and 170 gives 0. From the ground this also asks for a jump; in the
// air the flip starts at once.
void VehicleControllerV2::StartFlipping() {
  if (IsFlipping || !IsInputAllowed || vehicleRB == nullptr) return;
  if (isGrounded) Jump();
  // nearbyint rounds half to even, as the flip count does.
  jumpStartRotation = 360.0f * std::nearbyint(vehicleRB->rotation() / 360.0f);
  flipProgress = 0;
  IsFlipping = true;
}

void VehicleControllerV2::StopFlipping() {
  // fmod drops the whole turns and keeps the sign: 730 becomes 10 and -400 becomes -40.
  if (vehicleRB != nullptr) vehicleRB->SetRotation(std::fmod(vehicleRB->rotation(), 360.0f));
  IsFlipping = false;
}

// Only records the request. The impulse is given in FixedUpdate, so input may arrive between
// physics steps.
void VehicleControllerV2::Jump() {
  if (!isGrounded) return;
  shouldJump = true;
  Play(jumpSfx, 1.0f);
}

// Time adds up with what is left of an earlier boost, while the newest power replaces the old one.
void VehicleControllerV2::Boost(float time, float power) {
  totalBoostTime += time;
  boostPower = power;
}

void VehicleControllerV2::SetCurrentPosition(int position, int total, int) {
  CurrRacePostition = position;
  totalRacers = total;
}

glm::vec2 VehicleControllerV2::Velocity() const {
  return vehicleRB != nullptr ? vehicleRB->velocity() : glm::vec2(0.0f);
}

bool VehicleControllerV2::IsLanding() const {
  return GetAnim("landing") || GetAnim("flipping");
}

bool VehicleControllerV2::HasLanded() const {
  return cameraStateAnimator != nullptr &&
         cameraStateAnimator->GetCurrentAnimatorStateInfo(0).IsName("NormalDriving");
}

float VehicleControllerV2::CalcShortestRot(float from, float to) {
  return ShortestRotation(from, to);
}

void VehicleControllerV2::FixedUpdate() {
  if (vehicleRB == nullptr || engine::IsGone(vehicleRB)) return;
  engine::Rigidbody2D& rb = *vehicleRB;

  // After the race ends, a force against the velocity brings the car to rest gradually.
  if (!isEngineOn && raceInfo != nullptr && raceInfo->RaceHasEnded())
    rb.AddForce(-10.0f * rb.velocity());

  // Slow motion keeps the same number of physics steps per scaled second. A paused game (scale
  // 0) runs no step and keeps the last length rather than a zero one.
  const float scale = engine::Time::timeScale();
  // At half speed, a base step of 0.02 becomes 0.01. The step is read back afterwards so that the
  // rates below use the new length.
  if (scale > 0) engine::Time::SetFixedDeltaTime(fixedDeltaTime * scale);
  const float step = engine::Time::fixedDeltaTime();

  // Kept from the previous step, because isGrounded is overwritten below and Land must run only on
  // the step that touches down.
  const bool wasGrounded = isGrounded;
  const glm::vec2 pos = rb.position();
  const GroundReading ground = ReadGround(pos);
  trackingPos1 = ground.rear.point;
  trackingPos2 = ground.front.point;
  distFromGround = ground.distance;
  const glm::vec2 groundDir = ground.direction;

  glm::vec2 velocity = rb.velocity();
  float speed = glm::length(velocity);
  const bool inAir = ground.inAir;
  if (inAir) {
    if (engineSound != nullptr) engineSound->SetPitch(MoveToward(engineSound->pitch(), 4.5f, step));
    isGrounded = false;
    throttleMultiplier = MoveToward(throttleMultiplier, 0.0f, step * 30.0f);
    // The downward forces add up by case. Falling without a flip gives 6000 + 4000 + 6000 = 16000;
    // rising in a flip gives only 4000, so a flipping car stays up longer.
    if (velocity.y < 0) {
      rb.AddForce(kDown * 6000.0f);
      if (isEngineOn) rb.AddForce(kRight * 2000.0f);
    }
    rb.AddForce(kDown * 4000.0f);
    if (!IsFlipping) rb.AddForce(kDown * 6000.0f);
    // Holds the highest speed of this flight, which sets the volume of the landing sound.
    jumpVelocity = std::max(jumpVelocity, speed);
  } else {
    // Whole turns are removed only on the ground: 370 becomes 10 and -30 becomes 330. Doing it in
    // the air would break CountFlips, which measures turns from jumpStartRotation.
    const float r = rb.rotation();
    if (r > 360.0f) {
      rb.SetRotation(std::fmod(r, 360.0f));
    } else if (r < 0) {
      float w = r;
      while (w < 0) w += 360.0f;
      rb.SetRotation(w);
    }
    isGrounded = true;
    if (!isEngineOn) isBoosting = false;
    // While the car is righting itself it gets no drive and no jump; a pending jump request waits
    // until this ends.
    if (!correctingSelf) {
      if (throttleMultiplier < 1) throttleMultiplier = MoveToward(throttleMultiplier, 1, step * 80);
      // maxSpeed limits the push, not the speed: a faster car is not slowed here, it just gets no
      // more drive, even in a boost.
      if (speed < maxSpeed) {
        const glm::vec2 at = trackingPos1 + kUp * 1.5f;
        // Boost force grows with boostPower. At power 2 it is 800 times maxSpeed, and the normal
        // drive below adds another 100 times while the engine is on.
        if (isBoosting) {
          rb.AddForce(groundDir * maxSpeed * 400.0f * boostPower);
          throttleMultiplier = 1;
        } else if (isEngineOn) {
          // Without a boost, this resists motion and presses the car down, growing steeply with
          // speed: at speed 50 the factor is 2500 * 0.01 = 25.
          rb.AddForceAtPosition((kDown - velocity) * speed * speed * 0.01f, at);
        }
        if (isEngineOn)
          rb.AddForceAtPosition(groundDir * maxSpeed * 100.0f * throttleMultiplier, at);
      }
      if (engineSound != nullptr) {
        if (isBoosting)
          engineSound->SetPitch(MoveToward(engineSound->pitch(), 5.5f, step * 20.0f));
        else
          engineSound->SetPitch(1.0f + speed / 50.0f);
      }
      // Cleared once used, so one request gives one impulse.
      if (shouldJump) {
        rb.AddForce(jumpPower * 3.0f, engine::ForceMode2D::Impulse);
        shouldJump = false;
      }
    }
  }

  // Flips are counted before Land, which reads FlipCount and then resets it.
  if (!isGrounded && IsFlipping) CountFlips();

  AlignToGround(rb, *transform(), groundDir, isGrounded, IsFlipping, distFromGround,
                shortestRotationToGround, correctingSelf, throttleMultiplier);

  if (!wasGrounded && isGrounded) Land();
}

// A flip counts from about the half turn: starting at 0, the first counts just past 180 degrees
// and the second at 540. Only positive rotation counts. The count rises by at most one per step,
// so each flip gets its own display and coin call.
void VehicleControllerV2::CountFlips() {
  const float flips = std::nearbyint((vehicleRB->rotation() - jumpStartRotation) / 360.0f);
  if (static_cast<float>(FlipCount) < flips) {
    FlipCount += 1;
    const glm::vec2 p = vehicleRB->position();
    if (flipCounter != nullptr) flipCounter->DisplayFlip({p.x, p.y, 0.0f}, FlipCount);
    if (flipCoinCollect != nullptr)
      flipCoinCollect->FlipComplete(physicsVehicle->transform(), FlipCount);
  }
}

void VehicleControllerV2::Land() {
  engine::Rigidbody2D& rb = *vehicleRB;
  // A top flight speed of 150 plays at volume 0.5.
  Play(landSfx, jumpVelocity / 300.0f);
  // A landing is judged by how far the car is from the ground's angle, on either side. A good one
  // turns flips into a boost; a bad one stops the car, starts the righting and earns no boost.
  if (std::abs(shortestRotationToGround) < kGoodLanding) {
    if (FlipCount > 0) {
      StartCoroutine(BoostRoutine(FlipCount));
      if (flipCoinCollect != nullptr) flipCoinCollect->LandingComplete();
    }
  } else {
    rb.AddForce(kUp * 50.0f, engine::ForceMode2D::Impulse);
    correctingSelf = true;
    rb.SetVelocity(glm::vec2(0));
    Play(metalCrashSfx, 1.0f);
    if (flipCoinCollect != nullptr) flipCoinCollect->LandingFailed();
  }
  // The routine above already has its own copy of the count, so the values can be reset for the
  // next jump.
  jumpStartRotation = rb.rotation();
  FlipCount = 0;
  jumpVelocity = 0;
}

// Flips pay twice: three of them give power 3 and three times boostDuration. The short wait puts
// the boost after the touchdown.
engine::Routine VehicleControllerV2::BoostRoutine(int flips) {
  co_await engine::Seconds{0.3f};
  Play(boostSfx, 1.0f);
  boostPower = static_cast<float>(flips);
  totalBoostTime += boostDuration * static_cast<float>(flips);
  SetAnim("landing", false);
}

engine::Routine VehicleControllerV2::BumpRoutine() {
  SetAnim("bump", true);
  co_await engine::Seconds{0.5f};
  SetAnim("bump", false);
}

void VehicleControllerV2::OnVehicleTrigger(engine::Collider2D* other) {
  if (other == nullptr || engine::IsGone(other)) return;
  engine::GameObject* go = other->gameObject();
  const int debris = engine::Layers::NameToLayer("Debris");
  // A debris object slows the car only on first contact, because its id stays in collisionIds
  // until the next Initialise. A negative layer means no such layer exists, and then the test is
  // skipped.
  if (debris >= 0 && go->layer() == debris && vehicleRB != nullptr &&
      collisionIds.insert(go->GetInstanceID()).second) {
    Play(logCrashSfx, 1.0f);
    vehicleRB->AddForceAtPosition(-50.0f * vehicleRB->velocity(),
                                  vehicleRB->position() + kRight * 2.0f,
                                  engine::ForceMode2D::Impulse);
    StartCoroutine(BumpRoutine());
  }
  if (go->name().find("Coin") != std::string::npos) Play(coinSfx, 1.0f);
  if (raceInfo != nullptr) {
    if (go->CompareTag("onboardingTrigger0"))
      raceInfo->OnboardingHit(RaceOnboardingPhase::EnableOnboarding, this);
    if (go->CompareTag("onboardingTrigger1"))
      raceInfo->OnboardingHit(RaceOnboardingPhase::Jump, this);
    if (go->CompareTag("onboardingTrigger2"))
      raceInfo->OnboardingHit(RaceOnboardingPhase::Flip, this);
  }
}

void VehicleControllerV2::SetAnim(const char* name, bool value) {
  if (cameraStateAnimator != nullptr) cameraStateAnimator->SetBool(name, value);
}

bool VehicleControllerV2::GetAnim(const char* name) const {
  return cameraStateAnimator != nullptr && cameraStateAnimator->GetBool(name);
}

void VehicleControllerV2::Update() {
  const float dt = engine::Time::deltaTime();
  if (raceInfo != nullptr && raceInfo->IsRaceInProgress()) {
    raceTime += dt;
    raceInfo->UpdateRacetime(raceTime);
  }
  if (vehicleRB == nullptr) return;
  const glm::vec2 velocity = vehicleRB->velocity();
  const float speed = glm::length(velocity);

  // The battling state suppresses the other three camera states.
  if (GetAnim("battling")) {
    SetAnim("boosting", false);
    SetAnim("flipping", false);
    SetAnim("landing", false);
  } else {
    SetAnim("boosting", isBoosting);
    SetAnim("flipping", (!isGrounded && speed > 180.0f) || IsFlipping);
    // The distance is compared with the fall speed, so this means less than about a second from
    // the ground: falling at 60 with 45 left qualifies.
    SetAnim("landing", distFromGround < std::abs(velocity.y) && !isGrounded &&
                           velocity.y < -30.0f && shortestRotationToGround < 40.0f &&
                           FlipCount > 0);
  }

  // This has to come before previousVelocity is replaced, or the difference would be zero.
  UpdateTeamAnimation(velocity);
  if (vehicle != nullptr) vehicle->SetWheelSpeed(velocity.x / 10.0f);
  previousVelocity = velocity;

  if (isEngineOn) {
    SetAnim("starting", false);
    totalBoostTime -= dt;
    // Returning here keeps the boost alive; the lines at the end of the method are reached only
    // when it is over or the engine is off.
    if (totalBoostTime > 0) {
      isBoosting = true;
      if (boostVFX != nullptr && !boostVFX->isPlaying()) boostVFX->Play();
      return;
    }
  } else {
    SetAnim("starting", true);
  }
  isBoosting = false;
  if (boostVFX != nullptr && boostVFX->isPlaying()) boostVFX->Stop();
  // Without this reset the countdown would sink further below zero during normal driving, and the
  // next boost would first have to make up that debt.
  totalBoostTime = 0;
}

void VehicleControllerV2::UpdateTeamAnimation(glm::vec2 velocity) {
  // This is the change per frame, not per second: going from 10 to 10.5 gives 0.5.
  acceleration = velocity - previousVelocity;
  if (teamAnimation == nullptr && vehicle != nullptr) teamAnimation = vehicle->teamAnim;
  PlayTeamAnimation(teamAnimation, velocity, acceleration, isBoosting);
}

}  // namespace zk
