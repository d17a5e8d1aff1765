#pragma once

#include "engine/core/Event.h"
#include "engine/serial/TypeRegistry.h"
#include "game/core/SingletonMB.h"

namespace engine {
class Scene;
enum class LoadSceneMode;
}  // namespace engine

namespace zk {

class PlayerData;

// Notices when the player has not done anything useful for a while, so the menus can show a
// hand. Counts real time; every scene load starts it over with five seconds of grace.
class IdleTimer : public SingletonMB<IdleTimer> {
 public:
  ENGINE_TYPE_NAME(IdleTimer)
  void Visit(engine::FieldVisitor& v) override;

  static constexpr float kGraceSeconds = 5.0f;

  bool IsIdle = false;
  bool IsAllowedToIdle = false;
  engine::Event<> onIdleStart;
  engine::Event<> onIdleStop;
  PlayerData* playerData = nullptr;
  float idleTimeMax = 10.0f;
  float idleTimePostOnboardingMax = 20.0f;
  float currentIdleTime = 0.0f;

  void ResetIdleTime();
  void DisableIdle();
  void EnableIdle();
  // The limit in force: shorter until the player has made a vehicle.
  float Limit() const;

  // Resets the running timer, if there is one (callers need not check).
  static void Reset();

 protected:
  void OnAwake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void HandleSceneLoaded(engine::Scene* scene, engine::LoadSceneMode mode);
  void Stop();
  bool subscribed = false;
};

}  // namespace zk
