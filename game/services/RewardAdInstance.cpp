/*
 * Loads a rewarded ad, shows it and tells the caller how it ended. ShowAd stores two callbacks;
 * HandleReward or HandleClosed then picks the result, and Report runs the matching callback after
 * a short delay. `rewardedAdRequestPending` keeps requests to one at a time, and `showing` blocks
 * a second show until the ad closes.
 */
#include "game/services/RewardAdInstance.h"

#include <utility>

#include "engine/core/Log.h"
#include "engine/tween/Tweens.h"
#include "game/services/AdManager.h"

namespace zk {

RewardAdInstance::RewardAdInstance(AdManager* owner, std::string unitId)
    : manager(owner), adUnitId(std::move(unitId)) {}

void RewardAdInstance::Load() {
  if (rewardedAdRequestPending || !manager || !manager->Provider()) return;
  rewardedAdRequestPending = true;
  std::weak_ptr<RewardAdInstance> self = weak_from_this();
  manager->Provider()->LoadRewardedAd(
      manager->MakeRequest(adUnitId),
      [self](std::shared_ptr<engine::IRewardedAd> ad, const std::string& error) {
        if (auto s = self.lock()) s->HandleLoaded(std::move(ad), error);
      });
}

void RewardAdInstance::HandleLoaded(std::shared_ptr<engine::IRewardedAd> ad,
                                    const std::string& error) {
  rewardedAd = std::move(ad);
  if (rewardedAd && error.empty()) {
    rewardedAdRequestPending = false;
    return;
  }
  engine::Log::Info("Rewarded ad failed to load: " + error);
  Report(false);
  // Try again later rather than never: the unit would otherwise stay dead for the whole run.
  std::weak_ptr<RewardAdInstance> self = weak_from_this();
  engine::Tweens::DelayedCall(
      kRetrySeconds,
      [self] {
        if (auto s = self.lock()) {
          // The flag stays set during the wait, so other Load calls return at once. It is cleared
          // just before Load, which would otherwise refuse too.
          s->rewardedAdRequestPending = false;
          s->Load();
        }
      },
      true);
}

bool RewardAdInstance::IsReady() const {
  return rewardedAd && rewardedAd->CanShowAd() && !showing;
}

bool RewardAdInstance::ShowAd(Callback success, Callback failure) {
  onSuccess = std::move(success);
  onFailure = std::move(failure);
  if (!IsReady()) {
    // Moved to a local and the members cleared before the call, since the callback may call ShowAd
    // again and store new ones.
    auto fail = std::move(onFailure);
    onSuccess = nullptr;
    onFailure = nullptr;
    if (fail) fail();
    return false;
  }
  // Reset for each show; a reward left from the last ad would make an early close look rewarded.
  rewardWasGiven = false;
  showing = true;
  std::weak_ptr<RewardAdInstance> self = weak_from_this();
  rewardedAd->Show(
      [self](const engine::AdReward& reward) {
        if (auto s = self.lock()) s->HandleReward(reward);
      },
      [self] {
        if (auto s = self.lock()) s->HandleClosed();
      });
  return true;
}

void RewardAdInstance::HandleReward(const engine::AdReward&) {
  // Tells the HandleClosed that follows that the result is reported and a replacement requested,
  // so it does not drop the new ad.
  rewardWasGiven = true;
  Load();
  Report(true);
}

void RewardAdInstance::HandleClosed() {
  showing = false;
  // Closed before the end: the caller hears that it failed, so it can close its offer; the
  // spent ad is replaced.
  if (!rewardWasGiven) {
    rewardedAd.reset();
    Load();
    Report(false);
  }
}

void RewardAdInstance::Report(bool success) {
  std::weak_ptr<RewardAdInstance> self = weak_from_this();
  engine::Tweens::DelayedCall(
      kCallbackDelay,
      [self, success] {
        auto s = self.lock();
        if (!s) return;
        // Takes one callback and empties both members before running it, so a show is answered at
        // most once and a callback may start another show.
        Callback run =
            success && s->rewardWasGiven ? std::move(s->onSuccess) : std::move(s->onFailure);
        s->onSuccess = nullptr;
        s->onFailure = nullptr;
        if (run) run();
      },
      true);
}

}  // namespace zk
