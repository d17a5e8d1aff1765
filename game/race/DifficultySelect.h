#pragma once

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/serial/TypeRegistry.h"
#include "game/results/Difficulty.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace zk {

class RaceInfoData;
class RaceStart;
class TransitoryLevelData;

// The difficulty picker before a single race; a cup always races at Hard and shows no picker.
// Its choice builds the racers and opens the race set-up.
class DifficultySelect : public engine::Component {
 public:
  ENGINE_TYPE_NAME(DifficultySelect)
  void Visit(engine::FieldVisitor& v) override;
  void Awake() override;
  void Start() override;

  TransitoryLevelData* transitoryLevelData = nullptr;
  RaceStart* raceStart = nullptr;
  RaceInfoData* raceInfo = nullptr;
  engine::GameObject* buttons = nullptr;  // holds the three difficulty buttons
  // Each difficulty button: its value (1 Easy, 2 Medium, 3 Hard).
  std::vector<engine::GameObject*> difficultyButtons;
  std::vector<int> difficultyValues;

  static constexpr float kCupDelay = 0.1f;

  // Bound to the buttons: a value outside 1 ... 3 races Easy.
  void Select(int difficulty);
  void Select(Difficulty difficulty);
  bool IsChosen() const { return chosen; }

 private:
  engine::Routine CupStart();
  engine::Routine FinishAfterPopOut();
  void Finish();

  engine::Transform* wrapperTransform = nullptr;
  bool chosen = false;
};

}  // namespace zk
