/*
 * Declares the state and entry points of a vehicle controller that other code drives and reads.
 * Public members hold the settings and a few flags that callers may write directly, while the
 * working state is private and read through const getters. Initialise takes the vehicle and the
 * camera animator, whose fields start out null, so it belongs before any call that relies on them.
 * Forward declarations suffice for the pointers here, but names such as Rigidbody2D, Collider2D
 * and Team must come from the included headers.
 */
#pragma once

#include <cstdint>
#include <string>
#include <unordered_set>

#include <glm/vec2.hpp>

#include "engine/core/Routine.h"
#include "game/race/BaseVehicleController.h"

namespace engine {
class Animator;
class AudioClip;
class AudioSource;
class GameObject;
class ParticleSystem;
class SkeletonAnimation;
}  // namespace engine

namespace zk {

class FlipCoinCollect;
class FlipCounter;
class RaceInfoData;
class Vehicle;

// Drives the player's vehicle: one touch jumps and holds a back-flip; every physics step applies
// the arcade model (engine drive and drag on the ground, heavy gravity in the air, slope
// alignment, boost after landed flips, self-righting after a bad landing); every frame it keeps
// the race time, the camera-state animator, the team's animation and the boost effect.
class VehicleControllerV2 : public BaseVehicleController {
 public:
  ENGINE_TYPE_NAME(VehicleControllerV2)
  void Visit(engine::FieldVisitor& v) override;
  void FixedUpdate() override;
  void Update() override;
  void OnDestroy() override;

  // Scene settings.
  RaceInfoData* raceInfo = nullptr;
  engine::GameObject* targetGroup = nullptr;
  float maxSpeed = 50;
  float boostDuration = 2;
  // The two components are set separately. Taken as a vector, the default (50, 50) lies at 45
  // degrees between the axes with a length of about 70.7.
  glm::vec2 jumpPower{50.0f, 50.0f};
  engine::AudioClip* boostSfx = nullptr;
  engine::AudioClip* coinSfx = nullptr;
  engine::AudioClip* jumpSfx = nullptr;
  engine::AudioClip* landSfx = nullptr;
  engine::AudioClip* engineSfx = nullptr;
  engine::AudioClip* logCrashSfx = nullptr;
  engine::AudioClip* metalCrashSfx = nullptr;

  // Plain public data: a write takes effect without a setter and nothing is notified of the
  // change.
  bool IsInputAllowed = true;
  // Assigning this directly does not run StartFlipping or StopFlipping, so whatever else those
  // methods do is skipped.
  bool IsFlipping = false;
  int FlipCount = 0;

  void Initialise(zk::Team* team, Vehicle* vehicle, engine::Animator* cameraStateAnimator);
  void StartCar();
  void StopCar();
  void FreezeCar();
  void UnfreezeCar();
  void MuteEngine();
  void UnMuteEngine();
  void StartFlipping();
  void StopFlipping();
  void Jump();
  void Boost(float time, float power);

  void SetCurrentPosition(int position, int totalRacers, int playerPos) override;
  // Hands out the stored pointer without a check. It starts null, so a caller that may run early
  // must test it.
  engine::Rigidbody2D* vRB() override { return vehicleRB; }
  void OnVehicleTrigger(engine::Collider2D* other) override;

  // Signed degrees in (-180, 180] turning `from` onto `to` the short way; opposite angles +180.
  static float CalcShortestRot(float from, float to);

  engine::GameObject* TargetGroup() const { return targetGroup; }
  bool IsEngineOn() const { return isEngineOn; }
  bool IsGrounded() const { return isGrounded; }
  bool IsBoosting() const { return isBoosting; }
  float TotalBoostTime() const { return totalBoostTime; }
  float FlipProgress() const { return flipProgress; }
  // Reading the request does not consume it; the flag stays as it was.
  bool ShouldJump() const { return shouldJump; }
  glm::vec2 Velocity() const;
  bool IsLanding() const;
  bool HasLanded() const;

  // Inspection for the race, the HUD and tests.
  Vehicle* GetVehicle() const { return vehicle; }
  engine::Animator* CameraStateAnimator() const { return cameraStateAnimator; }
  bool CorrectingSelf() const { return correctingSelf; }
  float DistFromGround() const { return distFromGround; }
  float ShortestRotationToGround() const { return shortestRotationToGround; }
  float ThrottleMultiplier() const { return throttleMultiplier; }
  float BoostPower() const { return boostPower; }
  float JumpStartRotation() const { return jumpStartRotation; }
  float RaceTime() const { return raceTime; }
  int TotalRacers() const { return totalRacers; }
  float BaseFixedDeltaTime() const { return fixedDeltaTime; }

 private:
  void CountFlips();
  void Land();
  // Takes the count by value, so a later change to FlipCount does not alter the number this call
  // was given.
  engine::Routine BoostRoutine(int flips);
  engine::Routine BumpRoutine();
  // The name is a plain string, so a misspelled one still compiles.
  void SetAnim(const char* name, bool value);
  bool GetAnim(const char* name) const;
  void FadeEngine(float to, float seconds, bool unscaled);
  void UpdateTeamAnimation(glm::vec2 velocity);
  void Subscribe(bool on);

  // None of these raw pointers is deleted when the controller is destroyed, as it declares no
  // destructor. They also do not become null by themselves when their objects go away.
  Vehicle* vehicle = nullptr;
  engine::Rigidbody2D* vehicleRB = nullptr;
  engine::GameObject* physicsVehicle = nullptr;
  engine::Animator* cameraStateAnimator = nullptr;
  bool isEngineOn = false;
  engine::AudioSource* engineSound = nullptr;
  float distFromGround = 0;
  bool isGrounded = false;
  bool isBoosting = false;
  float totalBoostTime = 0;
  float boostPower = 0;
  float flipProgress = 0;
  bool shouldJump = false;
  float jumpStartRotation = 0;
  engine::ParticleSystem* boostVFX = nullptr;
  // A set keeps one entry per id, so adding the same id twice and removing it once leaves none.
  std::unordered_set<std::uint64_t> collisionIds;
  glm::vec2 trackingPos1{0.0f};
  glm::vec2 trackingPos2{0.0f};
  float throttleMultiplier = 0;
  bool correctingSelf = false;
  float shortestRotationToGround = 0;
  float jumpVelocity = 0;
  glm::vec2 previousVelocity{0.0f};
  glm::vec2 acceleration{0.0f};
  FlipCounter* flipCounter = nullptr;
  FlipCoinCollect* flipCoinCollect = nullptr;
  float raceTime = 0;
  engine::SkeletonAnimation* teamAnimation = nullptr;
  int totalRacers = 0;
  // Starting value of the step length; 0.02 seconds corresponds to 50 physics steps per second.
  float fixedDeltaTime = 0.02f;
  bool subscribed = false;
};

}  // namespace zk
