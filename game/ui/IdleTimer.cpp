/*
 * Adds up unscaled frame time and raises onIdleStart when the count reaches the limit. Resets,
 * scene loads and switching idling on or off clear the state and raise onIdleStop. IsAllowedToIdle
 * gates the counting, and a negative count serves as the grace period.
 */
#include "game/ui/IdleTimer.h"

#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/serial/AssetDatabase.h"
#include "engine/serial/FieldVisitor.h"
#include "game/core/PlayerData.h"
#include "game/scenes/SceneController.h"

namespace zk {

ENGINE_REGISTER_COMPONENT(IdleTimer);

void IdleTimer::Visit(engine::FieldVisitor& v) {
  engine::Field(v, "playerData", playerData);
  engine::Field(v, "idleTimeMax", idleTimeMax);
  engine::Field(v, "idleTimePostOnboardingMax", idleTimePostOnboardingMax);
}

void IdleTimer::OnAwake() {
  if (playerData == nullptr) playerData = engine::AssetDatabase::Get<PlayerData>("PlayerData");
  if (SceneController* scenes = SceneController::Instance()) {
    // Removed first so that the handler is not registered twice.
    scenes->SceneLoaded.Remove(this, &IdleTimer::HandleSceneLoaded);
    scenes->SceneLoaded.Add(this, &IdleTimer::HandleSceneLoaded);
    subscribed = true;
  }
  currentIdleTime = 0.0f;
  Stop();
  // Made by a screen that is already showing: that screen counts as loaded.
  if (engine::SceneManager::GetActiveScene() != nullptr) {
    // Starting at -5 puts the grace in front of the limit: with a limit of 10, idling begins after
    // 15 seconds.
    currentIdleTime = -kGraceSeconds;
    IsAllowedToIdle = true;
  }
}

void IdleTimer::OnDestroy() {
  if (subscribed && SceneController::exists())
    if (SceneController* scenes = SceneController::Instance())
      scenes->SceneLoaded.Remove(this, &IdleTimer::HandleSceneLoaded);
}

void IdleTimer::Stop() {
  IsIdle = false;
  // Raised even when the timer was not idle, so listeners must accept a stop without a start.
  onIdleStop.Invoke();
}

float IdleTimer::Limit() const {
  // Missing player data counts as no vehicle made.
  const bool made = playerData != nullptr && playerData->HasMadeVehicle();
  return made ? idleTimePostOnboardingMax : idleTimeMax;
}

void IdleTimer::Update() {
  if (!IsAllowedToIdle) return;
  currentIdleTime += engine::Time::unscaledDeltaTime();
  // Testing IsIdle gives one onIdleStart per idle spell, though the count goes on growing.
  if (!IsIdle && currentIdleTime >= Limit()) {
    IsIdle = true;
    onIdleStart.Invoke();
  }
}

void IdleTimer::ResetIdleTime() {
  currentIdleTime = 0.0f;
  Stop();
}

void IdleTimer::DisableIdle() {
  currentIdleTime = 0.0f;
  IsAllowedToIdle = false;
  Stop();
  // Set after Stop, so it replaces the zero above and the grace is in place.
  currentIdleTime = -kGraceSeconds;
}

void IdleTimer::EnableIdle() {
  currentIdleTime = 0.0f;
  Stop();
  currentIdleTime = -kGraceSeconds;
  IsAllowedToIdle = true;
}

void IdleTimer::HandleSceneLoaded(engine::Scene*, engine::LoadSceneMode) {
  currentIdleTime = -kGraceSeconds;
  IsIdle = false;
  IsAllowedToIdle = true;
  onIdleStop.Invoke();
}

void IdleTimer::Reset() {
  // Instance is asked for only when a timer exists and the game is not quitting.
  if (!exists() || Quitting()) return;
  if (IdleTimer* timer = Instance()) timer->ResetIdleTime();
}

}  // namespace zk
