#pragma once

#include <memory>
#include <string>

#include "engine/platform/AdProvider.h"

namespace zk {

class AdManager;
class NativeAdBillboard;

// The custom native ad unit whose main image the level's billboard shows.
class NativeAdInstance : public std::enable_shared_from_this<NativeAdInstance> {
 public:
  NativeAdInstance(AdManager* manager, std::string adUnitId, std::string nativeAdFormatId);

  void Load();
  // Gives the billboard the ad's "MainImage"; false (and a load, unless one runs) when no ad is
  // loaded.
  bool ShowAd(NativeAdBillboard* billboard);
  void RecordImpression();
  // The billboard has gone: a new ad for the next level.
  void AdFinished();

  bool IsLoading() const { return isLoading; }
  bool IsLoaded() const { return isLoaded; }
  bool IsShown() const { return isShown; }
  const std::string& AdUnitId() const { return adUnitId; }
  const std::string& NativeAdFormatId() const { return nativeAdFormatId; }

 private:
  void HandleLoaded(std::shared_ptr<engine::ICustomNativeAd> ad, const std::string& error);

  AdManager* manager;
  std::string adUnitId;
  std::string nativeAdFormatId;
  std::shared_ptr<engine::ICustomNativeAd> customNativeAd;
  bool isLoading = false;
  bool isLoaded = false;
  bool isShown = false;
};

}  // namespace zk
