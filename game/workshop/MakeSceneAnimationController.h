#pragma once

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/serial/TypeRegistry.h"
#include "engine/tween/Tween.h"

namespace engine {
class SkeletonGraphic;
}

namespace zk {

class HandleSkeletonAudioEvents;
class MakeVehicle;
class Station;
class TeamMakeData;

// The workshop's decoration: the driving team's characters lean in now and then, and a tool
// plays as each station is left forward (lever, spanner, spray, blower, polish). Real time.
class MakeSceneAnimationController : public engine::Component {
 public:
  ENGINE_TYPE_NAME(MakeSceneAnimationController)
  void Visit(engine::FieldVisitor& v) override;

  static constexpr float kOutX = 500.0f;

  HandleSkeletonAudioEvents* handleSkeletonAudioEvents = nullptr;
  float minimumDelay = 5.0f;
  float maximumDelay = 5.0f;
  engine::SkeletonGraphic* charLeft = nullptr;
  engine::SkeletonGraphic* charRight = nullptr;
  engine::SkeletonGraphic* blowerSkeleton = nullptr;
  engine::SkeletonGraphic* leverSkeleton = nullptr;
  engine::SkeletonGraphic* polishSkeleton = nullptr;
  engine::SkeletonGraphic* spannerSkeleton = nullptr;
  engine::SkeletonGraphic* spraySkeleton = nullptr;
  glm::vec3 charLeftInPosition{40.0f, -374.0f, 0.0f};
  glm::vec3 charRightInPosition{-40.0f, -374.0f, 0.0f};
  glm::vec3 spannerStartPos{0.0f};
  // Where the spanner reaches for the wheels.
  MakeVehicle* makeVehicle = nullptr;

  void SetCharacters(TeamMakeData* teamMakeData);
  void StartCharacterAnims();
  void StopCharacterAnims();
  // The tool that goes with leaving `station` forward.
  void PlayToolFor(const Station* station);
  void PlayTool(engine::SkeletonGraphic* tool);
  void PlaySpanner();
  bool Appearing() const { return appearing; }

 protected:
  void OnDestroy() override;

 private:
  void Appear();
  glm::vec2 CanvasPointOf(glm::vec3 world) const;

  engine::Tween characterTween;
  engine::Tween slideTween;
  bool appearing = false;
};

}  // namespace zk
