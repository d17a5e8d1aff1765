#pragma once

#include <string>
#include <vector>

#include "engine/serial/DataAsset.h"
#include "engine/serial/TypeRegistry.h"
#include "game/results/Difficulty.h"

namespace engine {
class Sprite;
}

namespace zk {

class CupData;
class LevelData;
class SeasonalEvent;
class Team;
class UnlockableData;
class VehicleBodyData;

// The global tuning of the game: cup points, unlock orders, garage slots and their prices,
// welcome and ad pacing, opponents per difficulty and their pool, rewards, seasonal events.
class GameConfigData : public engine::DataAsset {
 public:
  ENGINE_TYPE_NAME(GameConfigData)
  void Visit(engine::FieldVisitor& v) override;

  std::vector<int> cupPointsAwardedForPosition;  // first place first
  float notFinishedSpeed = 140;
  std::vector<CupData*> cups;
  std::vector<CupData*> cupUnlockOrder;
  std::vector<LevelData*> singleRaceUnlockOrder;
  int freeSlots = 7;
  int maxOwnedSlots = 13;
  // One price per buyable slot in buying order, plus one that is never charged, so the next
  // price can be read even when every slot is bought.
  std::vector<int> slotCosts;
  int welcomeFrequency = 0;  // minutes
  int makeAdFrequency = 0;
  int raceAdFrequency = 0;
  std::string storeUrlGoogle = "market://details?id=com.brellow.zoomkin2";
  std::string storeUrlApple = "itms-apps://apps.apple.com/app/id0000000000";
  int driversEasyDifficulty = 0;
  int driversMediumDifficulty = 0;
  int driversHardDifficulty = 0;
  std::vector<Team*> availableTeams;
  std::vector<UnlockableData*> unlockableRewards;  // examined in this order
  std::vector<SeasonalEvent*> seasonalEvents;
  engine::Sprite* itemTypePartIcon = nullptr;
  engine::Sprite* itemTypeStickerIcon = nullptr;
  engine::Sprite* itemTypeWheelIcon = nullptr;

  const std::vector<int>& CupPointsAwardedForPosition() const {
    return cupPointsAwardedForPosition;
  }
  float NotFinishedSpeed() const { return notFinishedSpeed; }
  const std::vector<CupData*>& Cups() const { return cups; }
  const std::vector<CupData*>& CupUnlockOrder() const { return cupUnlockOrder; }
  const std::vector<LevelData*>& SingleRaceUnlockOrder() const { return singleRaceUnlockOrder; }
  int FreeSlots() const { return freeSlots; }
  int MaxOwnedSlots() const { return maxOwnedSlots; }
  const std::vector<int>& SlotCosts() const { return slotCosts; }
  int WelcomeFrequency() const { return welcomeFrequency; }
  int MakeAdFrequency() const { return makeAdFrequency; }
  int RaceAdFrequency() const { return raceAdFrequency; }
  const std::string& StoreUrlGoogle() const { return storeUrlGoogle; }
  const std::string& StoreUrlIOS() const { return storeUrlApple; }
  const std::vector<Team*>& AvailableTeams() const { return availableTeams; }
  const std::vector<UnlockableData*>& UnlockableRewards() const { return unlockableRewards; }
  const std::vector<SeasonalEvent*>& SeasonalEvents() const { return seasonalEvents; }
  engine::Sprite* ItemTypePartIcon() const { return itemTypePartIcon; }
  engine::Sprite* ItemTypeStickerIcon() const { return itemTypeStickerIcon; }
  engine::Sprite* ItemTypeWheelIcon() const { return itemTypeWheelIcon; }

  // Easy and Medium their own counts; any other value, Hard included, the hard count.
  int GetDriversForDifficulty(Difficulty difficulty) const;

  // `numOfTeams` different teams drawn at random from `availableTeams`, never one with the
  // player team's Id, in drawing order. When the pool holds fewer such teams than asked for, all
  // of them are returned (in drawing order) instead of drawing forever.
  std::vector<Team*> GetTeamsExcluding(const Team* playerTeam, int numOfTeams) const;

  // The required cups of every reward that gives this very body, in reward order; a cup appears
  // more than once when several rewards name the body.
  std::vector<CupData*> GetCupsRequiredToUnlock(const VehicleBodyData* vehicleBody) const;
};

}  // namespace zk
