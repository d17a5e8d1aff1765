#pragma once

#include <memory>
#include <string>
#include <utility>

#include "engine/core/SceneManager.h"
#include "engine/serial/TypeRegistry.h"
#include "game/core/SingletonMB.h"
#include "game/results/Difficulty.h"
#include "game/scenes/SceneName.h"

namespace engine {
class AnalyticsData;
class IAnalyticsService;
class Scene;
}  // namespace engine

namespace zk {

class AnalyticsAdapter;
class BuildInfo;
class BuyableItem;
class Team;
class TransitoryLevelData;

// The game's one entry point for usage analytics. Game code reports short, fixed names; the
// manager adds the current page and the race context, lower-cases the texts and hands each
// record to the adapter. Records go to the queued analytics service: kept in the private files
// folder and sent only to `collectorUrl` (empty by default: nothing leaves the machine), under a
// random install id that the erase of the saved game renews.
class AnalyticsManager : public SingletonMB<AnalyticsManager> {
 public:
  ENGINE_TYPE_NAME(AnalyticsManager)
  AnalyticsManager();
  ~AnalyticsManager() override;
  void Visit(engine::FieldVisitor& v) override;

  // Page views.
  void UpdateCurrentScene(SceneName scene);
  void UpdateCurrentScene(const std::string& sectionName, const std::string& subsectionName);
  void UpdateCurrentScene(SceneName scene, const std::string& subsectionName);

  // General interactions; blank type, characters or event name are left out of the record.
  void TrackInteraction(const std::string& interactionName, const std::string& interactionType,
                        const Team* team, const std::string& eventName);
  void TrackInteraction(const std::string& interactionName, const std::string& interactionType,
                        const std::string& characters, const std::string& eventName);
  void TrackInteraction(const std::string& interactionName);
  void TrackInteraction(const std::string& interactionName, const std::string& eventName);
  void TrackModeInteraction(const std::string& interactionName, const std::string& interactionType,
                            const std::string& eventName);
  void TrackRaceInteraction(const std::string& interactionName,
                            const std::string& interactionEvent);
  void TrackContentInteraction(const std::string& interactionName,
                               const std::string& interactionEvent, const BuyableItem* contentItem,
                               const std::string& gamefeature = "");
  void TrackContentInteraction(const std::string& interactionName, const BuyableItem* contentItem,
                               const std::string& gamefeature);
  void TrackWorldOrLevelSelection(const std::string& interactionName, bool isWorldSelection);
  void TrackDifficultySelection(Difficulty difficulty);
  void TrackLoadDuration(float durationInSeconds);

  // Milestones.
  void ContentUnlockedMilestoneComplete(const BuyableItem* item);
  void PurchaseAllMilestoneComplete(const BuyableItem* item);
  void RaceOverThirtySecondsMilestoneComplete();

  // Language changes from the localiser.
  void HandleLanguageChanged(const std::string& code);

  // The install id records carry; Reset makes and stores a new one (the saved game's erase).
  const std::string& InstallId() const { return installId; }
  void ResetInstallId();
  // The saved game was erased: a new install id, whether or not the service is running.
  static void HandleSavedGameErased();

  // A file that receives every record as it is sent (for developers); set before the service
  // starts, by the program's --analytics-log flag.
  static void SetDeveloperLogFile(std::string file);
  static const std::string& DeveloperLogFile();

  AnalyticsAdapter* Adapter() const { return analyticsAdapter.get(); }
  const std::string& CurrentSectionName() const { return currentSectionName; }
  const std::string& CurrentSubsectionName() const { return currentSubsectionName; }
  // The production environment identifier the service is addressed with.
  const std::string& AppID() const { return productionAppId; }

  TransitoryLevelData* tld = nullptr;
  BuildInfo* buildInfo = nullptr;
  // Deployment settings.
  std::string collectorUrl;
  std::string productionAppId;
  std::string stagingAppId;
  std::string developmentAppId;
  int maxQueuedRecords = 2000;
  int maxQueueBytes = 512 * 1024;
  int batchSize = 50;
  float sendIntervalSeconds = 30.0f;

 protected:
  void OnAwake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void OnApplicationPause(bool paused) override;
  void Update() override;

 private:
  void Subscribe();
  void SubscribeLanguage();
  void Unsubscribe();
  void HandleSceneLoaded(engine::Scene* scene, engine::LoadSceneMode mode);
  void SendInteraction(const std::string& interactionName, engine::AnalyticsData data);
  void SendMilestone(const std::string& milestone, engine::AnalyticsData data);
  std::string RaceMode() const;
  std::string CupAnalyticsName() const;
  std::string WorldAnalyticsName() const;
  std::string GameLevel() const;
  std::string SelectedTeamAnalyticsName() const;
  std::unique_ptr<engine::IAnalyticsService> MakeService();

  std::unique_ptr<AnalyticsAdapter> analyticsAdapter;
  std::string currentSectionName;
  std::string currentSubsectionName;
  std::string installId;
  bool subscribed = false;
  bool languageSubscribed = false;
};

}  // namespace zk
