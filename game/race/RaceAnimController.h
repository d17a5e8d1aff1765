#pragma once

#include <glm/vec2.hpp>

#include "engine/core/Component.h"
#include "engine/serial/TypeRegistry.h"
#include "engine/tween/Tween.h"

namespace engine {
class SkeletonGraphic;
}

namespace zk {

class HandleSkeletonAudioEvents;
class MakeData;
class TeamMenuData;
class TransitoryLevelData;

// The player's team on the results screen: the two characters rise into view, then idle and
// celebrate in turn until the screen hides them again. Runs on real time.
class RaceAnimController : public engine::Component {
 public:
  ENGINE_TYPE_NAME(RaceAnimController)
  void Visit(engine::FieldVisitor& v) override;

  static constexpr float kOffScreenY = -1150.0f;
  static constexpr float kMix = 0.5f;
  static constexpr float kSwapSeconds = 0.2f;
  static constexpr float kMoveSeconds = 0.5f;
  static constexpr float kPhaseSeconds = 3.0f;

  engine::SkeletonGraphic* charLeft = nullptr;
  engine::SkeletonGraphic* charRight = nullptr;
  glm::vec2 charLeftDefaultPos{-300.0f, 0.0f};
  glm::vec2 charRightDefaultPos{300.0f, 0.0f};
  MakeData* makeData = nullptr;
  TransitoryLevelData* currentData = nullptr;
  TeamMenuData* selectedData = nullptr;
  // One per character: the two characters' animation events play their sounds.
  HandleSkeletonAudioEvents* handleSkeletonAudioEvents = nullptr;
  HandleSkeletonAudioEvents* handleSkeletonAudioEventsRight = nullptr;
  bool idleOnly = false;
  float minimumDelay = 5.0f;
  float maximumDelay = 5.0f;

  void Show(bool idle = false);
  void Hide();
  // Whether the characters are celebrating now (for tests and the results screen).
  bool Celebrating() const { return celebrating; }

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void SetData(TeamMenuData* data);
  void Swap();
  void AnimateIn();
  void Idle();
  void Celebrate();
  void KillAll();

  engine::Tween leftMove;
  engine::Tween rightMove;
  engine::Tween phase;
  bool celebrating = false;
};

}  // namespace zk
