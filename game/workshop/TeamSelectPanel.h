#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/serial/TypeRegistry.h"
#include "engine/tween/Tween.h"
#include "game/ui/ICarouselItem.h"

namespace engine {
class Button;
class Image;
class SkeletonGraphic;
}  // namespace engine

namespace zk {

class HandleSkeletonAudioEvents;
class MakeData;
class TeamMenuData;
class TeamSelectScene;
class TransitoryLevelData;

// One team in the team-selection carousel: its two characters on a backdrop, and its own button
// that picks the team. The centred panel strikes a pose.
class TeamSelectPanel : public engine::Component, public ICarouselItem {
 public:
  ENGINE_TYPE_NAME(TeamSelectPanel)
  void Visit(engine::FieldVisitor& v) override;

  TransitoryLevelData* transitoryLevelData = nullptr;
  zk::MakeData* MakeData = nullptr;
  engine::Image* mask = nullptr;
  engine::Ref<engine::Button> playButton;
  engine::Ref<engine::Button> cogButton;
  engine::SkeletonGraphic* charLeft = nullptr;
  engine::SkeletonGraphic* charRight = nullptr;
  TeamMenuData* teamMenuData = nullptr;
  // One per character: their animation events play the characters' sounds.
  HandleSkeletonAudioEvents* handleSkeletonAudioEvents = nullptr;
  HandleSkeletonAudioEvents* handleSkeletonAudioEventsRight = nullptr;

  void Setup(TeamMenuData* data, TeamSelectScene* owner = nullptr);
  // Picks this panel's team for the slot being made and goes on to the helmets.
  void OnClick();
  // The left character after `delayLeft`, the right one after `delayRight`: "pose", then
  // "pose_idle" looping.
  void Pose(float delayLeft, float delayRight);
  void SetButtonResponds(bool responds);

  // ICarouselItem
  engine::GameObject* GO() override;
  engine::Transform* Transform() override;
  void OnMoveStart(int targetIndex, int currentIndex) override;
  void OnMoveEnd(int currentIndex) override;
  void OnSelected() override;
  void OnDeselected() override;

 protected:
  void OnDestroy() override;

 private:
  static void Idle(engine::SkeletonGraphic* character);
  static void PoseNow(engine::SkeletonGraphic* character);

  TeamSelectScene* scene = nullptr;
  engine::Tween poseLeft;
  engine::Tween poseRight;
  bool bound = false;
};

}  // namespace zk
