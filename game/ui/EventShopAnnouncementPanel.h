#pragma once

#include "engine/core/Component.h"
#include "engine/serial/TypeRegistry.h"

namespace engine {
class Button;
class GameObject;
class Image;
class RectTransform;
}  // namespace engine

namespace zk {

class PlayerData;
class UIEvents;

// The running event's announcement in the garage: its picture, a button into the event shop and a
// close button. The garage asks for it once a player with a vehicle has not seen it yet.
class EventShopAnnouncementPanel : public engine::Component {
 public:
  ENGINE_TYPE_NAME(EventShopAnnouncementPanel)
  void Visit(engine::FieldVisitor& v) override;

  PlayerData* playerData = nullptr;
  UIEvents* events = nullptr;
  engine::GameObject* cover = nullptr;
  engine::RectTransform* panel = nullptr;
  engine::Image* splashImage = nullptr;
  engine::Button* shopBtn = nullptr;
  engine::Button* closeBtn = nullptr;

  void Show();
  void Hide();
  bool IsShown() const;
  // The garage's ask: shows it when there is an event the player with a vehicle has not seen.
  void ShowIfNew();

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void OpenShop();
  void Bind(bool on);
  bool shown = false;
};

}  // namespace zk
