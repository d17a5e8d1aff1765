#pragma once

#include <cstdint>
#include <unordered_set>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/race/BaseVehicleController.h"
#include "game/results/Difficulty.h"

namespace engine {
class GameObject;
class ParticleSystem;
class SkeletonAnimation;
}  // namespace engine

namespace zk {

class RaceInfoData;
class Vehicle;

// Drives a computer racer with the player's arcade model: no input, no sounds, no flip rewards.
// Its top speed is drawn by difficulty, those ahead of the player are held back by extra drag,
// it flips over some jump ramps at random, and a banana skin hit turns it upside down.
class OpponentsController : public BaseVehicleController {
 public:
  ENGINE_TYPE_NAME(OpponentsController)
  void Visit(engine::FieldVisitor& v) override;
  void FixedUpdate() override;
  void Update() override;
  void OnDestroy() override;

  // Template settings.
  RaceInfoData* raceInfo = nullptr;
  float maxSpeed = 50;  // replaced by a random draw at physics activation
  float boostDuration = 2;
  glm::vec2 jumpPower{50.0f, 50.0f};

  bool IsFlipping = false;
  int FlipCount = 0;

  void Initialise(zk::Team* team, Vehicle* vehicle, zk::Difficulty difficulty);
  void ActivatePhysics();
  void FreezeCar();
  void UnfreezeCar();
  void StartCar();
  void StopCar();
  void StartFlipping();
  void StopFlipping();
  void AddToBananaPool(engine::GameObject* banana);
  void crash();

  void SetCurrentPosition(int position, int totalRacers, int playerPos) override;
  engine::Rigidbody2D* vRB() override { return vehicleRB; }
  void OnVehicleTrigger(engine::Collider2D* other) override;

  // [min, max) of the top speed drawn for a difficulty.
  struct SpeedRange {
    int min;
    int max;
  };
  static SpeedRange MaxSpeedRange(zk::Difficulty difficulty);
  // Extra drag for this step: 1 unless the racer is ahead of the player.
  float CatchUpFactor() const;

  bool IsEngineOn() const { return isEngineOn; }
  bool IsGrounded() const { return isGrounded; }
  bool IsBoosting() const { return isBoosting; }
  float TotalBoostTime() const { return totalBoostTime; }
  float FlipProgress() const { return flipProgress; }

  // Inspection for the race and tests.
  bool Initialised() const { return initialised; }
  Vehicle* GetVehicle() const { return vehicle; }
  zk::Difficulty GetDifficulty() const { return difficulty; }
  bool ShouldJump() const { return shouldJump; }
  bool CorrectingSelf() const { return correctingSelf; }
  float DistFromGround() const { return distFromGround; }
  float ShortestRotationToGround() const { return shortestRotationToGround; }
  float ThrottleMultiplier() const { return throttleMultiplier; }
  float LastCatchUpFactor() const { return lastCatchUpFactor; }
  int TotalRacers() const { return totalRacers; }
  int PlayerPosition() const { return playerPosition; }
  std::size_t BananaSkinCount() const { return bananaSkins.size(); }

 private:
  engine::Routine FlipAfter(float delay);
  engine::Routine StopFlipAfter(float delay);
  void Land();
  void UpdateTeamAnimation(glm::vec2 velocity);
  void Subscribe(bool on);

  Vehicle* vehicle = nullptr;
  engine::Rigidbody2D* vehicleRB = nullptr;
  engine::GameObject* physicsVehicle = nullptr;
  zk::Difficulty difficulty = zk::Difficulty::Medium;
  bool initialised = false;
  bool isEngineOn = false;
  bool isGrounded = false;
  bool isBoosting = false;
  float totalBoostTime = 0;
  float boostPower = 0;
  float flipProgress = 0;
  float distFromGround = 0;
  bool shouldJump = false;
  float jumpStartRotation = 0;
  std::unordered_set<std::uint64_t> collisionIds;
  glm::vec2 trackingPos1{0.0f};
  glm::vec2 trackingPos2{0.0f};
  float throttleMultiplier = 0;
  bool correctingSelf = false;
  float shortestRotationToGround = 0;
  float jumpVelocity = 0;
  glm::vec2 previousVelocity{0.0f};
  glm::vec2 acceleration{0.0f};
  engine::SkeletonAnimation* teamAnimation = nullptr;
  engine::ParticleSystem* boostVFX = nullptr;
  int totalRacers = 0;
  int playerPosition = 0;
  std::vector<engine::Ref<engine::GameObject>> bananaSkins;
  float lastCatchUpFactor = 1;
  bool subscribed = false;
};

}  // namespace zk
