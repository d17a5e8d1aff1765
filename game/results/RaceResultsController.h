#pragma once

#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/serial/TypeRegistry.h"
#include "engine/tween/Tween.h"
#include "game/results/RaceResult.h"

namespace engine {
class Button;
class GameObject;
}  // namespace engine

namespace zk {

class CupProgressPanel;
class CupStandingsPanel;
class CupWinCelebration;
class PlayerData;
class RaceAnimController;
class RaceInfoData;
class ResultsPanel;
class TransitoryLevelData;
class UnlockScreen;

// Turns the race's end into its results: books the coins, feeds the cup or the level's records
// and unlocks at once, saves 3 s later and shows the single race's panel or the cup's table,
// leaderboard and celebration, then the unlocks, then the next scene.
class RaceResultsController : public engine::Component {
 public:
  ENGINE_TYPE_NAME(RaceResultsController)
  void Visit(engine::FieldVisitor& v) override;

  static constexpr float kShowAfter = 3.0f;

  TransitoryLevelData* tld = nullptr;
  PlayerData* playerData = nullptr;
  RaceInfoData* raceInfo = nullptr;
  RaceAnimController* raceAnimController = nullptr;
  engine::GameObject* background = nullptr;
  engine::GameObject* flash = nullptr;
  ResultsPanel* resultsPanel = nullptr;
  CupStandingsPanel* cupStandingsPanel = nullptr;
  CupProgressPanel* cupProgressPanel = nullptr;
  CupWinCelebration* cupWinCelebration = nullptr;
  UnlockScreen* unlockScreen = nullptr;
  engine::GameObject* homeBtn = nullptr;
  engine::GameObject* settingsBtn = nullptr;
  engine::Ref<engine::Button> continueBtn;

  void OnRaceEndWithResults(std::vector<RaceResult> results, RaceResult playerResult);
  void ShowCupStandings();
  void ContinueCup();
  // Whether the results were booked and saved for this race (for tests and the demo).
  bool Booked() const { return booked; }
  bool Saved() const { return saved; }

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void Subscribe(bool on);
  engine::Routine ShowResults(RaceResult playerResult);
  void ShowContinueBtn(bool instant, std::function<void()> action);
  void HideContinueBtn();
  void ShowUnlocks(std::function<void()> then);
  void PressContinue();

  std::function<void()> continueAction;
  engine::Tween continueTween;
  engine::Tween delay;
  bool booked = false;
  bool saved = false;
};

}  // namespace zk
