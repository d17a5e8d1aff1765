/*
 * Drives the player's car by calling its flip and throw methods. Once Attach has supplied the car
 * and race, FixedUpdate does the ordinary driving: it counts landed flips and collected bananas,
 * presses at each jump zone, lets go according to the state of the flight, and throws when a
 * target is in range. Update takes over only while the onboarding is showing with time stopped.
 * Both share the holding state and the time of the last throw.
 */
#include "game/demo/RaceAutopilot.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Find.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "game/race/RaceController.h"
#include "game/race/RaceOnboarding.h"
#include "game/race/VehicleControllerV2.h"
#include "game/results/RaceInfoData.h"

namespace zk {

ENGINE_REGISTER_COMPONENT(RaceAutopilot);

// Clearing zonesCollected makes the next step in a running race search the level again. With no
// onboarding in the scene, Update does nothing.
void RaceAutopilot::Attach(VehicleControllerV2* car, RaceController* controller,
                           RaceInfoData* info) {
  racer = car;
  race = controller;
  raceInfo = info;
  zonesCollected = false;
  lesson = engine::FindObjectOfType<RaceOnboarding>();
}

void RaceAutopilot::Update() {
  RaceOnboarding* l = lesson.get();
  VehicleControllerV2* car = racer.get();
  if (l == nullptr || car == nullptr || !l->IsShowing() || engine::Time::timeScale() > 0.0f) return;
  // No time gap is required here, unlike in FixedUpdate; a banana already thrown is what blocks
  // another.
  if (l->CurrentPhase() == RaceOnboardingPhase::Projectile) {
    RaceController* rc = race.get();
    if (rc != nullptr && raceInfo != nullptr && raceInfo->BananaSkins() > 0 &&
        rc->NearestIsInRange() && rc->ThrownBanana() == nullptr) {
      lastThrow = engine::Time::unscaledTime();
      rc->BananaSkin();
      ++throws;
    }
    return;
  }
  // Jump and flip: the finger goes down as the hand shows.
  Release();
  // Press ignores calls while holding, so the release before it is what makes this a new press.
  Press();
}

void RaceAutopilot::CollectJumpZones() {
  // Set before the checks, so a race without a level is not searched again on every step.
  zonesCollected = true;
  jumpZones.clear();
  RaceController* rc = race.get();
  if (rc == nullptr || rc->Level() == nullptr) return;
  rc->Level()->ForEachInTree(true, [&](const engine::GameObject& go) {
    if (!go.CompareTag("JumpTrigger")) return;
    // Stores the zone's left edge: centre 50 and width 4 give 48. Without a box the centre itself
    // is used.
    float half = 0.0f;
    if (auto* box = go.GetComponent<engine::BoxCollider2D>()) half = box->size().x * 0.5f;
    jumpZones.push_back(go.transform()->position().x - half);
  });
  // nextZone only moves forward, so the zones must be in order of x.
  std::sort(jumpZones.begin(), jumpZones.end());
  nextZone = 0;
}

void RaceAutopilot::Press() {
  if (holding || racer.get() == nullptr) return;
  racer->StartFlipping();
  // The car may refuse to start; holding then stays false and no jump is counted.
  holding = racer->IsFlipping;
  leftGround = false;
  heldSeconds = 0.0f;
  if (holding) ++jumps;
}

void RaceAutopilot::Release() {
  if (!holding) return;
  holding = false;
  if (racer.get() != nullptr) racer->StopFlipping();
}

void RaceAutopilot::FixedUpdate() {
  VehicleControllerV2* car = racer.get();
  if (car == nullptr || raceInfo == nullptr || car->vRB() == nullptr) return;
  if (!raceInfo->IsRaceInProgress() || raceInfo->RaceHasEnded()) {
    Release();
    return;
  }
  if (!zonesCollected) CollectJumpZones();
  // A landed flip shows as boost time: one boost duration per flip.
  const float boost = car->TotalBoostTime();
  // A rise from 1.5 to 4.5 with a duration of 1.5 counts as two flips. The small tolerance keeps
  // float noise from counting.
  if (boost > lastBoostTotal + 1e-4f && car->boostDuration > 0.0f)
    flipsLanded += static_cast<int>(std::lround((boost - lastBoostTotal) / car->boostDuration));
  lastBoostTotal = boost;
  // Only rises count: 1 to 3 adds two, while a throw taking 3 to 2 adds nothing.
  if (raceInfo->BananaSkins() > lastBananas)
    bananasCollected += raceInfo->BananaSkins() - lastBananas;
  lastBananas = raceInfo->BananaSkins();

  // A zone edge at 40 can start a jump from x 40 to 48; beyond that it is skipped.
  const float x = car->vRB()->position().x;
  while (nextZone < jumpZones.size() && x > jumpZones[nextZone] + 8.0f) ++nextZone;

  if (!holding) {
    if (car->IsGrounded() && !car->CorrectingSelf() && nextZone < jumpZones.size() &&
        x >= jumpZones[nextZone]) {
      // Moves on before pressing, so a refused press is not tried again at the same zone.
      ++nextZone;
      Press();
    }
  } else {
    heldSeconds += engine::Time::fixedDeltaTime();
    // Stays set until the next press, which tells a car that has landed from one that has not yet
    // taken off.
    if (!car->IsGrounded()) leftGround = true;
    const bool upright = std::abs(car->ShortestRotationToGround()) < kUprightDegrees;
    const bool spinning = !car->IsGrounded() && car->DistFromGround() > kSpinHeight;
    const float vy = car->vRB()->velocity().y;
    if (!leftGround) {
      // The jump never lifted the car: a finger left down would tip it onto its nose.
      if (heldSeconds > 1.0f) Release();
    } else if (car->IsGrounded()) {
      Release();
    } else if (spinning) {
      // Another turn would not fit before touch-down: stop upright.
      if (upright && car->FlipCount >= 1 && car->DistFromGround() < kLastTurnHeight) Release();
    } else if (vy < 0.0f) {
      // Falling below the spin height: the slope alignment lands it on its wheels.
      Release();
    }
  }

  RaceController* rc = race.get();
  if (rc != nullptr && raceInfo->BananaSkins() > 0 && rc->NearestIsInRange() &&
      rc->ThrownBanana() == nullptr && !rc->CarsWithXHair().empty() &&
      engine::Time::unscaledTime() - lastThrow >= kBananaGapSeconds) {
    // Update writes this too, so a throw during the lesson also starts the gap checked here.
    lastThrow = engine::Time::unscaledTime();
    rc->BananaSkin();
    ++throws;
  }
}

}  // namespace zk
