#pragma once

#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/serial/TypeRegistry.h"
#include "engine/tween/Tween.h"

namespace engine {
class SkeletonGraphic;
}

namespace zk {

class HandleSkeletonAudioEvents;
class TeamMakeData;

// Racing teams taking turns to lean into the screen and wave: the left character, then the
// right one, then the next team's pair, after a pause before each lean. Runs on real time.
class AnimLeanController : public engine::Component {
 public:
  ENGINE_TYPE_NAME(AnimLeanController)
  void Visit(engine::FieldVisitor& v) override;

  static constexpr float kOutX = 500.0f;
  static constexpr float kOutSeconds = 0.5f;
  static constexpr float kLeaveBeforeEnd = 0.1f;
  static constexpr float kStopSeconds = 0.1f;

  bool autoStart = true;
  HandleSkeletonAudioEvents* handleSkeletonAudioEvents = nullptr;
  std::vector<TeamMakeData*> teams;
  float minimumDelay = 5.0f;
  float maximumDelay = 5.0f;
  engine::SkeletonGraphic* charLeft = nullptr;
  engine::SkeletonGraphic* charRight = nullptr;
  glm::vec3 charLeftInPosition{40.0f, -374.0f, 0.0f};
  glm::vec3 charRightInPosition{-40.0f, -374.0f, 0.0f};
  bool isActivated = false;
  bool isCountingDown = false;
  bool isAnimInProgress = false;
  float animDelayTimer = 0.0f;
  int teamIndex = 0;
  int characterIndex = 0;

  void SetCharacters(TeamMakeData* teamData);
  void RandomiseTeam();
  void StopCharacterAnims();

 protected:
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void StartLean(bool right);
  void LeanComplete();

  engine::Tween leanTween;
};

}  // namespace zk
