#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/serial/TypeRegistry.h"

namespace zk {

class RaceOnboarding;

class RaceController;
class RaceInfoData;
class VehicleControllerV2;

// Drives the player's car for demos and soak runs with the one control a child has: a touch on
// each ramp's jump zone, held for a back-flip while the car is high enough to turn, lifted when
// the car is upright again so it lands well; a banana skin thrown as soon as one is held.
class RaceAutopilot : public engine::Component {
 public:
  ENGINE_TYPE_NAME(RaceAutopilot)

  // Released when the car is within this many degrees of the ground's slope.
  static constexpr float kUprightDegrees = 35.0f;
  // Below this height the held spin stops, so holding on would only spoil the landing.
  static constexpr float kSpinHeight = 20.0f;
  // Spinning lower than this, a car upright after a flip would not make another whole turn.
  static constexpr float kLastTurnHeight = 45.0f;
  // Real seconds between banana throws, so a skin lands before the next flies.
  static constexpr float kBananaGapSeconds = 2.0f;

  void Attach(VehicleControllerV2* racer, RaceController* race, RaceInfoData* info);
  void FixedUpdate() override;
  // The in-race lesson freezes the game and waits for the child: follow it.
  void Update() override;

  int Jumps() const { return jumps; }
  int Throws() const { return throws; }
  int FlipsLanded() const { return flipsLanded; }
  int BananasCollected() const { return bananasCollected; }

 private:
  void CollectJumpZones();
  void Press();
  void Release();

  engine::Ref<VehicleControllerV2> racer;
  engine::Ref<RaceController> race;
  engine::Ref<RaceOnboarding> lesson;
  RaceInfoData* raceInfo = nullptr;
  std::vector<float> jumpZones;  // left edges, ascending
  std::size_t nextZone = 0;
  bool holding = false;
  bool leftGround = false;
  float heldSeconds = 0.0f;
  bool zonesCollected = false;
  float lastThrow = -1e9f;
  int jumps = 0;
  int throws = 0;
  int flipsLanded = 0;
  int bananasCollected = 0;
  float lastBoostTotal = 0.0f;
  int lastBananas = 0;
};

}  // namespace zk
