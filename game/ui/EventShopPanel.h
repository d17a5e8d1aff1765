#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/serial/TypeRegistry.h"
#include "game/ui/ICarouselable.h"

namespace engine {
class Button;
class GameObject;
class Image;
class RectTransform;
class Sprite;
class Template;
class Text;
}  // namespace engine

namespace zk {

class Carousel;
class EventShopItem;
class GameConfigData;
class TextElementLocaliser;
class UIEvents;

// The event shop: a carousel of the running event's items with a countdown to the current item's
// end, or a note when it is not on sale (soon, over, already bought).
class EventShopPanel : public engine::Component, public ICarouselable {
 public:
  ENGINE_TYPE_NAME(EventShopPanel)
  void Visit(engine::FieldVisitor& v) override;

  UIEvents* events = nullptr;
  GameConfigData* gameConfigData = nullptr;
  engine::GameObject* cover = nullptr;
  engine::RectTransform* panel = nullptr;
  engine::GameObject* timerBox = nullptr;
  engine::GameObject* timerBoxAlt = nullptr;
  Carousel* itemCarousel = nullptr;
  engine::Image* itemTypeImage = nullptr;
  engine::Template* carouselItemTemplate = nullptr;
  TextElementLocaliser* panelTitle = nullptr;
  std::string purchasedTitle = "purchasedTitle";
  std::string availableTitle = "availableTitle";
  std::string soonTitle = "soonTitle";
  std::string endedTitle = "endedTitle";
  engine::Text* daysText = nullptr;
  engine::Text* hoursText = nullptr;
  engine::Text* minutesText = nullptr;
  engine::Text* secondsText = nullptr;
  // Copy ids of the note shown in the alternative box.
  std::string timerSoonText = "timerSoonText";
  std::string timerEndedText = "timerEndedText";
  std::string timerPurchasedText = "timerPurchasedText";
  TextElementLocaliser* timerAltText = nullptr;
  engine::Button* closeBtn = nullptr;

  void Show();
  void Hide();
  bool IsShown() const { return shown; }
  EventShopItem* Selection() const { return selection; }
  void UpdateState();

  void OnMoveStart(int targetIndex, int currentIndex) override;
  void OnMoveEnd(int currentIndex) override;
  void OnCarouselIndexChange(int index, engine::GameObject* item) override;

 protected:
  void Awake() override;
  void OnDestroy() override;
  void Update() override;

 private:
  void Build();
  void WriteCountdown();
  bool shown = false;
  bool built = false;
  EventShopItem* selection = nullptr;
  float secondTimer = 0.0f;
};

}  // namespace zk
