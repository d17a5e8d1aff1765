#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/AdProvider.h"
#include "engine/serial/TypeRegistry.h"
#include "game/core/SingletonMB.h"

namespace zk {

class NativeAdBillboard;
class NativeAdInstance;
class RewardAdInstance;

// The ads service: sets up the provider for a child audience (child-directed, under the age of
// consent, rating G, non-personalised on every request) and owns the two rewarded ad units and
// the billboard's native unit. The shipped provider serves the game's own house content.
class AdManager : public SingletonMB<AdManager> {
 public:
  ENGINE_TYPE_NAME(AdManager)
  AdManager();
  ~AdManager() override;
  void Visit(engine::FieldVisitor& v) override;

  using Callback = std::function<void()>;

  // False (and onFailure) without an instance or a ready ad.
  bool ShowMakeRewardAd(Callback onSuccess, Callback onFailure);
  bool ShowRaceRewardAd(Callback onSuccess, Callback onFailure);
  bool IsMakeRewardAdReady() const;
  bool IsRaceRewardAdReady() const;
  bool ShowNativeAd(NativeAdBillboard* billboard);
  void RecordNativeAdImpression();
  void NativeAdFinished();
  bool IsNativeAdReady() const;

  // Every request this service makes: the unit, the format and the child-audience settings.
  engine::AdRequest MakeRequest(const std::string& adUnitId,
                                const std::string& formatId = "") const;
  const engine::AdRequestConfiguration& RequestConfiguration() const { return configuration; }
  engine::IAdProvider* Provider() const { return provider.get(); }

  // The provider the next AdManager starts with (tests); null: the house provider.
  static void UseProvider(std::shared_ptr<engine::IAdProvider> next);

  RewardAdInstance* MakeRewardAdInstance() const { return makeRewardAdInstance.get(); }
  RewardAdInstance* RaceRewardAdInstance() const { return raceRewardAdInstance.get(); }
  NativeAdInstance* NativeAd() const { return nativeAdInstance.get(); }

  // Deployment settings.
  std::string makeRewardAdUnitId = "house-make-reward";
  std::string raceRewardAdUnitId = "house-race-reward";
  std::string nativeAdUnitId = "house-native";
  std::string nativeAdFormatId = "house-billboard";
  std::vector<std::string> testDeviceIds;
  // The house content: pictures of the package (rasterised art) and the showcase's length.
  std::vector<std::string> houseRewardedPictures = {
      "art/ads/HouseRace.png", "art/ads/HouseBody.png", "art/ads/HouseCup.png"};
  std::vector<std::string> houseNativePictures = {"art/ads/BillboardRace.png",
                                                  "art/ads/BillboardGarage.png"};
  std::string houseCloseIcon = "art/ads/Close.png";
  float houseAdSeconds = 5.0f;

 protected:
  void OnAwake() override;
  void OnDestroy() override;

 private:
  void HandleInitialised();

  std::shared_ptr<engine::IAdProvider> provider;
  engine::AdRequestConfiguration configuration;
  std::shared_ptr<RewardAdInstance> makeRewardAdInstance;
  std::shared_ptr<RewardAdInstance> raceRewardAdInstance;
  std::shared_ptr<NativeAdInstance> nativeAdInstance;
  std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};

}  // namespace zk
