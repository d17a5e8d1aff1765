/*
 * Carries a cup from its start to its finish. StartNewCup resets everything and seeds the
 * standings, each AdvanceCup call records one race, and the call for the last race sets
 * hasCupFinished. levelResults holds one sorted list per recorded race, while
 * standingsAcrossLevels holds the standings from before each of them, keyed one lower than the
 * race. The getters also answer for unrecorded races, with current standings or placeholder
 * results, so a screen can ask before the first race.
 */
#include "game/results/CupStandings.h"

#include <algorithm>
#include <utility>

#include "engine/serial/FieldVisitor.h"
#include "game/core/GameConfigData.h"
#include "game/core/TransitoryLevelData.h"
#include "game/results/CupData.h"
#include "game/results/LevelData.h"

namespace zk {

void CupStandings::Visit(engine::FieldVisitor& v) {
  engine::Field(v, "transitoryLevelData", transitoryLevelData);
  engine::Field(v, "gameConfigData", gameConfigData);
}

void CupStandings::OnLoaded() {
  // Init clears only the two standings maps, so the flags are reset separately.
  Init();
  isCupInProgress = false;
  hasCupFinished = false;
}

// Clamps the index: in a three-race cup 3 gives race 2 and -1 gives race 0. CurrLevel after the
// last race is therefore still that race, and PrevLevel before the first is the first.
LevelData* CupStandings::LevelAt(int index) const {
  if (cup == nullptr || cup->levels.empty()) return nullptr;
  const int last = cup->LevelCount() - 1;
  return cup->levels[static_cast<std::size_t>(std::clamp(index, 0, last))];
}

LevelData* CupStandings::CurrLevel() const {
  return LevelAt(currLevelIndex);
}
LevelData* CupStandings::PrevLevel() const {
  return LevelAt(currLevelIndex - 1);
}

void CupStandings::StartNewCup(CupData* newCup, Team* player, const std::vector<Team*>& opponents) {
  ClearAll();
  cup = newCup;
  playerTeam = player;
  opponentTeams = opponents;
  if (transitoryLevelData) {
    // CurrLevel reads cup and currLevelIndex, so this has to follow the reset and the assignment
    // of cup.
    LevelData* first = CurrLevel();
    transitoryLevelData->SetSelectedLevel(first);
    transitoryLevelData->SetSelectedWorld(first ? first->world : nullptr);
  }
  // Opponents take places in list order and the player comes last: with five opponents the player
  // starts at place 6, all on 0 points.
  int place = 1;
  for (const Team* t : opponentTeams) currentStandings[t] = CupStanding(place++, 0);
  currentStandings[playerTeam] = CupStanding(place, 0);
  isCupInProgress = true;
  OnCupStart.Invoke();
}

void CupStandings::AdvanceCup(std::vector<RaceResult> results) {
  if (hasCupFinished) return;
  const Standings before = currentStandings;
  // The first race files the starting standings under -1, the second files those after race 0
  // under 0, and so on. The newest standings have no key yet and live only in currentStandings.
  standingsAcrossLevels[currLevelIndex - 1] = before;
  currentStandings.clear();
  std::stable_sort(results.begin(), results.end(), [](const RaceResult& a, const RaceResult& b) {
    return a.HighestPosition < b.HighestPosition;
  });
  levelResults.push_back(results);

  std::vector<std::pair<const Team*, int>> totals;
  // The new table is built from results alone, so a team absent from them drops out. With a points
  // table of 10, 8, 6, a team on 10 that finishes second goes to 18.
  for (const RaceResult& r : results) {
    int points = 0;
    if (auto it = before.find(r.Team); it != before.end()) points = it->second.Points;
    // A position without an entry in the points table earns nothing rather than reading outside.
    const int slot = r.HighestPosition - 1;
    if (gameConfigData && slot >= 0 &&
        slot < static_cast<int>(gameConfigData->cupPointsAwardedForPosition.size()))
      points += gameConfigData->cupPointsAwardedForPosition[static_cast<std::size_t>(slot)];
    totals.emplace_back(r.Team, points);
  }
  // Being stable, the sort leaves teams with equal totals in this race's finishing order; they
  // still get different places.
  std::stable_sort(totals.begin(), totals.end(),
                   [](const auto& a, const auto& b) { return a.second > b.second; });
  int place = 1;
  for (const auto& [team, points] : totals) currentStandings[team] = CupStanding(place++, points);
  // Listeners run while currLevelIndex still names the race just recorded; those of OnCupFinish
  // see it already raised.
  OnStandingsChanged.Invoke();

  ++currLevelIndex;
  if (cup && currLevelIndex < cup->LevelCount()) {
    if (transitoryLevelData) transitoryLevelData->SetSelectedLevel(CurrLevel());
  } else {
    isCupInProgress = false;
    hasCupFinished = true;
    OnCupFinish.Invoke();
  }
}

CupStandings::Standings CupStandings::GetStandingsByLevel(int levelIndex) const {
  if (auto it = standingsAcrossLevels.find(levelIndex); it != standingsAcrossLevels.end())
    return it->second;
  return currentStandings;
}

bool CupStandings::IsRecordedRace(int levelIndex) const {
  return levelIndex >= 0 && levelIndex < static_cast<int>(levelResults.size());
}

std::vector<RaceResult> CupStandings::GetRaceResults(int levelIndex) const {
  if (IsRecordedRace(levelIndex)) return levelResults[static_cast<std::size_t>(levelIndex)];
  std::vector<RaceResult> placeholder;
  placeholder.reserve(opponentTeams.size() + 1);
  int position = 1;
  for (const Team* t : opponentTeams) placeholder.emplace_back(t, 0, position++, 0.0f, 0);
  placeholder.emplace_back(playerTeam, 0, position, 0.0f, 0);
  return placeholder;
}

RaceResult CupStandings::GetPlayerRaceResult(int levelIndex) const {
  if (IsRecordedRace(levelIndex)) {
    for (const RaceResult& r : levelResults[static_cast<std::size_t>(levelIndex)])
      if (r.Team == playerTeam) return r;
  }
  // One behind all the opponents: with five of them, position 6.
  return RaceResult(playerTeam, 0, static_cast<int>(opponentTeams.size()) + 1, 0.0f, 0);
}

bool CupStandings::DidPlayerWin() const {
  // Leading partway through does not count as a win.
  if (!hasCupFinished || currentStandings.empty()) return false;
  auto it = currentStandings.find(playerTeam);
  return it != currentStandings.end() && it->second.Place == 1;
}

void CupStandings::ClearAll() {
  cup = nullptr;
  playerTeam = nullptr;
  opponentTeams.clear();
  levelResults.clear();
  currLevelIndex = 0;
  standingsAcrossLevels.clear();
  currentStandings.clear();
  isCupInProgress = false;
  hasCupFinished = false;
}

void CupStandings::Init() {
  standingsAcrossLevels.clear();
  currentStandings.clear();
}

ENGINE_REGISTER_ASSET(CupStandings);

}  // namespace zk
