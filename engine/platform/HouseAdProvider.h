#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/platform/AdProvider.h"

namespace engine {

// Serves the game's own house content from the app package instead of a network: a rewarded
// "ad" is a short full-screen showcase of `rewardedPictures` with a progress bar and a close
// button, earned after `rewardSeconds` of real time; a native ad's "MainImage" is one of
// `nativePictures`, in turn. Requests not configured for a child audience (child-directed,
// under the age of consent, rating G, "npa" = "1") are refused with an error.
class HouseAdProvider : public IAdProvider {
 public:
  struct Content {
    std::vector<std::string> rewardedPictures;  // package paths of PNG pictures
    std::vector<std::string> nativePictures;
    std::string closeIcon;  // the close button's picture
    float rewardSeconds = 5.0f;
    int rewardAmount = 1;
  };

  explicit HouseAdProvider(Content content);

  void SetRequestConfiguration(const AdRequestConfiguration& configuration) override;
  void Initialize(std::function<void()> onInitialised) override;
  void LoadRewardedAd(
      const AdRequest& request,
      std::function<void(std::shared_ptr<IRewardedAd>, const std::string& error)> done) override;
  void LoadCustomNativeAd(
      const AdRequest& request,
      std::function<void(std::shared_ptr<ICustomNativeAd>, const std::string& error)> done)
      override;

  // Empty when the request may be served; otherwise why not.
  static std::string CheckChildDirected(const AdRequest& request);

  int impressions() const { return *impressions_; }

 private:
  Content content_;
  AdRequestConfiguration configuration_;
  std::size_t nextNative_ = 0;
  std::shared_ptr<int> impressions_ = std::make_shared<int>(0);
};

}  // namespace engine
