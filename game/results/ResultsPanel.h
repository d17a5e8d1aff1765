#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/serial/TypeRegistry.h"
#include "engine/tween/Tween.h"
#include "game/results/NewRecord.h"
#include "game/results/RaceResult.h"
#include "game/scenes/SceneName.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Sprite;
class Text;
}  // namespace engine

namespace zk {

class PlayerData;
class RaceAnimController;
class RaceInfoData;
class TransitoryLevelData;
class UnlockScreen;

// The single race's results: stars, place, time, coins and the record badges, with replay,
// continue and levels. Every button goes through the queued unlocks and the reward-ad offer
// before its scene loads.
class ResultsPanel : public engine::Component {
 public:
  ENGINE_TYPE_NAME(ResultsPanel)
  void Visit(engine::FieldVisitor& v) override;

  enum class Choice { Replay, Continue, Levels };

  TransitoryLevelData* transLevelData = nullptr;
  RaceInfoData* raceInfo = nullptr;
  PlayerData* playerData = nullptr;
  UnlockScreen* unlockScreen = nullptr;
  RaceAnimController* raceAnimController = nullptr;
  engine::GameObject* wrapperTransform = nullptr;
  engine::GameObject* bg = nullptr;
  engine::GameObject* fg = nullptr;
  engine::Text* postionText = nullptr;
  engine::Text* timeText = nullptr;
  engine::Text* coinsText = nullptr;
  engine::GameObject* timeRecord = nullptr;
  engine::GameObject* coinsRecord = nullptr;
  // The rows' right-to-left layout; both are filled, so a language switch shows the same values.
  engine::Text* postionTextRTL = nullptr;
  engine::Text* timeTextRTL = nullptr;
  engine::Text* coinsTextRTL = nullptr;
  engine::GameObject* timeRecordRTL = nullptr;
  engine::GameObject* coinsRecordRTL = nullptr;
  engine::Image* starsImage = nullptr;
  engine::Sprite* noStars = nullptr;
  engine::Sprite* oneStars = nullptr;
  engine::Sprite* twoStars = nullptr;
  engine::Sprite* threeStars = nullptr;
  engine::Ref<engine::Button> levelsBtn;
  engine::Ref<engine::Button> replayBtn;
  engine::Ref<engine::Button> continueBtn;

  void Show(const NewRecord& records, const RaceResult& playerResult);
  void Hide();
  void Press(Choice choice);
  bool Showing() const { return showing; }
  // The scene a choice leads to (and the hand-off changes it makes on the way).
  static SceneName NextScene(Choice choice, TransitoryLevelData& tld, const PlayerData* player);

  const NewRecord& Records() const { return newRecords; }
  const RaceResult& Results() const { return results; }

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void Fill();
  void PressReplay() { Press(Choice::Replay); }
  void PressContinue() { Press(Choice::Continue); }
  void PressLevels() { Press(Choice::Levels); }
  void AfterUnlocks();

  NewRecord newRecords;
  RaceResult results;
  Choice pending = Choice::Continue;
  bool pressed = false;
  bool showing = false;
  engine::Tween fgTween;
  engine::Tween delay;
};

}  // namespace zk
