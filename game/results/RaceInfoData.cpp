/*
 * Holds the state of the current race and raises events as it changes. Outside calls take the race
 * from setup through countdown and start to its end, while the time, the counters and the shared
 * running order are updated in between. Results gather one per team, either made directly or
 * estimated for racers still without one. EndRace hands out whatever has gathered by then, so
 * missing results must be generated before it, or at the latest by an OnRaceEnd handler.
 */
#include "game/results/RaceInfoData.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/serial/FieldVisitor.h"
#include "game/audio/SoundManager.h"
#include "game/core/GameConfigData.h"
#include "game/services/AnalyticsManager.h"

namespace zk {

ENGINE_REGISTER_ASSET(RaceInfoData);

namespace {

constexpr float kMilestoneSeconds = 30.0f;

void TrackRaceInteraction(const char* name, const char* event) {
  if (AnalyticsManager* analytics = AnalyticsManager::Instance())
    analytics->TrackRaceInteraction(name, event);
}

}  // namespace

RaceInfoData::RaceInfoData() {
  Reset();
}

void RaceInfoData::Visit(engine::FieldVisitor& v) {
  engine::Field(v, "gameConfigData", gameConfigData);
}

void RaceInfoData::OnLoaded() {
  Reset();
}

// Clears the results, counters and race flags, but leaves isPaused and raceHasEnded alone;
// StartRace sets both itself after calling this.
void RaceInfoData::Reset() {
  results = {};
  isUIDown = false;
  isRaceInProgress = false;
  coinsCollected = 0;
  bananaSkins = 0;
  totalCoins = 0;
  raceTime = 0;
  OnResetComplete.Invoke();
}

void RaceInfoData::BeginRaceSetup() {
  SoundManager::StopMusic();
  Reset();
  raceHasEnded = false;
}

void RaceInfoData::SetDifficulty(zk::Difficulty difficulty) {
  // Stored before either event, so handlers of both already read the new level.
  difficultyLevel = difficulty;
  OnDifficultySet.Invoke();
  OnRaceSetupBegin.Invoke();
}

void RaceInfoData::StartTrackPreview() {
  OnPreviewTrack.Invoke();
}

void RaceInfoData::StartCountdown() {
  OnCountdownStarted.Invoke();
}

// Raises the countdown event itself, so calling StartCountdown as well would announce the
// countdown twice.
void RaceInfoData::TeamZoomFinished() {
  OnTeamZoomFinish.Invoke();
  OnCountdownStarted.Invoke();
}

void RaceInfoData::VehicleSetupFinished(VehicleControllerV2* player) {
  OnVehicleSetupFinished.Invoke(player);
}

void RaceInfoData::StartRace() {
  // Has to come before the assignments below, because Reset turns isRaceInProgress off again.
  Reset();
  engine::Time::SetTimeScale(1);
  raceHasEnded = false;
  isRaceInProgress = true;
  isPaused = false;
  OnRaceStart.Invoke();
  if (SoundManager::exists())
    if (SoundManager* sound = SoundManager::Instance()) sound->Play();
  TrackRaceInteraction("game start", "gamestart");
}

void RaceInfoData::UpdateRacetime(float seconds) {
  // Strictly above the limit: 30.0 does not count, 30.1 does. The flag keeps the later updates
  // from reporting it again.
  if (seconds > kMilestoneSeconds && !isMilestoneComplete) {
    if (AnalyticsManager* analytics = AnalyticsManager::Instance())
      analytics->RaceOverThirtySecondsMilestoneComplete();
    isMilestoneComplete = true;
  }
  raceTime = seconds;
}

void RaceInfoData::UpdateRaceOrder(std::shared_ptr<RacerList> order) {
  // Only the pointer is taken over, so when the owner re-sorts the same list the new order is seen
  // here without another call.
  raceOrder = std::move(order);
}

void RaceInfoData::CollectCoin() {
  ++coinsCollected;
  OnCoinCollected.Invoke();
}

void RaceInfoData::CollectBananas() {
  // Set rather than added to: a second pickup still leaves one skin in hand.
  bananaSkins = 1;
  OnBananaChange.Invoke();
}

void RaceInfoData::UseBanana() {
  // A throw without a skin in hand must not leave a debt for the next crate.
  bananaSkins = std::max(0, bananaSkins - 1);
  isUIDown = false;
  OnBananaChange.Invoke();
}

void RaceInfoData::BananaRangeChange() {
  OnBananaChange.Invoke();
}

void RaceInfoData::UIPressed() {
  // Stays up until UseBanana, Pause, Resume or Reset lowers it.
  isUIDown = true;
}

void RaceInfoData::Pause() {
  isPaused = true;
  isUIDown = false;
  OnPaused.Invoke();
  // Set last, so the OnPaused handlers run before the clock stops.
  engine::Time::SetTimeScale(0);
}

void RaceInfoData::Resume() {
  isPaused = false;
  isUIDown = false;
  OnResumed.Invoke();
  // Goes back to normal speed whatever the scale was before the pause, and only after the
  // OnResumed handlers have run.
  engine::Time::SetTimeScale(1);
}

void RaceInfoData::OnboardingStart(RaceOnboardingPhase phase) {
  OnOnboardingStart.Invoke(phase);
}

void RaceInfoData::OnboardingHit(RaceOnboardingPhase phase, VehicleControllerV2* player) {
  OnOnboarding.Invoke(phase, player);
}

void RaceInfoData::OnboardingEnd(RaceOnboardingPhase phase) {
  OnOnboardingEnd.Invoke(phase);
}

bool RaceInfoData::HasResultFor(const zk::Team* team) const {
  return std::any_of(results.begin(), results.end(),
                     [team](const RaceResult& r) { return r.Team == team; });
}

void RaceInfoData::CreateResultForTeam(const zk::Team* team, bool isPlayer, int finishPosition) {
  CreateResultForTeam(team, isPlayer, finishPosition, raceTime);
}

void RaceInfoData::CreateResultForTeam(const zk::Team* team, bool isPlayer, int finishPosition,
                                       float desiredTime) {
  // A result without a team could not be matched to anyone in the standings.
  if (team == nullptr || HasResultFor(team)) return;
  // finishPosition counts from 0, so the winner gets 3 - 0 = 3 stars, second 2, third 1. Sixth
  // would give 3 - 5 = -2, which the clamp raises to 0. The stored position is one higher, making
  // the winner 1.
  const int stars = std::clamp(maxStars - finishPosition, 0, maxStars);
  const auto time = static_cast<float>(RoundTime(desiredTime));
  results.emplace_back(team, stars, finishPosition + 1, time, coinsCollected);
  if (isPlayer) playerResult = results.back();
}

void RaceInfoData::GenerateMissingResults(const engine::Transform& finishLine) {
  if (!raceOrder || results.size() >= raceOrder->size()) return;
  const double finishX = finishLine.position().x;
  const float speed = gameConfigData ? gameConfigData->NotFinishedSpeed() : 0.0f;
  // Without a usable speed the distance cannot be turned into time: the racers still get their
  // places, with the race time as it stands.
  const bool canEstimate = std::isfinite(speed) && speed > 0;
  const RacerList& order = *raceOrder;
  // The index is the finishing place. Racers that already have a result are skipped but still use
  // up their index, so with three finishers at the front the next racer is recorded as fourth.
  for (std::size_t i = 0; i < order.size(); ++i) {
    BaseVehicleController* racer = order[i].get();
    if (racer == nullptr || racer->Team == nullptr || HasResultFor(racer->Team)) continue;
    double time = raceTime;
    if (canEstimate) {
      const double x = racer->TrackX();
      // Remaining distance over speed is added to the race time: at 40 s, with the line at x 500,
      // a racer at 440 and speed 20, that gives 40 + 60 / 20 = 43 s. A racer beyond the line gets
      // less than the race time, and the clamp below stops it going under zero.
      if (std::isfinite(x)) time += (finishX - x) / speed;
    }
    CreateResultForTeam(racer->Team, false, static_cast<int>(i),
                        static_cast<float>(std::max(0.0, time)));
  }
}

void RaceInfoData::EndRace() {
  // The state is settled before the events, so handlers see a finished race. The coin count is
  // left in place because RaceResultsController reads it while handling the results.
  isRaceInProgress = false;
  raceHasEnded = true;
  bananaSkins = 0;
  OnRaceEnd.Invoke();
  OnRaceEndWithResults.Invoke(results, playerResult);
  TrackRaceInteraction("level complete", "levelcomplete");
  SoundManager::PlaySound("chequered_flag", false, 1.0f);
  SoundManager::PlaySound("crowd_start", false, 1.0f);
  SoundManager::PlaySound("crowd_end", false, 1.0f);
}

void RaceInfoData::StartCleanUp() {
  OnStartCleanUp.Invoke();
}

double RaceInfoData::RoundTime(double seconds) {
  if (!std::isfinite(seconds)) return 0;
  // Scaled values this large already have no digits below the fourth decimal.
  if (std::abs(seconds) >= 1e15) return seconds;
  // nearbyint follows the default rounding mode: to nearest, ties to even.
  return std::nearbyint(seconds * 10000.0) / 10000.0;
}

}  // namespace zk
