/*
 * Declares the garage screen as a component with two callback roles. As ICarouselable it hears
 * when the carousel starts and stops moving, and as IConfirmable it receives the answer to the
 * delete question. The scene objects it works with come in through Visit and are tested for null
 * before use, so a garage without some of them still runs. The private tweens are kept as members
 * so that a new animation can stop the one before it.
 */
#pragma once

#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/serial/TypeRegistry.h"
#include "engine/tween/Tween.h"
#include "game/localisation/CopyId.h"
#include "game/ui/ICarouselable.h"
#include "game/ui/IConfirmable.h"

namespace engine {
class Button;
class GameObject;
class RectTransform;
class Template;
class Text;
class Transform;
}  // namespace engine

namespace zk {

class CarPedestal;
class Carousel;
class CupGalleryButton;
class ConfirmationPanel;
class GarageAnimController;
class PlayerData;
class TransitoryLevelData;
class UIEvents;

// The garage: the player's vehicles on pedestals in a carousel, one per usable slot, then the
// locked slot for sale. The centred pedestal decides the buttons: race, edit and delete on a
// vehicle, make on an empty slot, buy on the locked one. The progress is saved on every visit.
class GarageScreenController : public engine::Component, public ICarouselable, public IConfirmable {
 public:
  ENGINE_TYPE_NAME(GarageScreenController)
  void Visit(engine::FieldVisitor& v) override;

  static constexpr float kScrollDistance = 300.0f;
  // The race panel's two anchored heights: it moves 245 units between being shown and being out of
  // the way, and keeps its x.
  static constexpr float kRacePanelInY = -430.0f;
  static constexpr float kRacePanelOutY = -675.0f;
  static constexpr const char* kBuyQuestion = CopyId("areYouSure");
  static constexpr const char* kDeleteQuestion = CopyId("areYouSureDeleteCar2");

  UIEvents* uiEvents = nullptr;
  PlayerData* playerData = nullptr;
  TransitoryLevelData* transitoryLevelData = nullptr;
  CupGalleryButton* cupGalleryButton = nullptr;
  engine::Template* vehiclePedestalTemplate = nullptr;
  engine::RectTransform* racePanel = nullptr;
  engine::Button* makeBtn = nullptr;
  engine::Button* raceBtn = nullptr;
  engine::Button* deleteBtn = nullptr;
  engine::Button* editBtn = nullptr;
  engine::Button* buyBtn = nullptr;
  engine::Button* arrowLeftBtn = nullptr;
  engine::Button* arrowRightBtn = nullptr;
  engine::Transform* pricetag = nullptr;
  engine::Text* pricetagText = nullptr;
  Carousel* carCarousel = nullptr;
  engine::Template* confirmationTemplate = nullptr;
  GarageAnimController* animController = nullptr;
  // Set while a question is open; the button handlers do nothing until it is cleared. As a Ref it
  // does not keep the panel alive.
  engine::Ref<ConfirmationPanel> confirmGO;

  void OnMakeBtn();
  void OnRaceBtn();
  void OnEditBtn();
  void OnDeleteBtn();
  void OnBuyBtn();

  void OnMoveStart(int targetIndex, int currentIndex) override;
  // Reads the pedestal from the carousel and ignores the index it is given.
  void OnMoveEnd(int currentIndex) override;
  void OnCarouselIndexChange(int index, engine::GameObject* item) override;
  // The answers to the delete question; the buy question uses its own callbacks.
  void OnSuccess() override;
  void OnFail() override;

  void EnableCarousel();
  void DisableCarousel();
  engine::Button* MakeBtn() const { return makeBtn; }
  // Shows the make button at full size (a slot became empty).
  void ShowMakeButton();

  // May be null, for instance before the carousel has an item.
  CarPedestal* CentredPedestal() const;
  std::vector<CarPedestal*> Pedestals() const;
  bool MakeButtonPulsing() const { return makeBtnIdleTween.IsActive(); }

 protected:
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void BindButtonHandlers();
  CarPedestal* MakePedestal();
  // Both the number of ordinary pedestals and the index of the slot that would be sold next.
  int UsableSlots() const;
  void AddLockedPedestalIfForSale();
  void PulseMakeButton();
  void SlideRacePanel(float y);
  // slot is the member tween that belongs to the button. Showing and hiding must share it, or the
  // two animations would fight over the scale. done may be empty.
  void ShowButton(engine::Button* button, engine::Tween& slot, std::function<void()> done);
  void HideButton(engine::Button* button, engine::Tween& slot);
  ConfirmationPanel* OpenConfirmation();
  void CloseConfirmation();
  // Runs after the player has agreed; it is here that the slot is paid for.
  void BuyConfirmed(CarPedestal* pedestal);
  void SelectCentredVehicle();
  void SaveProgress();

  engine::Tween buyBtnIdleTween;
  engine::Tween buyBtnFailedTween;
  engine::Tween buyBtnTween;
  // Separate from makeBtnTween because the pulse runs on endlessly after the pop-in;
  // MakeButtonPulsing reads it.
  engine::Tween makeBtnIdleTween;
  engine::Tween makeBtnTween;
  engine::Tween racePanelTween;
  engine::Tween pricetagTween;
};

}  // namespace zk
