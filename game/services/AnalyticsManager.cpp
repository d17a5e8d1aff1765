/*
 * Turns short reports from the game into analytics records and looks after the adapter and service
 * that carry them. OnAwake loads the install id, builds the service, subscribes to scene and
 * language events and starts the adapter. Scene loads and explicit page calls set the current
 * section and page, which later interactions and milestones copy, so a page has to be reported
 * before the actions made on it. Race context is read from the shared level data at the moment of
 * each report. Disabling or destroying the manager removes the event handlers.
 */
#include "game/services/AnalyticsManager.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <filesystem>

#include "engine/core/Application.h"
#include "engine/core/Scene.h"
#include "engine/platform/InstallId.h"
#include "engine/platform/QueuedAnalyticsService.h"
#include "engine/serial/AssetDatabase.h"
#include "engine/serial/FieldVisitor.h"
#include "game/GameInfo.h"
#include "game/catalogue/BuyableItem.h"
#include "game/catalogue/Inventory.h"
#include "game/core/BuildInfo.h"
#include "game/core/TransitoryLevelData.h"
#include "game/localisation/Localiser.h"
#include "game/results/CupData.h"
#include "game/results/CupStandings.h"
#include "game/results/LevelData.h"
#include "game/results/WorldData.h"
#include "game/scenes/SceneController.h"
#include "game/services/AnalyticsAdapter.h"
#include "game/vehicle/VehicleData.h"
#include "game/workshop/Team.h"

namespace zk {

ENGINE_REGISTER_COMPONENT(AnalyticsManager);

namespace {

// A function-local static is built on first use, so the path can be set before a manager exists
// and is there when MakeService reads it.
std::string& DeveloperLog() {
  static std::string file;
  return file;
}

std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

// Empty text counts as blank too, because all_of is true for an empty range.
bool Blank(const std::string& s) {
  return std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isspace(c); });
}

// Stands in for an asset reference that was left unset; null when no asset of the type is found.
template <class T>
T* FirstAsset() {
  const std::vector<T*> all = engine::AssetDatabase::GetAll<T>();
  return all.empty() ? nullptr : all.front();
}

// Gives an empty path when there is no data folder. Callers test for that before adding a file
// name, because an empty path joined with "queue.jsonl" would be a relative path in the working
// folder.
std::filesystem::path AnalyticsFolder() {
  const std::string& data = engine::Application::persistentDataPath();
  if (data.empty()) return {};
  return std::filesystem::path(data) / "analytics";
}

}  // namespace

// Defined here, where AnalyticsAdapter is a complete type: the header just declares it, and the
// unique_ptr needs the full type to delete it.
AnalyticsManager::AnalyticsManager() = default;
AnalyticsManager::~AnalyticsManager() = default;

void AnalyticsManager::Visit(engine::FieldVisitor& v) {
  Field(v, "tld", tld);
  Field(v, "buildInfo", buildInfo);
  Field(v, "collectorUrl", collectorUrl);
  Field(v, "productionAppId", productionAppId);
  Field(v, "stagingAppId", stagingAppId);
  Field(v, "developmentAppId", developmentAppId);
  Field(v, "maxQueuedRecords", maxQueuedRecords);
  Field(v, "maxQueueBytes", maxQueueBytes);
  Field(v, "batchSize", batchSize);
  Field(v, "sendIntervalSeconds", sendIntervalSeconds);
}

void AnalyticsManager::SetDeveloperLogFile(std::string file) {
  DeveloperLog() = std::move(file);
}

const std::string& AnalyticsManager::DeveloperLogFile() {
  return DeveloperLog();
}

// Copies the settings into a new service, so installId must be loaded before this runs and later
// changes to the fields do not reach the service. Without a data folder queueFile keeps its
// default.
std::unique_ptr<engine::IAnalyticsService> AnalyticsManager::MakeService() {
  engine::QueuedAnalyticsService::Settings s;
  const std::filesystem::path folder = AnalyticsFolder();
  if (!folder.empty()) s.queueFile = folder / "queue.jsonl";
  s.collectorUrl = collectorUrl;
  s.appId = productionAppId;
  s.installId = installId;
  s.logFile = DeveloperLog();
  // The limits are raised to a minimum while still signed: a negative int cast straight to size_t
  // would become a huge limit. With a minimum of 1, a setting of -5 gives 1.
  s.maxRecords = static_cast<std::size_t>(std::max(1, maxQueuedRecords));
  s.maxBytes = static_cast<std::size_t>(std::max(1024, maxQueueBytes));
  s.batchSize = static_cast<std::size_t>(std::max(1, batchSize));
  // Seconds become whole milliseconds with a floor of a tenth of a second: 30 gives 30000, and 0
  // gives 100 rather than a wait of nothing.
  s.sendInterval = std::chrono::milliseconds(
      static_cast<long long>(std::max(0.1f, sendIntervalSeconds) * 1000.0f));
  return std::make_unique<engine::QueuedAnalyticsService>(std::move(s));
}

void AnalyticsManager::OnAwake() {
  if (!tld) tld = FirstAsset<TransitoryLevelData>();
  if (!buildInfo) buildInfo = FirstAsset<BuildInfo>();
  const std::filesystem::path folder = AnalyticsFolder();
  // The id comes first because MakeService copies it, and the service is set before Initialise
  // because that call starts the lifecycle on it. An empty folder is passed on as an empty path,
  // not as a bare file name.
  installId = engine::InstallId::LoadOrCreate(folder.empty() ? folder : folder / "installId");
  analyticsAdapter = std::make_unique<AnalyticsAdapter>(this);
  analyticsAdapter->SetService(MakeService());
  Subscribe();
  Localiser* localiser = Localiser::exists() ? Localiser::Instance() : nullptr;
  // Without a localiser the run starts as "en-gb"; Update takes over the chosen language once the
  // localiser exists.
  const std::string language = localiser ? localiser->SelectedLanguage() : "en-gb";
  analyticsAdapter->Initialise(buildInfo && buildInfo->IsDebug(), language, GameInfo::Version(),
                               buildInfo ? buildInfo->BuildNumber() : "",
                               buildInfo ? buildInfo->BuildDate() : "");
}

// Runs from OnAwake and again from OnEnable. Removing each handler before adding it keeps a
// repeated call from registering it twice, which would report each scene load twice.
void AnalyticsManager::Subscribe() {
  SubscribeLanguage();
  // The engine's own scene-loaded notice, which the scene controller re-raises: listening here
  // does not bring the scene controller up ahead of its turn at boot.
  engine::SceneManager::sceneLoaded.Remove(this, &AnalyticsManager::HandleSceneLoaded);
  engine::SceneManager::sceneLoaded.Add(this, &AnalyticsManager::HandleSceneLoaded);
  subscribed = true;
}

// When there is no localiser yet it returns with languageSubscribed still false, and that flag is
// what makes Update try again.
void AnalyticsManager::SubscribeLanguage() {
  if (!Localiser::exists()) return;
  Localiser* localiser = Localiser::Instance();
  if (!localiser) return;
  localiser->OnLanguageChanged.Remove(this, &AnalyticsManager::HandleLanguageChanged);
  localiser->OnLanguageChanged.Add(this, &AnalyticsManager::HandleLanguageChanged);
  languageSubscribed = true;
}

void AnalyticsManager::Update() {
  // The localiser comes up after this service at boot: listen from the first frame it exists,
  // starting with the language it chose meanwhile.
  if (!languageSubscribed && analyticsAdapter && Localiser::exists()) {
    SubscribeLanguage();
    // The flag is tested again because SubscribeLanguage also gives up when Instance() is null;
    // once it is set, the pointer used here was there a moment ago.
    if (languageSubscribed) HandleLanguageChanged(Localiser::Instance()->SelectedLanguage());
  }
}

// OnDisable and OnDestroy both come here, so the second call finds subscribed false and returns.
// Clearing both flags lets a later OnEnable subscribe from the start.
void AnalyticsManager::Unsubscribe() {
  if (!subscribed) return;
  // A localiser that is gone or quitting is left alone; the scene handler below is removed in
  // either case.
  if (languageSubscribed && Localiser::exists() && !Localiser::Quitting())
    if (Localiser* localiser = Localiser::Instance())
      localiser->OnLanguageChanged.Remove(this, &AnalyticsManager::HandleLanguageChanged);
  languageSubscribed = false;
  engine::SceneManager::sceneLoaded.Remove(this, &AnalyticsManager::HandleSceneLoaded);
  subscribed = false;
}

void AnalyticsManager::OnEnable() {
  // The first enable comes before OnAwake has made the adapter; OnAwake subscribes then.
  if (!analyticsAdapter) return;
  Subscribe();
  analyticsAdapter->OnEnabled();
}

// Handlers go first, so no scene or language event reaches the adapter after it has paused the
// lifecycle and flushed.
void AnalyticsManager::OnDisable() {
  Unsubscribe();
  if (analyticsAdapter) analyticsAdapter->OnDisabled();
}

void AnalyticsManager::OnDestroy() {
  // The scene-loaded event is not owned by this object, so a handler left on it could be called on
  // a destroyed manager.
  Unsubscribe();
  // Joins the sending worker; what is unsent stays in the queue file for the next run.
  analyticsAdapter.reset();
}

void AnalyticsManager::OnApplicationPause(bool paused) {
  if (analyticsAdapter) analyticsAdapter->OnApplicationPause(paused);
}

// Renews the stored id and the member, then hands the new id to the running service, which holds
// its own copy. The cast gives null for another kind of service or for none, and that last step is
// then skipped.
void AnalyticsManager::ResetInstallId() {
  const std::filesystem::path folder = AnalyticsFolder();
  installId = engine::InstallId::Reset(folder.empty() ? folder : folder / "installId");
  if (analyticsAdapter)
    if (auto* queued = dynamic_cast<engine::QueuedAnalyticsService*>(analyticsAdapter->Service()))
      queued->SetInstallId(installId);
}

// Goes through the live manager when there is one, so that the file, the member and the service
// change together. Otherwise it renews just the file, which the next OnAwake loads; with no data
// folder there is nothing to renew.
void AnalyticsManager::HandleSavedGameErased() {
  if (exists()) {
    if (AnalyticsManager* live = Instance()) {
      live->ResetInstallId();
      return;
    }
  }
  const std::filesystem::path folder = AnalyticsFolder();
  if (!folder.empty()) engine::InstallId::Reset(folder / "installId");
}

void AnalyticsManager::HandleLanguageChanged(const std::string& code) {
  if (analyticsAdapter) analyticsAdapter->HandleLanguageChanged(code);
}

void AnalyticsManager::HandleSceneLoaded(engine::Scene* scene, engine::LoadSceneMode) {
  if (!scene) return;
  // A scene whose name has no SceneName is ignored, and the page reported before it stays current.
  const std::optional<SceneName> name = SceneController::GetSceneName(scene->name());
  if (!name) return;
  // These report their own pages.
  if (*name == SceneName::Loading || *name == SceneName::LoadingCup || *name == SceneName::Make ||
      *name == SceneName::Race)
    return;
  UpdateCurrentScene(*name);
}

// --- context -------------------------------------------------------------------------------

std::string AnalyticsManager::RaceMode() const {
  // The condition is the whole "tld and cup mode" test, so missing level data reads as "single
  // race".
  return tld && tld->SelectedGameMode() == GameMode::Cup ? "cup" : "single race";
}

// Each link from level data to standings to cup may be null; empty text is returned then, and
// callers still send the key with it.
std::string AnalyticsManager::CupAnalyticsName() const {
  if (!tld || !tld->CupStandings() || !tld->CupStandings()->Cup()) return {};
  return Lower(tld->CupStandings()->Cup()->AnalyticsName());
}

std::string AnalyticsManager::WorldAnalyticsName() const {
  return tld && tld->SelectedWorld() ? Lower(tld->SelectedWorld()->AnalyticsName()) : "";
}

// World and level are joined in lower case: "Desert" and "Dune Run" give "desert | dune run". The
// separator is kept when a part is missing, so with neither selected the result is " | ".
std::string AnalyticsManager::GameLevel() const {
  const std::string level =
      tld && tld->SelectedLevel() ? Lower(tld->SelectedLevel()->AnalyticsName()) : "";
  return WorldAnalyticsName() + " | " + level;
}

std::string AnalyticsManager::SelectedTeamAnalyticsName() const {
  if (!tld || !tld->SelectedVehicle() || !tld->SelectedVehicle()->team) return {};
  return Lower(tld->SelectedVehicle()->team->analyticsName);
}

// --- page views ----------------------------------------------------------------------------

void AnalyticsManager::UpdateCurrentScene(SceneName scene) {
  const auto [section, page] = SceneController::GetSceneAnalyticsName(scene);
  UpdateCurrentScene(section, page);
}

// Takes just the section from the scene's pair and uses the caller's page name in place of the
// scene's own.
void AnalyticsManager::UpdateCurrentScene(SceneName scene, const std::string& subsectionName) {
  UpdateCurrentScene(SceneController::GetSceneAnalyticsName(scene).first, subsectionName);
}

void AnalyticsManager::UpdateCurrentScene(const std::string& sectionName,
                                          const std::string& subsectionName) {
  // A blank name sends nothing and leaves the earlier page current, so later interactions are
  // never filed under an empty one through this call.
  if (Blank(sectionName) || Blank(subsectionName)) return;
  // Stored before the adapter is checked, so the current page is right even when no record can be
  // sent.
  currentSectionName = sectionName;
  currentSubsectionName = subsectionName;
  engine::AnalyticsData data;
  data.Set("section", sectionName);
  data.Set("pagename", subsectionName);
  data.Set("pageviewevent", "1");
  // The page name is compared exactly as passed, so another case or spacing sends a plain page
  // view without the cup keys.
  if (subsectionName == "race:cup win") {
    data.Set("cupname", CupAnalyticsName());
    data.Set("cupwinevent", "1");
  }
  if (analyticsAdapter) analyticsAdapter->TrackState("scene change", std::move(data));
}

// --- interactions --------------------------------------------------------------------------

void AnalyticsManager::SendInteraction(const std::string& interactionName,
                                       engine::AnalyticsData data) {
  // Adds the keys that general interactions share to what the caller has filled in. Section and
  // page are the last ones reported, and empty if no page has been reported yet.
  data.Set("interaction", Lower(interactionName));
  data.Set("section", currentSectionName);
  data.Set("pagename", currentSubsectionName);
  data.Set("interactionevent", "1");
  if (analyticsAdapter) analyticsAdapter->TrackAction("general interaction", std::move(data));
}

void AnalyticsManager::TrackInteraction(const std::string& interactionName,
                                        const std::string& interactionType, const Team* team,
                                        const std::string& eventName) {
  // A null team becomes empty text, which the next overload leaves out of the record. The
  // std::string argument is what selects that overload over the Team one.
  TrackInteraction(interactionName, interactionType, team ? team->analyticsName : std::string(),
                   eventName);
}

void AnalyticsManager::TrackInteraction(const std::string& interactionName,
                                        const std::string& interactionType,
                                        const std::string& characters,
                                        const std::string& eventName) {
  engine::AnalyticsData data;
  if (!Blank(interactionType)) data.Set("gamefeature", Lower(interactionType));
  if (!Blank(characters)) data.Set("gamecharacter", Lower(characters));
  // The event name becomes a key of its own rather than a value: "Start Event" adds "start event"
  // with the value "1".
  if (!Blank(eventName)) data.Set(Lower(eventName), "1");
  // Compared in lower case, so "Cup Selection" also brings in the cup name, which is read from the
  // level data at this moment. The cup must therefore be selected before the report.
  if (Lower(interactionName) == "cup selection") data.Set("cupname", CupAnalyticsName());
  SendInteraction(interactionName, std::move(data));
}

void AnalyticsManager::TrackInteraction(const std::string& interactionName) {
  TrackInteraction(interactionName, "", std::string(), "");
}

// With two texts the second is the event name, not the interaction type that stands second in the
// longer overloads.
void AnalyticsManager::TrackInteraction(const std::string& interactionName,
                                        const std::string& eventName) {
  TrackInteraction(interactionName, "", std::string(), eventName);
}

// Takes the character from the selected vehicle's team instead of an argument. That key is set
// even when no team is found, and then holds empty text.
void AnalyticsManager::TrackModeInteraction(const std::string& interactionName,
                                            const std::string& interactionType,
                                            const std::string& eventName) {
  engine::AnalyticsData data;
  if (!Blank(interactionType)) data.Set("gamefeature", Lower(interactionType));
  if (!Blank(eventName)) data.Set(Lower(eventName), "1");
  data.Set("gamecharacter", SelectedTeamAnalyticsName());
  data.Set("racemode", RaceMode());
  SendInteraction(interactionName, std::move(data));
}

void AnalyticsManager::TrackRaceInteraction(const std::string& interactionName,
                                            const std::string& interactionEvent) {
  engine::AnalyticsData data;
  // Read once, so that the mode sent and the choice to add the cup name agree.
  const std::string mode = RaceMode();
  data.Set("racemode", mode);
  if (mode == "cup") data.Set("cupname", CupAnalyticsName());
  // These keys are set here rather than through SendInteraction, because that would send the
  // record as "general interaction" instead of "race interaction". A key added to one has to be
  // added to the other if both kinds need it.
  data.Set("interaction", Lower(interactionName));
  data.Set("section", currentSectionName);
  data.Set("pagename", currentSubsectionName);
  data.Set("worldname", WorldAnalyticsName());
  data.Set("gamelevel", GameLevel());
  data.Set("gamecharacter", SelectedTeamAnalyticsName());
  data.Set("interactionevent", "1");
  if (!Blank(interactionEvent)) data.Set(Lower(interactionEvent), "1");
  if (analyticsAdapter) analyticsAdapter->TrackAction("race interaction", std::move(data));
}

// In this overload the item comes third, after the event; in the shorter one it comes second and
// the third argument is the feature. The argument types decide which is called.
void AnalyticsManager::TrackContentInteraction(const std::string& interactionName,
                                               const std::string& interactionEvent,
                                               const BuyableItem* contentItem,
                                               const std::string& gamefeature) {
  const auto [type, name] = Inventory::GetItemNameAndType(contentItem);
  engine::AnalyticsData data;
  if (!Blank(interactionEvent)) data.Set(Lower(interactionEvent), "1");
  if (!Blank(gamefeature)) data.Set("gamefeature", Lower(gamefeature));
  // Just the name is lower-cased and the type is used as Inventory returns it: "wheel" with "Big
  // Wheel" gives "wheel | big wheel".
  data.Set("gameitem", type + " | " + Lower(name));
  data.Set("contenttype", type);
  SendInteraction(interactionName, std::move(data));
}

void AnalyticsManager::TrackContentInteraction(const std::string& interactionName,
                                               const BuyableItem* contentItem,
                                               const std::string& gamefeature) {
  TrackContentInteraction(interactionName, "", contentItem, gamefeature);
}

// Sends one key or the other: a level pick needs no separate world key because GameLevel already
// starts with the world. The selection must be in the level data before the call.
void AnalyticsManager::TrackWorldOrLevelSelection(const std::string& interactionName,
                                                  bool isWorldSelection) {
  engine::AnalyticsData data;
  if (isWorldSelection) {
    data.Set("worldname", WorldAnalyticsName());
  } else {
    data.Set("gamelevel", GameLevel());
  }
  SendInteraction(interactionName, std::move(data));
}

void AnalyticsManager::TrackDifficultySelection(Difficulty difficulty) {
  // Anything other than Easy or Medium is reported as "hard", so a new difficulty needs its own
  // branch here.
  const char* name = difficulty == Difficulty::Easy     ? "easy"
                     : difficulty == Difficulty::Medium ? "medium"
                                                        : "hard";
  engine::AnalyticsData data;
  data.Set("gamedifficulty", name);
  data.Set("worldname", WorldAnalyticsName());
  data.Set("gamelevel", GameLevel());
  SendInteraction("game difficulty selection", std::move(data));
}

void AnalyticsManager::TrackLoadDuration(float durationInSeconds) {
  char text[32];
  // Three decimals are written, so 2.5 is sent as "2.500". snprintf cuts longer text to the buffer
  // and still ends it.
  std::snprintf(text, sizeof text, "%.3f", static_cast<double>(durationInSeconds));
  engine::AnalyticsData data;
  data.Set("gameloadduration", text);
  // Sent straight to the adapter, so this record has no section, page or interaction keys, just
  // the duration and the common keys.
  if (analyticsAdapter) analyticsAdapter->TrackAction("qos", std::move(data));
}

// --- milestones ----------------------------------------------------------------------------

void AnalyticsManager::SendMilestone(const std::string& milestone, engine::AnalyticsData data) {
  // Uses the same page keys as SendInteraction but a fixed interaction text. The milestone name is
  // sent as given, without lower-casing, so callers pass it in its final form.
  data.Set("section", currentSectionName);
  data.Set("pagename", currentSubsectionName);
  data.Set("gamemilestonename", milestone);
  data.Set("interaction", "game milestone");
  data.Set("gamemilestones ", "1");  // the key ends with a space on the wire
  data.Set("interactionevent", "1");
  if (analyticsAdapter) analyticsAdapter->TrackAction("milestone complete", std::move(data));
}

void AnalyticsManager::ContentUnlockedMilestoneComplete(const BuyableItem* item) {
  const auto [type, name] = Inventory::GetItemNameAndType(item);
  engine::AnalyticsData data;
  // The type goes into the feature text as well: "wheel" gives "wheel unlocked".
  data.Set("gamefeature", type + " unlocked");
  data.Set("gameitem", type + " | " + Lower(name));
  data.Set("contenttype", type);
  SendMilestone("content unlocked", std::move(data));
}

// The feature text is fixed here, and the type appears just in the item keys. The method does not
// check that everything has been bought; the caller decides that.
void AnalyticsManager::PurchaseAllMilestoneComplete(const BuyableItem* item) {
  const auto [type, name] = Inventory::GetItemNameAndType(item);
  engine::AnalyticsData data;
  data.Set("gamefeature", "content purchase");
  data.Set("gameitem", type + " | " + Lower(name));
  data.Set("contenttype", type);
  SendMilestone("all items purchased", std::move(data));
}

// Neither times the race nor remembers an earlier report, so the caller decides when the thirty
// seconds are over and how often to call.
void AnalyticsManager::RaceOverThirtySecondsMilestoneComplete() {
  engine::AnalyticsData data;
  data.Set("worldname", WorldAnalyticsName());
  data.Set("gamelevel", GameLevel());
  data.Set("gameplaymilestone", "1");
  SendMilestone("30 seconds gameplay", std::move(data));
}

}  // namespace zk
