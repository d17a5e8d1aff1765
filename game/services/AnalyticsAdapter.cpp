/*
 * Decorates analytics records with the app-wide keys and passes them to the service the adapter
 * owns. The manager sets the service first and then calls Initialise, which stores version and
 * language and starts the lifecycle. Page views and actions then go through AddCommonKeys to the
 * service, or are dropped when there is none. The enable, disable and pause calls turn into
 * lifecycle and flush calls on the same service. The lifecycle context is built at its first use
 * and kept, while record keys are read afresh for each record.
 */
#include "game/services/AnalyticsAdapter.h"

#include <algorithm>
#include <cctype>
#include <utility>

namespace zk {

namespace {
AnalyticsAdapter* live = nullptr;

std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}
}  // namespace

const std::map<std::string, std::string> AnalyticsAdapter::langCodeToAnalyticsCode = {
    {"ar", "ar"},    {"bg", "bg"},        {"cs", "cs"},       {"da", "da"}, {"nl", "nl"},
    {"en-gb", "en"}, {"fr", "fr"},        {"de", "de"},       {"hu", "hu"}, {"it", "it"},
    {"no", "no"},    {"pl", "pl"},        {"pt-br", "pt-br"}, {"pt", "pt"}, {"ro", "ro"},
    {"ru", "ru"},    {"es-419", "es-mx"}, {"es", "es"},       {"sv", "sw"}, {"tr", "tr"},
};

AnalyticsAdapter::AnalyticsAdapter(AnalyticsManager* owner) : analyticsManager(owner) {
  live = this;
}

AnalyticsAdapter::~AnalyticsAdapter() {
  // Clears the pointer just when it is still this adapter's, so a newer adapter built before this
  // one dies stays reachable.
  if (live == this) live = nullptr;
}

AnalyticsAdapter* AnalyticsAdapter::Instance() {
  return live;
}

void AnalyticsAdapter::Initialise(bool debug, const std::string& languageCode,
                                  const std::string& appVersion, const std::string& buildNumber,
                                  const std::string& buildDate) {
  // The fields must be set before LifecycleStart, because the context it passes is built once from
  // them. Version "1.2", build "34" and date "5 May" give "app|1.2:34:5 may".
  isDebug = debug;
  language = languageCode;
  version = Lower("app|" + appVersion + ":" + buildNumber + ":" + buildDate);
  initialised_ = true;
  if (service_) service_->LifecycleStart(LifecycleContextData());
}

// Has to come before Initialise: with no service there, the lifecycle start is skipped. Setting
// another service destroys the one held.
void AnalyticsAdapter::SetService(std::unique_ptr<engine::IAnalyticsService> service) {
  service_ = std::move(service);
}

// The match is exact and case-sensitive: "es-419" gives "es-mx", while "en" is not a key and gives
// empty text.
std::string AnalyticsAdapter::ConvertLanguageCode(const std::string& code) {
  auto it = langCodeToAnalyticsCode.find(code);
  return it == langCodeToAnalyticsCode.end() ? std::string() : it->second;
}

void AnalyticsAdapter::HandleLanguageChanged(const std::string& code) {
  language = ConvertLanguageCode(code);
}

const engine::AnalyticsData& AnalyticsAdapter::LifecycleContextData() {
  // Built once: later launches and resumes reuse the first context.
  if (!contextBuilt_) {
    m_LifecycleContextData.Set("launch.data", "added");
    m_LifecycleContextData.Set("sdkversion", sdkVersion);
    m_LifecycleContextData.Set("appname", appName);
    m_LifecycleContextData.Set("gametitle", gameTitle);
    m_LifecycleContextData.Set("gamecategory", gamecategory);
    m_LifecycleContextData.Set("brand", brand);
    m_LifecycleContextData.Set("version", version);
    m_LifecycleContextData.Set("language", language);
    m_LifecycleContextData.Set("region", region);
    contextBuilt_ = true;
  }
  return m_LifecycleContextData;
}

void AnalyticsAdapter::AddCommonKeys(engine::AnalyticsData& data) const {
  data.Set("appname", appName);
  data.Set("gametitle", gameTitle);
  data.Set("gamecategory", gamecategory);
  data.Set("brand", brand);
  data.Set("version", version);
  data.Set("language", language);
  data.Set("region", region);
  data.Set("sdkversion", sdkVersion);
}

void AnalyticsAdapter::TrackState(const std::string& name, engine::AnalyticsData data) {
  AddCommonKeys(data);
  if (service_) service_->TrackState(name, data);
}

void AnalyticsAdapter::TrackAction(const std::string& name, engine::AnalyticsData data) {
  AddCommonKeys(data);
  if (service_) service_->TrackAction(name, data);
}

void AnalyticsAdapter::OnEnabled() {
  if (service_) service_->Flush();
}

void AnalyticsAdapter::OnDisabled() {
  if (!service_) return;
  service_->LifecyclePause();
  service_->Flush();
}

// A resume before Initialise starts no lifecycle, since that would fix a context with an empty
// version for the whole run.
void AnalyticsAdapter::OnApplicationPause(bool paused) {
  if (!service_) return;
  if (paused) {
    service_->LifecyclePause();
  } else if (initialised_) {
    service_->LifecycleStart(LifecycleContextData());
  }
  service_->Flush();
}

}  // namespace zk
