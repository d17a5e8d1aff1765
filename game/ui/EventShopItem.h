#pragma once

#include "engine/core/Component.h"
#include "engine/serial/TypeRegistry.h"
#include "game/catalogue/EventShopItemState.h"

namespace engine {
class AudioClip;
class Button;
class GameObject;
class Image;
class Sprite;
class Template;
class Text;
}  // namespace engine

namespace zk {

class PlayerData;
class SeasonalEventItem;
class UIEvents;

// One item of the event shop's carousel: its picture, its price tag while it is for sale, and the
// purchase after the usual question.
class EventShopItem : public engine::Component {
 public:
  ENGINE_TYPE_NAME(EventShopItem)
  void Visit(engine::FieldVisitor& v) override;

  PlayerData* playerData = nullptr;
  UIEvents* events = nullptr;
  engine::Template* confirmationTemplate = nullptr;
  engine::Image* itemImage = nullptr;
  engine::Image* priceTagImage = nullptr;
  engine::Sprite* priceTagAfford = nullptr;
  engine::Sprite* priceTagUnaffordable = nullptr;
  engine::Text* priceTag = nullptr;
  engine::GameObject* priceTagRoot = nullptr;
  engine::AudioClip* onFailureToBuy = nullptr;
  engine::Button* button = nullptr;

  void Initialise(SeasonalEventItem* item, engine::Sprite* picture, int price);
  void Refresh();
  EventShopItemState State() const { return status.state; }
  const EventShopItemStatus& Status() const { return status; }
  SeasonalEventItem* Item() const { return eventItem; }
  void Tap();

  // The dialog asked before buying, while it is open.
  engine::GameObject* Dialog() const { return dialog; }
  void Confirmed();
  void Declined();

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void CloseDialog();
  SeasonalEventItem* eventItem = nullptr;
  EventShopItemStatus status;
  engine::GameObject* dialog = nullptr;
};

}  // namespace zk
