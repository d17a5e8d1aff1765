#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/platform/AdProvider.h"

namespace zk {

class AdManager;

// One rewarded ad unit: keeps one ad loaded and shows it on request. The results of a show come
// back through a short real-time delay, on the main thread, once each.
class RewardAdInstance : public std::enable_shared_from_this<RewardAdInstance> {
 public:
  using Callback = std::function<void()>;
  static constexpr float kCallbackDelay = 0.01f;
  // A failed load is tried again after this long (real time), instead of never.
  static constexpr float kRetrySeconds = 30.0f;

  RewardAdInstance(AdManager* manager, std::string adUnitId);

  // Asks the provider for an ad unless a request is pending.
  void Load();
  // Shows the loaded ad; false (and the failure callback, once) when none can be shown.
  bool ShowAd(Callback onSuccess, Callback onFailure);
  // An ad is loaded and can be shown.
  bool IsReady() const;

  engine::IRewardedAd* RewardedAd() const { return rewardedAd.get(); }
  bool RewardedAdRequestPending() const { return rewardedAdRequestPending; }
  bool RewardWasGiven() const { return rewardWasGiven; }
  const std::string& AdUnitId() const { return adUnitId; }

 private:
  void HandleLoaded(std::shared_ptr<engine::IRewardedAd> ad, const std::string& error);
  void HandleReward(const engine::AdReward& reward);
  void HandleClosed();
  // Runs one of the stored callbacks after the delay; later calls find them spent.
  void Report(bool success);

  AdManager* manager;
  std::string adUnitId;
  std::shared_ptr<engine::IRewardedAd> rewardedAd;
  bool rewardedAdRequestPending = false;
  Callback onSuccess;
  Callback onFailure;
  bool rewardWasGiven = false;
  bool showing = false;
};

}  // namespace zk
