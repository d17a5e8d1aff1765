#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/serial/DataAsset.h"
#include "engine/serial/TypeRegistry.h"
#include "game/core/GameSave4.h"
#include "game/core/SeasonalEvents.h"
#include "game/core/Stats.h"
#include "game/core/UnlockNotification.h"

namespace zk {

class CupStandings;
class GameConfigData;
class Inventory;
class LevelData;
class NormalLevelData;
class ProgressServices;
class TransitoryLevelData;
class VehicleData;
class WorldData;
struct RaceResult;

// The player's progress in memory: coins, language, consent, welcome time, inventory, seasonal
// record, statistics, the vehicles of the garage slots, unlocked levels and cups and the unlock
// notifications waiting to be shown. The save store fills it once at start-up (Load or
// InitNewUserData) and turns it back into a record on every save.
class PlayerData : public engine::DataAsset {
 public:
  ENGINE_TYPE_NAME(PlayerData)
  PlayerData();
  void Visit(engine::FieldVisitor& v) override;

  // Unix seconds now (UTC).
  using Clock = std::function<std::int64_t()>;
  static std::int64_t SystemNow();

  zk::GameConfigData* gameConfigData = nullptr;
  TransitoryLevelData* tld = nullptr;
  zk::Inventory* Inventory = nullptr;
  // Absent until loaded or made for a new player.
  std::optional<zk::SeasonalEvents> SeasonalEvents;
  zk::Stats Stats;
  std::vector<VehicleData*> vehicleData;  // one per garage slot, in slot order
  std::vector<WorldData*> wordData;       // the worlds in order
  std::vector<NormalLevelData*> levelData;
  std::vector<std::string> unlockedSingleRaceLevels;
  std::vector<std::string> unlockedCups;
  int makeAdCount = 0;
  int raceAdCount = 0;
  Clock clock = SystemNow;
  ProgressServices* services;

  engine::Event<> OnDataChange;

  int NumCoins() const { return numCoins; }
  void SetNumCoins(int value);
  // Books coins won or given: the count stays within 0 … the largest int, never wraps.
  void AddCoins(int amount);
  const std::string& SelectedLanguage() const { return selectedLanguage; }
  // The localiser switches first.
  void SetSelectedLanguage(const std::string& code);
  bool HasAgreedToTerms() const { return hasAgreedToTerms; }
  void SetHasAgreedToTerms(bool value) { hasAgreedToTerms = value; }
  std::int64_t LastLaunchTimestamp() const { return lastLaunchTimestamp; }
  void SetLastLaunchTimestamp(std::int64_t value) { lastLaunchTimestamp = value; }
  zk::GameConfigData* GameConfigData() const { return gameConfigData; }
  TransitoryLevelData* TLD() const { return tld; }
  std::vector<UnlockNotification>& UnlockNotifications() { return unlockNotifications; }
  const std::vector<UnlockNotification>& UnlockNotifications() const { return unlockNotifications; }

  bool HasMadeVehicle() const;
  bool HasMadeVehicleDNA() const;
  bool HasMadeSingleVehicle() const;
  bool HasCompletedWorld1() const;
  bool HasCompletedWorld2() const;

  // Due once welcomeFrequency minutes have passed since LastLaunchTimestamp; showing it moves the
  // stamp to now.
  bool ShouldShowWelcomePanel();
  // True on every makeAdFrequency-th (raceAdFrequency-th) ask; the counts live in memory only.
  bool ShouldShowMakeAd();
  bool ShouldShowRaceAd();

  void SingleRaceStarted(const LevelData* level);
  void SingleRaceCompleted(LevelData* level, const RaceResult& playerResult);
  void CupLevelStarted(const CupStandings& cupStandings, const VehicleData* playerVehicle);
  void CupLevelCompleted(const CupStandings& cupStandings, const VehicleData* playerVehicle);
  void UnlockNextSingleRaceLevel(const LevelData* completed);
  void UnlockCup(const CupStandings& cupStandings);
  void CheckForNewUnlocks();

  void InitNewUserData();
  // `transitoryData` receives the selected vehicle; the configured `tld` when none is given.
  void Load(const GameSave4& data, TransitoryLevelData* transitoryData = nullptr);
  GameSave4 Save(int saveVersion, int selectedVehiclePosition) const;
  void ClearAll();
  void DataChanged() { OnDataChange.Invoke(); }

  // The slot index of the hand-off record's selected vehicle (found by identity), 0 when none is
  // selected. Without a hand-off record, the position that was loaded.
  int SelectedVehiclePosition() const;
  // Load or InitNewUserData has run.
  bool IsInitialised() const { return initialised; }
  // The record a save would write now.
  GameSave4 Record() const;

  // Saved vehicles whose position is outside the slot list: kept as loaded and written back on
  // every save. Of several records for one position only the last is loaded.
  const std::vector<VehicleDNA>& UnplacedVehicles() const { return unplacedVehicles; }

 private:
  void Notify(UnlockNotificationType type, engine::Sprite* sprite);

  std::vector<UnlockNotification> unlockNotifications;
  int numCoins = 0;
  std::int64_t lastLaunchTimestamp = 0;
  std::string selectedLanguage;
  bool hasAgreedToTerms = false;

  std::vector<VehicleDNA> unplacedVehicles;
  // Without an inventory asset the loaded record is carried through unchanged.
  std::optional<InventoryDNA> carriedInventory;
  int loadedSelectedVehiclePosition = 0;
  bool initialised = false;
};

}  // namespace zk
