/*
 * Sets up the ad provider and passes the game's ad calls on to three ad instances. OnAwake picks
 * the provider, gives it the request configuration and initialises it; the instances are created
 * and start loading only when the provider reports back. Until then, and again after OnDestroy,
 * the instance pointers are null, and the public calls answer with false or do nothing.
 */
#include "game/services/AdManager.h"

#include <utility>

#include "engine/platform/HouseAdProvider.h"
#include "engine/serial/FieldVisitor.h"
#include "game/services/NativeAdInstance.h"
#include "game/services/RewardAdInstance.h"

namespace zk {

ENGINE_REGISTER_COMPONENT(AdManager);

namespace {
// A function-local static is built on first use, so UseProvider can be called before any AdManager
// exists. OnAwake copies the pointer without clearing it, so later managers get the same provider
// until another is set.
std::shared_ptr<engine::IAdProvider>& NextProvider() {
  static std::shared_ptr<engine::IAdProvider> next;
  return next;
}
}  // namespace

AdManager::AdManager() = default;
AdManager::~AdManager() = default;

void AdManager::Visit(engine::FieldVisitor& v) {
  Field(v, "makeRewardAdUnitId", makeRewardAdUnitId);
  Field(v, "raceRewardAdUnitId", raceRewardAdUnitId);
  Field(v, "nativeAdUnitId", nativeAdUnitId);
  Field(v, "nativeAdFormatId", nativeAdFormatId);
  Field(v, "testDeviceIds", testDeviceIds);
  Field(v, "houseRewardedPictures", houseRewardedPictures);
  Field(v, "houseNativePictures", houseNativePictures);
  Field(v, "houseCloseIcon", houseCloseIcon);
  Field(v, "houseAdSeconds", houseAdSeconds);
}

void AdManager::UseProvider(std::shared_ptr<engine::IAdProvider> next) {
  NextProvider() = std::move(next);
}

void AdManager::OnAwake() {
  provider = NextProvider();
  if (!provider) {
    engine::HouseAdProvider::Content content;
    content.rewardedPictures = houseRewardedPictures;
    content.nativePictures = houseNativePictures;
    content.closeIcon = houseCloseIcon;
    content.rewardSeconds = houseAdSeconds;
    provider = std::make_shared<engine::HouseAdProvider>(std::move(content));
  }
  // A child audience on every request, whatever the provider.
  configuration.tagForChildDirectedTreatment = true;
  configuration.tagForUnderAgeOfConsent = true;
  configuration.maxAdContentRating = "G";
  configuration.testDeviceIds = testDeviceIds;
  // The configuration goes in before Initialize, because the callback starts the first loads and
  // those should already find it in place.
  provider->SetRequestConfiguration(configuration);
  // The provider may outlive this object, and its callback may come late. The lambda therefore
  // holds a weak pointer to alive: once OnDestroy has reset it, lock() gives null and the raw this
  // is not used.
  std::weak_ptr<bool> life = alive;
  provider->Initialize([this, life] {
    if (life.lock()) HandleInitialised();
  });
}

void AdManager::OnDestroy() {
  alive.reset();
  makeRewardAdInstance.reset();
  raceRewardAdInstance.reset();
  nativeAdInstance.reset();
}

// All three instances exist before the first Load.
void AdManager::HandleInitialised() {
  makeRewardAdInstance = std::make_shared<RewardAdInstance>(this, makeRewardAdUnitId);
  raceRewardAdInstance = std::make_shared<RewardAdInstance>(this, raceRewardAdUnitId);
  nativeAdInstance = std::make_shared<NativeAdInstance>(this, nativeAdUnitId, nativeAdFormatId);
  makeRewardAdInstance->Load();
  raceRewardAdInstance->Load();
  nativeAdInstance->Load();
}

// Each request carries its own copy of the configuration, and the "npa" extra asks for
// non-personalised ads.
engine::AdRequest AdManager::MakeRequest(const std::string& adUnitId,
                                         const std::string& formatId) const {
  engine::AdRequest request;
  request.adUnitId = adUnitId;
  request.formatId = formatId;
  request.extras["npa"] = "1";
  request.configuration = configuration;
  return request;
}

// Before initialisation has finished, onFailure runs at once, inside this call, and the result is
// false. Afterwards both callbacks are handed over to the instance.
bool AdManager::ShowMakeRewardAd(Callback onSuccess, Callback onFailure) {
  if (!makeRewardAdInstance) {
    if (onFailure) onFailure();
    return false;
  }
  return makeRewardAdInstance->ShowAd(std::move(onSuccess), std::move(onFailure));
}

bool AdManager::ShowRaceRewardAd(Callback onSuccess, Callback onFailure) {
  if (!raceRewardAdInstance) {
    if (onFailure) onFailure();
    return false;
  }
  return raceRewardAdInstance->ShowAd(std::move(onSuccess), std::move(onFailure));
}

bool AdManager::IsMakeRewardAdReady() const {
  return makeRewardAdInstance && makeRewardAdInstance->IsReady();
}

bool AdManager::IsRaceRewardAdReady() const {
  return raceRewardAdInstance && raceRewardAdInstance->IsReady();
}

// There is no failure callback here, so the caller has to look at the result to learn that nothing
// was shown.
bool AdManager::ShowNativeAd(NativeAdBillboard* billboard) {
  return nativeAdInstance && nativeAdInstance->ShowAd(billboard);
}

void AdManager::RecordNativeAdImpression() {
  if (nativeAdInstance) nativeAdInstance->RecordImpression();
}

void AdManager::NativeAdFinished() {
  if (nativeAdInstance) nativeAdInstance->AdFinished();
}

bool AdManager::IsNativeAdReady() const {
  return nativeAdInstance && nativeAdInstance->IsLoaded();
}

}  // namespace zk
