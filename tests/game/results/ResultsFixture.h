#pragma once

#include <string>
#include <vector>

#include "engine/core/Find.h"
#include "engine/core/SceneManager.h"
#include "engine/serial/AssetDatabase.h"
#include "game/catalogue/UnlockScreen.h"
#include "game/results/CupStandings.h"
#include "game/results/LevelData.h"
#include "game/results/RaceInfoData.h"
#include "game/results/RaceResultsController.h"
#include "game/results/ResultsPanel.h"
#include "game/workshop/Team.h"
#include "tests/game/vehicle/GarageFixture.h"

namespace testing_support {

// The shipped race scene with a player's vehicle and a level, finished by hand at a chosen
// place, time and coin count, so that the results screens run as in the game.
class ResultsFixture : public GarageFixture {
 protected:
  void SetUp() override {
    GarageFixture::SetUp();
    raceInfo = engine::AssetDatabase::Get<zk::RaceInfoData>("RaceInfoData");
    standings = engine::AssetDatabase::Get<zk::CupStandings>("CupStandings");
    Fill(0, 0, false);
    tld->SetSelectedVehicle(player->vehicleData.at(0));
  }

  zk::LevelData* Level(const std::string& name) const {
    return engine::AssetDatabase::Get<zk::LevelData>(name);
  }
  const zk::Team* PlayerTeam() const { return tld->SelectedVehicle()->team; }

  void OpenRace(zk::LevelData* level) {
    tld->SetSelectedLevel(level);
    engine::SceneManager::LoadScene("7_Race");
    Frames(10);
  }
  zk::RaceResultsController* Controller() const {
    return engine::FindObjectOfType<zk::RaceResultsController>();
  }
  zk::ResultsPanel* Panel() const { return engine::FindObjectOfType<zk::ResultsPanel>(); }
  zk::UnlockScreen* Unlocks() const { return engine::FindObjectOfType<zk::UnlockScreen>(); }

  // Ends the race with the teams finishing in the order given (the player among them).
  void Finish(const std::vector<const zk::Team*>& order, float time, int coins) {
    raceInfo->StartRace();
    for (int i = 0; i < coins; ++i) raceInfo->CollectCoin();
    raceInfo->UpdateRacetime(time);
    for (std::size_t i = 0; i < order.size(); ++i)
      raceInfo->CreateResultForTeam(order[i], order[i] == PlayerTeam(), static_cast<int>(i),
                                    time + static_cast<float>(i));
    raceInfo->EndRace();
  }
  // The player alone at a place (1-based) among unnamed rivals.
  void FinishAt(int place, float time, int coins) {
    raceInfo->StartRace();
    for (int i = 0; i < coins; ++i) raceInfo->CollectCoin();
    raceInfo->UpdateRacetime(time);
    raceInfo->CreateResultForTeam(PlayerTeam(), true, place - 1, time);
    raceInfo->EndRace();
  }
  void Seconds(float s) { Frames(static_cast<int>(s / 0.02f + 0.5f)); }

  zk::RaceInfoData* raceInfo = nullptr;
  zk::CupStandings* standings = nullptr;
};

}  // namespace testing_support
