#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/serial/TypeRegistry.h"

namespace engine {
class GameObject;
class Template;
class Transform;
}  // namespace engine

namespace zk {

class Coin;

// The flip-coin reward on the player's controller: every flip in the air adds coins that circle
// the vehicle; a good landing pulls them in to be collected, a bad one scatters them.
class FlipCoinCollect : public engine::Component {
 public:
  ENGINE_TYPE_NAME(FlipCoinCollect)
  void Visit(engine::FieldVisitor& v) override;

  static constexpr int kPoolSize = 30;
  static constexpr float kCoinZ = -3.0f;
  static constexpr float kRingRadius = 15.0f;
  static constexpr int kScatterFrames = 200;

  engine::Template* coinTemplate = nullptr;

  virtual void FlipComplete(engine::Transform* parentTransform, int flips);
  virtual void LandingComplete();
  virtual void LandingFailed();

  // Flips counted since the last landing.
  int PendingFlips() const { return pendingFlips; }
  const std::vector<engine::Ref<Coin>>& Coins() const { return coins; }
  int PoolCount() const { return static_cast<int>(coinPool.size()); }
  float CoinDist() const { return coinDist; }
  float TargetCoinDist() const { return targetCoinDist; }
  float CoinRotationOffset() const { return coinRotationOffset; }
  bool FailedToLand() const { return failedToLand; }
  bool IsScattering() const { return scattering > 0; }

  void Start() override;
  void LateUpdate() override;
  void OnDestroy() override;

 private:
  Coin* TakeCoin();
  void ReturnCoin(engine::GameObject* coinObject);
  engine::Routine Scatter();

  // Weak handles: a coin whose vehicle has gone destroys itself mid-flight.
  std::vector<engine::Ref<Coin>> coinPool;
  std::vector<engine::Ref<Coin>> coins;
  bool updateCoins = false;
  engine::Transform* playerTransform = nullptr;
  engine::Ref<engine::GameObject> playerObject;
  float coinDist = 0.0f;
  float targetCoinDist = 0.0f;
  float coinRotationOffset = 0.0f;
  bool failedToLand = false;
  int pendingFlips = 0;
  int scattering = 0;
};

}  // namespace zk
