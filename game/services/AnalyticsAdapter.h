#pragma once

#include <map>
#include <memory>
#include <string>

#include "engine/platform/AnalyticsService.h"

namespace zk {

class AnalyticsManager;

// Between the game's records and the analytics service: adds the app-wide keys to every state
// (page view) and action (interaction), keeps the language key current and drives the
// service's lifecycle. One instance, owned by AnalyticsManager, also reachable as Instance().
class AnalyticsAdapter {
 public:
  explicit AnalyticsAdapter(AnalyticsManager* owner);
  ~AnalyticsAdapter();
  AnalyticsAdapter(const AnalyticsAdapter&) = delete;
  AnalyticsAdapter& operator=(const AnalyticsAdapter&) = delete;

  // The live adapter, or nothing.
  static AnalyticsAdapter* Instance();

  // `language` is the localiser's code as it stands; `version` becomes
  // "app|<appVersion>:<buildNumber>:<buildDate>" in lower case. Starts the lifecycle.
  void Initialise(bool debug, const std::string& languageCode, const std::string& appVersion,
                  const std::string& buildNumber, const std::string& buildDate);

  // The service records go to; the adapter owns it. Null: records are dropped.
  void SetService(std::unique_ptr<engine::IAnalyticsService> service);
  engine::IAnalyticsService* Service() const { return service_.get(); }

  // Page view and interaction: the common keys follow the record's own.
  void TrackState(const std::string& name, engine::AnalyticsData data);
  void TrackAction(const std::string& name, engine::AnalyticsData data);

  // The localiser switched language: the analytics code from the table, or empty text.
  void HandleLanguageChanged(const std::string& code);
  static std::string ConvertLanguageCode(const std::string& code);

  // Lifecycle and flushing points (manager enabled / disabled, app paused / resumed).
  void OnEnabled();
  void OnDisabled();
  void OnApplicationPause(bool paused);

  const engine::AnalyticsData& LifecycleContextData();
  void AddCommonKeys(engine::AnalyticsData& data) const;

  AnalyticsManager* analyticsManager = nullptr;
  bool isDebug = false;
  std::string appName = "app|zoomkin 2|android";
  std::string gameTitle = "zoomkin 2";
  std::string gamecategory = "racing";
  std::string brand = "brellow";
  std::string region = "emea";
  std::string version;
  std::string language = "en-gb";
  std::string sdkVersion = "1.0.1";
  static const std::map<std::string, std::string> langCodeToAnalyticsCode;

 private:
  std::unique_ptr<engine::IAnalyticsService> service_;
  engine::AnalyticsData m_LifecycleContextData;
  bool contextBuilt_ = false;
  bool initialised_ = false;
};

}  // namespace zk
