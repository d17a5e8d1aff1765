#pragma once

#include <map>
#include <vector>

#include "engine/core/Event.h"
#include "engine/serial/DataAsset.h"
#include "engine/serial/TypeRegistry.h"
#include "game/results/CupStanding.h"
#include "game/results/RaceResult.h"

namespace zk {

class CupData;
class GameConfigData;
class LevelData;
class Team;
class TransitoryLevelData;

// The one live record of the cup being played: its teams, the races recorded so far and the
// standings after each.
class CupStandings : public engine::DataAsset {
 public:
  using Standings = std::map<const Team*, CupStanding>;

  ENGINE_TYPE_NAME(CupStandings)
  void Visit(engine::FieldVisitor& v) override;
  void OnLoaded() override;

  TransitoryLevelData* transitoryLevelData = nullptr;
  GameConfigData* gameConfigData = nullptr;

  CupData* Cup() const { return cup; }
  Team* PlayerTeam() const { return playerTeam; }
  const std::vector<Team*>& OpponentTeams() const { return opponentTeams; }
  int CurrLevelIndex() const { return currLevelIndex; }
  int PrevLevelIndex() const { return currLevelIndex - 1; }
  LevelData* CurrLevel() const;
  LevelData* PrevLevel() const;
  const std::vector<std::vector<RaceResult>>& LevelResults() const { return levelResults; }
  bool IsCupInProgress() const { return isCupInProgress; }
  bool HasCupFinished() const { return hasCupFinished; }

  void StartNewCup(CupData* newCup, Team* player, const std::vector<Team*>& opponents);
  // Records one race and updates the standings; ignored once the cup has finished.
  void AdvanceCup(std::vector<RaceResult> results);

  Standings GetCurrentStandings() const { return currentStandings; }
  // The snapshot under that key (-1 the starting standings, k after race k once a later race is
  // recorded), else the current standings.
  Standings GetStandingsByLevel(int levelIndex) const;
  // The sorted results of a recorded race; for any other index a placeholder: the opponents in
  // order at positions 1, 2, ..., then the player, everything else 0.
  std::vector<RaceResult> GetRaceResults(int levelIndex) const;
  // The player's result of a recorded race; otherwise (or when it holds none) the player last
  // with everything else 0.
  RaceResult GetPlayerRaceResult(int levelIndex) const;
  bool DidPlayerWin() const;

  void ClearAll();
  void Init();

  engine::Event<> OnCupStart;
  engine::Event<> OnStandingsChanged;
  engine::Event<> OnCupFinish;

 private:
  LevelData* LevelAt(int index) const;
  bool IsRecordedRace(int levelIndex) const;

  CupData* cup = nullptr;
  Team* playerTeam = nullptr;
  std::vector<Team*> opponentTeams;
  int currLevelIndex = 0;
  std::vector<std::vector<RaceResult>> levelResults;
  bool isCupInProgress = false;
  bool hasCupFinished = false;
  std::map<int, Standings> standingsAcrossLevels;
  Standings currentStandings;
};

}  // namespace zk
