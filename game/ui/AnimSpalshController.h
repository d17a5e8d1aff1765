#pragma once

#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/serial/TypeRegistry.h"

namespace engine {
class SkeletonGraphic;
}

namespace zk {

class HandleSkeletonAudioEvents;
class CharacterSplashData;

// The characters of the title screen: every few seconds the next one in the list pops up on its
// side, plays its animation and slides away again, so they take turns.
class AnimSpalshController : public engine::Component {
 public:
  ENGINE_TYPE_NAME(AnimSpalshController)
  void Visit(engine::FieldVisitor& v) override;

  static constexpr float kOutX = 500.0f;
  static constexpr float kSlideSeconds = 0.5f;
  static constexpr float kSlideLead = 0.1f;
  static constexpr float kAllOutSeconds = 0.1f;

  // Starts the turns (the first character plays at once).
  void Activate();
  // Moves both characters out of sight at once (a panel is about to cover the screen).
  void SendAllOut();

  bool autoStart = true;
  std::vector<CharacterSplashData*> characters;
  float minimumDelay = 5.0f;
  float maximumDelay = 5.0f;
  engine::SkeletonGraphic* charLeft = nullptr;
  engine::SkeletonGraphic* charRight = nullptr;
  // Play the characters' animation sounds; optional, one per character.
  HandleSkeletonAudioEvents* handleSkeletonAudioEvents = nullptr;
  HandleSkeletonAudioEvents* handleSkeletonAudioEventsRight = nullptr;
  glm::vec3 charLeftInPosition{0.0f, -350.0f, 0.0f};
  glm::vec3 charRightInPosition{0.0f, -350.0f, 0.0f};

  bool isActivated = false;
  bool isCountingDown = false;
  bool isAnimInProgress = false;
  float animDelayTimer = 0.0f;
  int characterIndex = 0;
  CharacterSplashData* currChar = nullptr;

 protected:
  void Start() override;
  void Update() override;

 private:
  void PlayNext();
  void SlideEnded();
};

}  // namespace zk
