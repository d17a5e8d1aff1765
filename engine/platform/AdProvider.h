#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Texture2D;

// Who the ads are for; applied once, before any request.
struct AdRequestConfiguration {
  bool tagForChildDirectedTreatment = false;
  bool tagForUnderAgeOfConsent = false;
  std::string maxAdContentRating;  // "G": general audiences
  std::vector<std::string> testDeviceIds;
};

// One ad request: the unit, the custom format (native requests) and the extra parameters
// ("npa" = "1": non-personalised). `configuration` is the configuration in force when it was
// made, carried along so a provider can refuse requests made without one.
struct AdRequest {
  std::string adUnitId;
  std::string formatId;
  std::map<std::string, std::string> extras;
  AdRequestConfiguration configuration;
};

struct AdReward {
  std::string type;
  int amount = 0;
};

// A loaded rewarded ad. Show runs `onEarned` when the viewer has earned the reward (watched to
// the end) and `onClosed` when the ad has gone, earned or not; each at most once.
class IRewardedAd {
 public:
  virtual ~IRewardedAd() = default;
  virtual bool CanShowAd() const = 0;
  virtual void Show(std::function<void(const AdReward&)> onEarned,
                    std::function<void()> onClosed) = 0;
};

// A loaded custom native ad: named image assets and an impression report.
class ICustomNativeAd {
 public:
  virtual ~ICustomNativeAd() = default;
  virtual std::shared_ptr<Texture2D> GetImage(const std::string& assetName) const = 0;
  virtual void RecordImpression() = 0;
};

// The ads SDK's place. Results arrive on the main thread, never inside the call that asked.
class IAdProvider {
 public:
  virtual ~IAdProvider() = default;
  virtual void SetRequestConfiguration(const AdRequestConfiguration& configuration) = 0;
  virtual void Initialize(std::function<void()> onInitialised) = 0;
  virtual void LoadRewardedAd(
      const AdRequest& request,
      std::function<void(std::shared_ptr<IRewardedAd>, const std::string& error)> done) = 0;
  virtual void LoadCustomNativeAd(
      const AdRequest& request,
      std::function<void(std::shared_ptr<ICustomNativeAd>, const std::string& error)> done) = 0;
};

}  // namespace engine
