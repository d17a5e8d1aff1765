/*
 * Applies remotely fetched settings to the configured seasonal events, picks the active one and
 * records which announcements and items the player has viewed. OnAwake subscribes to the remote
 * configuration, each fetch then runs through ApplyRemoteSettings, and OnDestroy unsubscribes.
 * Viewed keys live in the player's progress, not here, and are shared by announcements and items,
 * so an event key equal to an item id would count as the same entry.
 */
#include "game/catalogue/SeasonalEventManager.h"

#include <algorithm>
#include <chrono>

#include "engine/platform/RuntimeConfig.h"
#include "engine/serial/AssetDatabase.h"
#include "engine/serial/FieldVisitor.h"
#include "game/catalogue/SeasonalEvent.h"
#include "game/catalogue/SeasonalEventItem.h"
#include "game/core/GameConfigData.h"
#include "game/core/PlayerData.h"
#include "game/services/RemoteConfigManager.h"

namespace zk {

ENGINE_REGISTER_COMPONENT(SeasonalEventManager);

namespace {

// A function-local static is built on first use, so the clock can be set during static
// initialisation. It starts empty, which means system time.
std::function<std::int64_t()>& Clock() {
  static std::function<std::int64_t()> clock;
  return clock;
}

template <class T>
T* FirstAsset() {
  const std::vector<T*> all = engine::AssetDatabase::GetAll<T>();
  return all.empty() ? nullptr : all.front();
}

}  // namespace

std::int64_t SeasonalEventManager::Now() {
  if (Clock()) return Clock()();
  return std::chrono::duration_cast<std::chrono::seconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

void SeasonalEventManager::SetClock(std::function<std::int64_t()> clock) {
  Clock() = std::move(clock);
}

SeasonalEventManager::~SeasonalEventManager() = default;

void SeasonalEventManager::Visit(engine::FieldVisitor& v) {
  engine::Field(v, "playerData", playerData);
  engine::Field(v, "gameConfigData", gameConfigData);
}

void SeasonalEventManager::OnAwake() {
  RemoteConfigManager* remote =
      remoteConfigManager ? remoteConfigManager : RemoteConfigManager::Instance();
  if (!remote) return;
  // Removing before adding keeps a repeated OnAwake from subscribing the same handler twice.
  remote->OnFetchedRemoteSettings.Remove(this, &SeasonalEventManager::HandleFetchedRemoteSettings);
  remote->OnFetchedRemoteSettings.Add(this, &SeasonalEventManager::HandleFetchedRemoteSettings);
  // Has to be set before the handler is called below, which does nothing without it.
  subscribedTo = remote;
  // Settings that were in force before this manager woke still count.
  if (remote->HasSettings()) HandleFetchedRemoteSettings();
}

// The remote manager may be gone before this one, so exists() is asked before the stored pointer
// is used.
void SeasonalEventManager::OnDestroy() {
  if (subscribedTo && RemoteConfigManager::exists())
    subscribedTo->OnFetchedRemoteSettings.Remove(
        this, &SeasonalEventManager::HandleFetchedRemoteSettings);
  subscribedTo = nullptr;
}

void SeasonalEventManager::HandleFetchedRemoteSettings() {
  if (subscribedTo) ApplyRemoteSettings(subscribedTo->RuntimeConfig());
}

// A setting whose key is missing from `config` keeps its current value, so a partial delivery
// changes only what it names.
void SeasonalEventManager::ApplyRemoteSettings(const engine::RuntimeConfig& config) {
  if (GameConfigData* game = Config()) {
    for (SeasonalEvent* e : game->seasonalEvents) {
      if (!e) continue;
      if (config.HasKey(e->isEnabledRemoteKey))
        e->isEnabled = config.GetBool(e->isEnabledRemoteKey, false);
      // Item times are updated even while the event is off, so they are in place once it is
      // switched on.
      for (SeasonalEventItem* item : e->seasonalEventItems) {
        if (!item) continue;
        if (config.HasKey(item->startTimeRemoteKey))
          item->SetStart(config.GetLong(item->startTimeRemoteKey, item->startTimestamp));
        if (config.HasKey(item->endTimeRemoteKey))
          item->SetEnd(config.GetLong(item->endTimeRemoteKey, item->endTimestamp));
      }
      // The last enabled event of the list wins; one switched off leaves the choice standing.
      if (e->isEnabled) activeEvent = e;
    }
  }
  // Raised after each application, even when no value changed or no configuration was found.
  OnDataChanged.Invoke();
}

// Falls back to the first loaded asset when none was assigned, and keeps it for later calls.
PlayerData* SeasonalEventManager::Progress() {
  if (!playerData) playerData = FirstAsset<PlayerData>();
  return playerData;
}

GameConfigData* SeasonalEventManager::Config() {
  if (!gameConfigData) gameConfigData = FirstAsset<GameConfigData>();
  return gameConfigData;
}

// Being const, it looks the asset up without storing it, unlike Progress. No progress or no record
// yet means not viewed.
bool SeasonalEventManager::HasViewed(const std::string& key) const {
  const PlayerData* p = playerData ? playerData : FirstAsset<PlayerData>();
  if (!p || !p->SeasonalEvents) return false;
  const auto& keys = p->SeasonalEvents->viewedEventKeys;
  return std::find(keys.begin(), keys.end(), key) != keys.end();
}

// Empty keys and keys already present are skipped, so repeated views don't grow the list. The
// record is created only when there is a first key to put in it.
void SeasonalEventManager::RecordViewed(const std::string& key) {
  PlayerData* p = Progress();
  if (!p || key.empty() || HasViewed(key)) return;
  if (!p->SeasonalEvents) p->SeasonalEvents.emplace();
  p->SeasonalEvents->viewedEventKeys.push_back(key);
}

void SeasonalEventManager::UserViewedEventAnnouncement() {
  if (activeEvent) RecordViewed(activeEvent->isEnabledRemoteKey);
}

void SeasonalEventManager::UserViewedEventItem(const SeasonalEventItem* item) {
  if (item) RecordViewed(item->id);
}

bool SeasonalEventManager::HasUserViewedAnnouncement() const {
  return activeEvent && HasViewed(activeEvent->isEnabledRemoteKey);
}

// Without an active event the answer is false, but an active event with no items gives true, as
// nothing is left to view.
bool SeasonalEventManager::HasUserViewedAllEventItems() const {
  if (!activeEvent) return false;
  for (const SeasonalEventItem* item : activeEvent->seasonalEventItems)
    if (item && !HasViewed(item->id)) return false;
  return true;
}

}  // namespace zk
