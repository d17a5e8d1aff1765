#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/serial/TypeRegistry.h"
#include "engine/tween/Tween.h"
#include "game/localisation/CopyId.h"
#include "game/ui/ICarouselable.h"

namespace engine {
class Button;
class GameObject;
class Image;
class SkeletonGraphic;
class Sprite;
class Template;
}  // namespace engine

namespace zk {

class BuyableItem;
class Carousel;
class ConfirmationPanel;
class HelmetCarouselItem;
class HelmetData;
class MakeData;
class PlayerData;
class TransitoryLevelData;

// The helmet screen: the slot's team stands in the middle, helmets are dragged from the carousel
// onto their heads; helmets not owned are bought with coins after a question.
class HelmetSceneController : public engine::Component, public ICarouselable {
 public:
  ENGINE_TYPE_NAME(HelmetSceneController)
  void Visit(engine::FieldVisitor& v) override;

  static constexpr const char* kBuyTextKey = CopyId("buyThisItem");
  static constexpr float kContinueGrowFrom = 0.8f;
  static constexpr float kContinueGrowSeconds = 1.0f;

  HelmetCarouselItem* CurrCarouselItem = nullptr;
  bool HasSelectedHelmet = false;
  TransitoryLevelData* transitoryLevelData = nullptr;
  MakeData* makeData = nullptr;
  engine::Template* helmetItemTemplate = nullptr;
  engine::Ref<engine::Button> continueButton;
  engine::Ref<Carousel> helmetCarousel;
  engine::Image* selectedHelmetPosition = nullptr;
  engine::Image* helmetImage = nullptr;
  PlayerData* playerData = nullptr;
  engine::GameObject* placementIndicator = nullptr;
  engine::GameObject* uiHolder = nullptr;
  engine::Template* confirmationTemplate = nullptr;
  engine::Ref<ConfirmationPanel> confirmObject;
  BuyableItem* buyableItem = nullptr;
  // The team of the slot being made, and the second character's helmet.
  engine::SkeletonGraphic* charLeft = nullptr;
  engine::SkeletonGraphic* charRight = nullptr;
  engine::Image* helmetImageRight = nullptr;

  void SetHelmet(HelmetData* helmet);
  void PurchaseItem(BuyableItem* item, engine::Sprite* sprite);
  void OnContinue();
  // Fills the carousel again (after a purchase) and returns to the same place at once.
  void RefreshCarousel();

  // ICarouselable
  void OnMoveStart(int targetIndex, int currentIndex) override;
  void OnMoveEnd(int currentIndex) override;
  void OnCarouselIndexChange(int index, engine::GameObject* item) override;

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  void Fill();
  void ShowTeam();
  void ShowHelmet(HelmetData* helmet);
  void ConfirmPurchase(bool yes);
  void CloseDialog();

  engine::Tween continueTween;
  bool leaving = false;
};

}  // namespace zk
