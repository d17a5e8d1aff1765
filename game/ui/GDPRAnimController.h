#pragma once

#include <functional>

#include <glm/vec2.hpp>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/serial/TypeRegistry.h"

namespace engine {
class SkeletonGraphic;
}

namespace zk {

class HandleSkeletonAudioEvents;
class TeamMenuData;

// The two team characters of the consent panel: they drop out of sight while the grown-up ticks
// the box, come back when it is unticked, and between times call and answer each other.
class GDPRAnimController : public engine::Component {
 public:
  ENGINE_TYPE_NAME(GDPRAnimController)
  void Visit(engine::FieldVisitor& v) override;

  static constexpr float kOutHeight = -1150.0f;
  static constexpr float kResponseExtraDelay = 5.0f;

  void SetData(TeamMenuData* data);
  void AnimateIn();
  void AnimateOut(std::function<void()> onOut);

  // Where the characters are heading: in (true) or out.
  bool IsIn() const { return isIn_; }
  // The side whose turn it is to call (left first).
  bool IsLeftsTurn() const { return isLeftsTurn; }

  float minimumDelay = 5.0f;
  float maximumDelay = 5.0f;
  glm::vec2 charLeftDefaultPos{-420.0f, -330.0f};
  glm::vec2 charRightDefaultPos{420.0f, -330.0f};
  engine::SkeletonGraphic* charLeft = nullptr;
  engine::SkeletonGraphic* charRight = nullptr;
  // Play the characters' animation sounds; optional, one per character.
  HandleSkeletonAudioEvents* handleSkeletonAudioEvents = nullptr;
  HandleSkeletonAudioEvents* handleSkeletonAudioEventsRight = nullptr;
  float animOutTime = 0.5f;
  float animInTime = 0.5f;
  TeamMenuData* selectedData = nullptr;

 protected:
  void Start() override;

 private:
  engine::Routine CallAndResponse(float firstWait);
  void StopRoutine();
  void StopMoves();

  engine::RoutineHandle routine_;
  bool isLeftsTurn = true;
  bool isIn_ = true;
};

}  // namespace zk
