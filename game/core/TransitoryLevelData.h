#pragma once

#include "engine/serial/DataAsset.h"
#include "engine/serial/TypeRegistry.h"
#include "game/core/GameMode.h"

namespace zk {

class CupData;
class CupStandings;
class LevelData;
class VehicleData;
class WorldData;

// The hand-off record between scenes: what one scene chose for the next. Nothing in it is saved
// but the selected vehicle's slot; it lives for the run.
class TransitoryLevelData : public engine::DataAsset {
 public:
  ENGINE_TYPE_NAME(TransitoryLevelData)
  void Visit(engine::FieldVisitor& v) override;

  zk::GameMode SelectedGameMode() const { return selectedGameMode; }
  void SetSelectedGameMode(zk::GameMode value) { selectedGameMode = value; }
  VehicleData* SelectedVehicle() const { return selectedVehicle; }
  void SetSelectedVehicle(VehicleData* value) { selectedVehicle = value; }
  WorldData* SelectedWorld() const { return selectedWorld; }
  void SetSelectedWorld(WorldData* value) { selectedWorld = value; }
  LevelData* SelectedLevel() const { return selectedLevel; }
  void SetSelectedLevel(LevelData* value) { selectedLevel = value; }
  zk::CupStandings* CupStandings() const { return cupStandings; }
  void SetCupStandings(zk::CupStandings* value) { cupStandings = value; }
  WorldData* JustUnlockedWorld() const { return justUnlockedWorld; }
  void SetJustUnlockedWorld(WorldData* value) { justUnlockedWorld = value; }
  LevelData* JustUnlockedLevel() const { return justUnlockedLevel; }
  void SetJustUnlockedLevel(LevelData* value) { justUnlockedLevel = value; }
  CupData* JustUnlockedCup() const { return justUnlockedCup; }
  void SetJustUnlockedCup(CupData* value) { justUnlockedCup = value; }
  bool IsTutorialRace() const { return isTutorialRace; }
  void SetIsTutorialRace(bool value) { isTutorialRace = value; }

  // Standings are attached and a cup is running on them.
  bool IsCupInProgress() const;

  // Empties every choice and the cup standings; the game mode stays.
  void ClearAll();

 private:
  zk::GameMode selectedGameMode = zk::GameMode::SingleRace;
  VehicleData* selectedVehicle = nullptr;
  WorldData* selectedWorld = nullptr;
  LevelData* selectedLevel = nullptr;
  zk::CupStandings* cupStandings = nullptr;  // configured
  WorldData* justUnlockedWorld = nullptr;
  LevelData* justUnlockedLevel = nullptr;
  CupData* justUnlockedCup = nullptr;
  bool isTutorialRace = false;
};

}  // namespace zk
