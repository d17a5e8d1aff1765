#pragma once

#include "engine/core/Component.h"
#include "engine/serial/TypeRegistry.h"

namespace engine {
class Button;
class GameObject;
}  // namespace engine

namespace zk {

class PlayerData;
class SeasonalEventItem;
class UIEvents;

// The garage's event shop button: drops in while an event runs and the player has a vehicle;
// its red dot goes once every item of the event has been looked at.
class EventShopButton : public engine::Component {
 public:
  ENGINE_TYPE_NAME(EventShopButton)
  void Visit(engine::FieldVisitor& v) override;

  PlayerData* playerData = nullptr;
  UIEvents* events = nullptr;
  engine::Button* shopBtn = nullptr;
  engine::GameObject* redDot = nullptr;

  static constexpr float kHiddenHeight = 200.0f;

  void Refresh();
  void Show();
  void Hide(bool instant);
  void Press();
  bool IsShowing() const { return showing; }

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void HandleItemViewed(SeasonalEventItem* item);
  void UpdateMarker();
  void SetHeight(float y);
  bool showing = false;
};

}  // namespace zk
