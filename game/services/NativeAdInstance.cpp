/*
 * Carries one custom native ad through loading, showing and replacement. Load sends the request,
 * HandleLoaded keeps the ad, ShowAd passes its image to the billboard, and AdFinished drops it and
 * loads again.
 */
#include "game/services/NativeAdInstance.h"

#include <utility>

#include "engine/core/Log.h"
#include "game/services/AdManager.h"
#include "game/services/NativeAdBillboard.h"

namespace zk {

NativeAdInstance::NativeAdInstance(AdManager* owner, std::string unitId, std::string formatId)
    : manager(owner), adUnitId(std::move(unitId)), nativeAdFormatId(std::move(formatId)) {}

void NativeAdInstance::Load() {
  isLoading = true;
  isLoaded = false;
  isShown = false;
  if (!manager || !manager->Provider()) return;
  // The callback may outlive this object, so it holds a weak pointer and a late answer is dropped.
  // The instance must be owned by a shared_ptr, or this pointer is empty and every answer is lost.
  std::weak_ptr<NativeAdInstance> self = weak_from_this();
  manager->Provider()->LoadCustomNativeAd(
      manager->MakeRequest(adUnitId, nativeAdFormatId),
      [self](std::shared_ptr<engine::ICustomNativeAd> ad, const std::string& error) {
        if (auto s = self.lock()) s->HandleLoaded(std::move(ad), error);
      });
}

void NativeAdInstance::HandleLoaded(std::shared_ptr<engine::ICustomNativeAd> ad,
                                    const std::string& error) {
  if (!ad || !error.empty()) {
    // Stays loading until the billboard finishes; the next level asks again.
    engine::Log::Info("Native ad failed to load: " + error);
    return;
  }
  customNativeAd = std::move(ad);
  isLoading = false;
  isLoaded = true;
  engine::Log::Info("Custom Native ad loaded.");
}

bool NativeAdInstance::ShowAd(NativeAdBillboard* billboard) {
  if (isLoaded && customNativeAd) {
    if (billboard) billboard->SetAdTexture(customNativeAd->GetImage("MainImage"));
    isShown = true;
    return true;
  }
  // A billboard may ask repeatedly while waiting; `isLoading` keeps that from sending a second
  // request.
  if (!isLoading) Load();
  return false;
}

void NativeAdInstance::RecordImpression() {
  if (isShown && customNativeAd) customNativeAd->RecordImpression();
}

void NativeAdInstance::AdFinished() {
  isLoading = false;
  isLoaded = false;
  isShown = false;
  // Load clears the flags but not the held ad, so the old one is released here.
  customNativeAd.reset();
  Load();
}

}  // namespace zk
