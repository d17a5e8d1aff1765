/*
 * Plays one race through to its results, tapping the game's buttons and reporting by way of the
 * director. RaceSteps reads the race set-up, chooses a difficulty outside a cup, puts a
 * RaceAutopilot on the player's car and polls RaceInfoData until the race ends or time runs out.
 * It then follows either the single-race panel or the cup's table, leaderboard and celebration.
 * Both paths copy the unlock notifications before the tap that moves on, and both end in
 * UnlocksAndOffer.
 */
#include <cstdio>
#include <string>

#include "engine/core/Find.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/serial/AssetDatabase.h"
#include "engine/ui/Button.h"
#include "game/catalogue/UnlockScreen.h"
#include "game/core/PlayerData.h"
#include "game/core/TransitoryLevelData.h"
#include "game/demo/JourneyDirector.h"
#include "game/demo/JourneySteps.h"
#include "game/demo/RaceAutopilot.h"
#include "game/race/DifficultySelect.h"
#include "game/race/RaceController.h"
#include "game/race/VehicleControllerV2.h"
#include "game/results/CupStandings.h"
#include "game/results/CupWinCelebration.h"
#include "game/results/LevelData.h"
#include "game/results/RaceInfoData.h"
#include "game/results/RaceResultsController.h"
#include "game/results/ResultsPanel.h"
#include "game/services/RewardAdPanel.h"

namespace zk {

namespace {

// A value outside the three enumerators falls through to "?". With no default case, a compiler can
// warn when an enumerator is added.
const char* TypeName(UnlockNotificationType type) {
  switch (type) {
    case UnlockNotificationType::Vehicle:
      return "a vehicle body";
    case UnlockNotificationType::World:
      return "a world";
    case UnlockNotificationType::Cup:
      return "a cup";
  }
  return "?";
}

// Waits for the unlock screen the results open, says what it shows and continues; then says
// no to a reward-ad offer if one comes.
engine::Routine UnlocksAndOffer(JourneyDirector& director, std::vector<UnlockNotification> queued) {
  // The caller has just tapped continue; a lookup made at once could miss the screen that tap
  // opens and skip the unlocks.
  co_await director.Wait(0.8f);
  auto* unlocks = engine::FindObjectOfType<UnlockScreen>();
  if (unlocks != nullptr && unlocks->Showing()) {
    // Reads the list from its last entry to its first: {vehicle, cup} is reported as the cup, then
    // the vehicle.
    for (auto it = queued.rbegin(); it != queued.rend(); ++it)
      director.Say(std::string("unlocked: ") + TypeName(it->Type()));
    // The wait grows with the list, so three entries give kFirstAt + 3 * kEvery before the
    // screenshot.
    co_await director.Wait(UnlockScreen::kFirstAt +
                           UnlockScreen::kEvery * static_cast<float>(queued.size()));
    director.Shoot("Unlocks");
    co_await director.Tap(unlocks->continueBtn.get(), "continue");
  }
  co_await director.Wait(1.5f);
  // Looked for whether or not unlocks were shown; no panel is a normal outcome, not a failure.
  if (auto* offer = engine::FindObjectOfType<RewardAdPanel>()) {
    co_await director.Wait(1.0f);
    co_await director.Tap(offer->noBtn, "no ad");
  }
}

// The race: the difficulty (a single race), the autopilot at the wheel, then the results.
engine::Routine RaceSteps(JourneyDirector& director, int) {
  co_await director.Wait(0.5f);
  auto* tld = engine::AssetDatabase::Get<TransitoryLevelData>("TransitoryLevelData");
  auto* raceInfo = engine::AssetDatabase::Get<RaceInfoData>("RaceInfoData");
  auto* player = engine::AssetDatabase::Get<PlayerData>("PlayerData");
  auto* race = engine::FindObjectOfType<RaceController>();
  // All four are dereferenced further down without another check, so one missing pointer ends the
  // steps here.
  if (tld == nullptr || raceInfo == nullptr || race == nullptr || player == nullptr) {
    director.Finish(false, "race: no race set-up");
    co_return;
  }
  // Read once, before the race: if the cup stops being in progress when its last race ends, the
  // results still take the cup path.
  const bool cup = tld->SelectedGameMode() == GameMode::Cup && tld->IsCupInProgress();
  const LevelData* level = tld->SelectedLevel();
  std::string line = std::string("race: ") + (level != nullptr ? level->name() : "?");
  if (tld->IsTutorialRace()) line += ", the first race";
  // The index counts from zero, so index 0 is reported as cup race 1.
  if (cup) line += ", cup race " + std::to_string(tld->CupStandings()->CurrLevelIndex() + 1);
  director.Say(line);
  if (!cup) {
    auto* pick = engine::FindObjectOfType<DifficultySelect>();
    co_await director.Wait(1.0f);
    // Index 1 needs at least two buttons. A choice already made is left alone.
    if (pick != nullptr && !pick->IsChosen() && pick->difficultyButtons.size() >= 2)
      co_await director.Tap(pick->difficultyButtons[1], "medium");
  }
  co_await director.Wait(0.5f);
  VehicleControllerV2* me = race->PlayerVehicle();
  if (me == nullptr) {
    director.Finish(false, "race: the player's car was not built");
    co_return;
  }
  // The autopilot does nothing while its car is null, so Attach is what sets it going.
  me->gameObject()->AddComponent<RaceAutopilot>()->Attach(me, race, raceInfo);
  float waited = 0.0f;
  // Polls once a second and gives up after 240 waits. The count adds up requested waits, not
  // measured time.
  while (!raceInfo->RaceHasEnded() && waited < 240.0f) {
    co_await director.Wait(1.0f);
    waited += 1.0f;
    // The player's car under way in the first race.
    if (waited == 6.0f && director.memory["driving shot"]++ == 0) director.Shoot("7_Race-driving");
  }
  // The loop ends on a finish or on the time limit; this tells the two apart.
  if (!raceInfo->RaceHasEnded()) {
    director.Finish(false, "race: the player did not finish");
    co_return;
  }
  const RaceResult result = raceInfo->PlayerResult();
  char buf[96];
  std::snprintf(buf, sizeof buf, "finished: place %d, %d star(s), %d coin(s), %d coins in all",
                result.HighestPosition, result.StarCount, result.CoinsCollected,
                player->NumCoins());
  director.Say(buf);
  // The end may be noticed up to a second late, which only adds to this margin.
  co_await director.Wait(RaceResultsController::kShowAfter + 1.5f);
  auto* results = engine::FindObjectOfType<RaceResultsController>();
  if (results == nullptr) {
    director.Finish(false, "race: no results");
    co_return;
  }
  if (!cup && tld->SelectedGameMode() != GameMode::Cup) {
    auto* panel = engine::FindObjectOfType<ResultsPanel>();
    if (panel == nullptr || !panel->Showing()) {
      director.Finish(false, "results: the panel did not show");
      co_return;
    }
    director.Shoot("Results");
    const NewRecord& r = panel->Records();
    director.Say(std::string("results: ") + (r.FastestTime ? "time record" : "no time record") +
                 (r.CoinsCollected ? ", coins record" : ""));
    // A copy taken before the tap, so later changes to the player's list do not alter what
    // UnlocksAndOffer reads out.
    const std::vector<UnlockNotification> queued = player->UnlockNotifications();
    co_await director.Tap(panel->continueBtn.get(), "continue");
    co_await UnlocksAndOffer(director, queued);
    co_return;
  }
  // The cup: this race's table, the leaderboard, the celebration when won.
  CupStandings* standings = tld->CupStandings();
  director.Shoot("CupRaceTable");
  // The same button serves the table, the leaderboard and the celebration, so the waits between
  // taps keep one tap from landing on the wrong stage.
  co_await director.Tap(results->continueBtn.get(), "continue");
  // The rows take their new places one after another; continue comes back after 3 s.
  co_await director.Wait(7.0f);
  director.Shoot("CupLeaderboard");
  const auto now = standings->GetCurrentStandings();
  const auto mine = now.find(standings->PlayerTeam());
  // A team absent from the standings is simply not reported; the steps carry on.
  if (mine != now.end())
    director.Say("cup standings: place " + std::to_string(mine->second.Place) + ", " +
                 std::to_string(mine->second.Points) + " points");
  const std::vector<UnlockNotification> queued = player->UnlockNotifications();
  co_await director.Tap(results->continueBtn.get(), "continue");
  co_await director.Wait(1.0f);
  // Only a shown celebration needs the third tap. A cup with races left matches neither branch and
  // says nothing.
  if (auto* win = engine::FindObjectOfType<CupWinCelebration>(); win != nullptr && win->Showing()) {
    director.Say("cup won");
    co_await director.Wait(3.5f);
    director.Shoot("CupWin");
    co_await director.Tap(results->continueBtn.get(), "continue");
  } else if (standings->HasCupFinished()) {
    director.Say("cup over, not won");
  }
  co_await UnlocksAndOffer(director, queued);
}

}  // namespace

ZK_JOURNEY_STEPS("7_Race", &RaceSteps);

}  // namespace zk
