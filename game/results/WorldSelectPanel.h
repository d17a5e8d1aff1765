#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/serial/TypeRegistry.h"
#include "engine/tween/Tween.h"
#include "game/ui/ICarouselItem.h"

namespace engine {
class Button;
class GameObject;
class Image;
}  // namespace engine

namespace zk {

class TransitoryLevelData;
class WorldData;

// One world on the world screen: its picture; a tap on an open world plays it like the play
// button. A locked world is dimmed under a padlock and cannot be tapped.
class WorldSelectPanel : public engine::Component, public ICarouselItem {
 public:
  ENGINE_TYPE_NAME(WorldSelectPanel)
  void Visit(engine::FieldVisitor& v) override;

  static constexpr float kRespondAfter = 0.5f;

  TransitoryLevelData* transitoryLevelData = nullptr;
  engine::Ref<engine::Button> panelButton;
  engine::Image* panelImage = nullptr;
  engine::GameObject* lockIcon = nullptr;
  WorldData* worldData = nullptr;

  void Setup(WorldData* world);
  // What the play button and a tap do: the world is chosen and the level screen loads.
  void Play();
  bool Open() const;

  engine::GameObject* GO() override;
  engine::Transform* Transform() override;
  void OnMoveStart(int targetIndex, int currentIndex) override;
  void OnMoveEnd(int currentIndex) override;
  void OnSelected() override {}
  void OnDeselected() override {}

 protected:
  void OnDestroy() override;

 private:
  void Clicked();
  engine::Tween respondTween;
};

}  // namespace zk
