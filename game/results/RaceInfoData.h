#pragma once

#include <memory>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/serial/DataAsset.h"
#include "engine/serial/TypeRegistry.h"
#include "game/race/BaseVehicleController.h"
#include "game/race/RaceOnboardingPhase.h"
#include "game/results/Difficulty.h"
#include "game/results/RaceResult.h"

namespace engine {
class Transform;
}

namespace zk {

class GameConfigData;
class Team;
class VehicleControllerV2;

// The race's shared record: its phase, counters and results, and the events through which the
// race scene's components follow it instead of calling each other. It outlives every scene, so
// what it holds of a scene is held weakly.
class RaceInfoData : public engine::DataAsset {
 public:
  // Shared with the race controller, which owns it and re-sorts it every frame; the racers are
  // weak, so a racer destroyed with its scene reads as null.
  using RacerList = std::vector<engine::Ref<BaseVehicleController>>;

  static constexpr int maxStars = 3;

  ENGINE_TYPE_NAME(RaceInfoData)
  RaceInfoData();
  void Visit(engine::FieldVisitor& v) override;
  void OnLoaded() override;

  zk::GameConfigData* gameConfigData = nullptr;  // supplies notFinishedSpeed
  int totalCoins = 0;                            // every coin on the track adds itself

  bool IsRaceInProgress() const { return isRaceInProgress; }
  float RaceTime() const { return raceTime; }
  int CoinsCollected() const { return coinsCollected; }
  int BananaSkins() const { return bananaSkins; }
  bool IsPaused() const { return isPaused; }
  // A HUD button is held: the same touch must not drive the car.
  bool IsUIDown() const { return isUIDown; }
  bool IsMilestoneComplete() const { return isMilestoneComplete; }
  zk::Difficulty DifficultyLevel() const { return difficultyLevel; }
  // Null until the race controller first reports an order.
  const std::shared_ptr<RacerList>& RaceOrder() const { return raceOrder; }
  bool RaceHasEnded() const { return raceHasEnded; }
  // In order of creation.
  const std::vector<RaceResult>& Results() const { return results; }
  const RaceResult& PlayerResult() const { return playerResult; }

  void Reset();
  void BeginRaceSetup();
  void SetDifficulty(zk::Difficulty difficulty);
  void StartTrackPreview();
  void StartCountdown();
  void TeamZoomFinished();
  void VehicleSetupFinished(VehicleControllerV2* player);
  void StartRace();
  void UpdateRacetime(float seconds);
  void UpdateRaceOrder(std::shared_ptr<RacerList> order);
  void CollectCoin();
  void CollectBananas();
  void UseBanana();
  void BananaRangeChange();
  void UIPressed();
  void Pause();
  void Resume();
  void OnboardingStart(RaceOnboardingPhase phase);
  void OnboardingHit(RaceOnboardingPhase phase, VehicleControllerV2* player);
  void OnboardingEnd(RaceOnboardingPhase phase);
  // A team is recorded once; later calls for it change nothing. Without a team, nothing is made.
  void CreateResultForTeam(const zk::Team* team, bool isPlayer, int finishPosition);
  void CreateResultForTeam(const zk::Team* team, bool isPlayer, int finishPosition,
                           float desiredTime);
  // Places the racers still on the track by the current race order and estimates their times
  // from their distance to the line.
  void GenerateMissingResults(const engine::Transform& finishLine);
  void EndRace();
  void StartCleanUp();

  // Four decimal places, halves to even, on the value scaled in double precision (so a scaled
  // value that lands exactly on .5 goes to the even neighbour). Non-finite times become 0.
  static double RoundTime(double seconds);

  engine::Event<> OnRaceSetupBegin;
  engine::Event<> OnTeamZoomFinish;
  engine::Event<> OnPreviewTrack;
  engine::Event<> OnCountdownStarted;
  engine::Event<VehicleControllerV2*> OnVehicleSetupFinished;
  engine::Event<> OnRaceStart;
  engine::Event<> OnPaused;
  engine::Event<> OnResumed;
  engine::Event<RaceOnboardingPhase, VehicleControllerV2*> OnOnboarding;
  engine::Event<RaceOnboardingPhase> OnOnboardingStart;
  engine::Event<RaceOnboardingPhase> OnOnboardingEnd;
  engine::Event<> OnRaceEnd;
  // Copies, so a handler that resets the record cannot change what later handlers receive.
  engine::Event<std::vector<RaceResult>, RaceResult> OnRaceEndWithResults;
  engine::Event<> OnStartCleanUp;
  engine::Event<> OnCoinCollected;
  engine::Event<> OnBananaChange;
  engine::Event<> OnResetComplete;
  engine::Event<> OnDifficultySet;

 private:
  bool HasResultFor(const zk::Team* team) const;

  bool isRaceInProgress = false;
  float raceTime = 0;
  int coinsCollected = 0;
  int bananaSkins = 0;
  bool isPaused = false;
  bool isUIDown = false;
  // Once per run: a reset or a new race never clears it.
  bool isMilestoneComplete = false;
  zk::Difficulty difficultyLevel = zk::Difficulty::Easy;
  std::shared_ptr<RacerList> raceOrder;
  bool raceHasEnded = false;
  std::vector<RaceResult> results;
  RaceResult playerResult;
};

}  // namespace zk
