#pragma once

#include <cstdint>
#include <functional>

#include "engine/core/Event.h"
#include "engine/serial/TypeRegistry.h"
#include "game/core/SingletonMB.h"

namespace engine {
class RuntimeConfig;
}

namespace zk {

class GameConfigData;
class PlayerData;
class RemoteConfigManager;
class SeasonalEvent;
class SeasonalEventItem;

// The seasonal events: which event runs now (switched on by the remote settings) and which of
// its announcement and items the player has looked at (kept in the save).
class SeasonalEventManager : public SingletonMB<SeasonalEventManager> {
 public:
  ENGINE_TYPE_NAME(SeasonalEventManager)
  ~SeasonalEventManager() override;
  void Visit(engine::FieldVisitor& v) override;

  engine::Event<> OnDataChanged;

  // Configured; a bare manager uses the first assets of these types and the running service.
  PlayerData* playerData = nullptr;
  GameConfigData* gameConfigData = nullptr;
  RemoteConfigManager* remoteConfigManager = nullptr;

  SeasonalEvent* ActiveEvent() const { return activeEvent; }

  void UserViewedEventAnnouncement();
  void UserViewedEventItem(const SeasonalEventItem* item);
  bool HasUserViewedAnnouncement() const;
  bool HasUserViewedAllEventItems() const;

  // Applies one delivery of remote values to the authored events and raises OnDataChanged.
  void ApplyRemoteSettings(const engine::RuntimeConfig& config);

  // The current UTC time in Unix seconds; tests put in a clock of their own.
  static std::int64_t Now();
  static void SetClock(std::function<std::int64_t()> clock);

 protected:
  void OnAwake() override;
  void OnDestroy() override;

 private:
  void HandleFetchedRemoteSettings();
  bool HasViewed(const std::string& key) const;
  void RecordViewed(const std::string& key);
  PlayerData* Progress();
  GameConfigData* Config();

  SeasonalEvent* activeEvent = nullptr;
  RemoteConfigManager* subscribedTo = nullptr;
};

}  // namespace zk
