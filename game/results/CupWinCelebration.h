/*
 * Declares the trophy screen: its scene references are public fields, while the running tweens and
 * the trophy's rest position stay private to Show, Hide and the tilt chain.
 */
#pragma once

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/serial/TypeRegistry.h"
#include "engine/tween/Tween.h"

namespace engine {
class GameObject;
class Image;
class SkeletonGraphic;
}  // namespace engine

namespace zk {

class HandleSkeletonAudioEvents;
class TeamMenuDataLookup;
class TransitoryLevelData;

// The cup won: the player's team celebrates under the hovering, tilting trophy.
class CupWinCelebration : public engine::Component {
 public:
  ENGINE_TYPE_NAME(CupWinCelebration)
  void Visit(engine::FieldVisitor& v) override;

  TransitoryLevelData* tld = nullptr;
  TeamMenuDataLookup* teamMenuDataLookup = nullptr;
  engine::Image* cup = nullptr;
  engine::SkeletonGraphic* charLeft = nullptr;
  engine::SkeletonGraphic* charRight = nullptr;
  // Distance the trophy moves above and below its rest position, so the full swing is twice this
  // value.
  float travelAmount = 30.0f;
  HandleSkeletonAudioEvents* handleSkeletonAudioEvents = nullptr;
  engine::GameObject* panel = nullptr;

  void Show();
  void Hide();
  bool Showing() const { return showing; }

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void StopAnimations();
  void Tilt(bool up);
  // Local rest position of the trophy, read in Awake; Show needs it to be set.
  glm::vec3 cupStartPos{0.0f};
  engine::Tween hover;
  engine::Tween tilt;
  engine::Tween grow;
  // True from Show until Hide; the tilt chain continues only while it is set.
  bool showing = false;
};

}  // namespace zk
